#pragma once
// The Boolean data-property dialog: the NA, yes and no spellings of a field and its series.
#include "DataPropertyForm.h"

class frmDataBool : public DataPropertyForm {
  Q_OBJECT
 public:
  explicit frmDataBool(QWidget* parent = nullptr);
};
