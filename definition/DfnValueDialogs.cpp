/*
 * Carries out the values tab's buttons for adding, deleting, sorting and calculating. Apart from
 * delete, which asks with a message box, each button shows a modal dialog from the table in
 * ValueDialogs(). Where the outcome matters, g_bDialogCancelled is set to true beforehand, so the
 * work goes on only when the dialog has cleared it. The commands then go to the server, and the
 * grid and the parent picker, whose lists are held in g_aVLists, are brought up to date together.
 */
#include "DfnValueDialogs.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnState.h"
#include "DfnValuesTab.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "ValueListControls.h"

namespace dfn {

namespace {

// An entry that was not installed is skipped; with g_bDialogCancelled preset to true, that counts
// as a cancel.
void Show(const std::function<void()>& dialog) {
  if (dialog) dialog();
}

void DeleteValue(DfnForm& f) {
  controls::GridCells& cells = f.Grid(QStringLiteral("ssHier")).cells;
  const int row = cells.ActiveRow();
  // Row 1 is the header, so the first row that can be deleted is 2.
  if (row <= 1) {
    UI().MessageBox(GetResString(3414), GetResString(3415), MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  const QString value = cells.Text(1, row);
  if (UI().MessageBox(GetResString(3416) + value + QStringLiteral("?"), GetResString(3417), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  UI().ShowStatus(GetResString(3443));
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierMntDim('DELETE','") +
                                              QuoteNestedString(f.txtDfn(0).text) + QStringLiteral("','") +
                                              QuoteNestedString(value) + QStringLiteral("')"));
  if (ServerAccepted(ran, 3418)) {
    g_HierState.bChanged = true;
    controls::GridReDrawPause pause(cells);
    // Both lists show the same dimension, so they lose one entry together, before their scroll
    // bars are updated. The count does not go below 0.
    if (g_aVLists.size() > kPickerSlot) {
      g_aVLists[kGridSlot].lCount = std::max(0, g_aVLists[kGridSlot].lCount - 1);
      g_aVLists[kPickerSlot].lCount = g_aVLists[kGridSlot].lCount;
    }
    ValueGridList grid(f);
    ParentPickerList picker(f);
    UpdateVListScrollBar(kGridSlot, grid);
    UpdateVListScrollBar(kPickerSlot, picker);
    ScrollVList(kGridSlot, grid, true);
    ScrollVList(kPickerSlot, picker, true);
    // With fewer values than fit, the grid is laid out again: where 10 fit, 9 values left lead to
    // a new layout and 10 left do not.
    if (g_aVLists.size() > kGridSlot && g_aVLists[kGridSlot].lCount < g_aVLists[kGridSlot].iFitRows) LayoutValueGrid(f);
  }
  UI().ShowStatus(QStringLiteral("OFF"));
  // Without a value left there is nothing to delete (button 7) or sort (button 8).
  if (!GridHoldsValues(f)) {
    f.cmdDfn(7).enabled = false;
    f.cmdDfn(8).enabled = false;
  }
}

}  // namespace

ValuesTabDialogs& ValueDialogs() {
  static ValuesTabDialogs dialogs;
  return dialogs;
}

QString AddDialogFor(const QString& dataType) {
  if (dataType == QLatin1String("INTEGER")) return QStringLiteral("frmAddIntDim");
  if (dataType == QLatin1String("TEXT") || dataType == QLatin1String("ID") || dataType == QLatin1String("CONJOINT"))
    return QStringLiteral("frmAddVal");
  return QStringLiteral("frmAddTime");  // DAY, WEEK, MONTH, QUARTER, YEAR and any other
}

void AddOrDeleteDimensionValue(DfnForm& f, int action) {
  if (action == 7) {
    HourglassGuard hourglass;
    DeleteValue(f);
    if (f.onChanged) f.onChanged();
    return;
  }
  if (action != 2) return;
  controls::GridCells& cells = f.Grid(QStringLiteral("ssHier")).cells;
  const int rowsBefore = cells.MaxRows();
  const QString dialog = AddDialogFor(f.cboDfn(1).text.toUpper());
  const ValuesTabDialogs& d = ValueDialogs();
  g_bDialogCancelled = true;
  Show(dialog == QLatin1String("frmAddIntDim") ? d.ShowAddIntDim
       : dialog == QLatin1String("frmAddVal")  ? d.ShowAddVal
                                                : d.ShowAddTime);
  if (g_bDialogCancelled) return;
  HourglassGuard hourglass;
  UI().SetBusy(0);
  {
    controls::GridReDrawPause pause(cells);
    // MaxRows counts the header too, hence the + 1: with room for 10 values, 10 rows (9 values)
    // before the dialog lead to a new layout and 11 rows do not.
    const bool roomLeft = g_aVLists.size() > kGridSlot && rowsBefore < g_aVLists[kGridSlot].iFitRows + 1;
    SortAndRefreshValues(f, true, roomLeft, QStringLiteral("DIMENSION"));
  }
  UI().SetBusy(-1);
  if (GridHoldsValues(f)) {
    f.cmdDfn(7).enabled = true;
    f.cmdDfn(8).enabled = true;
  }
  if (f.onChanged) f.onChanged();
}

void SortButton(DfnForm& f) {
  g_bDialogCancelled = true;
  Show(ValueDialogs().ShowSort);
  if (!g_bDialogCancelled) SortAndRefreshValues(f, true, false, QStringLiteral("DIMENSION"));
  if (f.onChanged) f.onChanged();
}

void LevelsButton(DfnForm& /*form*/) { Show(ValueDialogs().ShowLevels); }

void CalculateHierarchies(DfnForm& f) {
  g_bDialogCancelled = true;
  Show(ValueDialogs().ShowCalc);
  if (g_bDialogCancelled) return;
  HourglassGuard hourglass;
  UI().SetBusy(0);
  g_HierState.bChanged = false;
  UI().ShowStatus(GetResString(3426));
  // NA goes out without quotes and stands for all hierarchies; the name of a single hierarchy goes
  // out quoted.
  const QString which = g_bCalcAllHierarchies ? QStringLiteral("NA")
                                              : QuoteNestedArgument(g_HierState.strHierarchy);
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierMnt(1, '") + QuoteNestedString(g_HierState.strDimension) +
                                              QStringLiteral("',") + which + QLatin1Char(')'));
  ServerAccepted(ran, 3467);
  UI().ShowStatus(QStringLiteral("OFF"));
  UI().SetBusy(-1);
  if (f.onChanged) f.onChanged();
}

}  // namespace dfn
