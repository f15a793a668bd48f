#include "DatabaseContent.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

#include "Lexer.h"
#include "Logins.h"

namespace divoze {

namespace {

constexpr const char* kContentSchema =
    "CREATE TABLE IF NOT EXISTS object_props(object TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE,"
    " value TEXT NOT NULL, PRIMARY KEY(object, key));"
    "CREATE TABLE IF NOT EXISTS dimension_values(dimension TEXT NOT NULL COLLATE NOCASE, position INTEGER NOT NULL,"
    " value TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY(dimension, value));"
    "CREATE TABLE IF NOT EXISTS cells(variable TEXT NOT NULL COLLATE NOCASE, coords TEXT NOT NULL COLLATE NOCASE,"
    " value TEXT NOT NULL, PRIMARY KEY(variable, coords));";

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

class Query {
 public:
  // A statement on a table that may not exist yet: missing() tells so instead of failing.
  Query(Database& d, const char* sql, bool tolerateMissing = false) : d_(d) {
    if (sqlite3_prepare_v2(d.Handle(), sql, -1, &s_, nullptr) != SQLITE_OK) {
      const std::string why = Message(d.Handle());
      if (tolerateMissing && why.find("no such table") != std::string::npos) {
        missing_ = true;
        return;
      }
      throw DatabaseError("database " + d.name() + ": " + why);
    }
  }
  ~Query() { sqlite3_finalize(s_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  bool missing() const { return missing_; }
  Query& Bind(int i, std::string_view text) {
    if (s_) sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Query& Bind(int i, int v) {
    if (s_) sqlite3_bind_int(s_, i, v);
    return *this;
  }
  bool Step() {
    if (!s_) return false;
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError("database " + d_.name() + ": " + Message(d_.Handle()));
  }
  void Reset() {
    if (s_) sqlite3_reset(s_);
  }
  std::string Column(int i) {
    const unsigned char* t = sqlite3_column_text(s_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, i)))
             : std::string();
  }
  int IntColumn(int i) { return sqlite3_column_int(s_, i); }

 private:
  Database& d_;
  sqlite3_stmt* s_ = nullptr;
  bool missing_ = false;
};

// Starts the write transaction and makes the content tables.
void BeginContentWrite(Database& db) {
  db.BeginWrite();
  char* err = nullptr;
  if (sqlite3_exec(db.Handle(), kContentSchema, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : Message(db.Handle());
    sqlite3_free(err);
    throw DatabaseError("database " + db.name() + ": " + why);
  }
}

std::optional<std::string> Meta(Database& db, std::string_view key) {
  Query q(db, "SELECT value FROM meta WHERE key = ?1");
  q.Bind(1, key);
  if (!q.Step()) return std::nullopt;
  return q.Column(0);
}

void SetMeta(Database& db, std::string_view key, std::string_view value) {
  db.BeginWrite();
  Query q(db, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
  q.Bind(1, key).Bind(2, value).Step();
}

}  // namespace

bool IsObjectType(std::string_view type) {
  static const char* const kTypes[] = {"DIMENSION", "FORMULA", "MODEL", "PROGRAM", "RELATION", "VALUESET", "VARIABLE"};
  return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return SameName(type, t); });
}

std::vector<std::string> ObjectsOfType(Database& db, std::string_view type, bool visibleOnly) {
  std::vector<std::string> names;
  Query props(db, "SELECT 1 FROM object_props LIMIT 1", true);
  const bool hasProps = !props.missing();
  const char* sql = hasProps && visibleOnly
                        ? "SELECT name FROM objects o WHERE upper(type) = upper(?1) AND NOT EXISTS (SELECT 1 FROM"
                          " object_props p WHERE p.object = o.name AND p.key = 'USERDATA' AND upper(p.value) = 'NO')"
                          " ORDER BY upper(name)"
                        : "SELECT name FROM objects WHERE upper(type) = upper(?1) ORDER BY upper(name)";
  Query q(db, sql);
  q.Bind(1, type);
  while (q.Step()) names.push_back(q.Column(0));
  return names;
}

std::vector<std::string> ObjectNames(Database& db) {
  std::vector<std::string> names;
  Query q(db, "SELECT name FROM objects ORDER BY upper(name)");
  while (q.Step()) names.push_back(q.Column(0));
  return names;
}

void DefineObject(Database& db, std::string_view name, std::string_view type, std::string_view definition) {
  if (name.empty()) Refuse("an object needs a name");
  if (!IsObjectType(type)) Refuse(std::string(type) + " is no object type");
  if (db.ObjectType(name)) Refuse(std::string(name) + " already exists in database " + db.name());
  BeginContentWrite(db);
  Query obj(db, "INSERT INTO objects(name, type) VALUES(?1, ?2)");
  obj.Bind(1, name).Bind(2, UpperCase(type)).Step();
  SetObjectProperty(db, name, "DEFINITION", definition);
}

std::optional<std::string> ObjectProperty(Database& db, std::string_view object, std::string_view key) {
  Query q(db, "SELECT value FROM object_props WHERE object = ?1 AND key = ?2", true);
  if (q.missing()) return std::nullopt;
  q.Bind(1, object).Bind(2, key);
  if (!q.Step()) return std::nullopt;
  return q.Column(0);
}

void SetObjectProperty(Database& db, std::string_view object, std::string_view key, std::string_view value) {
  if (!db.ObjectType(object)) Refuse(std::string(object) + " is not an object of database " + db.name());
  BeginContentWrite(db);
  Query q(db, "INSERT INTO object_props(object, key, value) VALUES(?1, ?2, ?3)"
              " ON CONFLICT(object, key) DO UPDATE SET value = ?3");
  q.Bind(1, object).Bind(2, UpperCase(key)).Bind(3, value).Step();
}

void AddDimensionValues(Database& db, std::string_view dimension, const std::vector<std::string>& values) {
  const auto type = db.ObjectType(dimension);
  if (!type || *type != "DIMENSION") Refuse(std::string(dimension) + " is not a dimension of database " + db.name());
  BeginContentWrite(db);
  int position = static_cast<int>(DimensionValues(db, dimension).size());
  Query q(db, "INSERT INTO dimension_values(dimension, position, value) VALUES(?1, ?2, ?3) ON CONFLICT DO NOTHING");
  for (const std::string& v : values) {
    if (v.empty()) Refuse("a dimension value cannot be empty");
    q.Bind(1, dimension).Bind(2, ++position).Bind(3, v).Step();
    q.Reset();
  }
}

std::vector<std::string> DimensionValues(Database& db, std::string_view dimension) {
  std::vector<std::string> values;
  Query q(db, "SELECT value FROM dimension_values WHERE dimension = ?1 ORDER BY position", true);
  if (q.missing()) return values;
  q.Bind(1, dimension);
  while (q.Step()) values.push_back(q.Column(0));
  return values;
}

void SetCell(Database& db, std::string_view variable, std::string_view coords, std::string_view value) {
  const auto type = db.ObjectType(variable);
  if (!type || *type != "VARIABLE") Refuse(std::string(variable) + " is not a variable of database " + db.name());
  BeginContentWrite(db);
  Query q(db, "INSERT INTO cells(variable, coords, value) VALUES(?1, ?2, ?3)"
              " ON CONFLICT(variable, coords) DO UPDATE SET value = ?3");
  q.Bind(1, variable).Bind(2, coords).Bind(3, value).Step();
}

std::optional<std::string> Cell(Database& db, std::string_view variable, std::string_view coords) {
  Query q(db, "SELECT value FROM cells WHERE variable = ?1 AND coords = ?2", true);
  if (q.missing()) return std::nullopt;
  q.Bind(1, variable).Bind(2, coords);
  if (!q.Step()) return std::nullopt;
  return q.Column(0);
}

void SetDatabasePassword(Database& db, const std::string& password) {
  if (password.empty()) {
    db.BeginWrite();
    Query q(db, "DELETE FROM meta WHERE key = 'password'");
    q.Step();
    return;
  }
  const std::string hash = HashPassword(password);
  if (hash.empty()) Refuse("the password could not be stored");
  SetMeta(db, "password", hash);
}

bool HasDatabasePassword(Database& db) {
  const auto hash = Meta(db, "password");
  return hash && !hash->empty();
}

bool CheckDatabasePassword(Database& db, const std::string& password) {
  const auto hash = Meta(db, "password");
  if (!hash || hash->empty()) return true;
  return !password.empty() && VerifyPassword(password, *hash);
}

int DatabaseServerVersion(Database& db) {
  const auto v = Meta(db, "server_version");
  if (!v) return kCurrentServerVersion;
  return std::atoi(v->c_str());
}

void SetDatabaseServerVersion(Database& db, int version) { SetMeta(db, "server_version", std::to_string(version)); }

}  // namespace divoze
