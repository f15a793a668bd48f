#pragma once
// The numeric data-property dialog: the NA and zero spellings, the series, and a simple
// modification of the field's value (the variable's cell or a number on one side of the
// operator, the field's Value on the other). The variable's name is g_strLoadTarget as the
// dialog loads.
#include "DataPropertyForm.h"

class QRadioButton;

class frmDataNum : public DataPropertyForm {
  Q_OBJECT
 public:
  explicit frmDataNum(QWidget* parent = nullptr);

  QGroupBox* fraModifs = nullptr;
  QRadioButton* optNoModifs = nullptr;
  QRadioButton* optModifs = nullptr;
  QLabel* lblEqual[2] = {};
  QLabel* lblNoModifs = nullptr;
  QComboBox* cboVariable = nullptr;
  QComboBox* cboOp = nullptr;
  QComboBox* cboValue = nullptr;

 protected:
  void ReadModifications(DataPropertyValues& v) const override;

 private:
  // One operand box changed: the other one keeps "Value" on exactly one side.
  void OperandChanged(QComboBox* changed, QComboBox* other);
  void EnableModification();

  bool m_bLoaded = false;
  bool m_bAdjusting = false;
  QString m_strValueWord;
};
