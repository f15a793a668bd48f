#pragma once
// A Tolvar database: one SQLite file. Its objects are named without regard to case; a
// program's text is kept line by line. Changes go into a transaction that Commit (the
// `update` statement) makes lasting; closing without it rolls them back.
//
// Schema (format "tolvar", version 1):
//   meta(key, value)                          format and version
//   objects(name, type)                       every object, type PROGRAM, MODEL, ...
//   program_lines(object, line, text)         the text of programs, line from 1
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandError.h"

struct sqlite3;

namespace divoze {

// A database failure, reported as the refusal of the statement that met it.
class DatabaseError : public CommandError {
 public:
  explicit DatabaseError(const std::string& message) : CommandError(Failure::Refused, message) {}
};

class Database {
 public:
  // Makes a new, empty database file; refuses a file that exists.
  static void Create(const std::filesystem::path& file);
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, bool readOnly);
  // The name a database is known by: its file's base name without extension, upper-case.
  static std::string NameOf(const std::filesystem::path& file);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  bool readOnly() const { return readOnly_; }
  bool Pending() const { return inTransaction_; }

  void Commit();
  void Rollback();

  // The object's type, when the database holds it.
  std::optional<std::string> ObjectType(std::string_view object);
  // The program's lines, when the database holds the object.
  std::optional<std::vector<std::string>> ProgramLines(std::string_view object);
  // Makes or replaces a program-like object with the text given.
  void SaveProgram(std::string_view object, std::string_view type, const std::vector<std::string>& lines);

  // For rooms that keep more in a database than objects and program texts (their own
  // tables beside these): the file's SQLite connection, and the start of the write
  // transaction that Commit makes lasting (refused for a read-only database).
  sqlite3* Handle() const { return db_; }
  void BeginWrite();

 private:
  Database(sqlite3* db, std::filesystem::path file, bool readOnly);
  void Exec(const char* sql);

  sqlite3* db_;
  std::filesystem::path file_;
  std::string name_;
  bool readOnly_;
  bool inTransaction_ = false;
};

}  // namespace divoze
