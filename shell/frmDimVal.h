#pragma once
// The dimension-value prompt: a value box, OK (only while the box holds text) and Cancel.
// Shown modally by PromptDimensionValue (NamePrompts.h); its OK checks the dimension and,
// when asked, the value before it closes.
#include <QDialog>

#include "NamePrompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmDimVal : public QDialog {
  Q_OBJECT
 public:
  explicit frmDimVal(QWidget* parent = nullptr);

  // The prompt's settings (steps 1 to 3 of PromptDimensionValue).
  void Prepare(const DimensionValuePrompt& prompt);
  // 0 OK, 1 Cancel.
  void cmdDimVal_Click(int index);

  QLabel* lblDimVal = nullptr;
  QLineEdit* txtDimVal = nullptr;
  QPushButton* cmdDimVal[2] = {};

  static void ShowModal(QWidget* parent, const DimensionValuePrompt& prompt);

 protected:
  void reject() override;  // Esc and the control-menu close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
};
