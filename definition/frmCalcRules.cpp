/*
 * Turns the dialog's outcome into the global flags that tell which hierarchies to calculate.
 */
#include "frmCalcRules.h"

#include "AppState.h"
#include "DfnState.h"

CalcDialog LoadCalc() {
  g_bDialogCancelled = false;
  return CalcDialog{g_bRecalcAllHierarchies, !g_bRecalcAllHierarchies};
}

void CalcOk(bool currentChosen) {
  // Confirming uses up the forced recalculation; CalcCancel leaves it standing.
  g_bRecalcAllHierarchies = false;
  g_bCalcAllHierarchies = !currentChosen;
}

void CalcCancel() { g_bDialogCancelled = true; }
