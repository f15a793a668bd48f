#pragma once
// What a database keeps beside its objects and program texts, in tables of its own that
// are made on the first write (a database without them reads as having none of it):
//   object_props(object, key, value)       per-object properties: USERDATA (YES/NO),
//                                           DEFINITION (the text it was defined with)
//   dimension_values(dimension, position, value)
//   cells(variable, coords, value)          a variable's data, coords "DIM=VALUE;..."
//   meta 'password'                         a salted one-way hash; no password is kept
//   meta 'server_version'                   the server version that last upgraded it
// Names are compared without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Database.h"

namespace divoze {

// The server version a database is written for; one with a lower server_version is from
// an earlier version.
inline constexpr int kCurrentServerVersion = 5;

// The seven object types.
bool IsObjectType(std::string_view type);

// The objects of a type (upper case), ordered by their upper-case names; with visibleOnly,
// only those whose USERDATA is not NO.
std::vector<std::string> ObjectsOfType(Database& db, std::string_view type, bool visibleOnly);
// Every object's name.
std::vector<std::string> ObjectNames(Database& db);

// Makes a new object of the type with its definition text (refused when the name is
// taken); it is user-visible.
void DefineObject(Database& db, std::string_view name, std::string_view type, std::string_view definition);
std::optional<std::string> ObjectProperty(Database& db, std::string_view object, std::string_view key);
void SetObjectProperty(Database& db, std::string_view object, std::string_view key, std::string_view value);

// Appends values to a dimension (values it holds already are left where they are).
void AddDimensionValues(Database& db, std::string_view dimension, const std::vector<std::string>& values);
std::vector<std::string> DimensionValues(Database& db, std::string_view dimension);
// A variable's cell at coordinates ("DIM=VALUE;DIM=VALUE", as given).
void SetCell(Database& db, std::string_view variable, std::string_view coords, std::string_view value);
std::optional<std::string> Cell(Database& db, std::string_view variable, std::string_view coords);

// The database's password: set (a salted hash is stored), cleared (empty password), and
// checked. A database without a password accepts any.
void SetDatabasePassword(Database& db, const std::string& password);
bool HasDatabasePassword(Database& db);
bool CheckDatabasePassword(Database& db, const std::string& password);

// The server version the database was last upgraded by (kCurrentServerVersion when it
// carries none: it was made by this server).
int DatabaseServerVersion(Database& db);
void SetDatabaseServerVersion(Database& db, int version);

}  // namespace divoze
