/*
 * Turns a table of a connected SQL source into a loader program, with no window needed. Choosing a
 * source fills the table list; choosing a table opens its recordset, resizes the grid and fills a
 * row per column with name, sample value and type code. Drops and the Delete key then change a
 * row's target cell and its entry in m_aSqlColumnMappings together, and saving sends the mapped
 * entries as commands, followed by a closing one. Grid row r belongs to entry r - 1: a table of 5
 * columns uses rows 2 to 6 and entries 1 to 5.
 */
#include "frmQueryTableRules.h"

#include <algorithm>

#include "AppState.h"
#include "CommandChannel.h"
#include "NamePrompts.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "SqlConnections.h"
#include "TextLoaderCommands.h"
#include "UserInteraction.h"
#include "modBrowser.h"
#include "modDataLoad.h"

using controls::GridRange;
using controls::GridReDrawPause;

namespace {

// This is the Windows virtual-key code, not Qt::Key_Delete, so it must be compared with codes of
// the same kind.
constexpr int kKeyDelete = 46;
constexpr int kMaxSampleRow = 1000;

// A field's value as the sample column shows it; NULL shows nothing.
QString SampleText(const QVariant& value) {
  // Tested before the type, because a null value can still carry one: a null Bool would otherwise
  // show as False.
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits hide the binary rounding of a double: 0.1 shows as 0.1, not
    // 0.10000000000000001.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray: return QString::fromLatin1(value.toByteArray().toHex());
    default: return value.toString();
  }
}

// The code is the text of the grid's hidden column 4. In DAO's numbering the range runs from 3 to
// 7: integer, long, currency, single and double. An empty cell converts to 0 and so counts as not
// numeric.
bool IsNumericCode(const QString& code) {
  const int n = code.toInt();
  return n >= dao::dbInteger && n <= dao::dbDouble;
}

// The resource text has to end where the error number goes, after an opening bracket, since the
// closing one is added here.
void ShowDaoError(const dao::Error& error, int prefixId, MsgIcon icon) {
  UI().MessageBox(GetResString(prefixId) + QString::number(error.number) + QStringLiteral(") ") + error.text, QString(),
                  icon, MsgButtons::Ok);
}

}  // namespace

SqlLoaderDesign::SqlLoaderDesign(controls::GridCells& grid, int slot) : m_grid(grid), m_slot(slot) {}

SqlLoaderDesign::~SqlLoaderDesign() = default;

void SqlLoaderDesign::Changed() {
  if (onChanged) onChanged();
}

void SqlLoaderDesign::Beep() {
  if (onBeep) onBeep();
}

// Looks the database up afresh instead of keeping a pointer, since a slot can be disconnected or
// reused while the design is open. The slot must still be in use, carry the DSN chosen earlier and
// hold an open database. The connection table keeps ownership of the result.
dao::Database* SqlLoaderDesign::SourceDatabase(dao::Error& error) const {
  const int slot = m_iConnection;
  dao::Database* db = IsUsedSqlSlot(slot) && slot < static_cast<int>(g_aSqlDatabases.size()) &&
                              g_aSqlConnections[static_cast<std::size_t>(slot)].strDsn == m_strDsn
                          ? g_aSqlDatabases[static_cast<std::size_t>(slot)].get()
                          : nullptr;
  if (!db || !db->IsOpen()) {
    error = dao::Error{dao::kObjectClosed, QStringLiteral("The data source ") + m_strDsn +
                                               QStringLiteral(" has been disconnected: connect it in SQL Connections")};
    return nullptr;
  }
  return db;
}

// --- events

void SqlLoaderDesign::Form_Load() {
  m_bChanged = 0;
  ResetGrid(0);
  c.cboMore[0] = GetResString(5006);
  c.cboMore[1] = QStringLiteral("EOF");
  c.cboMore[2] = QStringLiteral("5000");
  // Set before SetSourceLabel, which hands m_iConnection to FillSqlTables. The label gets a
  // shortened name, while m_strDsn keeps the full one for comparisons.
  m_iConnection = g_iCurrentSqlConnection;
  m_strDsn = IsUsedSqlSlot(m_iConnection) ? g_aSqlConnections[static_cast<std::size_t>(m_iConnection)].strDsn
                                          : QString();
  if (m_iConnection != -1) SetSourceLabel(GetResString(5017) + AbbreviateText(m_strDsn, 36));
  UpdateSave();
  Changed();
}

