/*
 * Fills, lays out and refreshes the values tab of a dimension. ShowDimensionValues asks the server
 * for a layout number; 1 to 4 pick the columns, the view objects and the headings, and layouts 2
 * and 4 work with hierarchies. LoadHierarchyView creates the lists of the grid and the picker the
 * first time and refreshes them afterwards, with SortAndRefreshValues sending the sort. Choosing,
 * adding or deleting a hierarchy comes back to it through HierarchyChosen, the click of cboHier.
 * g_HierState carries the choices between these calls, and its bChanged marks a calculation still
 * due.
 */
#include "DfnValuesTab.h"

#include <cmath>

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnState.h"
#include "DfnValueDialogs.h"
#include "DfnValueEdits.h"
#include "DfnWindow.h"
#include "NamePrompts.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "ValueListControls.h"

namespace dfn {

namespace {

constexpr int kHierarchyBudget = 2415;  // twips of the grid in the hierarchical layouts
constexpr int kListBudget = 4200;
constexpr int kHorizontalBarTwips = 255;
constexpr int kHeaderColour = 0xC0C0C0;
constexpr int kOpenColour = 0xFFFFFF;
constexpr int kShutColour = 0xF4F4F4;
constexpr char kButtonPicture[] = "picObjType2";

using controls::GridRange;

bool Hierarchical(int layout) { return layout == 2 || layout == 4; }

controls::GridCells& Cells(DfnForm& f) { return f.Grid(QStringLiteral("ssHier")).cells; }

QString Q(const QString& text) { return QuoteNestedString(text); }

// The text of field 1, row 1 of a data block of the last reply ("" when it has none).
QString BlockText(int block) {
  if (block > g_Session.iDataBlocks || !SelectDataBlock(block)) return QString();
  return CurrentValueText().toString().trimmed();
}

// Fills the box without the text counting as input: g_bDfnLoading is set for the change handlers,
// and m_bTextChanged is put back. The earlier values are restored, not plain false, so a caller
// that is itself loading stays so.
void SetLoading(DfnForm& f, TextBox& box, const QString& text) {
  const bool loading = g_bDfnLoading;
  const bool changed = f.m_bTextChanged;
  g_bDfnLoading = true;
  f.SetText(box, text);
  g_bDfnLoading = loading;
  f.m_bTextChanged = changed;
}

struct LayoutColumns {
  int gridColumns;
  int viewColumns;
  const char* kind;
  int budget;
};

// The hierarchical layouts have one grid column more than the view has, for the picker button. A
// number outside 1 to 4 gives nullptr.
const LayoutColumns* ColumnsOf(int layout) {
  static const LayoutColumns kLayouts[] = {{1, 1, "LIST", kListBudget},
                                           {4, 3, "HIERARCHY", kHierarchyBudget},
                                           {3, 3, "LIST", kListBudget},
                                           {6, 5, "HIERARCHY", kHierarchyBudget}};
  return layout >= 1 && layout <= 4 ? &kLayouts[layout - 1] : nullptr;
}

// The order of the names decides the cached column of each: in layout 4 the parent is 2, the order
// 3, the long label 4 and the short label 5. AssignmentOf writes to these numbers.
QString ViewObjects(int layout) {
  const DimHierarchyState& h = g_HierState;
  switch (layout) {
    case 1: return h.strDimension;
    case 2: return QStringList{h.strDimension, h.strParentRel, h.strOrderVar}.join(QLatin1Char(' '));
    case 3: return QStringList{h.strDimension, h.strLongLabelVar, h.strShortLabelVar}.join(QLatin1Char(' '));
    case 4:
      return QStringList{h.strDimension, h.strParentRel, h.strOrderVar, h.strLongLabelVar, h.strShortLabelVar}.join(
          QLatin1Char(' '));
    default: return QString();
  }
}

void SetColWidthTwips(controls::GridCells& cells, int col, double twips) {
  cells.SetColWidth(col, cells.TwipsToColWidth(std::round(twips)));
}

void ScrollBarChanged(DfnForm& f, int index) {
  if (index == kPickerSlot) {
    ParentPickerList picker(f);
    ScrollVList(kPickerSlot, picker, false);
    return;
  }
  controls::GridReDrawPause pause(Cells(f));
  ValueGridList grid(f);
  ScrollVList(kGridSlot, grid, false);
}

}  // namespace

// Counts a command as accepted only when it ran and left the log empty. A log with text is shown
// under the given title; a command that did not run gives no message here.
bool ServerAccepted(bool ran, int titleId) {
  if (!ran) return false;
  if (g_Session.strLogText.isEmpty()) return true;
  UI().MessageBox(JoinLines(g_Session.strLogText), GetResString(titleId), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

bool GridHoldsValues(DfnForm& f) {
  const controls::GridCells& cells = Cells(f);
  // Row 1 is the header, and an empty first cell in row 2 means that the dimension has no values.
  return cells.MaxRows() > 1 && !cells.Text(1, 2).isEmpty();
}

void ShowDimensionValues(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  h.strDimension = f.txtDfn(0).text.toUpper();
  const QVariant answer = FetchValue(QString(), QStringLiteral("vdl.HierMntMode('") + QuoteLiteral(h.strDimension) +
                                                    QStringLiteral("','") + QuoteLiteral(f.cboDfn(0).text) +
                                                    QStringLiteral("')"));
  // No answer gives layout 0. The cast keeps the low 16 bits as a signed number, so 65535 would
  // become -1.
  const int layout = answer.isValid() ? static_cast<int16_t>(answer.toInt()) : 0;
  // The same layout as last time leaves the grid as it is, so iLayout must be reset before another
  // dimension with that layout can be shown.
  if (layout == h.iLayout) return;
  HourglassGuard hourglass;
  f.cmdDfn(0).enabled = false;
  h.bChanged = false;
  h.iLayout = layout;
  h.iSortField = 0;
  h.strSortOrder = QStringLiteral("A");
  controls::GridCells& cells = Cells(f);
  {
    controls::GridReDrawPause pause(cells);
    f.m_bValuesLoaded = false;
    if (Hierarchical(layout)) {
      LoadHierarchySetup(f);
      ComboBox& combo = f.Combo(QStringLiteral("cboHier"));
      // Choosing the first entry can load the view by way of HierarchyChosen, which sets
      // m_bValuesLoaded. The check below covers the other cases, such as a dimension without
      // hierarchies, and keeps the view from loading twice.
      if (combo.Count() > 0) f.SetListIndex(combo, 0);
      if (!f.m_bValuesLoaded) LoadHierarchyView(f);
    } else {
      LoadHierarchyView(f);
    }
    LayoutValueGrid(f);
    if (cells.MaxRows() > 1) cells.SetActiveCell(1, 2);
  }
  Control& grid = f.Get(QStringLiteral("ssHier"));
  grid.visible = true;
  if (IDfnView* view = ActiveDfnView()) view->SetFocus(grid);
  if (GridHoldsValues(f)) {
    f.cmdDfn(7).enabled = true;
    f.cmdDfn(8).enabled = true;
  }
  f.cmdDfn(0).enabled = true;
  if (f.onChanged) f.onChanged();
}

void LoadHierarchySetup(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierSetup('") + Q(h.strDimension) + QStringLiteral("')"));
  if (ran && g_Session.iDataBlocks >= 1) {
    ComboBox& combo = f.Combo(QStringLiteral("cboHier"));
    f.Clear(combo);
    SelectDataBlock(1);
    const int32_t rows = g_Session.lEdgeValues;
    QStringList names;
    for (int32_t r = 1; r <= rows; ++r) {
      MoveToRow(r);
      names << CurrentValueText().toString();
    }
    for (const QString& name : names) f.AddItem(combo, name);
    // BlockText selects another data block, so these reads must come after the loop over block 1.
    h.strParentRel = BlockText(2);
    h.strHierDim = BlockText(3);
    h.strOrderVar = BlockText(4);
  }
  EnableHierarchyControls(f);
}

void EnableHierarchyControls(DfnForm& f) {
  // Without a hierarchy there is none to describe, delete, calculate or give levels. The button
  // that adds one (9) is not in the list, as it makes the first.
  const bool any = f.Combo(QStringLiteral("cboHier")).Count() > 0;
  for (Control* c : {static_cast<Control*>(&f.cboDfn(10)), &f.Get(QStringLiteral("cboHier")),
                     static_cast<Control*>(&f.txtDfn(6)), static_cast<Control*>(&f.chkDfn(6)), &f.cmdDfn(10),
                     &f.cmdDfn(14), &f.cmdDfn(13)})
    c->enabled = any;
  if (f.onChanged) f.onChanged();
}

void LoadHierarchyView(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  const LayoutColumns* columns = ColumnsOf(h.iLayout);
  if (!columns) return;  // a layout the window does not know shows nothing
  controls::GridCells& cells = Cells(f);
  controls::GridReDrawPause pause(cells);
  Control& grid = f.Get(QStringLiteral("ssHier"));
  if (!grid.tag.isEmpty() && kGridSlot < g_aVLists.size()) g_aVLists[kGridSlot].lControlHeight = columns->budget;
  cells.SetMaxCols(columns->gridColumns);
  h.iViewColumns = columns->viewColumns;
  h.strViewObjects = ViewObjects(h.iLayout);
  h.strViewKind = QString::fromLatin1(columns->kind);
  if (Hierarchical(h.iLayout)) {
    const QString hierarchy = f.Combo(QStringLiteral("cboHier")).text;
    const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierGetInfo('") + Q(h.strDimension) +
                                                QStringLiteral("','") + Q(hierarchy) + QStringLiteral("')"));
    if (ran && g_Session.iDataBlocks >= 2) {
      SetLoading(f, f.txtDfn(6), BlockText(1));
      SelectDataBlock(2);
      const bool loading = g_bDfnLoading;
      g_bDfnLoading = true;
      // The flag is read as a boolean for value type 3; otherwise it is on only for the text 1.
      f.SetValue(f.chkDfn(6), g_Session.iValueType == 3 ? g_Session.bValue != 0 : CurrentValueText().toString().trimmed() == QLatin1String("1"));
      g_bDfnLoading = loading;
    }
  }
  // A tag on the picker means that the lists exist already, so sorting and fetching again is
  // enough and they are not created twice.
  if (!f.Get(QStringLiteral("lstHier")).tag.isEmpty()) {
    SortAndRefreshValues(f, true, false, QStringLiteral("DIMENSION"));
    return;
  }
  grid.height = columns->budget;
  // With no lists yet to name or fetch, this call only sends the sort, before the grid's list is
  // created.
  SortAndRefreshValues(f, false, false, QString());
  ValueGridList gridList(f);
  CreateVList(h.strViewKind, h.strViewObjects, h.strDimension, gridList, QStringLiteral("SPREAD"), h.iViewColumns);
  SortAndRefreshValues(f, false, false, QString());
  ParentPickerList picker(f);
  CreateVList(QStringLiteral("PULLDOWN"), h.strDimension, h.strDimension, picker, QStringLiteral("LISTBOX"), 1);
}

void LayoutValueGrid(DfnForm& f) {
  const int layout = g_HierState.iLayout;
  GridControl& grid = f.Grid(QStringLiteral("ssHier"));
  controls::GridCells& cells = grid.cells;
  controls::GridReDrawPause pause(cells);
  cells.SetColsFrozen(1);
  cells.SetAllowBlockSelection(false);
  const int rows = cells.MaxRows();
  const int cols = cells.MaxCols();
  cells.SetBackColor(GridRange::Row(1), kHeaderColour);
  cells.SetForeColor(GridRange::Row(1), 0);
  cells.SetLocked(GridRange::Row(1), true);
  if (rows > 1 && cols > 1) cells.SetLocked(GridRange::Block(2, 2, 2, rows), false);
  using controls::BorderSide;
  cells.SetBorder(GridRange::Column(1), controls::BorderAll, controls::BorderStyle::Solid, 0);
  if (cols > 1)
    cells.SetBorder(GridRange::Column(2), controls::BorderLeft | controls::BorderTop | controls::BorderBottom,
                    controls::BorderStyle::Solid, 0);
  if (cols > 2)
    cells.SetBorder(GridRange::Cell(3, 1), controls::BorderRight | controls::BorderTop | controls::BorderBottom,
                    controls::BorderStyle::Solid, 0);
  // One row of heading ids for each layout, in step with kLayouts; 0 leaves the heading of the
  // button column empty.
  static const std::vector<int> kHeaders[] = {{3461}, {3455, 3456, 0, 3457}, {3458, 3459, 3460},
                                              {3450, 3451, 0, 3452, 3453, 3454}};
  if (layout >= 1 && layout <= 4) {
    const std::vector<int>& ids = kHeaders[layout - 1];
    for (int c = 1; c <= static_cast<int>(ids.size()) && c <= cols; ++c)
      cells.SetText(c, 1, ids[c - 1] ? GetResString(ids[c - 1]) : QString());
  }
  const double w = grid.width;
  const double b = std::round(grid.pictureTwips * 1.4);
  switch (layout) {
    case 4: {
      SetColWidthTwips(cells, 3, b);
      // With a width of 6000 and b at 280, v is 2724, so columns 1, 2, 5 and 6 are 2414 wide and
      // column 4 is 1362. Together with the button that makes 11298, more than the grid shows, and
      // the rest is reached with the horizontal bar.
      const double v = std::round((w - b) / 2.1);
      for (int c : {1, 2, 5, 6}) SetColWidthTwips(cells, c, v - 310);
      SetColWidthTwips(cells, 4, v / 2);
      break;
    }
    case 2: {
      SetColWidthTwips(cells, 3, b);
      // With the same 6000 and 280, v is 2860: columns 1 and 2 and the button fill the width
      // exactly, and column 4 (1430) starts beyond the right edge.
      const double v = std::round((w - b) / 2);
      SetColWidthTwips(cells, 1, v);
      SetColWidthTwips(cells, 2, v);
      SetColWidthTwips(cells, 4, v / 2);
      break;
    }
    case 3: {
      const double v = std::round(w / 3);
      for (int c : {1, 2, 3}) SetColWidthTwips(cells, c, v);
      break;
    }
    case 1: SetColWidthTwips(cells, 1, w); break;
    default: break;
  }
  if (Hierarchical(layout) && rows > 1) {
    // The picker is as wide as the Parent column and its bar as wide as the button column, so that
    // PositionParentPicker can line them up with both.
    f.Get(QStringLiteral("lstHier")).width = static_cast<int>(std::lround(cells.ColWidthToTwips(cells.ColWidth(2))));
    f.vsbHier(kPickerSlot).width = static_cast<int>(b);
    cells.SetButton(GridRange::Block(3, 2, 3, rows), QString(), QString::fromLatin1(kButtonPicture), kHeaderColour);
    // With no hierarchy there is nothing to set a parent or an order in, so columns 2 to 4 are
    // shut; the label columns of layout 4 are not touched.
    const bool open = f.Combo(QStringLiteral("cboHier")).Count() > 0;
    const GridRange block = GridRange::Block(2, 2, 4, rows);
    cells.SetBackColor(block, open ? kOpenColour : kShutColour);
    cells.SetLocked(block, !open);
    cells.SetProtect(true);
  } else if (cols > 2 && layout == 3) {
    cells.SetKind(GridRange::Column(3), controls::CellKind::Edit);
  }
  const int rowTwips = static_cast<int>(std::lround(controls::GridCells::RowHeightToTwips(cells.RowHeight(1))));
  // The header counts as a row: 11 rows of 240 give 2640, plus 255 for the horizontal bar makes
  // 2895, and the vertical bar gets the 2640.
  grid.height = rowTwips * rows + kHorizontalBarTwips;
  f.vsbHier(kGridSlot).height = grid.height - kHorizontalBarTwips;
  if (f.onChanged) f.onChanged();
}

void PromptRecalcHierarchy(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  if (!Hierarchical(h.iLayout)) return;
  const MsgAnswer answer =
      UI().MessageBox(GetResString(3419), GetResString(3420), MsgIcon::Information, MsgButtons::OkCancel);
  if (answer == MsgAnswer::Ok) CalculateHierarchies(f);
  // Both marks go whatever the answer, so a Cancel is not followed by the same question for the
  // same changes.
  h.bChanged = false;
  g_bRecalcAllHierarchies = false;
}

void HierarchyChosen(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  const QString chosen = f.Combo(QStringLiteral("cboHier")).text;
  if (chosen == h.strHierarchy) return;
  // Must come before strHierarchy takes the new name: CalculateHierarchies works on the hierarchy
  // stored there, which is the one that was changed.
  if (h.bChanged) PromptRecalcHierarchy(f);
  controls::GridReDrawPause pause(Cells(f));
  LoadHierarchyView(f);
  h.strHierarchy = chosen;
  f.m_bValuesLoaded = true;
}

void AddHierarchy(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  ComboBox& combo = f.Combo(QStringLiteral("cboHier"));
  if (combo.Count() > 0 && h.bChanged) PromptRecalcHierarchy(f);
  const QString name =
      PromptDimensionValue(GetResString(3607), GetResString(3611), h.strHierDim, -1, QString(), 0, 60).toUpper();
  if (name.isEmpty()) return;
  HourglassGuard hourglass;
  UI().SetBusy(0);
  UI().ShowStatus(GetResString(3428));
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierMnt(4,'") + Q(h.strDimension) +
                                              QStringLiteral("','") + Q(name) + QStringLiteral("')"));
  if (ServerAccepted(ran, 3431)) {
    const bool wasEmpty = combo.Count() == 0;
    f.AddItem(combo, name);
    f.SetListIndex(combo, combo.Count() - 1);
    // The first hierarchy opens the cells and controls that were shut while there was none.
    if (wasEmpty) {
      LayoutValueGrid(f);
      EnableHierarchyControls(f);
    }
  }
  UI().ShowStatus(QStringLiteral("OFF"));
  UI().SetBusy(-1);
}

void DeleteHierarchy(DfnForm& f) {
  DimHierarchyState& h = g_HierState;
  ComboBox& combo = f.Combo(QStringLiteral("cboHier"));
  const QString hierarchy = combo.text;
  if (UI().MessageBox(GetResString(3401) + hierarchy + QStringLiteral("?"), GetResString(3402), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  HourglassGuard hourglass;
  UI().SetBusy(0);
  UI().ShowStatus(GetResString(3430));
  const bool changed = h.bChanged;
  const bool recalcAll = g_bRecalcAllHierarchies;
  // Cleared before the command, so that selecting another entry afterwards does not ask to
  // calculate the deleted hierarchy. With the last hierarchy going, nothing would be left to
  // calculate at all.
  h.bChanged = false;
  if (combo.Count() == 1) g_bRecalcAllHierarchies = false;
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierMnt(5,'") + Q(h.strDimension) +
                                              QStringLiteral("','") + Q(hierarchy) + QStringLiteral("')"));
  if (ServerAccepted(ran, 3434)) {
    f.RemoveItem(combo, combo.listIndex);
    // HierarchyChosen ignores a name equal to the stored one, so the deleted name is dropped
    // before the next entry is selected.
    h.strHierarchy.clear();
    if (combo.Count() > 0) {
      f.SetListIndex(combo, 0);
    } else {
      LayoutValueGrid(f);
      EnableHierarchyControls(f);
      SetLoading(f, f.txtDfn(6), QString());
    }
  } else {
    // Nothing was deleted: what needed calculating still does.
    h.bChanged = changed;
    g_bRecalcAllHierarchies = recalcAll;
  }
  UI().ShowStatus(QStringLiteral("OFF"));
  UI().SetBusy(-1);
}

// Sends the sort, and with refetch starts both lists again from it. A kind of DIMENSION or PARENT,
// in upper or lower case, also names the existing lists to the server; with another kind the names
// go out empty. relayout has an effect only together with refetch.
void SortAndRefreshValues(DfnForm& f, bool refetch, bool relayout, const QString& kind) {
  DimHierarchyState& h = g_HierState;
  UI().ShowStatus(GetResString(3448));
  // Indexed by slot number, so kGridSlot and kPickerSlot must stay within 0 and 1.
  QString lists[2];
  if (kind.toUpper() == QLatin1String("DIMENSION") || kind.toUpper() == QLatin1String("PARENT"))
    for (int slot : {kGridSlot, kPickerSlot})
      if (slot < g_aVLists.size()) lists[slot] = g_aVLists[slot].strVListName;
  RunDirector(QString(), QStringLiteral("Call vdl.HierSort('") + Q(h.strDimension) + QStringLiteral("','") +
                             Q(f.Combo(QStringLiteral("cboHier")).text) + QStringLiteral("',") +
                             QString::number(h.iSortField) + QStringLiteral(",'") + h.strSortOrder +
                             QStringLiteral("','") + Q(lists[0]) + QStringLiteral("','") + Q(lists[1]) +
                             QStringLiteral("')"));
  if (refetch) {
    ValueGridList grid(f);
    InitVListSlot(kGridSlot, grid, h.strViewKind, h.strViewObjects, h.iViewColumns);
    ScrollVList(kGridSlot, grid, true);
    if (relayout) LayoutValueGrid(f);
    ParentPickerList picker(f);
    InitVListSlot(kPickerSlot, picker, QStringLiteral("PULLDOWN"), h.strViewObjects, 1);
    ScrollVList(kPickerSlot, picker, true);
  }
  UI().ShowStatus(QStringLiteral("OFF"));
}

void InstallValuesTab() {
  DfnHooks& hooks = Hooks();
  hooks.ShowDimensionValues = [](DfnForm& f) { ShowDimensionValues(f); };
  hooks.PromptRecalcHierarchy = [](DfnForm& f) { PromptRecalcHierarchy(f); };
  hooks.KillVList = [](int slot) { KillVList(slot); };
  // Buttons 2 and 7 share one function, and their numbers are also the action it switches on.
  hooks.Buttons[2] = [](DfnForm& f) { AddOrDeleteDimensionValue(f, 2); };
  hooks.Buttons[7] = [](DfnForm& f) { AddOrDeleteDimensionValue(f, 7); };
  hooks.Buttons[8] = [](DfnForm& f) { SortButton(f); };
  hooks.Buttons[9] = [](DfnForm& f) { AddHierarchy(f); };
  hooks.Buttons[10] = [](DfnForm& f) { DeleteHierarchy(f); };
  hooks.Buttons[13] = [](DfnForm& f) { LevelsButton(f); };
  hooks.Buttons[14] = [](DfnForm& f) { CalculateHierarchies(f); };
}

void InstallValuesTabEvents(DfnForm& f) {
  controls::GridCells& cells = Cells(f);
  // The window shows its own header row and no built-in headings.
  cells.SetRowHidden(0, true);
  cells.SetColHidden(0, true);
  // Only the horizontal bar is the grid's own; the rows are scrolled by vsbHier.
  cells.SetScrollBars(controls::GridScrollBars::Horizontal);
  InstallValueEditEvents(f);
  ControlEvents& e = f.events;
  const auto click = e.click;
  e.click = [click](DfnForm& form, Control& c) {
    if (c.name == QLatin1String("cboHier")) HierarchyChosen(form);
    else if (c.name == QLatin1String("lstHier")) PickerClicked(form);
    else if (click) click(form, c);
  };
  const auto change = e.change;
  e.change = [change](DfnForm& form, Control& c) {
    if (c.name == QLatin1String("vsbHier")) ScrollBarChanged(form, c.index);
    else if (change) change(form, c);
  };
}

}  // namespace dfn
