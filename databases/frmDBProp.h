#pragma once
// The database properties dialog: the eleven properties of one installed database in a
// grid of names and values; OK writes them all (frmDBPropRules.h holds the work).
#include <QDialog>

#include "frmDBPropRules.h"

class QLabel;
class QPushButton;
namespace controls {
class Grid;
}

class frmDBProp : public QDialog {
  Q_OBJECT
 public:
  frmDBProp(QWidget* parent, const QString& database);
  ~frmDBProp() override;
  static void ShowModal(QWidget* parent, const QString& database);

  QLabel* lblDB;
  controls::Grid* ssDB;
  QPushButton* cmdDB[2] = {};  // 0 OK, 1 Cancel
  QPushButton* cmdHelp;

  void cmdDB_Click(int index);
  const DatabaseProperties& Properties() const { return m_props; }

 protected:
  void reject() override { cmdDB_Click(1); }

 private:
  void LoadCaptions();
  void BuildPropertyGrid();
  void KeyPress(int& keyAscii);

  DatabaseProperties m_props;
};
