// Table definitions and dynasets of an open database.
#include "Connection.h"
#include "Dao.h"
#include "Statement.h"

namespace dao {

namespace {

// One row of the driver's table list. DisplayName is both what TableDefs reports and what
// OpenRecordset matches, so a listed name can be passed back unchanged.
struct TableEntry {
  QString schema;
  QString table;
  QString type;
  QString DisplayName() const { return schema.isEmpty() ? table : schema + "." + table; }
};

// Reads a short text column in a single call, at most 1023 characters. NULL and failure both give
// an empty string, so a table without a schema is shown by its bare name.
QString ColumnText(SQLHSTMT statement, SQLUSMALLINT column) {
  std::vector<SQLWCHAR> buffer(1024, 0);
  SQLLEN indicator = 0;
  SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, buffer.data(),
                            static_cast<SQLLEN>(buffer.size() * sizeof(SQLWCHAR)), &indicator);
  if (!odbc::Succeeded(rc) || indicator == SQL_NULL_DATA) return {};
  // The indicator reports the full length even when the text was cut, so the count is capped to
  // what the buffer holds.
  long chars = indicator == SQL_NO_TOTAL ? static_cast<long>(buffer.size()) - 1
                                         : static_cast<long>(indicator / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
  return odbc::FromWide(buffer.data(), std::min<long>(chars, static_cast<long>(buffer.size()) - 1));
}

// Fills out with the tables the driver reports. The statement is local, so its handle is freed on
// each way out, before the caller opens its own.
bool ListTables(Connection& connection, std::vector<TableEntry>& out, Error& error) {
  out.clear();
  if (!connection.connected) {
    error = Error{kObjectClosed, "The database has been closed"};
    return false;
  }
  Statement statement(connection);
  if (!statement.ok()) {
    // A failed allocation leaves no statement to ask, so the diagnostic is read from the
    // connection.
    error = Error{kOdbcCallFailed, "ODBC call failed: " + odbc::DiagText(SQL_HANDLE_DBC, connection.dbc)};
    return false;
  }
  // Null arguments put no filter on catalog, schema, name or type, so system tables are listed too
  // and TableDefs has to mark them.
  SQLRETURN rc = SQLTablesW(statement.handle(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0);
  if (!odbc::Succeeded(rc)) {
    error = Error{kOdbcCallFailed, "ODBC call failed: " + odbc::DiagText(SQL_HANDLE_STMT, statement.handle())};
    return false;
  }
  // SQLTables fixes its result columns: 2 is the schema, 3 the table name and 4 the type. The loop
  // stops on any unsuccessful fetch, and rc afterwards tells the normal end from an error.
  while (odbc::Succeeded(rc = SQLFetch(statement.handle()))) {
    TableEntry entry;
    entry.schema = ColumnText(statement.handle(), 2);
    entry.table = ColumnText(statement.handle(), 3);
    entry.type = ColumnText(statement.handle(), 4);
    if (!entry.table.isEmpty()) out.push_back(entry);
  }
  if (rc != SQL_NO_DATA) {
    error = Error{kOdbcCallFailed, "ODBC call failed: " + odbc::DiagText(SQL_HANDLE_STMT, statement.handle())};
    return false;
  }
  return true;
}

// ODBC reports a single blank when the data source has no identifier quoting; trimming makes that
// empty, and QuoteIdentifier then leaves names bare.
QString IdentifierQuote(Connection& connection) {
  SQLWCHAR buffer[8] = {};
  SQLSMALLINT length = 0;
  if (!odbc::Succeeded(SQLGetInfoW(connection.dbc, SQL_IDENTIFIER_QUOTE_CHAR, buffer, sizeof buffer, &length)))
    return {};
  return odbc::FromWide(buffer, -1).trimmed();
}

QString DbmsName(Connection& connection) {
  SQLWCHAR buffer[64] = {};
  SQLSMALLINT length = 0;
  if (!odbc::Succeeded(SQLGetInfoW(connection.dbc, SQL_DBMS_NAME, buffer, sizeof buffer, &length))) return {};
  return odbc::FromWide(buffer, -1);
}

// A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
QString QuoteIdentifier(const QString& name, const QString& quote) {
  if (quote.isEmpty()) return name;
  QString inner = name;
  inner.replace(quote, quote + quote);
  return quote + inner + quote;
}

// Maps an ODBC column type to the field type, which also decides how ReadColumn fetches it:
// dbBinary and dbLongBinary as bytes, the others as text. Decimal and numeric columns become
// doubles.
int FieldTypeOf(SQLSMALLINT sqlType, SQLULEN size) {
  switch (sqlType) {
    case SQL_BIT: return dbBoolean;
    case SQL_TINYINT: return dbByte;
    case SQL_SMALLINT: return dbInteger;
    case SQL_INTEGER: return dbLong;
    case SQL_REAL: return dbSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: return dbDouble;
    // Drivers may report dates with the older or the ODBC 3 codes, so both sets are accepted.
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP: return dbDate;
    case SQL_BINARY:
    case SQL_VARBINARY: return dbBinary;
    case SQL_LONGVARBINARY: return dbLongBinary;
    case SQL_GUID: return dbGUID;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return dbMemo;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    // The declared size matters only for these types: 255 characters are still dbText, 256 are
    // dbMemo.
    case SQL_WVARCHAR: return size > 255 ? dbMemo : dbText;
    default: return dbText;  // BIGINT and the rest are read as text
  }
}

// The states for a missing table, a syntax error or access violation, a lacking privilege and a
// refused authorization; OpenRecordset reports them as a table problem instead of a general ODBC
// failure.
bool IsMissingTableState(const QString& state) {
  return state == "42S02" || state == "42000" || state == "42501" || state == "28000";
}

}  // namespace

std::vector<TableDef> Database::TableDefs(Error& error) const {
  error = {};
  std::vector<TableEntry> entries;
  std::vector<TableDef> out;
  if (!connection_ || !ListTables(*connection_, entries, error)) return out;
  // SQLite lists its own tables (sqlite_sequence, ...) as tables: they are its system tables.
  const bool sqlite = DbmsName(*connection_).contains("SQLite", Qt::CaseInsensitive);
  for (const auto& entry : entries) {
    TableDef def;
    def.name = entry.DisplayName();
    // Matches any type containing the word, such as "SYSTEM TABLE", whatever its case.
    if (entry.type.contains("SYSTEM", Qt::CaseInsensitive) ||
        (sqlite && entry.table.startsWith("sqlite_", Qt::CaseInsensitive)))
      def.attributes |= dbSystemObject;
    out.push_back(def);
  }
  return out;
}

// Finds the table in the driver's own list, selects all its columns, describes them and fetches
// the first record. The SELECT is built from the listed entry, not from the caller's text, so a
// name that is not listed never reaches the driver.
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& table, Error& error) const {
  error = {};
  std::vector<TableEntry> entries;
  if (!connection_ || !ListTables(*connection_, entries, error)) {
    if (!connection_) error = Error{kObjectClosed, "The database has been closed"};
    return nullptr;
  }
  // Points into entries, which must stay unchanged until the SQL has been built.
  const TableEntry* found = nullptr;
  for (const auto& entry : entries) {
    if (entry.DisplayName() == table) found = &entry;
  }
  // Runs to effect only when no exact match was found, so with both "Sales" and "sales" present
  // the exact spelling wins.
  for (const auto& entry : entries) {
    if (!found && entry.DisplayName().compare(table, Qt::CaseInsensitive) == 0) found = &entry;
  }
  if (!found) {
    error = Error{kInvalidTable, QString("The table '%1' does not exist or cannot be read").arg(table)};
    return nullptr;
  }
  const QString quote = IdentifierQuote(*connection_);
  QString sql = "SELECT * FROM ";
  // Schema and table are quoted separately; quoting the joined display name would make one
  // identifier with a dot in it.
  if (!found->schema.isEmpty()) sql += QuoteIdentifier(found->schema, quote) + ".";
  sql += QuoteIdentifier(found->table, quote);

  auto statement = std::make_unique<Statement>(*connection_);
  if (!statement->ok()) {
    error = Error{kOdbcCallFailed, "ODBC call failed: " + odbc::DiagText(SQL_HANDLE_DBC, connection_->dbc)};
    return nullptr;
  }
  std::vector<SQLWCHAR> text = odbc::ToWide(sql);
  SQLRETURN rc = SQLExecDirectW(statement->handle(), text.data(), SQL_NTS);
  if (!odbc::Succeeded(rc)) {
    QString state;
    // Must be read before the return, which frees the statement and its diagnostics with it.
    QString diagnostic = odbc::DiagText(SQL_HANDLE_STMT, statement->handle(), &state);
    if (IsMissingTableState(state))
      error = Error{kInvalidTable, QString("The table '%1' does not exist or cannot be read: %2").arg(table, diagnostic)};
    else
      error = Error{kOdbcCallFailed, "ODBC call failed: " + diagnostic};
    return nullptr;
  }
  SQLSMALLINT columns = 0;
  SQLNumResultCols(statement->handle(), &columns);
  std::vector<Field> fields;
  // Columns count from 1. A negative count is raised to 0 first, as the unsigned cast would turn
  // it into a huge one.
  for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(std::max<SQLSMALLINT>(columns, 0)); ++c) {
    SQLWCHAR name[512] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    if (!odbc::Succeeded(SQLDescribeColW(statement->handle(), c, name, 512, &nameLength, &sqlType, &size, &digits,
                                         &nullable))) {
      error = Error{kOdbcCallFailed, "ODBC call failed: " + odbc::DiagText(SQL_HANDLE_STMT, statement->handle())};
      return nullptr;
    }
    // The driver reports the full name length even when it cut the name, so it is capped at the
    // 511 characters that fit beside the nul.
    fields.push_back(Field{odbc::FromWide(name, std::min<long>(nameLength, 511)), FieldTypeOf(sqlType, size),
                           static_cast<long>(size)});
  }
  std::unique_ptr<Recordset> recordset(new Recordset(connection_, std::move(statement), std::move(fields)));
  // With row 0 fetched, Value and Eof are right before any move. An empty table is no error: the
  // fetch only sets complete_, and the dynaset starts with Eof and Bof both true.
  if (!recordset->EnsureRow(0, error)) return nullptr;
  return recordset;
}

}  // namespace dao
