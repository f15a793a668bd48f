#pragma once
// The buttons of the values tab that open dialogs: Add... and Delete of the dimension's
// values, Sort..., Levels... and Calculate.... The dialogs are shown modally through
// ValueDialogs(), which the windows install at start-up (tests play them); each tells
// through g_bDialogCancelled whether anything is to be done.
#include <QString>
#include <functional>

namespace dfn {

class DfnForm;

struct ValuesTabDialogs {
  std::function<void()> ShowAddTime;
  std::function<void()> ShowAddIntDim;
  std::function<void()> ShowAddVal;
  std::function<void()> ShowSort;
  std::function<void()> ShowLevels;
  std::function<void()> ShowCalc;
};
ValuesTabDialogs& ValueDialogs();

// The dialog that adds values of a data type (upper case): "frmAddTime", "frmAddIntDim" or
// "frmAddVal".
QString AddDialogFor(const QString& dataType);
// action 2: the add dialog for the dimension's data type, then the lists sorted and shown
// again; action 7: the active row's value deleted after a question.
void AddOrDeleteDimensionValue(DfnForm& form, int action);
void SortButton(DfnForm& form);
void LevelsButton(DfnForm& form);
// Calculate...: the calculation dialog, then the command for the shown hierarchy or all.
void CalculateHierarchies(DfnForm& form);

}  // namespace dfn
