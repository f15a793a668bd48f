/*
 * Wraps SQLite's prepare, bind, step and column calls and turns failures of the first three into
 * DatabaseError. A Statement owns the compiled query, and a Use borrows it for one run: bind
 * parameters (counted from 1), step, then read columns (counted from 0) while a row is there. Two
 * Uses of one Statement must not overlap, since they share its bindings and its position, and the
 * first to end would reset the other.
 */
#include "Statement.h"

#include <sqlite3.h>

namespace divoze::store {

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
  // Preparing resolves table and column names, so the schema must exist before a Statement is
  // built. On an error SQLite leaves s_ null, and nothing needs finalizing although the destructor
  // will not run.
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
    throw DatabaseError(ErrorText(db));
}

Statement::~Statement() { sqlite3_finalize(s_); }

Statement::Use::~Use() {
  // Reset repeats the error of a failed step, which Step has already thrown, so its result is
  // dropped. Bindings survive a reset and need their own call.
  sqlite3_reset(s_.s_);
  sqlite3_clear_bindings(s_.s_);
}

Statement::Use& Statement::Use::Bind(int i, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary such as UpperCase(name)
  // may be passed.
  if (sqlite3_bind_text(s_.s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    throw DatabaseError(ErrorText(s_.db_));
  return *this;
}

Statement::Use& Statement::Use::BindKept(int i, std::string_view text) {
  // SQLite keeps only the pointer here; the text must stay in place and unchanged until the Use
  // ends.
  if (sqlite3_bind_text(s_.s_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) != SQLITE_OK)
    throw DatabaseError(ErrorText(s_.db_));
  return *this;
}

Statement::Use& Statement::Use::Bind(int i, std::int64_t value) {
  if (sqlite3_bind_int64(s_.s_, i, value) != SQLITE_OK) throw DatabaseError(ErrorText(s_.db_));
  return *this;
}

Statement::Use& Statement::Use::Bind(int i, double value) {
  if (sqlite3_bind_double(s_.s_, i, value) != SQLITE_OK) throw DatabaseError(ErrorText(s_.db_));
  return *this;
}

Statement::Use& Statement::Use::BindNull(int i) {
  if (sqlite3_bind_null(s_.s_, i) != SQLITE_OK) throw DatabaseError(ErrorText(s_.db_));
  return *this;
}

Statement::Use& Statement::Use::Bind(int i, const Blob& blob) {
  // data() is never null, so a blob of no bytes stays a blob rather than NULL.
  if (sqlite3_bind_blob(s_.s_, i, blob.bytes.data(), static_cast<int>(blob.bytes.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    throw DatabaseError(ErrorText(s_.db_));
  return *this;
}

bool Statement::Use::Step() {
  // A plain INSERT, UPDATE or DELETE does all its work in the first step and gives SQLITE_DONE,
  // which is why Run needs a single call.
  const int rc = sqlite3_step(s_.s_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(ErrorText(s_.db_));
}

std::string Statement::Use::Text(int column) const {
  // The text is fetched before its length, because fetching may convert the value and change its
  // size. NULL comes back as an empty string; IsNull tells the two apart.
  const unsigned char* t = sqlite3_column_text(s_.s_, column);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s_.s_, column)))
           : std::string();
}

Blob Statement::Use::Bytes(int column) const {
  // SQLite gives a null pointer for a blob of no bytes as well as for NULL, so both become an
  // empty Blob.
  const void* b = sqlite3_column_blob(s_.s_, column);
  return Blob{b ? std::string(static_cast<const char*>(b), static_cast<std::size_t>(sqlite3_column_bytes(s_.s_, column)))
                : std::string()};
}

std::int64_t Statement::Use::Int(int column) const { return sqlite3_column_int64(s_.s_, column); }
double Statement::Use::Real(int column) const { return sqlite3_column_double(s_.s_, column); }
// Ask this before reading the column as another type: once SQLite has converted a value, its
// reported type is undefined.
bool Statement::Use::IsNull(int column) const { return sqlite3_column_type(s_.s_, column) == SQLITE_NULL; }
int Statement::Use::Type(int column) const { return sqlite3_column_type(s_.s_, column); }

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    // SQLite allocates err, so the text is copied before it is freed. Freeing null does nothing.
    std::string why = err ? err : ErrorText(db);
    sqlite3_free(err);
    throw DatabaseError(why);
  }
}

std::int64_t LastInsertId(sqlite3* db) { return sqlite3_last_insert_rowid(db); }
int Changes(sqlite3* db) { return sqlite3_changes(db); }

}  // namespace divoze::store
