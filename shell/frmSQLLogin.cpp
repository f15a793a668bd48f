/*
 * Collects a user name and password in a modal dialog laid out in code. AskSqlLogin keeps the
 * dialog on the stack and reads Answer() once exec() has returned. Both buttons and the overridden
 * reject() pass through cmdLogin_Click, which settles answer_ before the dialog closes.
 */
#include "frmSQLLogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResStrings.h"
#include "SqlFormLayout.h"
#include "WindowHelpers.h"

frmSQLLogin::frmSQLLogin(QWidget* parent, const QString& dsn, const QString& user, const QString& failure)
    : QDialog(parent) {
  setObjectName("frmSQLLogin");
  sqlforms::SetDialogLook(this, 5400, 2760);

  lblSource = new QLabel(this);
  lblSource->setObjectName("lblSource");
  SetTwipGeometry(lblSource, 240, 120, 3600, 255);
  lblFailure = new QLabel(this);
  lblFailure->setObjectName("lblFailure");
  lblFailure->setWordWrap(true);
  lblFailure->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetTwipGeometry(lblFailure, 240, 420, 3600, 1020);
  // The pointers come in by reference, so one call fills both members. The label sits 30 twips
  // below the top of its box: 1590 for the row at 1560.
  const auto row = [this](QLabel*& label, QLineEdit*& box, const char* labelName, const char* boxName, int top) {
    label = new QLabel(this);
    label->setObjectName(labelName);
    SetTwipGeometry(label, 240, top + 30, 1100, 255);
    box = new QLineEdit(this);
    box->setObjectName(boxName);
    SetTwipGeometry(box, 1380, top, 2460, 315);
    label->setBuddy(box);
  };
  row(lblUser, txtUser, "lblUser", "txtUser", 1560);
  row(lblPassword, txtPassword, "lblPassword", "txtPassword", 2040);
  SetPasswordBox(txtPassword);
  const int tops[] = {120, 600};
  for (int i = 0; i < 2; ++i) {
    cmdLogin[i] = new QPushButton(this);
    cmdLogin[i]->setObjectName(QString("cmdLogin(%1)").arg(i));
    SetTwipGeometry(cmdLogin[i], 4080, tops[i], 1095, 375);
    connect(cmdLogin[i], &QPushButton::clicked, this, [this, i] { cmdLogin_Click(i); });
  }
  cmdLogin[0]->setDefault(true);

  PlaceForm(this, 2);
  LoadCaptions(dsn);
  lblFailure->setText(failure);
  txtUser->setText(user);
  // With a user name supplied only the password is missing, so typing starts there.
  if (user.isEmpty()) {
    txtUser->setFocus();
  } else {
    txtPassword->setFocus();
  }
}

void frmSQLLogin::LoadCaptions(const QString& dsn) {
  setWindowTitle(GetResString(6518));
  lblSource->setText(GetResString(6519) + dsn);
  lblUser->setText(GetResString(4107));
  lblPassword->setText(GetResString(4106));
  cmdLogin[0]->setText(GetResString(1001));
  cmdLogin[1]->setText(GetResString(1002));
}

void frmSQLLogin::cmdLogin_Click(int index) {
  // The text is copied out before clear() empties the box; the other order would hand back an
  // empty password.
  if (index == 0) answer_ = SqlLogin{txtUser->text(), txtPassword->text()};
  else answer_.reset();
  txtPassword->clear();
  // The base class is named because the overridden reject() leads back here and would recurse
  // without end.
  if (index == 0) QDialog::accept();
  else QDialog::reject();
}

void frmSQLLogin::reject() { cmdLogin_Click(1); }

std::optional<SqlLogin> AskSqlLogin(QWidget* parent, const QString& dsn, const QString& user, const QString& failure) {
  frmSQLLogin dialog(parent, dsn, user, failure);
  // Qt stacks override cursors, so the arrow covers a wait cursor and the restore uncovers it
  // again.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  dialog.exec();
  QApplication::restoreOverrideCursor();
  return dialog.Answer();
}
