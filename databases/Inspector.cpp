/*
 * Fills the inspector's grids from the server's reply and sends edited values back. A refresh or a
 * tab click leads to LoadInspectorProperties, which asks for one property group, reads the reply
 * rows and rebuilds the grid and g_aInspectorRows together. InspectorCellChanged later uses that
 * array to find the key to write and the value to restore. The array is shared by both grids and
 * describes the last one loaded, so a tab switch has to reload. The window's tag and database
 * fields name the object that a write goes to.
 */
#include "Inspector.h"

#include <algorithm>

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DictionaryCommands.h"
#include "DictionaryDialogs.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "modBrowser.h"

QVector<InspectorRow> g_aInspectorRows;
InspectorWindow* g_frmInspector = nullptr;

namespace {

using controls::GridCells;
using controls::GridRange;

constexpr int kLabelCol = 1;
constexpr int kValueCol = 2;
constexpr int kButtonCell = 7;
constexpr int kListCell = 8;
const QString kSeparator = QStringLiteral(">>>");

// Tells the window to redraw its state; the callback may be unset, so the logic also runs without
// a real window.
void Changed() {
  if (g_frmInspector && g_frmInspector->onChanged) g_frmInspector->onChanged();
}

void ShowAndLayOut(InspectorWindow& w) {
  if (!w.visible && w.onShow) w.onShow();
  if (w.onLayout) w.onLayout();
}

// The first `count` fields of a reply row's text and all that follows them.
QStringList SplitRow(const QString& text, int count) {
  // The result has count + 1 fields however short the text is, so callers can index it without
  // checking. With count 1, "1>>>1" gives "1" and "1", while "1" alone gives "1" and an empty
  // string. Separators after the first count fields stay in the last one.
  QStringList fields;
  qsizetype start = 0;
  for (int i = 0; i < count; ++i) {
    const qsizetype at = text.indexOf(kSeparator, start);
    if (at < 0) {
      fields << text.mid(start);
      start = text.size();
      while (fields.size() < count) fields << QString();
      break;
    }
    fields << text.mid(start, at - start);
    start = at + kSeparator.size();
  }
  fields << text.mid(start);
  return fields;
}

// A header field that reads as true: a number other than 0, or TRUE or YES.
bool IsTrueText(const QString& text) {
  bool number = false;
  // A number is judged by its value, so "-1" is true and "0.0" is false; the words are compared
  // when the text does not parse as a number.
  const double value = text.trimmed().toDouble(&number);
  if (number) return value != 0;
  return text.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
         text.trimmed().compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
}

// The value cell of one row as the server describes it.
void FillRow(GridCells& grid, int gridRow, const InspectorRow& row, const QString& label) {
  grid.SetText(kLabelCol, gridRow, label);
  grid.SetText(kValueCol, gridRow, row.strShownValue);
  const GridRange cell = GridRange::Cell(kValueCol, gridRow);
  // The kind is set before the caption or the list items, which belong to that kind of cell.
  grid.SetKind(cell, controls::CellKindFromNumber(row.iCellType));
  if (row.iCellType == kButtonCell) grid.SetButton(cell, row.vExtra);
  if (row.iCellType == kListCell) grid.SetComboBox(cell, row.vExtra, false);
  grid.SetLocked(cell, row.bLocked);
}

struct ObjectSelection {
  QString name;
  int level = 0;
};

// The level is the number of backslashes in the item's full path, so a path such as A\B\C\D has
// level 3. With no browser or no selection the name is empty and the level 0, which
// LoadInspectorProperties answers with an empty grid.
ObjectSelection BrowserSelection() {
  const controls::OutlineItems* o = g_frmBrowser ? g_frmBrowser->otlDB : nullptr;
  if (!o || o->ListIndex() < 0) return {};
  const int i = o->ListIndex();
  return {o->List(i), static_cast<int>(o->FullPath(i).count(QLatin1Char('\\')))};
}

}  // namespace

QString GetPropertyCommand(const QString& name, const QString& keySet, const QString& group) {
  return QStringLiteral("Call vdl.GetProperty('") + QuoteNestedString(name) + QStringLiteral("', '") +
         QuoteNestedString(keySet) + QStringLiteral("','") + QuoteNestedString(group) + QStringLiteral("')");
}

QString SetPropertyCommand(const QString& database, const QString& object, const QString& key, const QString& value) {
  // Key and value travel as one quoted argument, joined by a comma, as in 'KEY,value'.
  return QStringLiteral("Call vdl.SetProperty('") + QuoteNestedString(database) + QStringLiteral("','") +
         QuoteNestedString(object) + QStringLiteral("','") + QuoteNestedString(key + QLatin1Char(',') + value) +
         QStringLiteral("')");
}

