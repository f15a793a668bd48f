/*
 * Shows the record m_d in the boxes for a value and its two names and passes the user's input to
 * the rules. Typing a value lets the rules fill the names as well, and Show then brings the boxes
 * into line. The dimension, data type and width are read once, from the definition window active
 * at construction. Each way of leaving leads to Close, which first asks the rules whether a typed
 * value is still waiting.
 */
#include "frmAddVal.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "DfnControls.h"
#include "DfnWindow.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmAddVal::frmAddVal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAddVal"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5160, 2400));
  setWindowTitle(GetResString(2301));
  // Top to bottom: the value, the long name, the short name.
  const int labelIds[3] = {2302, 2304, 2303};
  // Both arrays go by box index, not by place: box 2, the long name, sits at 630, above box 1, the
  // short name, at 1140. Each box lies 240 twips under its label.
  const int tops[3] = {120, 1140, 630};
  for (int i = 0; i < 3; ++i) {
    lblAdd[i] = new QLabel(GetResString(labelIds[i]), this);
    SetTwipGeometry(lblAdd[i], 120, tops[i], 3600, 255);
    txtAdd[i] = new QLineEdit(this);
    txtAdd[i]->setObjectName(QStringLiteral("txtAdd(%1)").arg(i));
    SetTwipGeometry(txtAdd[i], 120, tops[i] + 240, 3600, 315);
    txtAdd[i]->installEventFilter(this);
    lblAdd[i]->setBuddy(txtAdd[i]);
  }
  chkUpcase = new QCheckBox(GetResString(2305), this);
  chkUpcase->setObjectName(QStringLiteral("chkUpcase"));
  SetTwipGeometry(chkUpcase, 120, 1800, 3600, 255);
  const int captions[3] = {1006, 1003, 1008};
  for (int i = 0; i < 3; ++i) {
    cmdAdd[i] = new QPushButton(GetResString(captions[i]), this);
    cmdAdd[i]->setObjectName(QStringLiteral("cmdAdd(%1)").arg(i));
    SetTwipGeometry(cmdAdd[i], 3900, 120 + 450 * i, 1080, 375);
    cmdAdd[i]->setAutoDefault(false);
  }
  cmdAdd[0]->setDefault(true);
  connect(txtAdd[0], &QLineEdit::textChanged, this, [this](const QString& text) {
    // After an add Show empties this box, which fires the signal. Without the return the rules
    // would mark a value as pending again, and Close would ask about a value nobody typed.
    if (m_showing) return;
    AddValValueChanged(m_d, text);
    Show();
  });
  // textEdited fires for the user's edits and not for setText, so the name boxes need no m_showing
  // test.
  connect(txtAdd[1], &QLineEdit::textEdited, this, [this](const QString& text) { m_d.shortName = text; });
  connect(txtAdd[2], &QLineEdit::textEdited, this, [this](const QString& text) { m_d.longName = text; });
  connect(chkUpcase, &QCheckBox::toggled, this, [this](bool on) { m_d.upcase = on; });
  connect(cmdAdd[0], &QPushButton::clicked, this, [this] {
    AddValPressed(m_d, m_dimension);
    Show();
    // The focus returns to the value after a refusal too, ready to correct it.
    txtAdd[0]->setFocus();
  });
  connect(cmdAdd[1], &QPushButton::clicked, this, [this] { Close(); });
  connect(cmdAdd[2], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  PlaceForm(this, 2);
  SetHelpContextId(this, 1);
  // With no definition window the dimension stays empty, and an empty data type sets no length
  // limit.
  if (dfn::DfnForm* f = dfn::ActiveDfnForm()) {
    m_dimension = f->txtDfn(0).text;
    LoadAddVal(m_d, f->cboDfn(1).text, f->txtDfn(4).text);
  } else {
    LoadAddVal(m_d, QString(), QString());
  }
  Show();
}

void frmAddVal::Show() {
  m_showing = true;
  const QString texts[3] = {m_d.value, m_d.shortName, m_d.longName};
  for (int i = 0; i < 3; ++i)
    if (txtAdd[i]->text() != texts[i]) txtAdd[i]->setText(texts[i]);
  // A limit of 0 stands for none and becomes 32767, the usual maximum of a QLineEdit. Both it and
  // the texts are set under m_showing, as a shorter limit could cut the text and fire textChanged.
  txtAdd[0]->setMaxLength(m_d.valueMaxLength > 0 ? m_d.valueMaxLength : 32767);
  txtAdd[1]->setEnabled(m_d.shortEnabled);
  txtAdd[2]->setEnabled(m_d.longEnabled);
  chkUpcase->setChecked(m_d.upcase);
  cmdAdd[0]->setEnabled(m_d.addEnabled);
  m_showing = false;
}

// If the user wants to finish the value, the dialog stays open and the focus goes back to the
// value box.
void frmAddVal::Close() {
  if (AddValMayClose(m_d)) {
    done(QDialog::Rejected);
    return;
  }
  txtAdd[0]->setFocus();
}

// Close ends the dialog with done() and not with reject(), which would lead straight back here.
void frmAddVal::reject() { Close(); }

bool frmAddVal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    for (QLineEdit* box : txtAdd)
      if (watched == box) SelectAllText(box);
  return QDialog::eventFilter(watched, event);
}
