#pragma once
// The text data-property dialog, for text and any data but numbers and Booleans: the NA
// spellings, the series, and how the field's text is modified: case, blanks stripped,
// replacements (the replace grid shared with the dimension-property dialog), prefix and
// suffix.
#include "DataPropertyForm.h"

class QRadioButton;

class frmDataText : public DataPropertyForm {
  Q_OBJECT
 public:
  explicit frmDataText(QWidget* parent = nullptr);

  QGroupBox* fraModifs = nullptr;
  QRadioButton* optLowerCase = nullptr;
  QRadioButton* optUpperCase = nullptr;
  QRadioButton* optUnchanged = nullptr;
  QCheckBox* chkStrip = nullptr;
  QLabel* lblReplace = nullptr;
  QLabel* lblWith = nullptr;
  QLabel* lblMatchCase = nullptr;
  controls::Grid* ssReplace = nullptr;
  QLabel* lblPrefix = nullptr;
  QLineEdit* txtPrefix = nullptr;
  QLabel* lblSuffix = nullptr;
  QLineEdit* txtSuffix = nullptr;

 protected:
  void PrepareModifications(const DataDialogSetup& setup) override;
  void ReadModifications(DataPropertyValues& v) const override;
};