void RefreshInspector() {
  DictionaryDialogServices& windows = DictionaryDialogs();
  // A missing hook counts as unticked.
  if (!BrowserHooks().IsInspectorChecked || !BrowserHooks().IsInspectorChecked()) {
    if (g_frmInspector && windows.UnloadInspector) windows.UnloadInspector();
    return;
  }
  UI().SetBusy(0);
  if (!g_frmInspector && windows.LoadInspector) windows.LoadInspector();
  if (g_frmInspector && g_frmInspector->tabProp) {
    controls::IndexTabItems& tabs = *g_frmInspector->tabProp;
    // Setting the tab raises its click, which loads the Properties group.
    if (tabs.Tab() <= 0) InspectorTabClick();
    else tabs.SetTab(0);
  }
  UI().SetBusy(-1);
}

void InspectorTabClick() {
  InspectorWindow* w = g_frmInspector;
  if (!w || !w->tabProp) return;
  const ObjectSelection selection = BrowserSelection();
  // No current tab (a negative index) is treated as the first tab.
  const int tab = std::max(w->tabProp->Tab(), 0);
  if (tab > 1) return;
  // The other grid is hidden before the load and this one shown after it, so the two are not
  // visible together.
  w->gridVisible[1 - tab] = false;
  Changed();
  LoadInspectorProperties(selection.name, QStringLiteral("ALL"),
                          tab == 0 ? QStringLiteral("STANDARD") : QStringLiteral("ADVANCED"), selection.level);
  // The window pointer is read again, as the window may have been unloaded during the server call
  // or its message.
  if (g_frmInspector) g_frmInspector->gridVisible[tab] = true;
  Changed();
}

void LoadInspectorProperties(const QString& name, const QString& keySet, const QString& group, int level) {
  InspectorWindow* w = g_frmInspector;
  if (!w) return;
  HourglassGuard hourglass;
  const QString upperGroup = group.toUpper();
  w->tag = name;
  // An empty group means STANDARD; other names than STANDARD go to the second grid.
  const int index = upperGroup.isEmpty() || upperGroup == QLatin1String("STANDARD") ? 0 : 1;
  GridCells* grid = w->ssProp[index];
  if (!grid) return;
  // Drawing is held back while the cells change, so each way out from here has to switch it on
  // again.
  grid->SetReDraw(false);
  // Properties are asked for at level 3 alone. For other selections the grid and the row array are
  // emptied together and the Advanced tab and the Open button are turned off, without a server
  // call.
  if (level != 3) {
    grid->SetMaxRows(0);
    g_aInspectorRows.clear();
    w->openVisible = false;
    if (w->tabProp) w->tabProp->SetTabEnabled(1, false);
    LockInspectorGrid(*grid);
    grid->SetReDraw(true);
    Changed();
    ShowAndLayOut(*w);
    return;
  }
  if (grid->MaxRows() > 1) grid->ClearText(GridRange::Column(kValueCol));
  const bool ran = RunDirector(QString(), GetPropertyCommand(name, keySet, upperGroup));
  // Any log text counts as a failure, even when the command itself ran. The message is shown here
  // just for a command that ran.
  if (!ran || !g_Session.strLogText.isEmpty()) {
    if (ran) ShowMessage(ShownLogText(), GetResString(7501), MsgIcon::Exclamation);
    grid->SetReDraw(true);
    return;
  }
  // This is the default target for writes; a non-empty DATABASE row further down replaces it.
  w->database = GetSelectedDatabase();
  const int rows = g_Session.iDataBlocks > 0 ? static_cast<int>(g_Session.lEdgeValues) : 0;
  QStringList texts;
  // Each MoveToRow replaces g_Session.strValue, so the texts are copied out before the grid is
  // built.
  for (int r = 1; r <= rows; ++r) {
    MoveToRow(r);
    texts << g_Session.strValue;
  }
  // Reply row 1 is a header: whether Advanced is enabled, then "1" if the object may be opened.
  // With no rows, value(0) is empty and both read as no.
  const QStringList header = SplitRow(texts.value(0), 1);
  if (w->tabProp) w->tabProp->SetTabEnabled(1, IsTrueText(header.at(0)));
  w->openVisible = header.at(1).trimmed() == QLatin1String("1") && EditAvailable(GetSelectedObjectType());

  grid->SetMaxRows(0);
  grid->SetMaxRows(std::max(rows - 1, 0));
  // Reply row i goes to grid row i - 1 and stays at array index i. With 4 reply rows the grid has
  // 3 rows and the array 5 entries, of which 2 to 4 are filled.
  g_aInspectorRows = QVector<InspectorRow>(std::max(rows, 1) + 1);
  for (int i = 2; i <= rows; ++i) {
    // The fields are cell kind, lock, key, label and value, and the rest is the button caption or
    // list items.
    const QStringList f = SplitRow(texts.at(i - 1), 5);
    InspectorRow row;
    row.iCellType = f.at(0).trimmed().toInt();
    row.bLocked = f.at(1).trimmed().toUpper() == QLatin1String("TRUE");
    row.strKey = f.at(2);
    row.strShownValue = ReplaceAll(f.at(4), QStringLiteral("\t"), QStringLiteral(","));
    row.vExtra = f.at(5);
    g_aInspectorRows[i] = row;
    FillRow(*grid, i - 1, row, f.at(3));
    // The value is written back into the database that holds the object shown.
    if (row.strKey.compare(QLatin1String("DATABASE"), Qt::CaseInsensitive) == 0 && !f.at(4).isEmpty())
      w->database = f.at(4);
  }
  grid->SetProtect(true);
  LockInspectorGrid(*grid);
  grid->SetReDraw(true);
  Changed();
  ShowAndLayOut(*w);
}

