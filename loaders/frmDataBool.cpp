/*
 * Shows the shared property form for Booleans, without a modifications frame.
 */
#include "frmDataBool.h"

frmDataBool::frmDataBool(QWidget* parent) : DataPropertyForm(DataDialogKind::Boolean, parent) {
  setObjectName(QStringLiteral("frmDataBool"));
  FinishLayout(nullptr, 0);
}
