#pragma once
// Data Source Login: the user and password for a relational data source whose driver needs
// a login and cannot ask for one itself, with the driver's words about the last attempt.
// OK hands the login back; Cancel (or the close box) hands back nothing. The password box
// is emptied whenever the dialog ends.
#include <QDialog>
#include <optional>

#include "SqlConnections.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmSQLLogin : public QDialog {
  Q_OBJECT
 public:
  frmSQLLogin(QWidget* parent, const QString& dsn, const QString& user, const QString& failure);

  // The login typed, after OK; nothing after Cancel.
  std::optional<SqlLogin> Answer() const { return answer_; }
  // 0 OK, 1 Cancel.
  void cmdLogin_Click(int index);

  QLabel* lblSource = nullptr;
  QLabel* lblFailure = nullptr;
  QLabel* lblUser = nullptr;
  QLineEdit* txtUser = nullptr;
  QLabel* lblPassword = nullptr;
  QLineEdit* txtPassword = nullptr;
  QPushButton* cmdLogin[2] = {};

 protected:
  void reject() override;

 private:
  void LoadCaptions(const QString& dsn);

  std::optional<SqlLogin> answer_;
};

// Shows the dialog modally (with the arrow pointer, whatever the hourglass) and returns
// its answer.
std::optional<SqlLogin> AskSqlLogin(QWidget* parent, const QString& dsn, const QString& user, const QString& failure);
