#include "RunMarks.h"

#include <sqlite3.h>

namespace divoze::store {

namespace {

// The scratch file's page cache: what stays in memory before pages go to the file.
constexpr const char* kSetup =
    "PRAGMA cache_size = -2048; PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
    "CREATE TABLE marks(object INTEGER NOT NULL, coords BLOB NOT NULL, PRIMARY KEY(object, coords)) WITHOUT ROWID";

}  // namespace

RunMarks::RunMarks() {
  // An empty name is a private temporary database on disk, removed when it is closed.
  if (sqlite3_open_v2("", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    const std::string why = ErrorText(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw DatabaseError("the run cannot make its scratch file: " + why);
  }
  try {
    Exec(db_, kSetup);
    mark_ = std::make_unique<Statement>(db_, "INSERT OR IGNORE INTO marks(object, coords) VALUES(?1, ?2)");
    unmark_ = std::make_unique<Statement>(db_, "DELETE FROM marks WHERE object = ?1 AND coords = ?2");
  } catch (...) {
    mark_.reset();
    unmark_.reset();
    sqlite3_close_v2(db_);
    throw;
  }
}

RunMarks::~RunMarks() {
  mark_.reset();
  unmark_.reset();
  sqlite3_close_v2(db_);
}

bool RunMarks::Mark(ObjectId object, const Blob& coordinates) {
  auto q = mark_->Start();
  q.Bind(1, object).Bind(2, coordinates).Run();
  return Changes(db_) > 0;
}

void RunMarks::Unmark(ObjectId object, const Blob& coordinates) {
  auto q = unmark_->Start();
  q.Bind(1, object).Bind(2, coordinates).Run();
}

}  // namespace divoze::store
