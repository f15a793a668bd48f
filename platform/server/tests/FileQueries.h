#pragma once
// Reads a database file from a connection of its own, beside the server that holds it: the
// first number a query gives (nothing while the file is busy or the query fails), and the
// texts of its rows joined.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace divoze::test {

inline std::optional<std::int64_t> QueryNumber(const std::filesystem::path& file, const char* sql,
                                               int flags = SQLITE_OPEN_READONLY) {
  sqlite3* db = nullptr;
  std::optional<std::int64_t> n;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 100);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      n = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return n;
}

inline std::string QueryText(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return out;
}

}  // namespace divoze::test
