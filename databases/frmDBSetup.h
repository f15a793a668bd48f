#pragma once
// The database setup dialog: the attached databases with their installation state; Install,
// Uninstall, and the database's properties and languages (frmDBSetupRules.h holds the work).
#include <QDialog>

#include "frmDBSetupRules.h"

class QLabel;
class QListWidget;
class QPushButton;

class frmDBSetup : public QDialog {
  Q_OBJECT
 public:
  explicit frmDBSetup(QWidget* parent = nullptr);
  static void ShowModal(QWidget* parent);

  QLabel* lblDB;
  QListWidget* lstDB;
  QPushButton* cmdDB[6] = {};  // 0 Close, 2 Uninstall, 3 Install, 4 Properties, 5 Language
  QPushButton* cmdHelp;

  void cmdDB_Click(int index);
  void lstDB_DblClick();
  const DatabaseSetup& Setup() const { return m_setup; }

 protected:
  // The close box and Escape act as Close.
  void reject() override { cmdDB_Click(0); }

 private:
  void LoadCaptions();
  void Sync();

  DatabaseSetup m_setup;
};
