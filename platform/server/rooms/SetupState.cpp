/*
 * Stores setup state as text marks in the metadata of a database's own store, and answers
 * questions about the installed databases a session has attached. The install mark is the gate for
 * the listing functions: they start from the session's attached databases, keep those that carry
 * the mark, and read dimensions from these. The property and language accessors work on the marks
 * directly and do not test whether the database is installed.
 */
#include "SetupState.h"

#include <charconv>

#include "Attachments.h"
#include "Database.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "Lexer.h"
#include "Session.h"
#include "Store.h"

namespace divoze {

namespace {

// The file marks of the store that hold the setup's state.
constexpr const char* kInstalledMark = "setup.installed";
constexpr const char* kInstalledObjects = "setup.objects";
constexpr const char* kCurrentLanguage = "setup.language";
// The key is upper-cased, so "userdata" and "USERDATA" reach the same mark.
std::string PropertyMark(std::string_view key) { return "setup.property." + UpperCase(key); }

// No value removes the mark instead of storing an empty text, so a later read can tell unset from
// set to "".
void SetMark(Database& db, const std::string& key, const std::optional<std::string>& value) {
  if (value) db.store().SetMeta(key, *value);
  else db.store().RemoveMeta(key);
}

}  // namespace

bool IsInstalled(Database& db) { return db.store().Meta(kInstalledMark).has_value(); }

void MarkInstalled(Database& db, const std::vector<std::int64_t>& objects) {
  std::string ids;
  for (std::int64_t id : objects) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  // The batch opens before the first write and is kept after the last, so the mark and its object
  // list belong to one change.
  store::Store::Batch batch(db.store());
  db.store().SetMeta(kInstalledMark, "1");
  db.store().SetMeta(kInstalledObjects, ids);
  batch.Keep();
}

void UnmarkInstalled(Database& db) {
  store::Store::Batch batch(db.store());
  // Removal goes by the list in the header: a property stored under a key outside
  // kDatabaseProperties would outlive the install mark.
  for (const char* key : kDatabaseProperties) db.store().RemoveMeta(PropertyMark(key));
  db.store().RemoveMeta(kCurrentLanguage);
  db.store().RemoveMeta(kInstalledObjects);
  db.store().RemoveMeta(kInstalledMark);
  batch.Keep();
}

std::vector<std::int64_t> InstalledObjects(Database& db) {
  std::vector<std::int64_t> out;
  const std::string ids = db.store().Meta(kInstalledObjects).value_or("");
  std::size_t start = 0;
  while (start < ids.size()) {
    std::size_t end = ids.find(',', start);
    if (end == std::string::npos) end = ids.size();
    std::int64_t id = 0;
    // An entry that does not parse is skipped: "12,,7" gives 12 and 7. A missing mark reads as an
    // empty text and gives no ids.
    if (std::from_chars(ids.data() + start, ids.data() + end, id).ec == std::errc()) out.push_back(id);
    start = end + 1;
  }
  return out;
}

std::optional<std::string> DatabaseProperty(Database& db, std::string_view key) {
  return db.store().Meta(PropertyMark(key));
}

void SetDatabaseProperty(Database& db, std::string_view key, const std::optional<std::string>& value) {
  SetMark(db, PropertyMark(key), value);
}

std::optional<std::string> DatabaseLanguage(Database& db) { return db.store().Meta(kCurrentLanguage); }

void SetDatabaseLanguage(Database& db, const std::optional<std::string>& language) {
  SetMark(db, kCurrentLanguage, language);
}

std::vector<Database*> InstalledUserDatabases(Exec& x) {
  std::vector<Database*> out;
  for (const std::string& name : UserDbs(x.session()).attached) {
    Database* db = x.session().databases().Find(name);
    // A name the session lists but Find does not resolve is passed over, not refused.
    if (db && IsInstalled(*db)) out.push_back(db);
  }
  return out;
}

Database& InstalledDatabase(Exec& x, std::string_view name) {
  Database& db = AttachedDatabase(x, name);
  if (IsSystemDatabase(db.name())) Refuse("database " + db.name() + " is no user database");
  if (!IsInstalled(db)) Refuse("database " + db.name() + " is not installed");
  return db;
}

// The prefix alone counts too, and case does not matter: "TV_" and "tv_sales" are both library
// names.
bool IsLibraryName(std::string_view name) { return name.size() >= 3 && SameName(name.substr(0, 3), "TV_"); }

std::vector<std::string> UserDimensions(Database& db) {
  std::vector<std::string> out;
  for (std::string& name : db.store().ObjectNames("DIMENSION", false))
    if (!IsLibraryName(name)) out.push_back(std::move(name));
  return out;
}

int InstalledDimensionCount(Exec& x) {
  int count = 0;
  for (Database* db : InstalledUserDatabases(x)) count += static_cast<int>(UserDimensions(*db).size());
  return count;
}

bool AnswerSharedSetupOperation(Exec& x, Args& a, const std::string& op, std::size_t databaseArg) {
  if (SameName(op, "INIT")) {
    a.Expect(1, 1);
    x.Log(std::to_string(InstalledDimensionCount(x)));
  } else if (SameName(op, "GET_DB")) {
    a.Expect(1, 1);
    std::vector<std::string> names;
    for (Database* db : InstalledUserDatabases(x)) names.push_back(db->name());
    x.AddBlock(wire::DataBlock::List("DATABASE", names));
  } else if (SameName(op, "GET_DIM")) {
    // The database name must be the last argument: with databaseArg 1 exactly two are accepted,
    // the operation included.
    a.Expect(databaseArg + 1, databaseArg + 1);
    x.AddBlock(wire::DataBlock::List("DIMENSION", UserDimensions(InstalledDatabase(x, a.Text(databaseArg)))));
  } else {
    // Nothing has been checked or answered at this point, so the caller can still try the
    // operation as one of its own.
    return false;
  }
  return true;
}

}  // namespace divoze
