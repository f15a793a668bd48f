/*
 * Resolves what a relational load names into live objects: a data source name into the session's
 * connection, a table name into the table with its columns, and a column name into the source's
 * own spelling. Each step refuses with a message instead of returning nothing.
 */
#include "SqlLoaderChecks.h"

#include "CommandError.h"
#include "Lexer.h"
#include "SessionSources.h"

namespace divoze {

OdbcSource& SessionSource(Session& session, const std::string& dsn) {
  OdbcSource* source = ConnectedSource(session, dsn);
  if (!source)
    Refuse("data source " + dsn + " is not connected in this session: connect it in SQL Connections first");
  return *source;
}

SourceTable FindSourceTable(OdbcSource& source, const std::string& dsn, const std::string& table) {
  std::string why;
  std::optional<OdbcSource::Table> found = source.FindTable(table, &why);
  if (!found) Refuse("data source " + dsn + " has no table " + table + (why.empty() ? "" : ": " + why));
  std::optional<std::vector<std::string>> columns = source.Columns(*found, &why);
  if (!columns) Refuse("data source " + dsn + " cannot list the columns of " + table + ": " + why);
  return SourceTable{std::move(*found), std::move(*columns)};
}

const std::string& SourceTable::Column(const std::string& column) const {
  // An exact match is sought through all columns first, so with both "id" and "ID" present, "ID"
  // finds its own. The returned reference points into columns and lives no longer than this
  // SourceTable.
  for (const std::string& c : columns)
    if (c == column) return c;
  for (const std::string& c : columns)
    if (SameName(c, column)) return c;
  Refuse("table " + table.Shown() + " has no column " + column);
}

}  // namespace divoze