void SqlLoaderDesign::frmODConnect_Click() {
  // The current connection is read straight after this call, so the hook must return only when the
  // user has finished choosing.
  if (LoaderHooks().ShowSqlConnections) LoaderHooks().ShowSqlConnections();
  m_iConnection = g_iCurrentSqlConnection;
  const QString dsn = IsUsedSqlSlot(m_iConnection) ? g_aSqlConnections[static_cast<std::size_t>(m_iConnection)].strDsn
                                                   : QString();
  if (m_iConnection == -1 || dsn.isEmpty()) {
    m_iConnection = -1;
    m_strDsn.clear();
    SetSourceLabel(QString());
    ResetGrid(0);
  } else {
    const QString shown = AbbreviateText(dsn, 36);
    const bool other = dsn != m_strDsn;
    m_strDsn = dsn;
    // The same name in the label is the same source, unless it was reconnected in between.
    if (shown != c.lblDb0 || other) {
      // Two long names can shorten to the same label. Clearing it first gets past the equality
      // test in SetSourceLabel, so the table list is filled again.
      c.lblDb0.clear();
      SetSourceLabel(shown);
      ResetGrid(0);
    }
  }
  UpdateSave();
  Changed();
}

void SqlLoaderDesign::SetSourceLabel(const QString& text) {
  if (text == c.lblDb0) return;
  c.lblDb0 = text;
  FillSqlTables(*this, c.lblDb0.isEmpty() ? -1 : m_iConnection);
}

void SqlLoaderDesign::cboSQLTables_Click(const QString& table) {
  LoaderHourglass hourglass;
  c.cboSQLTablesText = table;
  dao::Error error;
  dao::Database* db = SourceDatabase(error);
  // The old recordset goes before the new one is opened. If the source is gone, m_rsTable stays
  // empty and the error from SourceDatabase is the one reported below.
  m_rsTable.reset();
  if (db) m_rsTable = db->OpenRecordset(table, error);
  if (m_rsTable) {
    {
      GridReDrawPause pause(m_grid);
      // The rows must exist before FillLayout, which stops at the last row. The reset also drops
      // the mappings of the table shown before.
      ResetGrid(static_cast<int>(m_rsTable->Fields().size()));
      FillLayout();
    }
    c.cboMoreEnabled = !table.isEmpty();
  } else {
    if (error.number == dao::kInvalidTable)
      UI().MessageBox(GetResString(5019) + table + QStringLiteral(")."), QString(), MsgIcon::None, MsgButtons::Ok);
    else
      ShowDaoError(error, 5020, MsgIcon::Exclamation);
    ResetGrid(0);
  }
  UpdateSave();
  Changed();
}

void SqlLoaderDesign::cboMore_Click(int index, const QString& text) {
  c.cboMore[index] = text;
  if (index == 0 && !c.lblDb0.isEmpty()) {
    m_iSampleRow = text.toInt();
    GridReDrawPause pause(m_grid);
    FillLayout();
  } else {
    m_bChanged = -1;
  }
  Changed();
}

// An empty box counts as 1, and 2500 is reported and cut to 1000. The text is read as a 64-bit
// number and limited before the cast, so a long run of digits such as 9999999999 does not overflow
// an int.
void SqlLoaderDesign::cboSample_LostFocus() {
  QString& box = c.cboMore[0];
  const qlonglong typed = box.isEmpty() ? 1 : box.toLongLong();
  int value = static_cast<int>(std::min<qlonglong>(typed, kMaxSampleRow));
  if (typed > kMaxSampleRow) {
    UI().MessageBox(GetResString(5018), QString(), MsgIcon::Exclamation, MsgButtons::Ok);
    value = kMaxSampleRow;
    box = QString::number(kMaxSampleRow);
  }
  if (!c.lblDb0.isEmpty()) {
    m_iSampleRow = value;
    GridReDrawPause pause(m_grid);
    FillLayout();
  }
  Changed();
}

