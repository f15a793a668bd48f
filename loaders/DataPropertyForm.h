#pragma once
// What the three data-property dialogs (frmDataNum, frmDataText, frmDataBool) share: the
// spellings grid, the series box and frame, OK, Cancel and Help. Each dialog adds its own
// modifications frame above the series box. The dialogs write nothing: OK checks the
// series' values and the modification on the server (DataPropertyRules.h) and hides the
// dialog, the caller reads its values. Cancel and the close box set g_bDialogCancelled.
#include <QDialog>
#include <optional>

#include "DataPropertyRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls {
class Grid;
}

class DataPropertyForm : public QDialog {
  Q_OBJECT
 public:
  ~DataPropertyForm() override;

  // As the drop prepares it: the object's dimensions (the first selected), the spacing box
  // for the fixed-width layout, an empty values box and an unticked series box.
  void Prepare(const DataDialogSetup& setup);
  DataPropertyValues Values() const;
  // The dialog for setup.kind, freshly loaded, prepared and shown modally; its values after
  // OK, nothing after Cancel.
  static std::optional<DataPropertyValues> Ask(QWidget* parent, const DataDialogSetup& setup);

  QLabel* lblValuesFor = nullptr;
  QLabel* lblSpelling[3] = {};  // lblNA, then lblZero or lblYes, lblNo
  controls::Grid* ssSpellings = nullptr;
  QCheckBox* chkSpec = nullptr;
  QGroupBox* fraSeries = nullptr;
  QLabel* lblDimension = nullptr;
  QLabel* lblDimVals = nullptr;
  QLabel* lblBetween = nullptr;
  QLabel* lblExample = nullptr;
  QComboBox* cboSpec[3] = {};  // 1 the dimension, 2 the spacing
  QLineEdit* txtSpec = nullptr;
  QLabel* lblAcrossValNum = nullptr;
  QPushButton* cmdSpec[2] = {};  // OK, Cancel
  QPushButton* cmdHelp = nullptr;

 protected:
  DataPropertyForm(DataDialogKind kind, QWidget* parent);
  // Places the dialog's modifications frame (null for none) and the series part below the
  // spellings, and sizes the dialog.
  void FinishLayout(QWidget* modifications, int height);
  // The grid keeps Enter while it has the focus.
  void KeepEnterIn(controls::Grid* grid);
  virtual void PrepareModifications(const DataDialogSetup&) {}
  virtual void ReadModifications(DataPropertyValues&) const {}
  void reject() override;  // Esc and the close box act as Cancel
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The boxes whose whole text is selected when they get the focus.
  void SelectOnFocus(QLineEdit* box);

  DataDialogKind m_kind;
  int m_modifsTop = 0;

 private:
  void BuildControls();
  void LoadCaptions();
  void Wire();
  void chkSpec_Click();
  void cboSpec_Change();
  void UpdateOK();
  void cmdSpec_Click(int index);

  DataDialogSetup m_setup;
};
