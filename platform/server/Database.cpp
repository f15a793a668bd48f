#include "Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "Lexer.h"
#include "Schema.h"
#include "Store.h"
#include "Version1.h"

namespace divoze {

namespace {

// SQLite keeps no memory statistics in this program: keeping them takes one mutex of the
// whole process at every allocation, which every session's queries would wait on. Set
// before any use of SQLite (it is refused afterwards).
[[maybe_unused]] const int g_noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// The page cache of a file's connection holds the whole file, with room to grow (SQLite's
// own is 2 MiB, a fraction of a large database), within a bound per connection.
constexpr std::uintmax_t kMinCacheKib = 2048;
constexpr std::uintmax_t kMaxCacheKib = 256 * 1024;
void SizePageCache(sqlite3* db, const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
  if (ec) return;
  const std::uintmax_t kib = std::clamp<std::uintmax_t>(bytes / 1024 + bytes / 4096, kMinCacheKib, kMaxCacheKib);
  const std::string pragma = "PRAGMA cache_size = -" + std::to_string(kib);
  sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);  // a cache of the default size is no failure
}

sqlite3* OpenFile(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = store::ErrorText(db);
    sqlite3_close_v2(db);
    throw DatabaseError("cannot open database file " + file.string() + ": " + why);
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
  return db;
}

// Closes the connection when it goes.
struct Connection {
  sqlite3* db;
  ~Connection() { sqlite3_close_v2(db); }
};

// A file of an earlier format is brought to the current one before it is used; that
// needs write access to the file even when it is to be attached read-only.
void UpgradeIfOld(const std::filesystem::path& file, sqlite3* db) {
  int version = 0;
  try {
    version = store::FormatVersion(db);
  } catch (const DatabaseError&) {
    version = 0;  // not an SQLite file at all
  }
  if (version == store::kFormatVersion) return;
  if (version == 0) throw DatabaseError(file.string() + " is not a Tolvar database");
  if (version > store::kFormatVersion)
    throw DatabaseError(file.string() + " is of format version " + std::to_string(version) +
                        ", made by a later server: this server reads version " +
                        std::to_string(store::kFormatVersion));
  if (version < 1)
    throw DatabaseError(file.string() + " is of an unknown format version " + std::to_string(version));
  Connection rw{nullptr};
  try {
    rw.db = OpenFile(file, SQLITE_OPEN_READWRITE);
  } catch (const DatabaseError& e) {
    throw DatabaseError(file.string() + " is of format version " + std::to_string(version) +
                        " and must be upgraded, but it cannot be written: " + e.what());
  }
  // Another session may have upgraded it in the meantime.
  const int now = store::FormatVersion(rw.db);
  if (now == 1) store::UpgradeVersion1(rw.db, Database::NameOf(file));
  else if (now != store::kFormatVersion) {
    try {
      store::UpgradeToCurrent(rw.db);
    } catch (const DatabaseError& e) {
      throw DatabaseError(file.string() + " is of format version " + std::to_string(now) +
                          " and could not be upgraded: " + e.what());
    }
  }
}

}  // namespace

void Database::Create(const std::filesystem::path& file) {
  // Claiming the name first makes sure no existing file is ever overwritten.
  int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) throw DatabaseError("database file " + file.string() + " already exists");
    throw DatabaseError("cannot make database file " + file.string() + ": " + std::strerror(errno));
  }
  ::close(fd);
  try {
    Connection c{OpenFile(file, SQLITE_OPEN_READWRITE)};
    try {
      store::Exec(c.db, "BEGIN");
      store::CreateSchema(c.db);
      store::Exec(c.db, "COMMIT");
    } catch (const DatabaseError& e) {
      throw DatabaseError("cannot make database file " + file.string() + ": " + e.what());
    }
  } catch (...) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    throw;
  }
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, bool readOnly) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw DatabaseError("database file " + file.string() + " does not exist");
  if (!std::filesystem::is_regular_file(file, ec)) throw DatabaseError(file.string() + " is not a database file");
  sqlite3* db = OpenFile(file, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
  std::unique_ptr<Database> d(new Database(db, file, readOnly));
  UpgradeIfOld(file, db);
  SizePageCache(db, file);
  d->store_ = std::make_unique<store::Store>(db, d->name_, [raw = d.get()] { raw->BeginWrite(); });
  return d;
}

std::string Database::NameOf(const std::filesystem::path& file) { return UpperCase(file.stem().string()); }

Database::Database(sqlite3* db, std::filesystem::path file, bool readOnly)
    : db_(db), file_(std::move(file)), name_(NameOf(file_)), readOnly_(readOnly) {}

Database::~Database() {
  store_.reset();  // its statements go before the connection
  if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
}

void Database::Exec(const char* sql) {
  try {
    store::Exec(db_, sql);
  } catch (const DatabaseError& e) {
    throw DatabaseError("database " + name_ + ": " + e.what());
  }
}

void Database::BeginWrite() {
  if (readOnly_) throw DatabaseError("database " + name_ + " is attached read-only");
  if (inTransaction_) return;
  Exec("BEGIN IMMEDIATE");
  inTransaction_ = true;
}

void Database::Commit() {
  if (!inTransaction_) return;
  Exec("COMMIT");
  inTransaction_ = false;
}

void Database::Rollback() {
  if (!inTransaction_) return;
  inTransaction_ = false;
  Exec("ROLLBACK");
}

std::optional<std::string> Database::ObjectType(std::string_view object) { return store_->KindOf(object); }

std::optional<std::vector<std::string>> Database::ProgramLines(std::string_view object) {
  return store_->ProgramLines(object);
}

void Database::SaveProgram(std::string_view object, std::string_view type, const std::vector<std::string>& lines) {
  store_->SaveProgram(object, type, lines);
}

}  // namespace divoze
