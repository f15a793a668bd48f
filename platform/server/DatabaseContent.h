#pragma once
// What the rooms ask of a database by name, on top of its store (store/Store.h): objects
// by kind, definitions, properties, dimension values, cells, and the file's password and
// server-version marks:
//   meta 'password'         a salted one-way hash; no password is kept
//   meta 'server_version'   the server version that last upgraded it
// Names are compared without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Database.h"
#include "Wire.h"

namespace divoze {

// The server version a database is written for; one with a lower server_version is from
// an earlier version.
inline constexpr int kCurrentServerVersion = 5;

// The seven object types.
bool IsObjectType(std::string_view type);

// The objects of a type (upper case), ordered by their upper-case names; with visibleOnly,
// only those whose USERDATA is not NO.
std::vector<std::string> ObjectsOfType(Database& db, std::string_view type, bool visibleOnly);

// Makes a new object of the type from its definition text (store/DefinitionText.h);
// refused when the name is taken or the text names what the database does not hold. It
// is user-visible.
void DefineObject(Database& db, std::string_view name, std::string_view type, std::string_view definition);
std::optional<std::string> ObjectProperty(Database& db, std::string_view object, std::string_view key);
void SetObjectProperty(Database& db, std::string_view object, std::string_view key, std::string_view value);

// Appends values to a dimension (values it holds already are left where they are).
void AddDimensionValues(Database& db, std::string_view dimension, const std::vector<std::string>& values);
std::vector<std::string> DimensionValues(Database& db, std::string_view dimension);
// A variable's cell, or a relation's value, at coordinates "DIM=VALUE;DIM=VALUE".
void SetCell(Database& db, std::string_view variable, std::string_view coords, const wire::Value& value);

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
