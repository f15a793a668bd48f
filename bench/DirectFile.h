#pragma once
// What the benchmarks with a direct baseline share: the seconds since a moment, another
// process's peak memory, keys upper-cased as the store makes them, and the plain SQLite file
// of the baseline, its statements prepared once and every failure ending the benchmark with
// SQLite's message.
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace bench {

inline double Seconds(Clock::time_point since) { return MsSince(since) / 1000; }

// The peak resident memory of a process, in KiB.
inline long PeakKb(int pid) { return StatusKib("VmHWM", std::to_string(pid)); }

inline std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class DirectFile {
 public:
  explicit DirectFile(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail("cannot make " + file.string());
  }
  ~DirectFile() {
    for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  DirectFile(const DirectFile&) = delete;
  DirectFile& operator=(const DirectFile&) = delete;

  sqlite3* db() const { return db_; }
  // A statement kept until the file closes.
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
    statements_.push_back(s);
    return s;
  }
  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db_));
  }
  // True while a row is there.
  bool Step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    return rc == SQLITE_ROW;
  }

 private:
  [[noreturn]] static void Fail(const std::string& why) { Die("the direct file", why); }

  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

}  // namespace bench
