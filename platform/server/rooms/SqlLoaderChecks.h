#pragma once
// What the relational loader's save and its run both check: the session's connection to
// the loader's data source, and the table and columns the loader reads.
#include <string>
#include <vector>

#include "OdbcSource.h"

namespace divoze {

class Session;

// The session's connection to dsn; refused, saying to connect it, when it holds none.
OdbcSource& SessionSource(Session& session, const std::string& dsn);

// A table of a source with its columns, as the source names them.
struct SourceTable {
  OdbcSource::Table table;
  std::vector<std::string> columns;
  // The column as the table names it (written so, else without regard to case); refused
  // when the table has none.
  const std::string& Column(const std::string& column) const;
};
// Refused when the source has no such table, or cannot list it.
SourceTable FindSourceTable(OdbcSource& source, const std::string& dsn, const std::string& table);

}  // namespace divoze