void SqlLoaderDesign::ssFields_Click(int col, int row) {
  if (col <= 0 || row <= 0) return;
  c.txtSelField = m_grid.Text(col, row);
  // Column 4 is hidden, so it serves as a mark for the current row, which the Delete key and
  // MapDimension read back through ActiveRow.
  m_grid.SetActiveCell(4, row);
  Changed();
}

void SqlLoaderDesign::ssFields_KeyUp() {
  if (m_grid.ActiveRow() <= 0) return;
  c.txtSelField = m_grid.Text(1, m_grid.ActiveRow());
  Changed();
}

void SqlLoaderDesign::ssFields_KeyDown(int keyCode) {
  const int row = m_grid.ActiveRow();
  // Row 1 holds the headings and has no mapping to remove.
  if (keyCode != kKeyDelete || row <= 1 || row > LastRow()) return;
  m_grid.SetText(3, row, QString());
  SqlColumnMapping& m = m_aSqlColumnMappings[static_cast<std::size_t>(row - 1)];
  // An empty target is enough to remove the mapping, as WriteLoader skips such entries; the table
  // and column names may stay.
  m.vTarget.clear();
  m.bSum = 0;
  m_bChanged = -1;  // a removed mapping is a change of the design
  UpdateSave();
  Changed();
}

void SqlLoaderDesign::ssFields_DragOver(int row) {
  if (row >= 2 && row <= LastRow()) m_grid.SetActiveCell(4, row);
}

// Ends the drag even when the drop is refused, which 0 reports. Other drops are moved to the
// nearest column row: with 6 as the last row, a drop on the headings in row 1 goes to row 2.
int SqlLoaderDesign::DropRow(int col, int row) {
  g_bMouseDown = false;
  g_bDragging = false;
  if (col < 0 || row < 0 || LastRow() < 2) {
    Beep();  // outside the cells, or no column to map
    return 0;
  }
  return std::clamp(row, 2, LastRow());
}

