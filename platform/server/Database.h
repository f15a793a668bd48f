#pragma once
// A Tolvar database: one SQLite file, whose tables and writers are its store
// (store/Store.h; the tables are listed in store/Schema.h). Changes go into a transaction
// that Commit (the `update` statement) makes lasting; closing without it rolls them back.
// A file of an earlier format is upgraded in place when it is opened (store/Version1.h).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Statement.h"

struct sqlite3;

namespace divoze {

namespace store {
class Store;
}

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

  store::Store& store() { return *store_; }

  // The object's kind (PROGRAM, DIMENSION, ...), when the database holds it.
  std::optional<std::string> ObjectType(std::string_view object);
  // The program's lines, when the database holds the object.
  std::optional<std::vector<std::string>> ProgramLines(std::string_view object);
  // Makes or replaces a program-like object with the text given.
  void SaveProgram(std::string_view object, std::string_view type, const std::vector<std::string>& lines);

  // The file's SQLite connection, and the start of the write transaction that Commit
  // makes lasting (refused for a read-only database).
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
  std::unique_ptr<store::Store> store_;
};

}  // namespace divoze
