#pragma once
// The login dialog of a network server connection: domain (for a domain login), user id
// and password. OK performs the login itself; a refused login offers another try.
#include <QDialog>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit FrmLogin(QWidget* parent = nullptr);

  // Loads the dialog, shows it modally and returns when it has closed (g_bLoginOk tells
  // how the login ended).
  static void ShowModal(QWidget* parent);

  void LoadCaptions();
  void CmdOK_Click();
  void CmdCancel_Click();
  void cmdHelp_Click();

  QGroupBox* frameLogin;
  QLabel* lblDomainName;
  QLineEdit* txtDomainName;
  QLabel* LblUserID;
  QLineEdit* TxtUserID;
  QLabel* lblPassword;
  QLineEdit* TxtPassword;
  QPushButton* CmdOK;
  QPushButton* CmdCancel;
  QPushButton* cmdHelp;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool m_bClosing = false;
};
