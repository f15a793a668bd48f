/*
 * Wraps ODBC handles so that a table can be looked up, described and read by name. Open allocates
 * the environment and connection that the other methods share; FindTable yields a Table in the
 * catalogue's own spelling, which Columns, Select and Read then take. Select collects a bounded
 * set of rows under bound values, while Read hands back a Rows cursor that fetches one row per
 * Next. Both build their SQL through SelectText, fetch through FetchNext and read cells through
 * ReadText. A cursor runs on the source's connection, so it must go before the source does.
 */
#include "OdbcSource.h"

#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "Lexer.h"

namespace divoze {

namespace {

// SQL_NO_DATA counts as no success here, so a caller that must tell the end of a result from a
// failure tests for it first, as FetchNext does.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Gives only the first diagnostic record. The type must match the handle the failed call was made
// on, and the text has to be fetched before another call on that handle replaces it. A message
// longer than the buffer comes back cut with SQL_SUCCESS_WITH_INFO and is still used.
std::string DiagText(SQLSMALLINT type, SQLHANDLE handle) {
  if (handle == SQL_NULL_HANDLE) return {};
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLCHAR message[1024] = {};
  SQLSMALLINT length = 0;
  if (!Succeeded(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) return {};
  return std::string(reinterpret_cast<const char*>(message));
}

// ODBC takes non-const character pointers even for input. The pointer holds only while the string
// lives and is not resized.
SQLCHAR* Chars(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

// On failure *env is left null, so that a caller can tell by the handle alone whether there is
// anything to free.
bool AllocEnvironment(SQLHENV* env) {
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, env))) {
    *env = SQL_NULL_HENV;
    return false;
  }
  // The driver manager wants the version declared before a connection handle is allocated from
  // this environment; without it that allocation fails with a sequence error.
  SQLSetEnvAttr(*env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3)), 0);
  return true;
}

// A statement handle of the connection, freed when it goes.
class StatementHandle {
 public:
  // A failed allocation, for instance on a null connection, is not reported here: the handle stays
  // null and the user asks ok() before the first call.
  explicit StatementHandle(SQLHDBC dbc) {
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_))) handle_ = SQL_NULL_HSTMT;
  }
  ~StatementHandle() {
    if (handle_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
  }
  // A copy would free the same handle twice.
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
  SQLHSTMT get() const { return handle_; }
  bool ok() const { return handle_ != SQL_NULL_HSTMT; }

 private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// What a fetch of the statement's next row gave.
enum class Fetched { Row, End, Failed };

Fetched FetchNext(SQLHSTMT statement) {
  const SQLRETURN rc = SQLFetch(statement);
  if (rc == SQL_NO_DATA) return Fetched::End;
  return Succeeded(rc) ? Fetched::Row : Fetched::Failed;
}

// Column `column` of the current row as text; nothing for NULL. False when it cannot be read.
bool ReadText(SQLHSTMT statement, SQLUSMALLINT column, std::optional<std::string>& out) {
  std::string text;
  char buffer[1024];
  // SQLGetData hands a long value over in pieces, each call going on where the last one stopped. A
  // text of 2500 bytes arrives as 1023, 1023 and 454 bytes, the first two with
  // SQL_SUCCESS_WITH_INFO and the last with SQL_SUCCESS.
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    // Reached when the piece before was reported with info though nothing was left after it; the
    // text gathered so far is then complete.
    if (rc == SQL_NO_DATA) break;
    if (!Succeeded(rc)) return false;
    // NULL shows only in the indicator. An empty text has the indicator 0 instead and comes out as
    // an empty string, so the two stay distinct.
    if (indicator == SQL_NULL_DATA) {
      out.reset();
      return true;
    }
    // The indicator tells the bytes that were left before this call, not those delivered. When it
    // is 1024 or more, or unknown, the buffer was filled and its last byte is the terminator, so
    // 1023 bytes count.
    const std::size_t got = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer)
                                ? sizeof buffer - 1
                                : static_cast<std::size_t>(indicator);
    text.append(buffer, got);
    if (rc == SQL_SUCCESS) break;  // with info: more of it follows
  }
  out = std::move(text);
  return true;
}

// A name as a search pattern: each "_", "%" and escape character escaped.
std::string PatternOf(const std::string& name, const std::string& escape) {
  // With no escape string the wildcards stay active, and the caller has to filter what the pattern
  // matches too widely.
  if (escape.empty()) return name;
  std::string out;
  for (char c : name) {
    // With a backslash as escape, SALES_2024 becomes SALES\_2024, which no longer matches
    // SALESX2024.
    if (c == '_' || c == '%' || escape.find(c) != std::string::npos) out += escape;
    out += c;
  }
  return out;
}

