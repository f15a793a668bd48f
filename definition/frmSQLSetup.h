#pragma once
// The server's relational options: the NA value and the most records one fetch selects,
// OK, Cancel and Help (SqlSetupRules.h holds the work). The close box runs Cancel.
#include <QDialog>

#include "SqlSetupRules.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSQLSetup : public QDialog {
  Q_OBJECT
 public:
  explicit frmSQLSetup(QWidget* parent = nullptr);
  static void ShowModal(QWidget* parent);

  // 0 OK, 1 Cancel.
  void cmdSQL_Click(int index);

  QGroupBox* fraSQL;
  QLabel* lblSQL[2] = {};
  QLineEdit* txtSQL[2] = {};  // 0 the maximum of records, 1 the NA value
  QPushButton* cmdSQL[2] = {};
  QPushButton* cmdHelp;

 protected:
  void reject() override { cmdSQL_Click(1); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Sync();

  dfn::SqlSetupForm m_form;
};
