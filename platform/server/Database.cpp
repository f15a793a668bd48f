#include "Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Lexer.h"

namespace divoze {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "INSERT INTO meta(key, value) VALUES('format', 'tolvar'), ('version', '1');"
    "CREATE TABLE objects(name TEXT PRIMARY KEY COLLATE NOCASE, type TEXT NOT NULL);"
    "CREATE TABLE program_lines(object TEXT NOT NULL COLLATE NOCASE, line INTEGER NOT NULL,"
    " text TEXT NOT NULL, PRIMARY KEY(object, line));";

std::string Message(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// One prepared statement, finalized when it goes.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) throw DatabaseError(Message(db));
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, std::string_view text) {
    if (sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
      throw DatabaseError(Message(db_));
    return *this;
  }
  Stmt& Bind(int i, int value) {
    if (sqlite3_bind_int(s_, i, value) != SQLITE_OK) throw DatabaseError(Message(db_));
    return *this;
  }
  void Reset() { sqlite3_reset(s_); }
  // True while a row is there.
  bool Step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(Message(db_));
  }
  std::string Column(int i) {
    const unsigned char* t = sqlite3_column_text(s_, i);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_, i)))
             : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

sqlite3* OpenFile(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = Message(db);
    sqlite3_close_v2(db);
    throw DatabaseError("cannot open database file " + file.string() + ": " + why);
  }
  sqlite3_busy_timeout(db, 2000);
  return db;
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
  sqlite3* db = nullptr;
  try {
    db = OpenFile(file, SQLITE_OPEN_READWRITE);
    char* err = nullptr;
    std::string sql = std::string("BEGIN;") + kSchema + "COMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string why = err ? err : Message(db);
      sqlite3_free(err);
      throw DatabaseError("cannot make database file " + file.string() + ": " + why);
    }
    sqlite3_close_v2(db);
  } catch (...) {
    sqlite3_close_v2(db);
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
  std::string format;
  try {
    Stmt q(db, "SELECT value FROM meta WHERE key = 'format'");
    if (q.Step()) format = q.Column(0);
  } catch (const DatabaseError&) {
    format.clear();
  }
  if (format != "tolvar") throw DatabaseError(file.string() + " is not a Tolvar database");
  return d;
}

std::string Database::NameOf(const std::filesystem::path& file) { return UpperCase(file.stem().string()); }

Database::Database(sqlite3* db, std::filesystem::path file, bool readOnly)
    : db_(db), file_(std::move(file)), name_(NameOf(file_)), readOnly_(readOnly) {}

Database::~Database() {
  if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
}

void Database::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : Message(db_);
    sqlite3_free(err);
    throw DatabaseError("database " + name_ + ": " + why);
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

std::optional<std::string> Database::ObjectType(std::string_view object) {
  Stmt q(db_, "SELECT type FROM objects WHERE name = ?1");
  q.Bind(1, object);
  if (!q.Step()) return std::nullopt;
  return q.Column(0);
}

std::optional<std::vector<std::string>> Database::ProgramLines(std::string_view object) {
  if (!ObjectType(object)) return std::nullopt;
  Stmt q(db_, "SELECT text FROM program_lines WHERE object = ?1 ORDER BY line");
  q.Bind(1, object);
  std::vector<std::string> lines;
  while (q.Step()) lines.push_back(q.Column(0));
  return lines;
}

void Database::SaveProgram(std::string_view object, std::string_view type, const std::vector<std::string>& lines) {
  BeginWrite();
  Exec("SAVEPOINT save_program");
  try {
    Stmt del(db_, "DELETE FROM program_lines WHERE object = ?1");
    del.Bind(1, object).Step();
    Stmt obj(db_, "INSERT INTO objects(name, type) VALUES(?1, ?2) ON CONFLICT(name) DO UPDATE SET type = ?2");
    obj.Bind(1, object).Bind(2, type).Step();
    Stmt ins(db_, "INSERT INTO program_lines(object, line, text) VALUES(?1, ?2, ?3)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ins.Bind(1, object).Bind(2, static_cast<int>(i + 1)).Bind(3, lines[i]).Step();
      ins.Reset();
    }
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK TO save_program; RELEASE save_program", nullptr, nullptr, nullptr);
    throw;
  }
  Exec("RELEASE save_program");
}

}  // namespace divoze