bool IsPlainIdentifier(const std::string& name) {
  // The cast keeps a byte above 127 from reaching isdigit as a negative number, which is
  // undefined.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

// ODBC demands this order: disconnect, free the connection, then free the environment it came
// from. Each step has its own test, so a source whose Open stopped halfway releases just what it
// had obtained.
OdbcSource::~OdbcSource() {
  if (connected_) SQLDisconnect(dbc_);
  if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

// On failure the handles obtained so far stay in the fields for the destructor. The password is
// taken by value and this copy is overwritten on each way out.
bool OdbcSource::Open(std::string dsn, std::string user, std::string password, std::string* reason) {
  const auto wipe = [&] { std::fill(password.begin(), password.end(), '\0'); };
  if (!AllocEnvironment(&env_)) {
    wipe();
    *reason = "the ODBC driver manager could not be started";
    return false;
  }
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
    // Nulls the handle so that the destructor does not free it. The reason is read from the
    // environment, because a failed connection allocation is reported on its parent handle.
    dbc_ = SQL_NULL_HDBC;
    wipe();
    *reason = DiagText(SQL_HANDLE_ENV, env_);
    return false;
  }
  const SQLRETURN rc = SQLConnect(dbc_, Chars(dsn), static_cast<SQLSMALLINT>(dsn.size()), Chars(user),
                                  static_cast<SQLSMALLINT>(user.size()), Chars(password),
                                  static_cast<SQLSMALLINT>(password.size()));
  // Comes after SQLConnect, which reads the buffer, and before the result is tested, so success
  // and failure both pass through it.
  wipe();
  if (!Succeeded(rc)) {
    *reason = DiagText(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  connected_ = true;
  return true;
}

// Leaves *reason untouched when the catalogue was read but holds no such table, which is how a
// caller tells that from a failed read.
std::optional<OdbcSource::Table> OdbcSource::FindTable(const std::string& shown, std::string* reason) {
  StatementHandle st(dbc_);
  if (!connected_ || !st.ok()) {
    *reason = "the data source is not connected";
    return std::nullopt;
  }
  // Null arguments set no restriction, so the whole catalogue is listed and the comparison is made
  // here on the shown form, "schema.table" or the bare name.
  if (!Succeeded(SQLTables(st.get(), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0))) {
    *reason = DiagText(SQL_HANDLE_STMT, st.get());
    return std::nullopt;
  }
  std::optional<Table> exact, anyCase;
  // The walk does not stop at a match without regard to case, since an exact one may still follow:
  // asked for sales.Fact, with SALES.FACT listed before sales.Fact, it returns the second. Among
  // several matches of the same sort the first listed wins.
  for (Fetched f; (f = FetchNext(st.get())) != Fetched::End;) {
    if (f == Fetched::Failed) {
      *reason = DiagText(SQL_HANDLE_STMT, st.get());
      return std::nullopt;
    }
    std::optional<std::string> schema, name;
    // Result columns 2 and 3 of SQLTables are the schema and the table name. A source without
    // schemas gives NULL for the schema, which becomes an empty string.
    if (!ReadText(st.get(), 2, schema) || !ReadText(st.get(), 3, name) || !name) continue;
    Table t{schema.value_or(std::string()), *name};
    if (t.Shown() == shown && !exact) exact = t;
    if (SameName(t.Shown(), shown) && !anyCase) anyCase = t;
  }
  return exact ? exact : anyCase;
}

std::optional<std::vector<std::string>> OdbcSource::Columns(const Table& table, std::string* reason) {
  StatementHandle st(dbc_);
  if (!connected_ || !st.ok()) {
    *reason = "the data source is not connected";
    return std::nullopt;
  }
  // The names as patterns that match them alone, and only rows of this table taken: "_" and
  // "%" are wildcards of SQLColumns.
  SQLCHAR escape[8] = {};
  SQLSMALLINT escapeLength = 0;
  // An empty escape makes PatternOf return the names unchanged, and the comparison of each listed
  // row below then does the narrowing.
  if (!Succeeded(SQLGetInfo(dbc_, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &escapeLength))) escape[0] = '\0';
  std::string schema = PatternOf(table.schema, reinterpret_cast<const char*>(escape));
  std::string name = PatternOf(table.name, reinterpret_cast<const char*>(escape));
  // A null schema means no restriction, whereas an empty string would ask for tables that have no
  // schema. The rows come ordered by ordinal position within a table, which gives the order of the
  // returned columns.
  const SQLRETURN rc = SQLColumns(st.get(), nullptr, 0, schema.empty() ? nullptr : Chars(schema),
                                  static_cast<SQLSMALLINT>(schema.empty() ? 0 : schema.size()), Chars(name),
                                  static_cast<SQLSMALLINT>(name.size()), nullptr, 0);
  if (!Succeeded(rc)) {
    *reason = DiagText(SQL_HANDLE_STMT, st.get());
    return std::nullopt;
  }
  std::vector<std::string> columns;
  for (Fetched f; (f = FetchNext(st.get())) != Fetched::End;) {
    if (f == Fetched::Failed) {
      *reason = DiagText(SQL_HANDLE_STMT, st.get());
      return std::nullopt;
    }
    std::optional<std::string> listedSchema, listedTable, column;
    if (!ReadText(st.get(), 2, listedSchema) || !ReadText(st.get(), 3, listedTable) || !ReadText(st.get(), 4, column))
      continue;
    // The comparison is exact, including case, so the table has to be spelled as the catalogue
    // lists it, the way FindTable returns it.
    if (listedTable.value_or(std::string()) != table.name ||
        (!table.schema.empty() && listedSchema.value_or(std::string()) != table.schema) || !column)
      continue;
    columns.push_back(*column);
  }
  return columns;
}

// A quote inside the name is doubled: with " as the quote, my"col becomes "my""col", so the name
// cannot end its own quoting early.
std::optional<std::string> OdbcSource::Quoted(const std::string& identifier) {
  SQLCHAR quote[8] = {};
  SQLSMALLINT length = 0;
  std::string q;
  if (Succeeded(SQLGetInfo(dbc_, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
    q = reinterpret_cast<const char*>(quote);
  // A single blank is how ODBC says that the source has no identifier quoting. Only a plain name,
  // such as ORDER_1, can then be used; one with a space or a leading digit gives nothing.
  if (q == " ") q.clear();
  if (q.empty()) return IsPlainIdentifier(identifier) ? std::optional<std::string>(identifier) : std::nullopt;
  std::string out = q;
  for (std::size_t at = 0; at < identifier.size();) {
    if (identifier.compare(at, q.size(), q) == 0) {
      out += q + q;
      at += q.size();
    } else {
      out += identifier[at++];
    }
  }
  return out + q;
}

// Conditions are joined by AND and the values within one by IN, giving for example SELECT "A" FROM
// "S"."T" WHERE "B" IN (?, ?) AND "C" IN (?). Without conditions there is no WHERE. When a fetch
// fails, rows keeps those read before it.
bool OdbcSource::Select(const Table& table, const std::vector<std::string>& columns,
                        const std::vector<std::pair<std::string, std::vector<std::string>>>& conditions,
                        std::size_t maxRows, std::vector<Row>& rows, std::string* reason) {
  rows.clear();
  std::string sql;
  if (!SelectText(table, columns, sql, reason)) return false;
  std::vector<std::string> parameters;
  for (std::size_t c = 0; c < conditions.size(); ++c) {
    const auto& [column, values] = conditions[c];
    sql += c == 0 ? " WHERE " : " AND ";
    // IN () is not valid SQL, and a condition that allows no value can match no row, so a false
    // comparison stands in for it.
    if (values.empty()) {
      sql += "1 = 0";
      continue;
    }
    if (!AppendQuoted(column, sql, reason)) return false;
    sql += " IN (";
    for (std::size_t v = 0; v < values.size(); ++v) {
      sql += v == 0 ? "?" : ", ?";
      // Values are collected in the order of their question marks, because parameters are bound by
      // position.
      parameters.push_back(values[v]);
    }
    sql += ")";
  }
  StatementHandle st(dbc_);
  if (!connected_ || !st.ok()) {
    *reason = "the data source is not connected";
    return false;
  }
  // Sized in full before the binding, as is parameters: the driver keeps the addresses of the
  // texts and lengths and reads them only at SQLExecDirect, so neither vector may grow or move in
  // between.
  std::vector<SQLLEN> lengths(parameters.size());
  for (std::size_t p = 0; p < parameters.size(); ++p) {
    lengths[p] = static_cast<SQLLEN>(parameters[p].size());
    // Keeps an empty value from declaring a VARCHAR of size zero; its true length, 0, still goes
    // in lengths.
    const SQLULEN size = std::max<SQLULEN>(1, parameters[p].size());
    if (!Succeeded(SQLBindParameter(st.get(), static_cast<SQLUSMALLINT>(p + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                    SQL_VARCHAR, size, 0, Chars(parameters[p]), lengths[p], &lengths[p]))) {
      *reason = DiagText(SQL_HANDLE_STMT, st.get());
      return false;
    }
  }
  if (!Succeeded(SQLExecDirect(st.get(), Chars(sql), static_cast<SQLINTEGER>(sql.size())))) {
    *reason = DiagText(SQL_HANDLE_STMT, st.get());
    return false;
  }
  // The limit is applied while fetching, not in the SQL text, and with maxRows 0 the query runs
  // but no row is fetched.
  while (rows.size() < maxRows) {
    const Fetched f = FetchNext(st.get());
    if (f == Fetched::End) break;
    if (f == Fetched::Failed) {
      *reason = DiagText(SQL_HANDLE_STMT, st.get());
      return false;
    }
    Row row(columns.size());
    // Columns are read in ascending order, the only order every ODBC driver must support for
    // SQLGetData. Result columns count from 1.
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (!ReadText(st.get(), static_cast<SQLUSMALLINT>(c + 1), row[c])) {
        *reason = DiagText(SQL_HANDLE_STMT, st.get());
        return false;
      }
    }
    rows.push_back(std::move(row));
  }
  return true;
}

bool OdbcSource::AppendQuoted(const std::string& identifier, std::string& sql, std::string* reason) {
  const std::optional<std::string> q = Quoted(identifier);
  if (!q) {
    *reason = "the data source cannot quote the name " + identifier;
    return false;
  }
  sql += *q;
  return true;
}

// Replaces whatever sql held. Select appends its WHERE to the result, while Read runs it as it
// stands.
bool OdbcSource::SelectText(const Table& table, const std::vector<std::string>& columns, std::string& sql,
                            std::string* reason) {
  sql = "SELECT ";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ", ";
    if (!AppendQuoted(columns[i], sql, reason)) return false;
  }
  sql += " FROM ";
  if (!table.schema.empty()) {
    // Schema and table are quoted apart with the dot between them, so a dot within either name
    // stays part of that name.
    if (!AppendQuoted(table.schema, sql, reason)) return false;
    sql += ".";
  }
  return AppendQuoted(table.name, sql, reason);
}

std::unique_ptr<OdbcSource::Rows> OdbcSource::Read(const Table& table, const std::vector<std::string>& columns,
                                                   std::string* reason) {
  std::string sql;
  if (!SelectText(table, columns, sql, reason)) return nullptr;
  // The constructor of Rows is private and open to OdbcSource as a friend, which std::make_unique
  // is not.
  std::unique_ptr<Rows> rows(new Rows);
  rows->columns_ = columns.size();
  if (!connected_ || !Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &rows->statement_))) {
    // Null tells the destructor of Rows that there is nothing to close, since rows is destroyed on
    // this return.
    rows->statement_ = SQL_NULL_HSTMT;
    *reason = "the data source is not connected";
    return nullptr;
  }
  SQLSetStmtAttr(rows->statement_, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_FORWARD_ONLY), 0);
  if (!Succeeded(SQLExecDirect(rows->statement_, Chars(sql), static_cast<SQLINTEGER>(sql.size())))) {
    *reason = DiagText(SQL_HANDLE_STMT, rows->statement_);
    return nullptr;
  }
  return rows;
}

// The statement belongs to the source's connection, so this has to run while that connection still
// exists.
OdbcSource::Rows::~Rows() {
  if (statement_ == SQL_NULL_HSTMT) return;
  SQLCloseCursor(statement_);
  SQLFreeHandle(SQL_HANDLE_STMT, statement_);
}

// The end of the rows leaves *reason as it was, so a caller that clears it beforehand can tell the
// end from a failure.
bool OdbcSource::Rows::Next(Row& row, std::string* reason) {
  const Fetched f = FetchNext(statement_);
  if (f == Fetched::End) return false;
  if (f == Fetched::Failed) {
    *reason = DiagText(SQL_HANDLE_STMT, statement_);
    return false;
  }
  // The caller may pass the same row again: each cell is overwritten, and a NULL resets what the
  // previous row left there.
  row.resize(columns_);
  for (std::size_t c = 0; c < columns_; ++c) {
    if (!ReadText(statement_, static_cast<SQLUSMALLINT>(c + 1), row[c])) {
      *reason = DiagText(SQL_HANDLE_STMT, statement_);
      return false;
    }
  }
  return true;
}

// Needs no connection, only an environment of its own, freed before the return. It gives back the
// driver manager's spelling of the name, not the caller's.
std::optional<std::string> FindOdbcSource(const std::string& dsn) {
  SQLHENV env = SQL_NULL_HENV;
  if (!AllocEnvironment(&env)) return std::nullopt;
  std::optional<std::string> found;
  SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
  SQLCHAR description[512] = {};
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT descriptionLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (!found && Succeeded(SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                            sizeof description, &descriptionLength))) {
    const std::string listed(reinterpret_cast<const char*>(name));
    if (SameName(listed, dsn)) found = listed;
    // The first call starts the list and the later ones go on in it; asking for the first again
    // would repeat the same entry.
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

}  // namespace divoze
