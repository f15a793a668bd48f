/*
 * Ties a formula to a table of the current SQL connection: it lists the table's fields, checks
 * which of them stand for the dimensions and the data, and builds the equation and the server
 * commands. The mapping and the script live in two static optionals that outlast the showing of
 * their dialogs, so the button handlers load them only when they are empty and the install reads
 * them later. g_bDefineMode decides between a new mapping and a read-only view of an existing one,
 * and g_bDialogCancelled tells MapDataClicked whether to write the equation.
 */
#include "DfnReachThrough.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "Dao.h"
#include "DfnControls.h"
#include "DfnState.h"
#include "LineBreaks.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"

namespace dfn {

namespace {

// This one text marks the data row when a mapping is shown, checked and installed, so all of them
// have to take it from here.
QString DataVariable() { return GetResString(6419); }

bool SameText(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// A property of the formula, fetched as text ("" when it has none).
QString FetchProperty(const QString& key, const QString& name, bool blankBeforeParenthesis = true) {
  // For SQL_TABLE and salesq the query reads obj (property 'SQL_TABLE' 'salesq'); the flag only
  // drops the blank after obj.
  const QString query = QStringLiteral("obj") + (blankBeforeParenthesis ? QStringLiteral(" ") : QString()) +
                        QStringLiteral("(property '") + key + QStringLiteral("' '") + QuoteLiteral(name) +
                        QStringLiteral("')");
  const QVariant v = FetchValue(QString(), query);
  return v.isValid() && !g_Session.bNA ? v.toString() : QString();
}

// Null when the slot is not in use, lies past the end of the array or holds no database. The
// pointer stays owned by g_aSqlDatabases, so it must not be deleted or kept.
dao::Database* CurrentDatabase() {
  const int slot = g_iCurrentSqlConnection;
  if (!IsUsedSqlSlot(slot) || slot >= static_cast<int>(g_aSqlDatabases.size())) return nullptr;
  return g_aSqlDatabases[static_cast<std::size_t>(slot)].get();
}

void ShowEngineError(const dao::Error& e) {
  UI().MessageBox(GetResString(6410) + QString::number(e.number) + QStringLiteral(") ") + e.text, QString(),
                  MsgIcon::Exclamation, MsgButtons::Ok);
}

// The lines of a text (LF, CR LF), each as it stands.
QStringList Lines(const QString& text) { return BoxText(text).split(QLatin1Char('\n')); }

// Fills column 3 from an existing formula's key columns (one a line, the last dimension
// taking the rest) and data column.
void ShowExistingMapping(DfnForm& f, SqlMapping& m, const QString& keys, const QString& data) {
  const QStringList dims = f.lstDfn(1).Texts();
  QStringList lines = Lines(keys);
  for (int d = 0; d < dims.size() && !lines.isEmpty(); ++d) {
    // With the dimensions time and product and the keys "T_ID" and "P_ID" on two lines, time takes
    // the first and product all that is left. Fewer lines than dimensions leave the later
    // dimensions without a field.
    const QString line = d == dims.size() - 1 ? lines.join(QLatin1Char('\n')) : lines.takeFirst();
    for (SqlMappingRow& r : m.rows) {
      if (SameText(r.field, line)) {
        r.mapping = dims[d];
        break;
      }
    }
  }
  for (SqlMappingRow& r : m.rows) {
    if (SameText(r.field, data)) {
      r.mapping = DataVariable();
      break;
    }
  }
}

}  // namespace

QString SqlFormulaEquation(const QString& name, const QStringList& dimensions) {
  QString part;
  for (const QString& d : dimensions) part += QStringLiteral("convert(") + d + QStringLiteral(", text) ");
  // Each convert call ends in a blank, and the last one is cut off. Without dimensions there is
  // nothing to cut.
  if (!part.isEmpty()) part.chop(1);
  return QStringLiteral("if *CACHE* eq TV_NULL then NA else nafill(*CACHE*, TV_SQLGEN('") + name.toUpper() +
         QStringLiteral("' ") + part.toUpper() + QStringLiteral("))");
}

QString DaoTypeName(int type) {
  switch (type) {
    case dao::dbBoolean: return QStringLiteral("Boolean");
    case dao::dbByte:
    case dao::dbInteger: return QStringLiteral("ShortInteger");
    case dao::dbLong: return QStringLiteral("Integer");
    case dao::dbCurrency:
    case dao::dbDouble: return QStringLiteral("Decimal");
    case dao::dbSingle: return QStringLiteral("ShortDecimal");
    case dao::dbText:
    case dao::dbLongBinary:
    case dao::dbMemo: return QStringLiteral("Text");
    // A field of an unlisted type still gets its row in the grid, with an empty type name.
    default: return QString();
  }
}

// Empty means not loaded. UnloadSqlDialogs destroys the content, so a reference to the mapping
// inside must not be held across that call.
std::optional<SqlMapping>& LoadedSqlMapping() {
  static std::optional<SqlMapping> mapping;
  return mapping;
}

std::optional<SqlScript>& LoadedSqlScript() {
  static std::optional<SqlScript> script;
  return script;
}

void UnloadSqlDialogs(bool scriptToo) {
  LoadedSqlMapping().reset();
  if (scriptToo) LoadedSqlScript().reset();
}

bool LoadSqlMapping(DfnForm& f, SqlMapping& m) {
  m = SqlMapping{};
  g_bDialogCancelled = false;
  m.caption = GetResString(6401);
  // A slot can be in use and still hold no open database, so both are tested before the slot
  // indexes the connections.
  if (!IsUsedSqlSlot(g_iCurrentSqlConnection) || !CurrentDatabase()) {
    UI().MessageBox(GetResString(6411), GetResString(6412), MsgIcon::Information, MsgButtons::Ok);
    g_bDialogCancelled = true;
    return false;
  }
  const SqlConnection& c = g_aSqlConnections[static_cast<std::size_t>(g_iCurrentSqlConnection)];
  const QString name = f.txtDfn(0).text.trimmed();
  if (!g_bDefineMode) {
    // The formula's fields are looked up through the current connection, so its recorded source
    // has to be that same connection. The names are compared with regard to case.
    const QString source = FetchProperty(QStringLiteral("SQL_ODBC"), name);
    if (source != c.strDsn) {
      UI().MessageBox(GetResString(6413) + source + GetResString(6414), GetResString(6415), MsgIcon::Information,
                      MsgButtons::Ok);
      g_bDialogCancelled = true;
      return false;
    }
  }
  HourglassGuard hourglass;
  QString keys, data;
  if (g_bDefineMode) {
    dao::Error e;
    for (const dao::TableDef& t : CurrentDatabase()->TableDefs(e))
      if ((t.attributes & dao::dbSystemObject) == 0) m.tables << t.name;
    // Shown after the loop, and the dialog still opens with the tables that were listed.
    if (e) ShowEngineError(e);
  } else {
    m.tables << FetchProperty(QStringLiteral("SQL_TABLE"), name);
    keys = FetchProperty(QStringLiteral("SQL_DIM"), name);
    data = FetchProperty(QStringLiteral("SQL_DATA"), name);
    // The formula's table is the only entry, hence index 0. This creates the rows, which
    // ShowExistingMapping further down can only fill in.
    ChooseSqlTable(m, 0);
    m.tableEnabled = false;
    m.caption = GetResString(6407);
    // From here on SetSqlMapping refuses changes and ValidateMapping keeps OK disabled.
    m.readOnly = true;
  }
  m.source = GetResString(6408) + c.strDsn;
  if (g_bDefineMode) m.choices = f.lstDfn(1).Texts() << DataVariable();
  for (SqlMappingRow& r : m.rows) r.mapping.clear();
  if (!g_bDefineMode) {
    ShowExistingMapping(f, m, keys, data);
    m.gridEnabled = false;
  }
  return true;
}

// Called before each showing, so Cancel undoes the changes of that showing only and keeps what an
// earlier OK accepted.
void ActivateSqlMapping(SqlMapping& m) {
  m.savedTable = m.table;
  m.savedRows = m.rows;
}

void ChooseSqlTable(SqlMapping& m, int index) {
  if (index < 0 || index >= m.tables.size()) return;
  dao::Database* db = CurrentDatabase();
  if (!db) return;
  HourglassGuard hourglass;
  UI().Yield();
  const QString table = m.tables[index];
  dao::Error e;
  std::unique_ptr<dao::Recordset> fields = db->OpenRecordset(table, e);
  if (!fields) {
    // The grid keeps the fields of the table shown, and the list that table.
    if (e.number == dao::kInvalidTable)
      UI().MessageBox(GetResString(6409) + table + QStringLiteral(")."), QString(), MsgIcon::None, MsgButtons::Ok);
    else
      ShowEngineError(e);
    return;
  }
  // Nothing in the mapping changes until the table has been opened. The rows are then rebuilt with
  // empty mappings, even when the same table is chosen again.
  m.table = index;
  m.rows.clear();
  for (const dao::Field& field : fields->Fields()) m.rows.push_back({field.name, DaoTypeName(field.type), QString()});
  fields->Close();
}

void SetSqlMapping(DfnForm& f, SqlMapping& m, int row, const QString& text) {
  // The row counts from 0 in m.rows, so the first field is row 0 although it stands in grid row 1.
  if (row < 0 || row >= static_cast<int>(m.rows.size()) || m.readOnly) return;
  m.rows[static_cast<std::size_t>(row)].mapping = text;
  ValidateMapping(f, m);
}

void SqlMappingEditing(DfnForm& f, SqlMapping& m, bool editing) {
  if (editing) m.okEnabled = false;
  else ValidateMapping(f, m);
}

void ValidateMapping(DfnForm& f, SqlMapping& m) {
  if (m.readOnly) {
    m.okEnabled = false;
    return;
  }
  // Starts true, so with no dimensions selected the data count alone decides. With time and
  // product, rows mapped to time, product and the data variable enable OK; a second data row
  // disables it again.
  bool every = true;
  for (const QString& d : f.lstDfn(1).Texts()) {
    bool named = false;
    for (const SqlMappingRow& r : m.rows) named = named || SameText(r.mapping, d);
    // A dimension may be named in more than one row; ReadSqlInstall then takes the first of them.
    every = every && named;
  }
  int data = 0;
  for (const SqlMappingRow& r : m.rows)
    if (SameText(r.mapping, DataVariable())) ++data;
  m.okEnabled = every && data == 1;
}

// Relies on an earlier ActivateSqlMapping: on a mapping never activated it would set the table to
// -1 and empty the rows.
void CancelSqlMapping(SqlMapping& m) {
  g_bDialogCancelled = true;
  m.table = m.savedTable;
  m.rows = m.savedRows;
}

void LoadSqlScript(DfnForm& f, SqlScript& s) {
  s = SqlScript{};
  s.objectName = f.txtDfn(0).text.trimmed();
  // A new formula has nothing to fetch and starts with an empty script.
  if (!g_bDefineMode)
    s.text = CrLfText(FetchProperty(QStringLiteral("SQL_IQSELECT"), s.objectName, false));
}

QString SqlScriptCommand(const QString& database, const QString& name, const QString& script) {
  QString list = AppendCallArgument(QString(), database, nullptr, QStringLiteral("TEXT"));
  list = AppendCallArgument(list, name, nullptr, QStringLiteral("TEXT"));
  // The property's name and the script travel as one argument, joined by a comma.
  list = AppendCallArgument(list, QStringLiteral("SQL_IQSELECT,") + script, nullptr, QStringLiteral("TEXT"));
  return QStringLiteral("Call vdl.SetProperty") + list;
}

bool AcceptSqlScript(DfnForm& f, SqlScript& s) {
  if (g_bDefineMode) return true;  // the script waits for the Define action
  // Two ways to fail: a command that does not go through returns false with no message from here,
  // and one that leaves log text counts as refused.
  if (!RunDirector(QString(), SqlScriptCommand(f.cboDfn(0).text.trimmed(), s.objectName, s.text))) return false;
  if (g_Session.strLogText.isEmpty()) return true;
  // A refused script stays in the dialog rather than being lost.
  UI().MessageBox(g_Session.strLogText, GetResString(3406), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

// The saved text is the one SelScriptClicked stored just before the dialog was shown.
void CancelSqlScript(SqlScript& s) { s.text = s.saved; }

QString SqlInstallCommand(const SqlInstall& in) {
  QString list;
  // The order of this list is the order of the arguments in the call; the key columns and the
  // script follow it.
  for (const QString* text : {&in.name, &in.dsn, &in.dbms, &in.database, &in.table, &in.dataColumn})
    list = AppendCallArgument(list, *text, nullptr, QStringLiteral("TEXT"));
  // Without key columns a list of one empty text is passed, so the argument keeps its place in the
  // call.
  const QStringList keys = in.keyColumns.isEmpty() ? QStringList{QString()} : in.keyColumns;
  list = AppendCallArgument(list, QString(), &keys, QStringLiteral("TEXT"));
  list = AppendCallArgument(list, in.script, nullptr, QStringLiteral("TEXT"));
  return QStringLiteral("Call vdl.SQLInst") + list;
}

std::optional<SqlInstall> ReadSqlInstall(DfnForm& f) {
  const std::optional<SqlMapping>& m = LoadedSqlMapping();
  // The mapping, its table and the connection are all tested here, because the code below indexes
  // with them unchecked.
  if (!m || m->table < 0 || m->table >= m->tables.size() || !IsUsedSqlSlot(g_iCurrentSqlConnection))
    return std::nullopt;
  SqlInstall in;
  for (const SqlMappingRow& r : m->rows) {
    if (SameText(r.mapping, DataVariable())) {
      in.dataColumn = r.field;
      break;
    }
  }
  // Still empty when no row is marked as the data.
  if (in.dataColumn.isEmpty()) return std::nullopt;
  // The dimensions drive the outer loop, so the key columns follow their order and not that of the
  // table: fields P_ID and T_ID for the dimensions time and product give T_ID, P_ID. A dimension
  // without a row adds nothing.
  for (const QString& d : f.lstDfn(1).Texts()) {
    for (const SqlMappingRow& r : m->rows) {
      if (SameText(r.mapping, d)) {
        in.keyColumns << r.field;
        break;
      }
    }
  }
  const SqlConnection& c = g_aSqlConnections[static_cast<std::size_t>(g_iCurrentSqlConnection)];
  in.name = f.txtDfn(0).text;
  in.dsn = c.strDsn;
  in.dbms = c.strDbmsName;
  in.database = c.strDatabaseName;
  in.table = m->tables[m->table];
  // When the script dialog was never loaded the script stays empty and is sent as an empty text.
  if (const std::optional<SqlScript>& s = LoadedSqlScript()) in.script = s->text;
  return in;
}

bool InstallSqlFormula(DfnForm& f) {
  const std::optional<SqlInstall> in = ReadSqlInstall(f);
  // The same message answers every reason ReadSqlInstall has for giving nothing, a mapping that is
  // not loaded included.
  if (!in) {
    UI().MessageBox(QStringLiteral("No field of the table is mapped to the data: map the data again before it can "
                                   "be installed."),
                    GetResString(3405), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  return RunDirector(QString(), SqlInstallCommand(*in));
}

void SqlConnectClicked(DfnForm& f, const std::function<void()>& showConnections) {
  const auto currentName = [] {
    return IsUsedSqlSlot(g_iCurrentSqlConnection)
               ? g_aSqlConnections[static_cast<std::size_t>(g_iCurrentSqlConnection)].strDsn
               : QString();
  };
  const QString before = currentName();
  if (showConnections) showConnections();
  // Sources are compared by name and not by slot, so the same source in another slot keeps the
  // equation and the mapping.
  if (currentName() == before) return;
  f.SetText(f.txtDfn(3), QString());
  // Only the mapping depends on the source's tables; a loaded script is kept.
  UnloadSqlDialogs(false);
}

void MapDataClicked(DfnForm& f, const std::function<void(SqlMapping&)>& showMapping) {
  // An earlier dialog may have left the flag set, which would suppress the equation below.
  g_bDialogCancelled = false;
  std::optional<SqlMapping>& m = LoadedSqlMapping();
  if (!m) {
    // Loaded into a local first, so a refused load leaves the optional empty and the next click
    // tries again.
    SqlMapping loaded;
    if (!LoadSqlMapping(f, loaded)) return;
    m = std::move(loaded);
  }
  ActivateSqlMapping(*m);
  if (showMapping) showMapping(*m);
  // Built from the name and dimensions as they stand in the window now, also when the mapping was
  // loaded by an earlier click.
  if (!g_bDialogCancelled) f.SetText(f.txtDfn(3), SqlFormulaEquation(f.txtDfn(0).text.trimmed(), f.lstDfn(1).Texts()));
}

void SelScriptClicked(DfnForm& f, const std::function<void(SqlScript&)>& showScript) {
  std::optional<SqlScript>& s = LoadedSqlScript();
  if (!s) {
    s.emplace();
    LoadSqlScript(f, *s);
  }
  // Taken at every showing, so Cancel returns to the text the dialog opened with and not to the
  // one first loaded.
  s->saved = s->text;
  if (showScript) showScript(*s);
}

}  // namespace dfn
