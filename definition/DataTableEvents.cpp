/*
 * Turns mouse, key and edit events of the data table into rotations, page fetches and single-cell
 * writes. A press on a heading stores its edge position, the first move after it starts the drag,
 * and a drop passes both positions to RotateTable. A finished edit is sent to the server, and the
 * cell keeps its new text only when the answer confirms it.
 */
#include "DataTableEvents.h"

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "DataTable.h"
#include "DataTableTexts.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnWindow.h"
#include "KeyCodes.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace dfn {

// Edge position the last left press fell on, 0 for a data cell. It outlasts the mouse release, and
// the drop handlers read it as the source.
int g_iTileSource = 0;
bool g_bPageDropDown = false;

namespace {

constexpr int kCutKey = 88;
constexpr int kPasteKey = 86;

// The edge of a heading cell: column 1 the dimension down, row 1 the dimension across.
int EdgeOfCell(int col, int row) {
  // Column 1 is tested first, so the corner cell (1, 1) counts as the dimension down.
  if (col == 1) return kDown;
  if (row == 1) return kAcross;
  return 0;
}

void FetchShownPage(DfnForm& f) {
  // The window's tag holds the slot as text, and the hook turns it into a number.
  if (Hooks().FetchTablePage) Hooks().FetchTablePage(f, f.tag);
}

// The window stays disabled (busy) while a change is written back.
class BusyWindow {
 public:
  BusyWindow() { UI().SetBusy(0); }
  ~BusyWindow() { UI().SetBusy(-1); }
  BusyWindow(const BusyWindow&) = delete;
  BusyWindow& operator=(const BusyWindow&) = delete;
};

// The six coordinates of a data cell: the column's heading and the row's label, then the
// page values (one dimension: the row's label alone; none: nothing).
QStringList CellCoordinates(DfnForm& f, int dims, int col, int row) {
  const controls::GridCells& cells = f.Grid(QStringLiteral("ssVT")).cells;
  if (dims == 0) return {};
  if (dims == 1) return {cells.Text(1, row)};
  QStringList coordinates{cells.Text(col, 1), cells.Text(1, row)};
  // Hidden combos add an empty text, so the list keeps six entries: a table of three dimensions
  // gives column, row, one page value and three empties.
  for (int i = 0; i < 4; ++i) {
    const ComboBox& combo = f.Combo(QStringLiteral("cboPage"), i);
    coordinates << (combo.visible ? combo.text : QString());
  }
  return coordinates;
}

}  // namespace

bool TableMouseDown(bool rightButton, int col, int row) {
  if (rightButton) return true;
  g_bDragging = false;
  g_bMouseDown = false;
  g_iTileSource = EdgeOfCell(col, row);
  if (g_iTileSource > 0) g_bMouseDown = true;
  return false;
}

bool TableMouseMove() {
  // True only for the first move after a press on a heading, so one press starts one drag.
  if (!g_bMouseDown || g_bDragging) return false;
  g_bDragging = true;
  return true;
}

void TableMouseUp() {
  g_bMouseDown = false;
  g_bDragging = false;
}

bool TableDropOnGrid(DfnForm& f, const QString& sourceTag, int col, int row) {
  if (sourceTag == QLatin1String(kBrowserTag)) return true;
  bool ok = false;
  // A drag from the grid takes the edge stored at the press; another source carries its position
  // as a number in its tag, and a tag that is no number is ignored.
  const int from = sourceTag == QLatin1String(kTableTag) ? g_iTileSource : sourceTag.toInt(&ok);
  if (sourceTag != QLatin1String(kTableTag) && !ok) return false;
  int to = EdgeOfCell(col, row);
  if (to == 0) return col >= 2 && row >= 2;  // a data cell beeps; the grid's own headings do nothing
  if (from > 0 && from != to) RotateTable(f, from, to);
  return false;
}

void TableDropOnPageLabel(DfnForm& f, const QString& sourceTag, int label) {
  if (sourceTag != QLatin1String(kTableTag)) return;
  // Label 0 is position 3, the first page dimension, and label 3 is position 6.
  const int to = kFirstPage + label;
  if (g_iTileSource > 0 && g_iTileSource != to) RotateTable(f, g_iTileSource, to);
}

void PageComboKeyUp(DfnForm& f) { FetchShownPage(f); }

void PageComboDropDown() { g_bPageDropDown = true; }

void PageComboChange(DfnForm& f) {
  // Changes made without the list having been dropped down fetch nothing here; the flag is cleared
  // after the fetch, so each opening allows one.
  if (!g_bPageDropDown) return;
  FetchShownPage(f);
  g_bPageDropDown = false;
}

bool TableKeyDown(DfnForm& f, int keyCode, int shift) {
  const int slot = TableSlotOf(f);
  controls::GridCells& cells = f.Grid(QStringLiteral("ssVT")).cells;
  if (slot < 0 || shift != controls::kCtrlMask || (keyCode != kCutKey && keyCode != kPasteKey)) return false;
  if (cells.EditMode() || !cells.IsEditable(cells.ActiveCol(), cells.ActiveRow())) return false;
  // Taken before edit mode begins, because TableEditMode puts this text back when the change is
  // not accepted.
  g_aTableSlots[slot].vOldValue = cells.Text(cells.ActiveCol(), cells.ActiveRow());
  cells.SetEditMode(true);
  cells.SetChangeMade(true);
  return cells.EditMode();
}

void TableEditMode(DfnForm& f, int col, int row, int mode, bool changed) {
  const int slot = TableSlotOf(f);
  if (slot < 0 || col < 2 || row < 3) return;
  TableSlot& s = g_aTableSlots[slot];
  controls::GridCells& cells = f.Grid(QStringLiteral("ssVT")).cells;
  if (mode == 1) {
    // The cell keeps its text until the edit ends (a cut or paste set it already).
    s.vOldValue = cells.Text(col, row);
    return;
  }
  if (mode != 0 || !changed) return;  // a cell left as it was is not written
  {
    BusyWindow busy;
    cells.SetChangeMade(false);
    HourglassGuard hourglass;
    const QString value = cells.Text(col, row);
    const QString command =
        ChangeDataCommand(slot, cells.Text(col, 2), value, CellCoordinates(f, s.vDimCount, col, row));
    const bool ran = RunDirector(QString(), command);
    // Only a text value counts as an answer; otherwise it stays empty and the log supplies the
    // message.
    const QString answer = ran && !g_Session.bNA && g_Session.iValueType == 7 ? g_Session.strValue : QString();
    if (answer == QLatin1String("DATA_CHANGED")) {
      // The next edit of this cell must begin with the new value and not with the one fetched with
      // the page.
      KeepTableEditText(col, row, value);
    } else {
      if (ran) {
        const QString message = answer.isEmpty() ? g_Session.strLogText.trimmed() : answer;
        UI().MessageBox(message, GetResString(3423), MsgIcon::Exclamation, MsgButtons::Ok);
      }
      cells.SetText(col, row, s.vOldValue.toString());
    }
  }
  if (IDfnView* view = ActiveDfnView()) view->SetFocus(f.Get(QStringLiteral("ssVT")));
}

}  // namespace dfn
