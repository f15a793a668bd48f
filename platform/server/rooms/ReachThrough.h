#pragma once
// The relational reach-through of a formula: a formula that takes its data from a table of
// a relational data source. vdl.SQLInst keeps its mapping as the formula's properties:
//   SQL_ODBC      the data source's name
//   SQL_TABLE     the table
//   SQL_DIM       the key column of each of the formula's dimensions, one a line, in their order
//   SQL_DATA      the data column
//   SQL_IQSELECT  the selection preprocessor script, lines separated by LF (kept, not run)
// Its data are read over the session's own connection to that source (TV_SQLCNCT).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CellSource.h"
#include "StoreTypes.h"
#include "Wire.h"

namespace divoze {

class Database;
class Exec;

struct ReachThroughMapping {
  std::string dsn;
  std::string table;
  std::string dataColumn;
  std::vector<std::string> keyColumns;  // in the formula's dimension order
};

// The formula's mapping; nothing when it is no reach-through formula (SQL_TABLE is empty).
std::optional<ReachThroughMapping> ReachThroughOf(Database& db, std::string_view formula);

// Checks the mapping over the session's connection to its source (the table, the data
// column and one key column for each dimension of the formula) and keeps it with the script.
// Refused, with nothing kept: the database is read-only, the formula is none of db, the
// session holds no connection to the source, the table or a column is not the source's, the
// number of key columns is not the formula's number of dimensions.
void InstallReachThrough(Exec& x, Database& db, std::string_view formula, ReachThroughMapping mapping,
                         const std::string& script);

// The values of a reach-through formula at a page of points (one value text per dimension
// of the formula, in their order), read with one SELECT of the key columns and the data
// column whose key columns hold the page's values, at most MAXFETCH rows. A point no row
// matches, a NULL and a value equal to TV_NULL are NA; the others take the formula's data
// type. Refused: no connection to the source, or a query the source refuses.
std::vector<wire::Value> ReachThroughPage(Exec& x, Database& db, const store::ObjectInfo& formula,
                                          const std::vector<expr::Point>& points);

}  // namespace divoze
