/*
 * Passes operations on named objects, dimension values and cells to the database's store, and
 * keeps two marks in the store's meta entries: a password hash and a server version. Setting and
 * checking the password meet in the "password" entry, where a missing and an empty value both mean
 * that there is none.
 */
#include "DatabaseContent.h"

#include <cstdlib>

#include "Lexer.h"
#include "Logins.h"
#include "Store.h"

namespace divoze {

bool IsObjectType(std::string_view type) { return store::IsObjectKind(type); }

std::vector<std::string> ObjectsOfType(Database& db, std::string_view type, bool visibleOnly) {
  return db.store().ObjectNames(type, visibleOnly);
}

void DefineObject(Database& db, std::string_view name, std::string_view type, std::string_view definition) {
  db.store().Define(name, type, definition);
}

std::optional<std::string> ObjectProperty(Database& db, std::string_view object, std::string_view key) {
  return db.store().Property(object, key);
}

void SetObjectProperty(Database& db, std::string_view object, std::string_view key, std::string_view value) {
  db.store().SetProperty(object, key, value);
}

void AddDimensionValues(Database& db, std::string_view dimension, const std::vector<std::string>& values) {
  db.store().AddValues(dimension, values);
}

std::vector<std::string> DimensionValues(Database& db, std::string_view dimension) {
  return db.store().Values(dimension);
}

void SetCell(Database& db, std::string_view variable, std::string_view coords, const wire::Value& value) {
  db.store().SetData(variable, coords, value);
}

void SetDatabasePassword(Database& db, const std::string& password) {
  // The entry is removed rather than filled with a hash of the empty text, which would make
  // CheckDatabasePassword refuse an empty password.
  if (password.empty()) {
    db.store().RemoveMeta("password");
    return;
  }
  const std::string hash = HashPassword(password);
  // An empty hash must not be stored, since it would read as no password; Refuse throws, so the
  // old entry stays.
  if (hash.empty()) Refuse("the password could not be stored");
  db.store().SetMeta("password", hash);
}

bool HasDatabasePassword(Database& db) {
  const auto hash = db.store().Meta("password");
  return hash && !hash->empty();
}

bool CheckDatabasePassword(Database& db, const std::string& password) {
  const auto hash = db.store().Meta("password");
  if (!hash || hash->empty()) return true;
  return !password.empty() && VerifyPassword(password, *hash);
}

int DatabaseServerVersion(Database& db) {
  const auto v = db.store().Meta("server_version");
  if (!v) return kCurrentServerVersion;
  // A mark of "4" gives 4, below kCurrentServerVersion; text that does not start with a number
  // gives 0.
  return std::atoi(v->c_str());
}

void SetDatabaseServerVersion(Database& db, int version) {
  db.store().SetMeta("server_version", std::to_string(version));
}

}  // namespace divoze
