#pragma once
// SQL Connections: the open relational data sources, the current one, and the commands to
// make another current, connect a further source and disconnect one.
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class frmSQLCnct : public QDialog {
  Q_OBJECT
 public:
  // chooseSource asks for the data source to connect ("" for none); by default the
  // Select Data Source dialog.
  explicit frmSQLCnct(QWidget* parent = nullptr, std::function<QString()> chooseSource = {});

  // 0 OK, 1 Disconnect, 2 Connect, 3 Cancel.
  void cmdCnct_Click(int index);

  QLabel* lblCnct = nullptr;
  QListWidget* lstCnct = nullptr;
  QLabel* lblCur = nullptr;
  QPushButton* cmdCnct[4] = {};
  QPushButton* cmdHelp = nullptr;

 protected:
  void reject() override;

 private:
  void LoadCaptions();
  void lstCnct_Click();
  void Disconnect();

  std::function<QString()> chooseSource_;
};

// Shows the SQL Connections dialog modally.
void ShowSqlConnectionsDialog(QWidget* parent);
// Gives the relational connections the windows' hourglass and the data-source login dialog
// (SqlConnectionHooks). Call once at start-up.
void InstallSqlConnectionWindows();
