#include "AdminDatabase.h"

#include <memory>
#include <mutex>

#include "Attachments.h"
#include "Database.h"
#include "Lexer.h"
#include "ServerState.h"
#include "Session.h"
#include "Store.h"

namespace divoze {

namespace {

// The server's own writes of TVADMIN follow one another, so that two of them never meet
// at the file's claim.
std::mutex g_adminWrites;

bool IsDimension(store::Store& s, const char* name) {
  const std::optional<std::string> kind = s.KindOf(name);
  return kind && *kind == "DIMENSION";
}

bool Complete(store::Store& s) {
  return s.HasSystemTables() && IsDimension(s, kSystemLanguageDimension) && IsDimension(s, kSelectionDimension);
}

// Opens the file for writing under its claim, runs write, commits.
void WriteFile(ServerState& server, const std::filesystem::path& file,
               const std::function<void(store::Store&)>& write) {
  std::lock_guard lock(g_adminWrites);
  const int token = 0;  // the claim's owner: this write alone
  WriteClaims::Key key;
  switch (server.claims().Claim(file, &token, key)) {
    case WriteClaims::Outcome::HeldElsewhere:
      Refuse(std::string("Another user has Read/Write access to database ") + kAdminDatabaseName);
    case WriteClaims::Outcome::Unreadable:
      Refuse("database file " + file.string() + " cannot be read");
    case WriteClaims::Outcome::Taken: break;
  }
  server.claims().Use(key);
  // The claim and the use end with the write, whether it commits or throws.
  struct Held {
    WriteClaims& claims;
    const WriteClaims::Key& key;
    const void* owner;
    ~Held() {
      claims.Release(key, owner);
      claims.Unuse(key);
    }
  } held{server.claims(), key, &token};
  std::unique_ptr<Database> db = Database::Open(file, false);
  write(db->store());
  db->Commit();
}

}  // namespace

bool IsAdminDatabase(std::string_view name) { return SameName(name, kAdminDatabaseName); }

void PrepareAdminDatabase(ServerState& server, const std::filesystem::path& file) {
  {
    std::unique_ptr<Database> db = Database::Open(file, true);
    if (Complete(db->store())) return;
  }
  WriteFile(server, file, [](store::Store& s) {
    s.AddSystemTables();
    if (!s.KindOf(kSystemLanguageDimension)) s.Define(kSystemLanguageDimension, "DIMENSION", "TEXT");
    if (!s.KindOf(kSelectionDimension)) s.Define(kSelectionDimension, "DIMENSION", "INTEGER");
  });
}

Database& AdminDatabase(Session& session) {
  Database* db = session.databases().Find(kAdminDatabaseName);
  if (!db) Refuse(std::string("database ") + kAdminDatabaseName + " is not attached");
  return *db;
}

void WriteAdminDatabase(Session& session, const std::function<void(store::Store&)>& write) {
  Database& admin = AdminDatabase(session);
  if (!admin.readOnly())
    Refuse(std::string("the system's state is written while ") + kAdminDatabaseName +
           " is attached read-only; this session has it attached read/write");
  WriteFile(session.server(), admin.file(), write);
}

}  // namespace divoze
