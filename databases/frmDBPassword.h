#pragma once
// The database password dialog: asks for the password of the database being attached
// (its path shown) and answers through g_strDbPassword ("" when cancelled).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmDBPassword : public QDialog {
  Q_OBJECT
 public:
  explicit frmDBPassword(QWidget* parent = nullptr);

  // Shows the dialog modally for g_strPasswordDatabase; returns when it has closed.
  static void ShowModal(QWidget* parent);

  QLabel* lblName[2];
  QLineEdit* txtPassword;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;
  QLabel* Image1;

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void LoadCaptions();
  bool m_bAnswered = false;
};
