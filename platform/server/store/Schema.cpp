#include "Schema.h"

#include <cstdlib>
#include <string>

#include <sqlite3.h>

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

constexpr const char* kVersionMark =
    "INSERT INTO meta(key, value) VALUES('version', '3') ON CONFLICT(key) DO UPDATE SET value = '3';";

constexpr const char* kSystemTables =
    "CREATE TABLE IF NOT EXISTS system_state(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS default_relations(number INTEGER PRIMARY KEY AUTOINCREMENT,"
    " database TEXT NOT NULL DEFAULT '', dimension1 TEXT NOT NULL DEFAULT '', dimension2 TEXT NOT NULL DEFAULT '',"
    " relation TEXT NOT NULL DEFAULT '');";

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
    "CREATE TABLE cells(id INTEGER PRIMARY KEY, object INTEGER NOT NULL, coords TEXT NOT NULL, value, target INTEGER);"
    "CREATE UNIQUE INDEX cells_by_coords ON cells(object, coords);"
    "CREATE INDEX cells_by_target ON cells(target) WHERE target IS NOT NULL;"
    "CREATE TABLE cell_coords(value INTEGER NOT NULL, cell INTEGER NOT NULL, PRIMARY KEY(value, cell)) WITHOUT ROWID;"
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

}  // namespace

void CreateSchema(sqlite3* db) {
  std::string sql = kSchema;
  sql.replace(sql.find("%SELECTIONS%"), 12, kSelections);
  sql.replace(sql.find("%VERSION%"), 9, kVersionMark);
  Exec(db, sql.c_str());
}

void UpgradeVersion2(sqlite3* db) {
  Exec(db, "BEGIN IMMEDIATE");
  try {
    // Another connection may have upgraded it in the meantime.
    if (FormatVersion(db) == 2) {
      Exec(db, kSelections);
      Exec(db, kVersionMark);
    }
    Exec(db, "COMMIT");
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

bool HasSystemTables(sqlite3* db) { return HasTable(db, "system_state") && HasTable(db, "default_relations"); }

void CreateSystemTables(sqlite3* db) { Exec(db, kSystemTables); }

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
