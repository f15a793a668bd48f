#pragma once
// The new-database dialog: the name and directory of a new database, and, when the
// relational-access build is offered, the project rows (the window is then made taller so
// that they show). Its state and answers are NewDatabase.h's.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmNewDB : public QDialog {
  Q_OBJECT
 public:
  explicit frmNewDB(QWidget* parent = nullptr);
  ~frmNewDB() override;

  // Shows the dialog modally for NewDatabaseDialog(); returns when it has closed.
  static void ShowModal(QWidget* parent);

  void LoadCaptions();
  void cmdOK_Click();
  void cmdCancel_Click();

  QLabel* lblDBName;
  QLineEdit* txtDBName;
  QLabel* Label1;
  QLineEdit* lblNew1;
  QPushButton* cmdBrowse;
  QCheckBox* ChkUseQLA;
  QGroupBox* fmUseQLA;
  QLabel* lblProjectName;
  QLineEdit* txtProjectName;
  QLabel* lblRDBMSName;
  QComboBox* cbRDBMSName;
  QLabel* lblODBCSource;
  QComboBox* cbODBCSource;
  QLabel* lblUserID;
  QLineEdit* txtUserID;
  QLabel* lblPassword;
  QLineEdit* txtPassword;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

 protected:
  void reject() override;  // Esc and the close box act as Cancel
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowState();
  void EnableProjectRows(bool on);
  bool m_showing = false;
};