void LockInspectorGrid(GridCells& grid) {
  // Row 1 is locked across all columns; from row 2 on just the labels are locked here, so value
  // cells keep the lock the server gave them.
  if (grid.MaxRows() >= 1) grid.SetLocked(GridRange::Block(1, 1, grid.MaxCols(), 1), true);
  if (grid.MaxRows() < 2) return;
  grid.SetLocked(GridRange::Block(kLabelCol, 2, kLabelCol, grid.MaxRows()), true);
  grid.SetProtect(true);
  grid.SetEditLength(GridRange::Block(kValueCol, 2, kValueCol, grid.MaxRows()), kInspectorValueLength);
}

void InspectorCellChanged(int index, int col, int row) {
  InspectorWindow* w = g_frmInspector;
  if (!w || index < 0 || index > 1 || !w->ssProp[index] || col != kValueCol) return;
  // Keeps row + 1 inside the array, which also turns away changes raised while no rows are loaded.
  if (row + 1 >= g_aInspectorRows.size() || row < 1) return;
  GridCells& grid = *w->ssProp[index];
  // Input is off until the write has been answered, so a second edit cannot start meanwhile.
  w->enabled = false;
  Changed();
  InspectorRow& entry = g_aInspectorRows[row + 1];
  const QString object = w->tag;
  const QString value = grid.Text(col, row);
  const bool ran = RunDirector(QString(), SetPropertyCommand(w->database, object, entry.strKey, value));
  if (!ran || !g_Session.strLogText.isEmpty()) {
    if (ran) ShowMessage(ShownLogText(), GetResString(4604), MsgIcon::Exclamation);
    // A refused write puts back the last accepted value, which is why strShownValue is updated
    // only on success.
    grid.SetText(col, row, entry.strShownValue);
  } else {
    entry.strShownValue = value;
    if (entry.strKey.compare(QLatin1String("USERDATA"), Qt::CaseInsensitive) == 0) {
      if (IsViewChecked(BrowserView::UserVisible)) {
        // A reply of NO takes the object out of the user-visible list. The selection moves up one
        // item first, unless it is already at the top.
        if (g_Session.strValue == QLatin1String("NO") && g_frmBrowser && g_frmBrowser->otlDB) {
          controls::OutlineItems& o = *g_frmBrowser->otlDB;
          if (o.ListIndex() > 0) o.SetListIndex(o.ListIndex() - 1);
          QString name = object;
          RemoveObjectFromBrowser(name, w->database);
        }
      } else if (IsViewChecked(BrowserView::SearchResults)) {
        RefreshBrowserView();
      }
    }
  }
  // The browser changes above may have unloaded the window, so it is looked up again before being
  // enabled.
  if (g_frmInspector) {
    g_frmInspector->enabled = true;
    Changed();
    if (g_frmInspector->focusGrid) g_frmInspector->focusGrid();
  }
}

void InspectorOpen() { OpenSelectedObject(); }

void InspectorUnloaded() {
  if (BrowserHooks().SetInspectorChecked) BrowserHooks().SetInspectorChecked(false);
}

InspectorLayout InspectorResizeLayout(bool minimised, bool maximised, int width, int height) {
  InspectorLayout l;
  if (minimised) return l;
  l.apply = true;
  // The minimum applies in the normal state alone. For example, 1500 by 2500 becomes 2000 by 3000,
  // giving a tab of 1750 by 2000, a grid of 1200 by 1100, columns of 460 and the value label at
  // 760.
  l.windowWidth = maximised ? width : std::max(width, 2000);
  l.windowHeight = maximised ? height : std::max(height, 3000);
  l.tabWidth = l.windowWidth - 250;
  l.tabHeight = l.windowHeight - 1000;
  l.gridWidth = l.windowWidth - 800;
  l.gridHeight = l.windowHeight - 1900;
  l.columnWidth = l.gridWidth / 2 - 140;
  l.valueLabelLeft = l.columnWidth + 300;
  return l;
}
