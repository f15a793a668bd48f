/*
 * Creates the tables of a database file and brings older files to the current format. CreateSchema
 * fills an empty file from one SQL text, whose markers are replaced by pieces that the upgrade
 * uses too, so that new and upgraded files get the same cells and selections tables.
 * UpgradeToCurrent learns the version from FormatVersion, adds what is lacking and rekeys the
 * cells, all in one transaction. The system's own tables are made separately, by
 * CreateSystemTables.
 */
#include "Schema.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include <sqlite3.h>

#include "CellTable.h"
#include "Statement.h"

namespace divoze::store {

namespace {

// Added in version 3.
constexpr const char* kSelections =
    "CREATE TABLE selections(number INTEGER PRIMARY KEY AUTOINCREMENT, dimension INTEGER NOT NULL,"
    " name TEXT NOT NULL, name_key TEXT NOT NULL, kind TEXT NOT NULL DEFAULT 'VALUE', body TEXT NOT NULL DEFAULT '',"
    " description TEXT NOT NULL DEFAULT '', hierarchy INTEGER, sort INTEGER NOT NULL DEFAULT 0,"
    " limit_to INTEGER NOT NULL DEFAULT 0, is_default INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX selections_by_name ON selections(dimension, name_key);";

// Version 4 keys cells by CoordinatesKey (before: the ids as decimal texts joined by ',',
// with a second table listing each cell under each of its coordinates).
constexpr const char* kCellTable =
    "CREATE TABLE cells(id INTEGER PRIMARY KEY, object INTEGER NOT NULL, coords BLOB NOT NULL, value, target INTEGER);";
// Kept apart from the table, so that RekeyCells can fill it before the indexes are built.
constexpr const char* kCellIndexes =
    "CREATE UNIQUE INDEX cells_by_coords ON cells(object, coords);"
    "CREATE INDEX cells_by_target ON cells(target) WHERE target IS NOT NULL;";

// The upsert lets one text serve both uses: a new file gets the row, an upgraded one has its old
// number overwritten.
std::string VersionMark() {
  const std::string v = std::to_string(kFormatVersion);
  return "INSERT INTO meta(key, value) VALUES('version', '" + v + "') ON CONFLICT(key) DO UPDATE SET value = '" + v +
         "';";
}

constexpr const char* kSystemTables =
    "CREATE TABLE IF NOT EXISTS system_state(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS default_relations(number INTEGER PRIMARY KEY AUTOINCREMENT,"
    " database TEXT NOT NULL DEFAULT '', dimension1 TEXT NOT NULL DEFAULT '', dimension2 TEXT NOT NULL DEFAULT '',"
    " relation TEXT NOT NULL DEFAULT '');";

// CreateSchema replaces the words between % signs. Only meta may exist beforehand; another of
// these tables already there makes SQLite stop with an error.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE objects(id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE,"
    " kind TEXT NOT NULL, data_type TEXT NOT NULL DEFAULT '', width INTEGER, storage_class TEXT NOT NULL DEFAULT '',"
    " sparsity TEXT NOT NULL DEFAULT '', ld TEXT NOT NULL DEFAULT '', equation TEXT NOT NULL DEFAULT '',"
    " installed INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX objects_by_kind ON objects(kind, name_key);"
    "CREATE TABLE object_dims(object INTEGER NOT NULL, position INTEGER NOT NULL, dimension INTEGER NOT NULL,"
    " PRIMARY KEY(object, position)) WITHOUT ROWID;"
    "CREATE INDEX object_dims_by_dimension ON object_dims(dimension);"
    "CREATE TABLE object_support(object INTEGER NOT NULL, role TEXT NOT NULL, name TEXT NOT NULL,"
    " PRIMARY KEY(object, role)) WITHOUT ROWID;"
    "CREATE TABLE object_props(object INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
    " PRIMARY KEY(object, key)) WITHOUT ROWID;"
    "CREATE TABLE dim_values(id INTEGER PRIMARY KEY AUTOINCREMENT, dimension INTEGER NOT NULL, position INTEGER NOT NULL,"
    " value TEXT NOT NULL, value_key TEXT NOT NULL, short_label TEXT, long_label TEXT);"
    "CREATE UNIQUE INDEX dim_values_by_key ON dim_values(dimension, value_key);"
    "CREATE UNIQUE INDEX dim_values_by_position ON dim_values(dimension, position);"
    "%CELLS%"
    "CREATE TABLE hierarchies(id INTEGER PRIMARY KEY, dimension INTEGER NOT NULL, name TEXT NOT NULL,"
    " name_key TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', is_default INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX hierarchies_by_name ON hierarchies(dimension, name_key);"
    "CREATE TABLE hierarchy_levels(hierarchy INTEGER NOT NULL, level INTEGER NOT NULL, name TEXT NOT NULL,"
    " PRIMARY KEY(hierarchy, level)) WITHOUT ROWID;"
    "CREATE TABLE hierarchy_values(hierarchy INTEGER NOT NULL, value INTEGER NOT NULL, parent INTEGER,"
    " ord INTEGER NOT NULL DEFAULT 0, level INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(hierarchy, value)) WITHOUT ROWID;"
    "CREATE INDEX hierarchy_values_by_value ON hierarchy_values(value);"
    "CREATE INDEX hierarchy_values_by_parent ON hierarchy_values(parent) WHERE parent IS NOT NULL;"
    "CREATE TABLE program_lines(object INTEGER NOT NULL, line INTEGER NOT NULL, text TEXT NOT NULL,"
    " PRIMARY KEY(object, line)) WITHOUT ROWID;"
    "%SELECTIONS%"
    "INSERT INTO meta(key, value) VALUES('format', 'tolvar') ON CONFLICT(key) DO UPDATE SET value = 'tolvar';"
    "%VERSION%";

bool HasTable(sqlite3* db, const char* name) {
  Statement q(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
  auto u = q.Start();
  return u.Bind(1, std::string_view(name)).Step();
}

// The SQL function coordinates_key(text): the key of coordinates written as decimal ids
// joined by ','. A key that is one already is returned as it is; any other text is an error,
// so that no cell is carried over to the wrong place.
void CoordinatesKeyOfText(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_BLOB) {
    sqlite3_result_value(context, args[0]);
    return;
  }
  // Asked for before the byte count, since sqlite3_value_text may convert the value and the length
  // must be that of the converted text. NULL gives a null pointer, taken as an empty text.
  const char* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const std::string_view ids(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
  Coordinates at;
  // With "12,7" the parts are 0 to 2 and 3 to 4, giving 12 and 7, and start 5 then ends the loop.
  // The <= lets a trailing comma be noticed: "12," goes round once more with an empty part, which
  // is refused. An empty text gives no coordinates.
  for (std::size_t start = 0; !ids.empty() && start <= ids.size();) {
    std::size_t end = ids.find(',', start);
    if (end == std::string_view::npos) end = ids.size();
    ValueId id = 0;
    const auto [next, ec] = std::from_chars(ids.data() + start, ids.data() + end, id);
    // The number must reach the end of its part, which refuses "12x"; ids start at 1, which
    // refuses 0 and negative numbers.
    if (ec != std::errc() || next != ids.data() + end || id <= 0) {
      sqlite3_result_error(context, ("the cell coordinates \"" + std::string(ids) + "\" are not value ids").c_str(), -1);
      return;
    }
    at.push_back(id);
    start = end + 1;
  }
  const Blob key = CoordinatesKey(at);
  sqlite3_result_blob(context, key.bytes.data(), static_cast<int>(key.bytes.size()), SQLITE_TRANSIENT);
}

// Rekeys the cells of a version-3 file (inside the caller's transaction): the table is
// rebuilt with the new keys in the order of its ids, then indexed.
void RekeyCells(sqlite3* db) {
  if (sqlite3_create_function(db, "coordinates_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                              CoordinatesKeyOfText, nullptr, nullptr) != SQLITE_OK)
    throw DatabaseError(ErrorText(db));
  // Takes the function off the connection on every way out, also when a statement below throws.
  struct Unregister {
    sqlite3* db;
    ~Unregister() { sqlite3_create_function(db, "coordinates_key", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr); }
  } unregister{db};
  // A renamed table keeps its indexes under their old names, so both are dropped here; otherwise
  // kCellIndexes could not create them again.
  Exec(db, "DROP TABLE IF EXISTS cell_coords; ALTER TABLE cells RENAME TO cells_before;"
           " DROP INDEX IF EXISTS cells_by_coords; DROP INDEX IF EXISTS cells_by_target;");
  Exec(db, kCellTable);
  Exec(db, "INSERT INTO cells(id, object, coords, value, target)"
           " SELECT id, object, coordinates_key(coords), value, target FROM cells_before ORDER BY id;"
           " DROP TABLE cells_before;");
  // Being unique, cells_by_coords also stops the upgrade if two old texts of one object, such as
  // "7" and "07", give the same key.
  Exec(db, kCellIndexes);
}

}  // namespace

void CreateSchema(sqlite3* db) {
  std::string sql = kSchema;
  sql.replace(sql.find("%CELLS%"), 7, std::string(kCellTable) + kCellIndexes);
  sql.replace(sql.find("%SELECTIONS%"), 12, kSelections);
  sql.replace(sql.find("%VERSION%"), 9, VersionMark());
  Exec(db, sql.c_str());
}

// Version 2 gets the selections and new cell keys, version 3 the keys alone; for any other version
// the transaction ends without a change. Must not be called inside a transaction, as SQLite
// refuses a BEGIN within one.
void UpgradeToCurrent(sqlite3* db) {
  // IMMEDIATE takes the write lock at once, so no other connection can change the version between
  // its reading and the commit.
  Exec(db, "BEGIN IMMEDIATE");
  try {
    // Another connection may have upgraded it in the meantime.
    const int version = FormatVersion(db);
    if (version >= 2 && version < kFormatVersion) {
      if (version == 2) Exec(db, kSelections);
      RekeyCells(db);
      Exec(db, VersionMark().c_str());
    }
    Exec(db, "COMMIT");
  } catch (...) {
    // Calls SQLite directly and drops the result, so that a failing rollback does not hide the
    // error being passed on.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool HasSystemTables(sqlite3* db) { return HasTable(db, "system_state") && HasTable(db, "default_relations"); }

void CreateSystemTables(sqlite3* db) { Exec(db, kSystemTables); }

// The rows may come in either order, so mark and number are kept apart until both are read. Format
// 'tolvar' with version '3' gives 3; another format, a missing row or a version that does not
// begin with a number gives 0.
int FormatVersion(sqlite3* db) {
  if (!HasTable(db, "meta")) return 0;
  Statement q(db, "SELECT key, value FROM meta WHERE key IN ('format', 'version')");
  auto u = q.Start();
  bool tolvar = false;
  int version = 0;
  while (u.Step()) {
    if (u.Text(0) == "format") tolvar = u.Text(1) == "tolvar";
    else version = std::atoi(u.Text(1).c_str());
  }
  return tolvar ? version : 0;
}

}  // namespace divoze::store
