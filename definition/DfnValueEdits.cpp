/*
 * Turns edits in the values grid into server commands and keeps the grid, the cached list rows and
 * the parent picker in step with the answers. Starting an edit saves the cell's text in
 * m_vOldCellText; ending one goes to CommitValueCell, which renames the value (column 1) or sends
 * an assignment, and puts the saved text back on refusal. The picker takes another path: button,
 * PositionParentPicker, CommitParentPick, SetValueParent. InstallValueEditEvents joins all this to
 * the form and must find the earlier handlers in place, since it passes other controls' events on
 * to them.
 */
#include "DfnValueEdits.h"

#include <cmath>
#include <optional>

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "KeyCodes.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "ValueListControls.h"

namespace dfn {

namespace {

using controls::kKeyDown;
using controls::kKeyEnd;
using controls::kKeyEnter;
using controls::kKeyHome;
using controls::kKeyPageDown;
using controls::kKeyPageUp;
using controls::kKeyUp;
constexpr int kKeyPaste = 86;  // V
constexpr int kKeyCut = 88;    // X
constexpr int kTabStripTwips = 400;  // the tab's strip above its panels

controls::GridCells& Cells(DfnForm& f) { return f.Grid(QStringLiteral("ssHier")).cells; }

QString Q(const QString& text) { return QuoteNestedString(text); }

// NA for an empty text, else the text quoted in single quotes.
QString ValueOrNA(const QString& text) { return text.isEmpty() ? QStringLiteral("NA") : QuoteNestedArgument(text); }

void ShowRefusal(const QString& log, int titleId) {
  UI().MessageBox(JoinLines(log), GetResString(titleId), MsgIcon::Exclamation, MsgButtons::Ok);
}

// What an edit of a column other than the first sends: the assignment, the title of its
// refusal and the column of the cached row it writes; nothing for a column no edit has.
struct CellAssignment {
  QString text;
  int titleId = 0;
  int objectColumn = 0;
};

// Picks the target by layout and grid column. In layouts 2 and 4 grid column 3 holds the picker
// button and is not cached, so later columns are cached one lower: in layout 4 the long label is
// grid column 5 and cached column 4. Layout 3 has no button and the numbers agree. The cached
// numbers must match the object order in ViewObjects.
std::optional<CellAssignment> AssignmentOf(DfnForm& f, int col, const QString& value, const QString& newText) {
  const DimHierarchyState& h = g_HierState;
  const QString dim = h.strDimension;
  const QString v = QuoteNestedArgument(value);
  const QString hierarchy = QuoteNestedArgument(f.Combo(QStringLiteral("cboHier")).text);
  const QString n = ValueOrNA(newText);
  const auto label = [&](const QString& variable, int titleId, int objectColumn) {
    return CellAssignment{variable + QLatin1Char('(') + dim + QLatin1Char(' ') + v + QStringLiteral(") = ") + n, titleId,
                          objectColumn};
  };
  const bool hierarchical = h.iLayout == 2 || h.iLayout == 4;
  if (hierarchical && col == 2)
    return CellAssignment{h.strParentRel + QLatin1Char('(') + dim + QLatin1Char(' ') + v + QStringLiteral(", ") +
                              h.strHierDim + QLatin1Char(' ') + hierarchy + QStringLiteral(") = ") + n,
                          3422, 2};
  if (hierarchical && col == 4)
    return CellAssignment{h.strOrderVar + QLatin1Char('(') + dim + QLatin1Char(' ') + v + QStringLiteral(", ") +
                              h.strHierDim + QLatin1Char(' ') + hierarchy + QStringLiteral(") = CONVERT(") + n +
                              QStringLiteral(", DECIMAL)"),
                          3429, 3};
  if ((h.iLayout == 3 && col == 2) || (h.iLayout == 4 && col == 5)) return label(h.strLongLabelVar, 3425, h.iLayout == 3 ? 2 : 4);
  if ((h.iLayout == 3 && col == 3) || (h.iLayout == 4 && col == 6)) return label(h.strShortLabelVar, 3427, h.iLayout == 3 ? 3 : 5);
  return std::nullopt;
}

void Rename(DfnForm& f, int row, const QString& old, const QString& newText) {
  controls::GridCells& cells = Cells(f);
  if (newText.isEmpty()) {
    cells.SetText(1, row, old);
    UI().MessageBox(GetResString(3436), GetResString(3421), MsgIcon::Exclamation, MsgButtons::Ok);
    return;
  }
  HourglassGuard hourglass;
  UI().ShowStatus(GetResString(3445) + old + GetResString(3446) + QLatin1Char('\'') + newText + QStringLiteral("'..."));
  const bool ran = RunDirector(QString(), QStringLiteral("Call vdl.HierMntDim('RENAME','") + Q(f.txtDfn(0).text.toUpper()) +
                                              QStringLiteral("','") + Q(old) + QStringLiteral("',") + ValueOrNA(newText) +
                                              QLatin1Char(')'));
  // Text in the log counts as a refusal even when the command ran. When it did not run, no message
  // is shown here.
  if (!ran || !g_Session.strLogText.isEmpty()) {
    cells.SetText(1, row, old);
    if (ran) ShowRefusal(g_Session.strLogText, 3421);
  } else {
    // The value stands in the grid and can also stand in the picker, so both lists are scrolled
    // again to take up the new name.
    controls::GridReDrawPause pause(cells);
    ValueGridList grid(f);
    ScrollVList(kGridSlot, grid, true);
    ParentPickerList picker(f);
    ScrollVList(kPickerSlot, picker, true);
  }
  UI().ShowStatus(QStringLiteral("OFF"));
}

void HidePicker(DfnForm& f) {
  f.Get(QStringLiteral("lstHier")).visible = false;
  f.vsbHier(kPickerSlot).visible = false;
  if (f.onChanged) f.onChanged();
}

void EditMode(DfnForm& f, int col, int row, int mode, bool changed) {
  controls::GridCells& cells = Cells(f);
  // While a change is already marked, the saved text stays, as the cell may no longer hold the old
  // one.
  if (mode == 1 && !cells.ChangeMade()) {
    f.m_vOldCellText = cells.Text(col, row);
  } else if (mode == 0 && (changed || cells.ChangeMade())) {
    // Cleared before the commit: while the mark stands, the next edit would not save its old text.
    cells.SetChangeMade(false);
    CommitValueCell(f, col, row);
  }
}

void GridKeyDown(DfnForm& f, int& code, int shift) {
  controls::GridCells& cells = Cells(f);
  // Cut and paste can alter a cell without typing, so the text is saved here and the cell marked
  // as changed; that makes EditMode commit it when the edit ends.
  if (shift == controls::kCtrlMask && (code == kKeyCut || code == kKeyPaste)) {
    f.m_vOldCellText = cells.Text(cells.ActiveCol(), cells.ActiveRow());
    cells.SetEditMode(true);
    cells.SetChangeMade(true);
    return;
  }
  const int row = cells.ActiveRow();
  // The list is paged only from the first value row (2) or the last row; keys in between, or
  // during an edit, are left to the grid.
  if ((row != 2 && row != cells.MaxRows()) || cells.EditMode()) return;
  const bool paging = code == kKeyUp || code == kKeyDown || code == kKeyPageUp || code == kKeyPageDown ||
                      ((code == kKeyEnd || code == kKeyHome) && shift == controls::kCtrlMask);
  if (!paging) return;
  ValueGridList grid(f);
  PageVListByKey(code, kGridSlot, grid);
}

void PickerKeyDown(DfnForm& f, int& code) {
  if (code == kKeyEnter) {
    code = 0;  // the picker's own key: no default button of the window takes it
    CommitParentPick(f);
    return;
  }
  if (code != kKeyUp && code != kKeyDown && code != kKeyPageUp && code != kKeyPageDown && code != kKeyEnd &&
      code != kKeyHome)
    return;
  // Moving through the list by key can raise its click as well; this flag makes PickerClicked pass
  // over that click rather than commit it as a choice.
  f.m_bPickerKeyNav = true;
  ParentPickerList picker(f);
  PageVListByKey(code, kPickerSlot, picker);
}

void PickerLostFocus(DfnForm& f) {
  Control& list = f.Get(QStringLiteral("lstHier"));
  IDfnView* view = ActiveDfnView();
  const Control* now = view ? view->Focused() : nullptr;
  // A focused control with the list's own tag, such as the picker's scroll bar, keeps the picker
  // open. With no view or no focused control it closes.
  if (!now || now->tag != list.tag) HidePicker(f);
}

void ButtonClicked(DfnForm& f, int /*col*/, int row) {
  // The flag was taken at mouse down, because losing the focus may have hidden the picker by now.
  // A press on the button with the picker open therefore closes it instead of opening it again.
  if (f.m_bPickerWasOpen) {
    f.m_bPickerWasOpen = false;
    HidePicker(f);
    return;
  }
  PositionParentPicker(f, row);
  Control& list = f.Get(QStringLiteral("lstHier"));
  if (list.enabled)
    if (IDfnView* view = ActiveDfnView()) view->SetFocus(list);
}

}  // namespace

void CommitValueCell(DfnForm& f, int col, int row) {
  controls::GridCells& cells = Cells(f);
  const QString old = f.m_vOldCellText;
  const QString newText = cells.Text(col, row).trimmed();
  if (newText == old.trimmed()) return;  // left as it was: nothing to send
  UI().SetBusy(0);
  if (col == 1) {
    Rename(f, row, old, newText);
  } else if (const std::optional<CellAssignment> a = AssignmentOf(f, col, cells.Text(1, row), newText)) {
    bool number = true;
    // An empty order is allowed and sent as NA; otherwise the whole text must read as a number, so
    // 12.5 passes and 12a does not.
    if (a->titleId == 3429 && !newText.isEmpty()) newText.toDouble(&number);
    if (!number) {
      // The conversion would make any other text NA and clear the order without a word.
      UI().MessageBox(GetResString(3438), GetResString(3429), MsgIcon::Exclamation, MsgButtons::Ok);
      cells.SetText(col, row, old);
      UI().SetBusy(-1);
      return;
    }
    if (col == 2) g_HierState.bChanged = true;
    const bool ran = RunDirector(QString(), a->text);
    if (!ran || !g_Session.strLogText.isEmpty()) {
      if (ran) ShowRefusal(g_Session.strLogText, a->titleId);
      cells.SetText(col, row, old);
    } else {
      // The cached row is written only after the server has accepted, so that it agrees with the
      // cell when the row is shown again.
      WriteVListCell(kGridSlot, row, a->objectColumn, newText);
    }
  }
  UI().SetBusy(-1);
  if (f.onChanged) f.onChanged();
}

void PositionParentPicker(DfnForm& f, int row) {
  Control& grid = f.Get(QStringLiteral("ssHier"));
  const controls::GridCells& cells = Cells(f);
  Control& list = f.Get(QStringLiteral("lstHier"));
  ScrollBar& bar = f.vsbHier(kPickerSlot);
  const int h = static_cast<int>(std::lround(controls::GridCells::RowHeightToTwips(cells.RowHeight(1))));
  // Rows count from 1, so this is the lower edge of the row: with rows of 240 and the grid at 600,
  // row 10 gives 3000.
  int top = row * h + grid.top;
  list.left = grid.left + static_cast<int>(std::lround(cells.ColWidthToTwips(cells.ColWidth(1))));
  bar.left = list.left + list.width;
  // Near the bottom of the page the picker opens above the row.
  if (top + list.height > f.tabDfn().height - kTabStripTwips) top = top - h - list.height;
  list.top = top;
  bar.top = top;
  list.visible = list.enabled = true;
  bar.visible = bar.enabled = true;
  if (f.onChanged) f.onChanged();
}

void CommitParentPick(DfnForm& f) {
  ListBox& list = f.List(QStringLiteral("lstHier"));
  if (list.listIndex >= 0) {
    const QString parent = list.Text(list.listIndex);
    if (SetValueParent(f, parent)) Cells(f).SetText(2, Cells(f).ActiveRow(), parent);
  }
  HidePicker(f);
}

// Works on the grid's active row and the hierarchy stored in g_HierState. The cached row and the
// changed mark are written only when the command ran and left the log empty; the cell itself is
// left to the caller.
bool SetValueParent(DfnForm& f, const QString& parent) {
  controls::GridCells& cells = Cells(f);
  const int row = cells.ActiveRow();
  const QString cached = parent.isEmpty() ? QStringLiteral("NA") : parent;
  const bool ran = RunDirector(QString(), QStringLiteral("call vdl.HierMnt(0, '") + Q(g_HierState.strDimension) +
                                              QStringLiteral("','") + Q(g_HierState.strHierarchy) + QStringLiteral("','") +
                                              Q(cells.Text(1, row)) + QStringLiteral("',") + ValueOrNA(parent) +
                                              QLatin1Char(')'));
  if (!ran) return false;
  if (!g_Session.strLogText.isEmpty()) {
    ShowRefusal(g_Session.strLogText, 3422);
    return false;
  }
  g_HierState.bChanged = true;
  WriteVListCell(kGridSlot, row, 2, cached);
  return true;
}

void PickerClicked(DfnForm& f) {
  if (!f.m_bPickerKeyNav) CommitParentPick(f);
  f.m_bPickerKeyNav = false;
}

void InstallValueEditEvents(DfnForm& f) {
  controls::GridCells& cells = Cells(f);
  cells.onEditMode = [&f](int col, int row, int mode, bool changed) { EditMode(f, col, row, mode, changed); };
  cells.onLeaveCell = [](int, int, int, int newRow, bool& cancel) {
    if (newRow == 1) cancel = true;  // the header row is never active
  };
  cells.onButtonClicked = [&f](int col, int row) { ButtonClicked(f, col, row); };
  ControlEvents& e = f.events;
  // The earlier handler is copied before it is replaced and gets the events of other controls; the
  // keys of the grid and the picker do not reach it.
  const auto keyDown = e.keyDown;
  e.keyDown = [keyDown](DfnForm& form, Control& c, int& code, int shift) {
    if (c.name == QLatin1String("ssHier")) GridKeyDown(form, code, shift);
    else if (c.name == QLatin1String("lstHier")) PickerKeyDown(form, code);
    else if (keyDown) keyDown(form, c, code, shift);
  };
  const auto mouseDown = e.mouseDown;
  e.mouseDown = [mouseDown](DfnForm& form, Control& c) {
    if (c.name == QLatin1String("ssHier")) form.m_bPickerWasOpen = form.Get(QStringLiteral("lstHier")).visible;
    else if (mouseDown) mouseDown(form, c);
  };
  const auto lostFocus = e.lostFocus;
  e.lostFocus = [lostFocus](DfnForm& form, Control& c) {
    if (c.name == QLatin1String("lstHier") || (c.name == QLatin1String("vsbHier") && c.index == kPickerSlot))
      PickerLostFocus(form);
    else if (lostFocus) lostFocus(form, c);
  };
}

}  // namespace dfn
