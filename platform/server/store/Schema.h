#pragma once
// The tables of a database file (format "tolvar", version 4). Ids are SQLite rowids and
// never change; everything that belongs to an object or a dimension value points at it
// by id, so a rename is one update of one row. Names are kept as given, beside an
// upper-cased key that is unique within the database and indexed with the kind, so that
// lists by kind come from the index in upper-case ordinal order.
//
//   meta(key, value)                         format, version, password hash, server_version
//   objects(id, name, name_key, kind, data_type, width, storage_class, sparsity, ld,
//           equation, installed)
//   object_dims(object, position, dimension) the dimensions of an object, in order (ids of
//                                            dimension objects of the same database)
//   object_support(object, role, name)       names of supporting objects (PARENTREL, ...)
//   object_props(object, key, value)         any other property, key upper-case
//   dim_values(id, dimension, position, value, value_key, short_label, long_label)
//   cells(id, object, coords, value, target) a variable's cell (value) or a relation's
//                                            value (target, a value id); coords are the
//                                            value ids in the object's dimension order,
//                                            as CoordinatesKey writes them (version 4)
//   hierarchies(id, dimension, name, name_key, description, is_default)
//   hierarchy_levels(hierarchy, level, name)
//   hierarchy_values(hierarchy, value, parent, ord, level)
//   program_lines(object, line, text)        a program's text, line from 1
//   selections(number, dimension, name, name_key, kind, body, description, hierarchy, sort,
//              limit_to, is_default)         saved selections of a dimension (version 3)
//
// Only the administration database TVADMIN holds the system's own state, in tables the
// server adds to it (CreateSystemTables):
//   system_state(key, value)                 values of the whole system by key
//   default_relations(number, database, dimension1, dimension2, relation)
struct sqlite3;

namespace divoze::store {

inline constexpr int kFormatVersion = 4;

// Makes every table of an empty file, and its format marks.
void CreateSchema(sqlite3* db);

// The file's format version; 0 when it is not a Tolvar database.
int FormatVersion(sqlite3* db);

// Brings a file of version 2 or 3 to the current version in one transaction (the
// connection must be read/write): version 2 gets the table of saved selections, and the
// cells of either are keyed anew.
void UpgradeToCurrent(sqlite3* db);

// Whether the file holds the system's tables, and makes those it lacks (inside the
// caller's transaction).
bool HasSystemTables(sqlite3* db);
void CreateSystemTables(sqlite3* db);

}  // namespace divoze::store