// Asks the Director whether the object can take the column in this row, using the type code in
// column 4 and the name in column 1. Only the reply "OK" with an empty log passes; otherwise the
// log text, or else the reply, is shown.
bool SqlLoaderDesign::TypeFits(const QString& object, int row, int titleId) {
  // A check that did not go through (already reported) leaves the last reply's "OK" behind.
  if (!RunDirector(QString(), CheckTypeCommand(object, m_grid.Text(4, row), m_grid.Text(1, row)))) return false;
  if (g_Session.strValue == QLatin1String("OK") && g_Session.strLogText.isEmpty()) return true;
  const QString why = g_Session.strLogText.isEmpty() ? g_Session.strValue : g_Session.strLogText;
  UI().MessageBox(why, GetResString(titleId), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

void SqlLoaderDesign::DropBrowserItem(int col, int row, bool objectItem, const QString& name) {
  const int drop = DropRow(col, row);
  if (drop == 0) return;
  if (!objectItem || name.isEmpty()) {
    Beep();
    return;
  }
  const QString type = FetchValue(QString(), ObjectTypeQuery(name)).toString().toUpper();
  if (type != QLatin1String("DIMENSION") && type != QLatin1String("VARIABLE") && type != QLatin1String("RELATION")) {
    Beep();
    return;
  }
  // Checked before anything is written, so a refused object leaves the row's earlier mapping as it
  // was.
  if (!TypeFits(name, drop, 5031)) return;
  SqlColumnMapping& m = m_aSqlColumnMappings[static_cast<std::size_t>(drop - 1)];
  m_bChanged = -1;
  // MapDimension takes its row from the active cell, so this must come first.
  m_grid.SetActiveCell(4, drop);
  if (type == QLatin1String("DIMENSION")) {
    MapDimension(name);
  } else {
    m_grid.SetText(3, drop, name);
    m.vTarget = name;
    m.bSum = 0;  // a flag left from an earlier mapping of the row goes with it
    if (type == QLatin1String("VARIABLE") && IsNumericCode(m_grid.Text(4, drop))) {
      const QString column = m_grid.Text(1, drop);
      if (UI().MessageBox(GetResString(5032) + column + QStringLiteral("?"), GetResString(5033), MsgIcon::None,
                          MsgButtons::YesNo) == MsgAnswer::Yes) {
        m.bSum = -1;
        // The target keeps the form the program needs, such as Sum(SALES), while the cell shows a
        // caption from the resources. DropGridRow therefore reduces the target to the bare name
        // before its type check.
        m.vTarget = QStringLiteral("Sum(") + name + QStringLiteral(")");
        m_grid.SetText(3, drop, GetResString(5042) + name + QStringLiteral(")"));
      }
    }
  }
  m.vTable = c.cboSQLTablesText;
  m.vColumn = m_grid.Text(1, drop);
  SelectNextRow(drop);
  UpdateSave();
  Changed();
}

// Moves a mapping to another column, replacing what was there: dragging row 3 to row 5 moves entry
// 2 to entry 4. The target must fit the new column's type, or nothing moves.
void SqlLoaderDesign::DropGridRow(int col, int row) {
  const int drop = DropRow(col, row);
  if (drop == 0 || drop == m_iDragRow || m_iDragRow < 2 || m_iDragRow > LastRow()) return;
  SqlColumnMapping& from = m_aSqlColumnMappings[static_cast<std::size_t>(m_iDragRow - 1)];
  if (!from.vTarget.isEmpty() && TypeFits(BareTargetName(from.vTarget), drop, 5034) &&
      !m_grid.Text(3, m_iDragRow).isEmpty()) {
    SqlColumnMapping& to = m_aSqlColumnMappings[static_cast<std::size_t>(drop - 1)];
    m_grid.SetText(3, drop, m_grid.Text(3, m_iDragRow));
    m_grid.SetText(3, m_iDragRow, QString());
    // The column name comes from the new row, the rest from the old one. Both names are references
    // into the same vector, so the copy must be made before the source is cleared; the test above
    // ensures that they are different entries.
    to = SqlColumnMapping{from.vTarget, from.vTable, m_grid.Text(1, drop), from.bSum};
    from = SqlColumnMapping{};
    m_bChanged = -1;  // a moved mapping is a change of the design
  }
  UpdateSave();
  Changed();
}

void SqlLoaderDesign::cmdSave_Click() {
  if (!PromptSaveLoader()) {
    Changed();
    return;
  }
  m_bChanged = 0;
  // PromptSaveLoader has just stored this name in the slot, so it can be read only after a
  // successful save.
  const QString name = g_aLoaderSlots[m_slot].strName.toUpper();
  Changed();
  if (UI().MessageBox(GetResString(5023) + name + GetResString(5024), GetResString(5025), MsgIcon::Question,
                      MsgButtons::YesNo) == MsgAnswer::Yes &&
      LoaderHooks().ShowCommandWindow)
    LoaderHooks().ShowCommandWindow(QStringLiteral("Call ") + name);
}

bool SqlLoaderDesign::cmdClose_Click() {
  // The question is asked only when there are changes and they can be saved; otherwise the window
  // closes at once. Any answer but Yes or No keeps it open.
  if (!m_bChanged || !c.cmdSaveEnabled) return true;
  switch (UI().MessageBox(GetResString(5021), GetResString(5022), MsgIcon::None, MsgButtons::YesNoCancel)) {
    case MsgAnswer::No: return true;
    case MsgAnswer::Yes: {
      const bool saved = PromptSaveLoader();
      Changed();
      return saved;  // the window closes only once the design is saved
    }
    default: return false;
  }
}

void SqlLoaderDesign::Form_Unload() {
  m_rsTable.reset();
  ReleaseLoaderSlot(m_slot);
}

// --- steps

void SqlLoaderDesign::ResetGrid(int n) {
  GridReDrawPause pause(m_grid);
  // Row 1 holds the headings, so n columns need n + 1 rows; n = 0 leaves the headings alone.
  m_grid.SetMaxRows(n + 1);
  m_grid.SetMaxCols(4);
  // Replaces all mappings. Entry 0 belongs to no column and stays empty, which lets row - 1 serve
  // as the index everywhere.
  m_aSqlColumnMappings.assign(static_cast<std::size_t>(n + 2), SqlColumnMapping{});
  m_grid.SetKind(GridRange::All(), controls::CellKind::StaticText);
  // Unlocks everything first, so that the locks below leave just the target column, 3, open under
  // the heading.
  m_grid.SetLocked(GridRange::All(), false);
  m_grid.SetBorder(GridRange::All(), controls::BorderAll, controls::BorderStyle::Solid, 0);
  m_grid.SetRowsFrozen(1);
  m_grid.SetColsFrozen(3);
  m_grid.SetColHidden(4, true);
  m_grid.SetColHidden(0, true);
  m_grid.SetRowHidden(0, true);
  m_grid.SetFontBold(GridRange::Row(0), true);
  m_grid.SetFontBold(GridRange::Row(1), true);
  m_grid.SetLocked(GridRange::Row(1), true);
  m_grid.SetLocked(GridRange::Column(1), true);
  m_grid.SetLocked(GridRange::Column(2), true);
  m_grid.SetProtect(true);
  SetupColumns(n);
  if (n > 0) m_grid.SetActiveCell(4, 2);
  // Clears targets left from the previous table, which would otherwise show beside columns that
  // have no mapping now.
  for (int row = 2; row <= n + 1; ++row) m_grid.SetText(3, row, QString());
}

void SqlLoaderDesign::SetupColumns(int /*n*/) {
  // Waits until both widths are known. In a grid of 6960 twips each column gets 2296.8, which
  // leaves about one percent free.
  if (gridWidthTwips > 0 && m_grid.DigitWidthTwips() > 0)
    for (int col = 1; col <= 3; ++col) m_grid.SetColWidth(col, m_grid.TwipsToColWidth(0.33 * gridWidthTwips));
  for (int col = 1; col <= 3; ++col) m_grid.SetText(col, 1, GetResString(5038 + col));
}

void SqlLoaderDesign::FillLayout() {
  if (!m_rsTable) return;
  LoaderHourglass hourglass;
  GridReDrawPause pause(m_grid);
  // Counting starts at 1, so row 3 takes two moves from the first record. Zero, as from text that
  // is no number, becomes 1.
  if (m_iSampleRow <= 0) m_iSampleRow = 1;
  dao::Error error;
  for (int i = 1; i < m_iSampleRow && !m_rsTable->Eof(); ++i)
    if (!m_rsTable->MoveNext(error)) break;
  // Running out of records is not reported, as it only means that the table is shorter than the
  // row asked for.
  if (error && error.number != dao::kNoCurrentRecord) ShowDaoError(error, 5020, MsgIcon::Exclamation);
  if (m_rsTable->Eof()) c.cboMore[0] = QStringLiteral("1");
  const std::vector<dao::Field>& fields = m_rsTable->Fields();
  for (std::size_t b = 0; b < fields.size(); ++b) {
    // Field 0 goes to row 2, under the headings. Column 3 is not touched, so reading another
    // sample row keeps the mappings.
    const int row = static_cast<int>(b) + 2;
    if (row > LastRow()) break;
    m_grid.SetText(4, row, QString::number(fields[b].type));
    m_grid.SetText(1, row, fields[b].name);
    dao::Error fieldError;
    const QVariant value = m_rsTable->Value(static_cast<int>(b), fieldError);
    if (!fieldError) m_grid.SetText(2, row, SampleText(value));  // else the cell keeps its text
  }
  c.txtSelField = m_grid.Text(2, 2);
  c.txtSelFieldEnabled = true;
  dao::Error ignored;
  // The next call counts from the first record again. An empty table has none, so a failure here
  // is ignored.
  m_rsTable->MoveFirst(ignored);
}

// Goes by the target cells, not by the mapping entries, which is one reason to change the two
// together.
bool SqlLoaderDesign::AnyColumnMapped() const {
  if (c.cboSQLTablesText.isEmpty()) return false;
  for (int row = 2; row <= LastRow(); ++row)
    if (!m_grid.Text(3, row).isEmpty()) return true;
  return false;
}

void SqlLoaderDesign::SelectNextRow(int row) {
  if (row >= LastRow()) return;
  GridReDrawPause pause(m_grid);
  m_grid.SetActiveCell(4, row + 1);
}

bool SqlLoaderDesign::MapDimension(const QString& name) {
  g_bDialogCancelled = false;
  // No value means that the user cancelled or that no dialog is attached; either way the mapping
  // stays as it was.
  const std::optional<bool> add = LoaderHooks().AskAddValues ? LoaderHooks().AskAddValues() : std::nullopt;
  if (!add) {
    g_bDialogCancelled = true;
    return false;
  }
  const int row = m_grid.ActiveRow();
  if (row < 2 || row > LastRow()) return false;
  SqlColumnMapping& m = m_aSqlColumnMappings[static_cast<std::size_t>(row - 1)];
  // The entry carries the choice, as in "APPEND PRODUCT" or "MATCH PRODUCT", while the cell shows
  // only the name.
  m.vTarget = (*add ? QStringLiteral("APPEND ") : QStringLiteral("MATCH ")) + name;
  m.bSum = 0;
  m_grid.SetText(3, row, name);
  return true;
}

bool SqlLoaderDesign::PromptSaveLoader() {
  // The slot takes the name and database only once the loader is written.
  QString database = g_aLoaderSlots[m_slot].strDatabase;
  const QString name = PromptObjectName(GetResString(5043), GetResString(5044), 0, g_aLoaderSlots[m_slot].strName, 16,
                                        0, true, database, -1, 67);
  if (name.isEmpty()) return false;
  RunDirector(QString(), ValidObjCommand(name));
  // The reply has two levels: log text refuses the name outright, while a value alone is a
  // question that the user may accept with OK.
  if (!g_Session.strLogText.isEmpty()) {
    UI().MessageBox(g_Session.strLogText, GetResString(5027), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (!g_Session.strValue.isEmpty() &&
      UI().MessageBox(g_Session.strValue, GetResString(5026), MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
    return false;
  if (!WriteLoader(name, database)) return false;
  g_aLoaderSlots[m_slot].strName = name.toUpper();
  g_aLoaderSlots[m_slot].strDatabase = database;
  return true;
}

bool SqlLoaderDesign::WriteLoader(const QString& name, const QString& database) {
  LoaderHourglass hourglass;
  SqlLoaderSource source;
  if (IsUsedSqlSlot(m_iConnection)) {
    const SqlConnection& s = g_aSqlConnections[static_cast<std::size_t>(m_iConnection)];
    source = SqlLoaderSource{s.strDsn, s.strDbmsName, s.strDatabaseName};
  }
  bool sum = false;
  // The program has one sum setting, so a single summed column switches it on.
  for (const SqlColumnMapping& m : m_aSqlColumnMappings)
    if (m.bSum != 0) {
      sum = m.bSum == -1;
      break;
    }
  // Reads the reply of the latest command, so it must be called before another one is sent.
  auto refused = [] {
    if (g_Session.strLogText.isEmpty()) return false;
    UI().MessageBox(g_Session.strLogText, GetResString(5028), MsgIcon::Exclamation, MsgButtons::Ok);
    return true;
  };
  if (!RunDirector(QString(), SqlSumCommand(sum)) ||
      !RunDirector(QString(), SetMoreCommand(c.cboMore[0], c.cboMore[1], c.cboMore[2])) ||
      !RunDirector(QString(), QStringLiteral("vb.Text = na")))
    return false;
  QString table;
  for (std::size_t i = 0; i < m_aSqlColumnMappings.size(); ++i) {
    const SqlColumnMapping& m = m_aSqlColumnMappings[i];
    // Skips entry 0 and the unmapped columns. The index sent with the rest is the column's
    // position, so the table's third column goes as 3 even if it is the only one mapped.
    if (m.vTarget.isEmpty()) continue;
    const bool sent = RunDirector(QString(), SaveLoaderColumnCommand(name, m, database, source, static_cast<int>(i)));
    if (refused() || !sent) return false;
    // Picking a table clears all mappings, so the entries share one table and the last one sent
    // can name it for the closing call.
    table = m.vTable;
  }
  // The closing call builds the program: a refusal there is a failed save, not a saved one.
  const bool built = RunDirector(QString(), SaveLoaderEndCommand(name, table, database));
  if (refused() || !built) return false;
  ShowLoaderInBrowser(database, name);
  return true;
}
