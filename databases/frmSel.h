#pragma once
// The saved-selections window: installed database, installed dimension and its selections;
// the current selection's type, script or values, description, hierarchy and default flag;
// Add, Save, Delete and Rename (frmSelRules.h holds the work).
#include <QDialog>

#include "frmSelRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmSel : public QDialog {
  Q_OBJECT
 public:
  explicit frmSel(QWidget* parent = nullptr);
  static void ShowModal(QWidget* parent);

  QComboBox* cboSel[3] = {};  // 0 databases, 1 hierarchies, 2 dimensions
  QListWidget* lstSel;
  QGroupBox* fraSel[3] = {};  // 0 Selection Information, 1 Selection Type, 2 Hierarchy Information
  QRadioButton* optSel[2] = {};  // 0 Script, 1 Value
  QPlainTextEdit* txtSel[2] = {};  // 0 script or values, 1 description
  QCheckBox* chkSel[3] = {};  // 0 Sort by Hierarchy, 1 Limit to Hierarchy, 2 Default Selection
  QLabel* lblSel[6] = {};
  QPushButton* cmdSel[5] = {};  // 0 Close, 1 Add, 2 Save, 3 Delete, 4 Rename
  QPushButton* cmdHelp;

  void cmdSel_Click(int index);
  const SavedSelections& Selections() const { return m_sel; }

 protected:
  void reject() override { cmdSel_Click(0); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut();
  void LoadCaptions();
  void Wire();
  void Sync();

  SavedSelections m_sel;
};
