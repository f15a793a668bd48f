/*
 * Lets the user edit two server options in text boxes. LoadSqlSetup fills m_form and Sync shows
 * it; after that each text change updates m_form and the state of the OK button, while the event
 * filter screens typed keys first. OK closes the dialog when AcceptSqlSetup agrees. Index 0 is the
 * maximum of records and index 1 the NA value throughout, although the NA value stands on top.
 */
#include "frmSQLSetup.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmSQLSetup::frmSQLSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSQLSetup"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5640, 1900));
  fraSQL = new QGroupBox(this);
  fraSQL->setObjectName(QStringLiteral("fraSQL"));
  SetTwipGeometry(fraSQL, 120, 60, 3840, 1320);
  // The NA value (1) is created first because Qt's default tab order follows creation order, and
  // its box is the upper one, at 360 against 800.
  for (int i : {1, 0}) {
    const int top = i == 1 ? 360 : 800;
    lblSQL[i] = new QLabel(fraSQL);
    SetTwipGeometry(lblSQL[i], 120, top + 45, 2280, 255);
    txtSQL[i] = new QLineEdit(fraSQL);
    txtSQL[i]->setObjectName(QStringLiteral("txtSQL(%1)").arg(i));
    SetTwipGeometry(txtSQL[i], 2460, top, 1200, 315);
    lblSQL[i]->setBuddy(txtSQL[i]);
    txtSQL[i]->installEventFilter(this);
    // textChanged also reports pasted text and setText, so m_form follows changes that the key
    // filter does not see.
    connect(txtSQL[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
      dfn::SqlSetupChanged(m_form, i, t);
      cmdSQL[0]->setEnabled(m_form.okEnabled);
    });
  }
  for (int i = 0; i < 2; ++i) {
    cmdSQL[i] = new QPushButton(this);
    cmdSQL[i]->setObjectName(QStringLiteral("cmdSQL(%1)").arg(i));
    SetTwipGeometry(cmdSQL[i], 4140, 120 + i * 480, 1320, 375);
    connect(cmdSQL[i], &QPushButton::clicked, this, [this, i] { cmdSQL_Click(i); });
  }
  cmdSQL[0]->setDefault(true);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 4140, 1080, 1320, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  SetHelpContextId(this, 78);
  setWindowTitle(GetResString(6601));
  fraSQL->setTitle(GetResString(6602));
  lblSQL[1]->setText(GetResString(6603));
  lblSQL[0]->setText(GetResString(6604));
  cmdSQL[0]->setText(GetResString(1001));
  cmdSQL[1]->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
  dfn::LoadSqlSetup(m_form);
  Sync();
}

void frmSQLSetup::Sync() {
  // A copy is needed: each setText can fire textChanged, which passes m_form to SqlSetupChanged
  // before both boxes are filled. Putting the copy back afterwards restores the loaded state, and
  // OK is then set from it.
  const dfn::SqlSetupForm loaded = m_form;
  txtSQL[1]->setText(loaded.naValue);
  txtSQL[0]->setText(loaded.maxRecords);
  m_form = loaded;
  cmdSQL[0]->setEnabled(m_form.okEnabled);
}

// Selects the whole text when a box gets the focus and tests each typed key against the rule of
// that box. Returning true swallows the key; other events go on to the base class.
bool frmSQLSetup::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 2; ++i) {
    if (watched != txtSQL[i]) continue;
    if (event->type() == QEvent::FocusIn) SelectAllText(txtSQL[i]);
    if (event->type() == QEvent::KeyPress) {
      const int code = TypedKeyCode(*static_cast<QKeyEvent*>(event));
      // Code 0 is not tested against the rules; the key goes on to the box.
      if (code == 0) break;
      const KeyFilterResult r = i == 1 ? dfn::SqlNaValueKey(code) : dfn::SqlMaxRecordsKey(code);
      if (r.beep) QApplication::beep();
      // A key of 0 in the result means the character is refused, with or without a beep, and must
      // not reach the box.
      if (r.key == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmSQLSetup::cmdSQL_Click(int index) {
  // When the values are not accepted the dialog stays open with the text as typed. Cancel skips
  // this test, so a wrong entry cannot keep the user in the dialog.
  if (index == 0 && !dfn::AcceptSqlSetup(m_form)) return;
  done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmSQLSetup::ShowModal(QWidget* parent) {
  frmSQLSetup dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
