/*
 * Shows a state record, m_d, in the dialog's controls and writes the user's input back to it. A
 * change in a box or a press of Add updates the record through the rule functions, and Show then
 * copies the whole record to the controls. The m_showing flag keeps that copying from being taken
 * for typing. The dialog stays open after an add, and its Rejected result says nothing of whether
 * values were added.
 */
#include "frmAddTime.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmAddTime::frmAddTime(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAddTime"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(4860, 2280));
  setWindowTitle(GetResString(2201));
  for (int i = 0; i < 2; ++i) {
    lblAdd[i] = new QLabel(this);
    txtAdd[i] = new QLineEdit(this);
    txtAdd[i]->setObjectName(QStringLiteral("txtAdd(%1)").arg(i));
    txtAdd[i]->installEventFilter(this);
  }
  fraAdd = new QGroupBox(GetResString(2203), this);
  SetTwipGeometry(fraAdd, 120, 600, 3360, 1500);
  lblAdd[0]->setText(GetResString(2202));
  SetTwipGeometry(lblAdd[0], 120, 165, 1700, 255);
  SetTwipGeometry(txtAdd[0], 1860, 120, 1620, 315);
  for (int i = 0; i < 2; ++i) {
    optAdd[i] = new QRadioButton(GetResString(2204 + i), fraAdd);
    optAdd[i]->setObjectName(QStringLiteral("optAdd(%1)").arg(i));
    SetTwipGeometry(optAdd[i], 120, 270 + 300 * i, 3120, 255);
  }
  // The label and the periods box were made as children of the dialog. Changing the parent resets
  // a widget's position, and its coordinates then count from the frame, so the geometry is set
  // afterwards.
  lblAdd[1]->setParent(fraAdd);
  lblAdd[1]->setText(GetResString(2206));
  SetTwipGeometry(lblAdd[1], 120, 1035, 1000, 255);
  txtAdd[1]->setParent(fraAdd);
  SetTwipGeometry(txtAdd[1], 1140, 990, 900, 315);
  InstallKeyFilter(txtAdd[1], KeyFilterKind::Digit);
  lblAdd[0]->setBuddy(txtAdd[0]);
  lblAdd[1]->setBuddy(txtAdd[1]);
  const int captions[3] = {1006, 1003, 1008};
  for (int i = 0; i < 3; ++i) {
    cmdAdd[i] = new QPushButton(GetResString(captions[i]), this);
    cmdAdd[i]->setObjectName(QStringLiteral("cmdAdd(%1)").arg(i));
    SetTwipGeometry(cmdAdd[i], 3660, 120 + 450 * i, 1080, 375);
    cmdAdd[i]->setAutoDefault(false);
  }
  cmdAdd[0]->setDefault(true);
  for (int i = 0; i < 2; ++i)
    connect(txtAdd[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
      // Show's setText fires this signal too. Without the return, writing the first period after
      // an add would switch Add on again, although the user had typed nothing.
      if (m_showing) return;
      (i == 0 ? m_d.firstPeriod : m_d.periods) = text;
      AddTimeBoxChanged(m_d, text);
      Show();
    });
  // One connection is enough: the two options exclude each other, so choosing "after" switches
  // this one off and stores false.
  connect(optAdd[0], &QRadioButton::toggled, this, [this](bool on) { m_d.before = on; });
  connect(cmdAdd[0], &QPushButton::clicked, this, [this] {
    AddTimePressed(m_d);
    // Show must come before the focus: after the first period is added it enables the periods box,
    // and FocusPeriods passes over a disabled one.
    Show();
    if (m_d.focusPeriods) FocusPeriods();
  });
  connect(cmdAdd[1], &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(cmdAdd[2], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  PlaceForm(this, 2);
  SetHelpContextId(this, 3);
  // Fills the record that Show reads, so the two calls must stay in this order.
  LoadAddTime(m_d);
  Show();
}

// Copies m_d to the controls. A box is written just when its text differs, since setText would
// move the cursor to the end while the user types in the middle.
void frmAddTime::Show() {
  m_showing = true;
  if (txtAdd[0]->text() != m_d.firstPeriod) txtAdd[0]->setText(m_d.firstPeriod);
  if (txtAdd[1]->text() != m_d.periods) txtAdd[1]->setText(m_d.periods);
  txtAdd[0]->setEnabled(m_d.firstEnabled);
  // Frame, options and periods box switch together, the opposite of the first period box in both
  // states the rules set.
  for (QWidget* w : {static_cast<QWidget*>(fraAdd), static_cast<QWidget*>(optAdd[0]), static_cast<QWidget*>(optAdd[1]),
                     static_cast<QWidget*>(txtAdd[1])})
    w->setEnabled(m_d.specEnabled);
  optAdd[0]->setChecked(m_d.before);
  optAdd[1]->setChecked(!m_d.before);
  cmdAdd[0]->setEnabled(m_d.addEnabled);
  m_showing = false;
}

void frmAddTime::FocusPeriods() {
  if (txtAdd[1]->isEnabled()) txtAdd[1]->setFocus();
}

// The focus waits for the next turn of the event loop, when the showing has finished. It is asked
// for at opening when the dimension already has values.
void frmAddTime::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_d.focusPeriods) QTimer::singleShot(0, this, [this] { FocusPeriods(); });
}

// Selects the old text on focus and still passes the event on, so the box handles it as usual.
bool frmAddTime::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == txtAdd[0] || watched == txtAdd[1])) SelectAllText(static_cast<QWidget*>(watched));
  return QDialog::eventFilter(watched, event);
}
