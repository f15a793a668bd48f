#pragma once
// The mapping dialog of a reach-through formula: the current data source, its tables, and a
// grid of the chosen table's fields (name, type, and the dimension or the data each one
// gives), OK, Cancel and Help. DfnReachThrough.h holds the work and the state, which lives on
// while the dialog is hidden; the close box runs Cancel.
#include <QDialog>

#include "DfnReachThrough.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace controls {
class Grid;
}

class frmSQL : public QDialog {
  Q_OBJECT
 public:
  frmSQL(dfn::DfnForm& form, dfn::SqlMapping& mapping, QWidget* parent = nullptr);
  static void ShowModal(dfn::DfnForm& form, dfn::SqlMapping& mapping, QWidget* parent);

  // 0 OK, 1 Cancel.
  void cmdSQL_Click(int index);

  QLabel* lblSQL[3] = {};  // 0 the source, 1 the map, 2 the table
  QComboBox* cboSQL;
  controls::Grid* ssSQL;
  QPushButton* cmdSQL[2] = {};
  QPushButton* cmdHelp;

 protected:
  void reject() override { cmdSQL_Click(1); }

 private:
  void LoadCaptions();
  void FormatGrid();
  void Sync();

  dfn::DfnForm& m_form;
  dfn::SqlMapping& m_mapping;
  bool m_syncing = false;
};
