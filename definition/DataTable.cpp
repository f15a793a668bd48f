#include "DataTable.h"

#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <optional>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChildWindows.h"
#include "CommandChannel.h"
#include "DataTableTexts.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "UserInteraction.h"

namespace dfn {

bool g_bTableReady = true;

namespace {

using controls::GridRange;

// Colours as the grid takes them (0x00BBGGRR).
constexpr int kLightGrey = 0xC0C0C0;
constexpr int kNavy = 0x800000;
constexpr int kTeal = 0x808040;
constexpr int kWhite = 0xFFFFFF;

constexpr int kLabelWidth = 16;
constexpr int kFirstDataWidth = 11;
constexpr int kUnsetDataWidth = 12;

// The editor texts of the data cells of the page last written, row by row.
struct EditTexts {
  int columns = 0;
  int rows = 0;
  QVector<QString> texts;
};
EditTexts g_edits;

controls::GridCells& Cells(DfnForm& f) { return f.Grid(QStringLiteral("ssVT")).cells; }

TableSlot* SlotAt(int slot) {
  return slot >= 0 && slot < g_aTableSlots.size() && !g_aTableSlots[slot].strObject.isEmpty() ? &g_aTableSlots[slot]
                                                                                                  : nullptr;
}

void ShowStatus(int id) { UI().ShowStatus(GetResString(id)); }

void TableMessage(const QString& text, int titleId, MsgIcon icon) {
  UI().MessageBox(text, GetResString(titleId), icon, MsgButtons::Ok);
}

// A dimension's name as the server answers it in a log: one word of a name's letters.
bool IsDimensionName(const QString& text) {
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
  return name.match(text).hasMatch();
}

// The values of the dimension list in the reply, in its order.
QStringList ReplyValues() {
  QStringList values;
  if (g_Session.iDataBlocks < 1 || g_Session.iEdges < 1) return values;
  for (int k = 1; k <= g_Session.lEdgeValues; ++k) {
    if (!MoveToRow(k)) break;
    values << g_Session.strValue;
  }
  return values;
}

// The control of page i of the array: fraPage 0-2, and Frame4 for the fourth.
QString PageFrameName(int i) { return i < 3 ? QStringLiteral("fraPage") : QStringLiteral("Frame4"); }

// How FetchDimValues writes a page combo: at an opening into the sorted list; after a
// rotation emptied and in the server's order.
enum class PageFill { Sorted, InOrder };

// Writes a dimension's name and values at its edge.
void WriteEdge(DfnForm& f, TableSlot& s, int position, const QString& name, const QStringList& values, PageFill fill) {
  controls::GridCells& cells = Cells(f);
  if (s.vDimCount == 1) position = kDown;  // a one-dimensional object shows its dimension down
  if (position == kAcross) {
    s.strColumnDim = name;
    cells.SetMaxCols(static_cast<int>(values.size()) + 1);
    for (int i = 0; i < values.size(); ++i) cells.SetText(i + 2, 1, values[i]);
  } else if (position == kDown) {
    cells.SetMaxRows(static_cast<int>(values.size()) + 2);
    cells.SetText(1, 2, name);
    for (int i = 0; i < values.size(); ++i) cells.SetText(1, i + 3, values[i]);
  } else if (position >= kFirstPage && position <= kLastPage) {
    const int i = position - kFirstPage;
    ComboBox& combo = f.Combo(QStringLiteral("cboPage"), i);
    if (fill == PageFill::InOrder) f.Clear(combo);
    for (int k = 0; k < values.size(); ++k) {
      if (fill == PageFill::InOrder) f.InsertItem(combo, k, values[k]);
      else f.AddItem(combo, values[k]);
    }
    f.Get(QStringLiteral("lblPage"), i).caption = QStringLiteral("&") + name;
    for (Control* c : {&f.Get(QStringLiteral("lblPage"), i), &PageFrame(f, i), static_cast<Control*>(&combo)})
      c->visible = true;
    f.SetListIndex(combo, combo.Count() > 0 ? 0 : -1);
  }
}

// Fetches a dimension's values and writes them at the position; false (after showing why)
// when the answer is not a dimension's.
bool LoadEdge(DfnForm& f, int slot, int position, PageFill fill) {
  TableSlot* s = SlotAt(slot);
  if (!s) return false;
  controls::GridReDrawPause pause(Cells(f));
  g_strCommand = FetchDimValsCommand(slot, position);
  if (!RunDirector(QString(), g_strCommand)) return false;
  const QString name = g_Session.strLogText.trimmed();
  if (!IsDimensionName(name)) {
    TableMessage(name.isEmpty() ? GetResString(7303) + s->strObject : name, 7305, MsgIcon::Exclamation);
    return false;
  }
  WriteEdge(f, *s, position, name, ReplyValues(), fill);
  if (s->vDimCount == 1 || position == kDown) {
    if (fill == PageFill::Sorted) s->vLabelWidth = kLabelWidth;
  }
  return true;
}

// Frees the slot of a table that could not be opened.
void Abandon(DfnForm& f, int slot) {
  if (TableSlot* s = SlotAt(slot)) *s = TableSlot{};
  f.tag.clear();
  f.Get(QStringLiteral("ssVT")).visible = false;
}

// Hides the grid and every page frame (an opening shows what the object needs).
void HideTable(DfnForm& f) {
  f.Get(QStringLiteral("ssVT")).visible = false;
  for (int i = 0; i < 4; ++i) {
    for (Control* c : {&f.Get(QStringLiteral("lblPage"), i), &PageFrame(f, i),
                       static_cast<Control*>(&f.Combo(QStringLiteral("cboPage"), i))})
      c->visible = false;
  }
}

// The validation's answer: the dimension count, or nothing when the table is not to open
// (its message shown).
std::optional<int> Validate(const QString& name) {
  if (!RunDirector(QString(), ValidateTableCommand(name))) return std::nullopt;
  const QString status = g_Session.strLogText.trimmed();
  const bool counted = !g_Session.bNA && g_Session.iValueType == 4 && g_Session.lValue >= 0 && g_Session.lValue <= 6;
  if (status == QLatin1String("**NO_STATUS**")) {
    TableMessage(GetResString(7303) + name + GetResString(7304), 7305, MsgIcon::Exclamation);
    return std::nullopt;
  }
  if (status == QLatin1String("**TOO_MANY_DIMS**")) {
    TableMessage(GetResString(7306) + name + GetResString(7307), 7308, MsgIcon::Exclamation);
    return std::nullopt;
  }
  if (!status.isEmpty() && status != QLatin1String("**TOO_BIG**")) {
    // A refusal, not a status: no table to open.
    TableMessage(status, 7305, MsgIcon::Exclamation);
    return std::nullopt;
  }
  if (!counted) {
    TableMessage(GetResString(7303) + name, 7305, MsgIcon::Exclamation);
    return std::nullopt;
  }
  if (status == QLatin1String("**TOO_BIG**")) TableMessage(GetResString(7309), 7310, MsgIcon::Information);
  return static_cast<int>(g_Session.lValue);
}

// Writes the cells of the page in the reply.
void WritePage(DfnForm& f, TableSlot& s) {
  controls::GridCells& cells = Cells(f);
  int c1 = 0, c2 = 0;
  if (g_Session.iEdges >= 1 && SelectEdge(1)) c1 = g_Session.lEdgeValues;
  if (g_Session.iEdges >= 2 && SelectEdge(2)) c2 = g_Session.lEdgeValues;
  int columns = c1, rows = c2;
  if (s.vDimCount == 0) columns = rows = 1;
  if (s.vDimCount == 1) {
    columns = 1;
    rows = c1;
  }
  // Only the cells the grid has headings for.
  columns = std::min(columns, cells.MaxCols() - 1);
  rows = std::min(rows, cells.MaxRows() - 2);
  g_edits = EditTexts{columns, rows, QVector<QString>(static_cast<qsizetype>(std::max(0, columns * rows)))};
  int next = 0;
  for (int row = 3; row <= rows + 2; ++row) {
    for (int col = 2; col <= columns + 1; ++col) {
      if (g_Session.iDataBlocks < 1 || !MoveToRow(++next)) return;
      const CellTexts t = CurrentCellTexts();
      cells.SetText(col, row, t.shown);
      g_edits.texts[(row - 3) * columns + (col - 2)] = t.edited;
    }
  }
  s.bNumeric = g_Session.iFieldTypeAny == 7 ? 0 : 1;
  if (s.iDataWidth == 0) s.iDataWidth = kFirstDataWidth;
}

}  // namespace

Control& PageFrame(DfnForm& f, int i) { return i < 3 ? f.Get(PageFrameName(i), i) : f.Get(PageFrameName(i)); }

int TableSlotOf(const DfnForm& f) {
  bool ok = false;
  const int slot = f.tag.toInt(&ok);
  return ok && SlotAt(slot) ? slot : -1;
}

QString TableEditText(int col, int row) {
  const int c = col - 2, r = row - 3;
  if (c < 0 || r < 0 || c >= g_edits.columns || r >= g_edits.rows) return QString();
  return g_edits.texts[r * g_edits.columns + c];
}

void KeepTableEditText(int col, int row, const QString& text) {
  const int c = col - 2, r = row - 3;
  if (c < 0 || r < 0 || c >= g_edits.columns || r >= g_edits.rows) return;
  g_edits.texts[r * g_edits.columns + c] = text;
}

void OpenDataTable(DfnForm& f, const QString& name, const QString& kind) {
  HourglassGuard hourglass;
  HideTable(f);
  const std::optional<int> dims = Validate(name);
  if (!dims) return;
  QString object = name, objectKind = kind;
  const int slot = RegisterChildWindow(object, objectKind);
  f.tag = QString::number(slot);
  g_aTableSlots[slot].vDimCount = *dims;
  controls::GridCells& cells = Cells(f);
  cells.editStartText = [](int col, int row) { return TableEditText(col, row); };
  g_edits = EditTexts{};
  // One data column, and without dimensions one data row.
  if (*dims <= 1) cells.SetMaxCols(2);
  if (*dims == 0) cells.SetMaxRows(3);

  g_strCommand = InitializeTableCommand(slot, object);
  if (!RunDirector(QString(), g_strCommand)) return Abandon(f, slot);
  if (!g_Session.strLogText.trimmed().isEmpty()) {
    TableMessage(g_Session.strLogText.trimmed(), 7305, MsgIcon::Exclamation);
    return Abandon(f, slot);
  }
  g_bTableReady = false;
  for (int position = 1; position <= *dims; ++position) {
    if (!FetchDimValues(f, slot, position)) {
      g_bTableReady = true;
      return Abandon(f, slot);
    }
  }
  g_bTableReady = true;
  FetchTablePage(f, slot);
  FormatDataTable(f, slot);
  f.Get(QStringLiteral("ssVT")).visible = true;
}

bool FetchDimValues(DfnForm& f, int slot, int position) { return LoadEdge(f, slot, position, PageFill::Sorted); }

void FetchTablePage(DfnForm& f, int slot) {
  if (!g_bTableReady) return;
  TableSlot* s = SlotAt(slot);
  if (!s) return;
  HourglassGuard hourglass;
  ShowStatus(7315);
  {
    controls::GridReDrawPause pause(Cells(f));
    QStringList pages;
    for (int i = 0; i < 4 && f.Combo(QStringLiteral("cboPage"), i).visible; ++i)
      pages << f.Combo(QStringLiteral("cboPage"), i).text;
    g_strCommand = FetchPageDataCommand(slot, pages);
    if (RunDirector(QString(), g_strCommand)) {
      if (!g_Session.strLogText.trimmed().isEmpty()) {
        UI().MessageBox(g_Session.strLogText.trimmed(), QString(), MsgIcon::Exclamation, MsgButtons::Ok);
      } else {
        WritePage(f, *s);
      }
    }
  }
  ShowStatus(7316);
}

void FormatDataTable(DfnForm& f, int slot) {
  TableSlot* s = SlotAt(slot);
  if (!s) return;
  ShowStatus(7319);
  Control& grid = f.Get(QStringLiteral("ssVT"));
  const bool wasVisible = grid.visible;
  grid.visible = false;
  {
    controls::GridCells& cells = Cells(f);
    controls::GridReDrawPause pause(cells);
    cells.SetAllowBlockSelection(false);
    // The data cells first: the headings' settings come after them and win.
    cells.SetAlignment(GridRange::All(), s->bNumeric == 1 ? controls::CellAlign::Right : controls::CellAlign::Left);
    cells.SetLocked(GridRange::All(), g_strDfnObjType == QLatin1String("FORMULA"));
    cells.SetBackColor(GridRange::All(), controls::kDefaultColour);
    cells.SetForeColor(GridRange::All(), controls::kDefaultColour);
    const struct {
      GridRange range;
      int back;
      int fore;
    } headings[] = {
        {GridRange::Column(1), kNavy, kWhite},          // values down
        {GridRange::Row(1), kNavy, kWhite},             // values across
        {GridRange::Row(2), kTeal, kWhite},             // the object's name
        {GridRange::Cell(1, 2), kTeal, kWhite},         // the name of the dimension down
        {GridRange::Cell(1, 1), kLightGrey, kNavy},     // the corner
    };
    for (const auto& h : headings) {
      cells.SetBackColor(h.range, h.back);
      cells.SetForeColor(h.range, h.fore);
      cells.SetLocked(h.range, true);
      cells.SetAlignment(h.range, controls::CellAlign::Left);
    }
    for (int col = 2; col <= cells.MaxCols(); ++col) cells.SetText(col, 2, s->strObject);
    cells.SetRowHidden(1, s->vDimCount < 2);
    cells.SetColHidden(1, s->vDimCount == 0);
    if (!s->vLabelWidth.isValid() || s->vLabelWidth.toString().isEmpty()) s->vLabelWidth = 0;
    cells.SetProtect(true);
    if (s->iDataWidth == 0) s->iDataWidth = kUnsetDataWidth;
    cells.SetColWidth(-1, s->iDataWidth);
    if (s->vDimCount != 0) cells.SetColWidth(1, s->vLabelWidth.toDouble());
  }
  // The grid below the page frames that show (they stand in one row), else at their top.
  const Control& frame = PageFrame(f, 0);
  const bool pages = f.Combo(QStringLiteral("cboPage"), 0).visible;
  grid.top = pages ? frame.top + frame.height + 75 : frame.top + 100;
  grid.height = f.tabDfn().height - grid.top - 450;
  grid.visible = wasVisible;
  ShowStatus(7320);
}

void RotateTable(DfnForm& f, int from, int to) {
  const int slot = TableSlotOf(f);
  if (from == to || slot < 0) return;
  HourglassGuard hourglass;
  Control& grid = f.Get(QStringLiteral("ssVT"));
  const bool wasVisible = grid.visible;
  grid.visible = false;
  ShowStatus(7317);
  bool moved = false;
  {
    controls::GridReDrawPause pause(Cells(f));
    if (RunDirector(QString(), RotateTableCommand(slot, from, to))) {
      if (g_Session.strLogText.trimmed().isEmpty()) {
        // Both edges from the server: their headings then follow the order its cells come in.
        g_bTableReady = false;
        moved = LoadEdge(f, slot, from, PageFill::InOrder) && LoadEdge(f, slot, to, PageFill::InOrder);
        g_bTableReady = true;
      } else {
        TableMessage(g_Session.strLogText.trimmed(), 7305, MsgIcon::Exclamation);
      }
    }
  }
  if (moved) {
    FetchTablePage(f, slot);
    FormatDataTable(f, slot);
  }
  ShowStatus(7318);
  grid.visible = wasVisible;
  if (IDfnView* view = ActiveDfnView(); view && grid.visible) view->SetFocus(grid);
}

void InstallDataTable() {
  Hooks().OpenDataTable = [](DfnForm& f, const QString& name, const QString& kind) { OpenDataTable(f, name, kind); };
  Hooks().FetchTablePage = [](DfnForm& f, const QString& slot) {
    bool ok = false;
    const int n = slot.toInt(&ok);
    if (ok) FetchTablePage(f, n);
  };
}

}  // namespace dfn
