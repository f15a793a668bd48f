/*
 * Keeps a formula's mapping to a relational table and reads the formula's data through it.
 * InstallReachThrough checks a mapping against the live source before storing it as properties,
 * ReachThroughOf rebuilds it from those properties, and ReachThroughPage uses it to answer a page
 * of points with one query. The order of the formula's dimensions ties the parts together:
 * position d means the same dimension in the key columns, in a fetched row and in a point.
 */
#include "ReachThrough.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "CommandError.h"
#include "Database.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibVb.h"
#include "OdbcSource.h"
#include "PropertyRow.h"
#include "Scalar.h"
#include "SessionSources.h"
#include "SqlOptions.h"
#include "Store.h"

namespace divoze {

namespace {

// Turns a missing connection into a refusal, so callers can use the reference without a test.
OdbcSource& NeedSource(Exec& x, const std::string& dsn) {
  OdbcSource* source = ConnectedSource(x.session(), dsn);
  if (!source) Refuse("the session is not connected to the data source " + dsn + " (TV_SQLCNCT connects it)");
  return *source;
}

OdbcSource::Table NeedTable(OdbcSource& source, const std::string& dsn, const std::string& table) {
  std::string reason;
  std::optional<OdbcSource::Table> t = source.FindTable(table, &reason);
  if (!t)
    Refuse("the data source " + dsn + " has no table " + table + (reason.empty() ? std::string() : ": " + reason));
  return *t;
}

// The column as the table spells it.
std::string NeedColumn(const std::vector<std::string>& columns, const std::string& table, const std::string& column) {
  // An exact match is tried over all columns first, so that in a table with both "Id" and "ID"
  // each can be reached by its own spelling; only then does the first match without regard to case
  // count.
  for (const std::string& c : columns)
    if (c == column) return c;
  for (const std::string& c : columns)
    if (SameName(c, column)) return c;
  Refuse("the table " + table + " has no column " + (column.empty() ? std::string("''") : column));
}

// The whole text apart from outer spaces must be a number: " +12.5 " gives 12.5, while "12a" and a
// blank text give nothing.
std::optional<double> Number(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t last = text.find_last_not_of(' ');
  double d = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // std::from_chars accepts a leading minus but no plus, so the plus is stepped over here.
  if (*begin == '+') ++begin;
  const auto [at, ec] = std::from_chars(begin, end, d);
  if (ec != std::errc() || at != end) return std::nullopt;
  return d;
}

}  // namespace

std::optional<ReachThroughMapping> ReachThroughOf(Database& db, std::string_view formula) {
  store::Store& s = db.store();
  // The table name alone decides whether there is a mapping. The other parts fall back to empty,
  // so a caller still has to check the number of key columns.
  const std::string table = s.Property(formula, "SQL_TABLE").value_or(std::string());
  if (table.empty()) return std::nullopt;
  ReachThroughMapping m;
  m.dsn = s.Property(formula, "SQL_ODBC").value_or(std::string());
  m.table = table;
  m.dataColumn = s.Property(formula, "SQL_DATA").value_or(std::string());
  const std::string keys = s.Property(formula, "SQL_DIM").value_or(std::string());
  m.keyColumns = SplitLines(keys);
  return m;
}

void InstallReachThrough(Exec& x, Database& db, std::string_view formulaName, ReachThroughMapping m,
                         const std::string& script) {
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  const std::optional<store::ObjectInfo> formula = db.store().Object(formulaName);
  if (!formula || formula->definition.kind != "FORMULA")
    Refuse(std::string(formulaName) + " is not a formula of database " + db.name());
  // All checks against the source come before the first write, and the names kept below are the
  // table's own spellings, not the caller's.
  OdbcSource& source = NeedSource(x, m.dsn);
  const OdbcSource::Table table = NeedTable(source, m.dsn, m.table);
  std::string reason;
  const std::optional<std::vector<std::string>> columns = source.Columns(table, &reason);
  if (!columns) Refuse("the columns of table " + table.Shown() + " cannot be read: " + reason);
  m.dataColumn = NeedColumn(*columns, table.Shown(), m.dataColumn);
  const std::size_t dims = formula->dimensionNames.size();
  if (m.keyColumns.size() != dims)
    Refuse("formula " + formula->name + " has " + std::to_string(dims) + " dimension" + (dims == 1 ? "" : "s") +
           " and needs a key column for each, not " + std::to_string(m.keyColumns.size()));
  for (std::string& key : m.keyColumns) key = NeedColumn(*columns, table.Shown(), key);
  store::Store& s = db.store();
  // The five properties belong together. Keep is reached only after the last of them is set, so an
  // exception on the way leaves the batch without it.
  store::Store::Batch batch(s);
  s.SetProperty(formula->name, "SQL_ODBC", m.dsn);
  s.SetProperty(formula->name, "SQL_TABLE", table.Shown());
  // One name a line is the form that ReachThroughOf splits again, so the separator must stay a
  // line break.
  s.SetProperty(formula->name, "SQL_DIM", JoinedNames(m.keyColumns, '\n'));
  s.SetProperty(formula->name, "SQL_DATA", m.dataColumn);
  s.SetProperty(formula->name, "SQL_IQSELECT", script);
  batch.Keep();
}

std::vector<wire::Value> ReachThroughPage(Exec& x, Database& db, const store::ObjectInfo& formula,
                                          const std::vector<expr::Point>& points) {
  const expr::DataType type = expr::DataTypeNamed(formula.definition.dataType).value_or(expr::DataType::Text);
  // Every result starts as NA, so the loop at the end can simply skip a point that has no usable
  // value.
  std::vector<wire::Value> out(points.size(), expr::ToWire(expr::Scalar::NA(), type));
  const std::optional<ReachThroughMapping> m = ReachThroughOf(db, formula.name);
  if (!m || points.empty()) return out;
  const std::size_t dims = formula.dimensionNames.size();
  // The loops below index the key columns by dimension, so the counts must agree before any of
  // them runs.
  if (m->keyColumns.size() != dims)
    Refuse("the mapping of " + formula.name + " does not give a key column for each of its dimensions");
  OdbcSource& source = NeedSource(x, m->dsn);
  const OdbcSource::Table table = NeedTable(source, m->dsn, m->table);

  // Each dimension gets the distinct values its points use. For the points (A, X) and (B, Y) the
  // conditions are A, B and X, Y, which also admit the rows (A, Y) and (B, X); no point looks
  // those up, but they count towards the fetch limit.
  std::vector<std::pair<std::string, std::vector<std::string>>> conditions;
  for (std::size_t d = 0; d < dims; ++d) {
    std::vector<std::string> values;
    for (const expr::Point& p : points)
      if (d < p.size() && std::find(values.begin(), values.end(), p[d]) == values.end()) values.push_back(p[d]);
    conditions.emplace_back(m->keyColumns[d], std::move(values));
  }
  // The key columns come first and the data column last, which is why row[d] below is a key and
  // row[dims] the data.
  std::vector<std::string> columns = m->keyColumns;
  columns.push_back(m->dataColumn);
  std::vector<OdbcSource::Row> rows;
  std::string reason;
  const std::size_t limit = static_cast<std::size_t>(RelationalMaxFetch(x.server()));
  if (!source.Select(table, columns, conditions, limit, rows, &reason))
    Refuse("the data of " + formula.name + " cannot be read from table " + table.Shown() + ": " + reason);

  // The first row of each key wins; a key with a NULL in it matches no point.
  std::map<std::vector<std::string>, std::optional<std::string>> byKey;
  for (const OdbcSource::Row& row : rows) {
    std::vector<std::string> key;
    bool complete = true;
    for (std::size_t d = 0; d < dims; ++d) {
      if (!row[d]) complete = false;
      else key.push_back(*row[d]);
    }
    if (complete) byKey.emplace(std::move(key), row[dims]);
  }
  const std::optional<double> null = RelationalNull(x.server());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The lookup compares texts exactly: a key fetched as "1.0" does not answer a point given as
    // "1".
    const auto it = byKey.find(points[i]);
    if (it == byKey.end() || !it->second) continue;
    const std::optional<double> number = Number(*it->second);
    // The comparison is by number, not by text, so with a null value of -99 both "-99" and "-99.0"
    // stay NA, whatever the formula's data type.
    if (null && number && *number == *null) continue;
    // A number is used only when the formula's type is numeric; otherwise the fetched text is
    // kept, so "007" in a text formula does not turn into 7.
    const expr::Scalar value = number && expr::KindOf(type) == expr::Kind::Number ? expr::Scalar::Number(*number)
                                                                                   : expr::Scalar::Text(*it->second);
    out[i] = expr::ToWire(expr::Convert(value, type), type);
  }
  return out;
}

}  // namespace divoze
