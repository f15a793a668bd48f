#pragma once
// One prepared SQLite statement, prepared once and kept for the life of its table
// writer. Each use starts with Bind... and ends when the Use goes out of scope, which
// resets the statement and clears its bindings, so a kept statement never holds a read
// open between uses.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CommandError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace divoze {

// A database failure, reported as the refusal of the statement that met it.
class DatabaseError : public CommandError {
 public:
  explicit DatabaseError(const std::string& message) : CommandError(Failure::Refused, message) {}
};

namespace store {

// Bytes bound and read as an SQLite blob: compared byte by byte, never as a text.
struct Blob {
  std::string bytes;
  bool operator==(const Blob&) const = default;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  class Use {
   public:
    explicit Use(Statement& s) : s_(s) {}
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& Bind(int i, std::string_view text);
    // A text that outlives this use, bound without a copy.
    Use& BindKept(int i, std::string_view text);
    Use& Bind(int i, std::int64_t value);
    Use& Bind(int i, int value) { return Bind(i, static_cast<std::int64_t>(value)); }
    Use& Bind(int i, double value);
    Use& BindNull(int i);
    Use& Bind(int i, const Blob& blob);
    // True while a row is there.
    bool Step();
    // Runs a statement that returns no rows.
    void Run() { Step(); }

    std::string Text(int column) const;
    Blob Bytes(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    bool IsNull(int column) const;
    // The column's storage class: SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
    int Type(int column) const;

   private:
    Statement& s_;
  };

  Use Start() { return Use(*this); }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

// Runs SQL text of one or more statements (schema changes, transaction control).
void Exec(sqlite3* db, const char* sql);
std::string ErrorText(sqlite3* db);
std::int64_t LastInsertId(sqlite3* db);
int Changes(sqlite3* db);

}  // namespace store
}  // namespace divoze
