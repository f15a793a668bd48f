// Writing a large database through the server, against the same work done directly.
//
//   bench_store_write [values [cells]]      (1,000,000 of each by default)
//
// Starts `divoze NOL` in a temporary stand-in root and, through libzwmdlr32.so:
//  (a) appends the values to one dimension, one `call db.AddValues(...)` of up to 998
//      values and an `update` per command;
//  (b) writes the cells of a variable of two dimensions of 1,000 values each, 1,000
//      `call db.SetData(...)` statements joined by ';' and an `update` per command.
// Beside it, in this process, a plain loop does the same work into a file of the same
// schema: the same value-id look-ups and prepared inserts, one transaction per command's
// worth of work. The two take turns command by command. It prints each time, the ratio (aim: at most 2), the time of the last
// tenth against the first (aim: at most 1.2, so that writing stays linear) and the
// server's peak memory after the whole against after the first tenth (aim: at most 1.2).
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CellTable.h"
#include "DirectFile.h"
#include "Mdlink.h"
#include "Pds.h"
#include "PersonalServer.h"
#include "Schema.h"
#include "StandInRoot.h"

namespace fs = std::filesystem;
using bench::Clock;

namespace {

constexpr int kValuesPerCall = 998;
constexpr int kCellsPerCommand = 1000;
constexpr int kSide = 1000;  // values of each dimension of the variable

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "bench_store_write: %s\n", why.c_str());
  std::exit(1);
}

using bench::PeakKb;
using bench::Seconds;
using bench::Upper;

std::string ValueName(const char* prefix, int i) { return prefix + std::to_string(i); }

// The times of the first and the last tenth of a run of commands, and of the whole.
struct Run {
  double total = 0, first = 0, last = 0;
  long peakAtTenth = 0, peakAtEnd = 0;
};

// Measures one kind of work: the run through the server and the direct run side by side,
// command by command, so that both meet the same load of the machine.
class Race {
 public:
  Race(int count, int perCommand, int serverPid) : count_(count), per_(perCommand), pid_(serverPid) {}

  // server(from, to) and direct(from, to) each do the units [from, to) of one command.
  template <class S, class D>
  void Go(S&& server, D&& direct) {
    const int tenth = count_ / 10;
    for (int from = 0; from < count_; from += per_) {
      const int to = std::min(count_, from + per_);
      const bool first = from < tenth, last = from >= count_ - tenth;
      Add(server_, first, last, [&] { server(from, to); });
      Add(direct_, first, last, [&] { direct(from, to); });
      if (first && to >= tenth) server_.peakAtTenth = PeakKb(pid_);
    }
    server_.peakAtEnd = PeakKb(pid_);
  }
  const Run& server() const { return server_; }
  const Run& direct() const { return direct_; }

 private:
  template <class F>
  static void Add(Run& r, bool first, bool last, F&& work) {
    const auto start = Clock::now();
    work();
    const double spent = Seconds(start);
    r.total += spent;
    if (first) r.first += spent;
    if (last) r.last += spent;
  }

  int count_, per_, pid_;
  Run server_, direct_;
};

// --- through the server

class Session {
 public:
  Session() {
    if (MdTaskInit("ZAdmin", 0, 0, 0, 0) != 1) Die("MdTaskInit failed");
    session_ = MdOpen("", 0, 0, 0);
    if (!session_) Die("MdOpen failed");
  }
  ~Session() {
    MdClose(session_);
    MdTaskDestroy();
  }
  void Run(const std::string& text) {
    const int r = MdServerExecute(session_, text.c_str());
    if (!r) Die("the server did not answer");
    if (MdResponseOutcome(r) != 0) {
      static char log[32767];
      MdResponseLog(r, log, sizeof log);
      Die(std::string("the server refused: ") + log);
    }
    MdFree(r);
  }

 private:
  int session_ = 0;
};

// --- the same work done directly

class Direct : bench::DirectFile {
 public:
  explicit Direct(const fs::path& file) : DirectFile(file) {
    divoze::store::CreateSchema(db());
    Exec("INSERT INTO objects(name, name_key, kind, data_type) VALUES('d', 'D', 'DIMENSION', 'TEXT'),"
         " ('x', 'X', 'DIMENSION', 'TEXT'), ('y', 'Y', 'DIMENSION', 'TEXT'), ('v', 'V', 'VARIABLE', 'DECIMAL');"
         "INSERT INTO object_dims(object, position, dimension) SELECT v.id, 1, x.id FROM objects v, objects x"
         " WHERE v.name_key = 'V' AND x.name_key = 'X';"
         "INSERT INTO object_dims(object, position, dimension) SELECT v.id, 2, y.id FROM objects v, objects y"
         " WHERE v.name_key = 'V' AND y.name_key = 'Y'");
    object_ = Prepare("SELECT id, kind FROM objects WHERE name_key = ?1");
    dims_ = Prepare("SELECT dimension FROM object_dims WHERE object = ?1 ORDER BY position");
    lastPosition_ = Prepare("SELECT max(position) FROM dim_values WHERE dimension = ?1");
    addValue_ = Prepare("INSERT INTO dim_values(dimension, position, value, value_key) VALUES(?1, ?2, ?3, ?4)"
                        " ON CONFLICT(dimension, value_key) DO NOTHING");
    findValue_ = Prepare("SELECT id FROM dim_values WHERE dimension = ?1 AND value_key = ?2");
    updateCell_ = Prepare("UPDATE cells SET value = ?3, target = NULL WHERE object = ?1 AND coords = ?2");
    insertCell_ = Prepare("INSERT INTO cells(object, coords, value) VALUES(?1, ?2, ?3)");
  }
  void AddValues(const char* dimension, const char* prefix, int from, int to) {
    Exec("BEGIN IMMEDIATE");
    const sqlite3_int64 dim = ObjectId(dimension);
    sqlite3_bind_int64(lastPosition_, 1, dim);
    sqlite3_int64 position = Step(lastPosition_) ? sqlite3_column_int64(lastPosition_, 0) : 0;
    sqlite3_reset(lastPosition_);
    for (int i = from; i < to; ++i) {
      const std::string value = ValueName(prefix, i), key = Upper(value);
      sqlite3_bind_int64(addValue_, 1, dim);
      sqlite3_bind_int64(addValue_, 2, position + 1);
      sqlite3_bind_text(addValue_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(addValue_, 4, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      Step(addValue_);
      sqlite3_reset(addValue_);
      if (sqlite3_changes(db()) > 0) ++position;
    }
    Exec("COMMIT");
  }

  void SetCells(int from, int to) {
    Exec("BEGIN IMMEDIATE");
    for (int i = from; i < to; ++i) {
      const sqlite3_int64 v = ObjectId("v");
      sqlite3_bind_int64(dims_, 1, v);
      std::vector<sqlite3_int64> dims;
      while (Step(dims_)) dims.push_back(sqlite3_column_int64(dims_, 0));
      sqlite3_reset(dims_);
      const sqlite3_int64 a = ValueId(dims[0], Upper(ValueName("x", i / kSide)));
      const sqlite3_int64 b = ValueId(dims[1], Upper(ValueName("y", i % kSide)));
      const std::string coords = divoze::store::CoordinatesKey({a, b}).bytes;
      sqlite3_bind_int64(updateCell_, 1, v);
      sqlite3_bind_blob(updateCell_, 2, coords.data(), static_cast<int>(coords.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(updateCell_, 3, i);
      Step(updateCell_);
      sqlite3_reset(updateCell_);
      if (sqlite3_changes(db()) > 0) continue;
      sqlite3_bind_int64(insertCell_, 1, v);
      sqlite3_bind_blob(insertCell_, 2, coords.data(), static_cast<int>(coords.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(insertCell_, 3, i);
      Step(insertCell_);
      sqlite3_reset(insertCell_);
    }
    Exec("COMMIT");
  }

 private:
  sqlite3_int64 ObjectId(const char* name) {
    const std::string key = Upper(name);
    sqlite3_bind_text(object_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (!Step(object_)) Die(std::string("no object ") + name);
    const sqlite3_int64 id = sqlite3_column_int64(object_, 0);
    sqlite3_reset(object_);
    return id;
  }
  sqlite3_int64 ValueId(sqlite3_int64 dimension, const std::string& key) {
    sqlite3_bind_int64(findValue_, 1, dimension);
    sqlite3_bind_text(findValue_, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (!Step(findValue_)) Die("no value " + key);
    const sqlite3_int64 id = sqlite3_column_int64(findValue_, 0);
    sqlite3_reset(findValue_);
    return id;
  }

  sqlite3_stmt *object_ = nullptr, *dims_ = nullptr, *lastPosition_ = nullptr, *addValue_ = nullptr,
               *findValue_ = nullptr, *updateCell_ = nullptr, *insertCell_ = nullptr;
};

std::string AddValuesCommand(const char* dimension, const char* prefix, int from, int to) {
  std::string text = std::string("call db.AddValues('BENCH', '") + dimension + "'";
  for (int i = from; i < to; ++i) text += ", '" + ValueName(prefix, i) + "'";
  return text + ")\nupdate";
}

std::string SetDataCommand(int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) {
    if (i > from) text += ';';
    text += "call db.SetData('BENCH', 'v', 'X=" + ValueName("x", i / kSide) + ";Y=" + ValueName("y", i % kSide) +
            "', " + std::to_string(i) + ")";
  }
  return text + "\nupdate";
}

void Report(const char* what, const Run& server, const Run& direct) {
  const double ratio = server.total / direct.total;
  const double linear = server.last / server.first;
  std::printf("%s\n", what);
  std::printf("  through the server:   %8.2f s   (first tenth %.2f s, last tenth %.2f s)\n", server.total, server.first,
              server.last);
  std::printf("  direct loop:          %8.2f s   (first tenth %.2f s, last tenth %.2f s)\n", direct.total, direct.first,
              direct.last);
  std::printf("  ratio server / direct:   %.2f (aim: at most 2: %s)\n", ratio, ratio <= 2 ? "met" : "missed");
  std::printf("  last tenth / first:      %.2f (aim: at most 1.2: %s)\n", linear, linear <= 1.2 ? "met" : "missed");
  const double grow = static_cast<double>(server.peakAtEnd) / static_cast<double>(server.peakAtTenth);
  std::printf("  server peak memory:      %ld kB after a tenth, %ld kB after all: %.2f (aim: at most 1.2: %s)\n",
              server.peakAtTenth, server.peakAtEnd, grow, grow <= 1.2 ? "met" : "missed");
}

}  // namespace

int main(int argc, char** argv) {
  const int valueCount = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int cellCount = argc > 2 ? std::atoi(argv[2]) : 1000000;
  if (valueCount < 10000 || cellCount < 10000 || cellCount > kSide * kSide) Die("sizes: values >= 10000, 10000 <= cells <= 1000000");

  const fs::path root = bench::MakeStandInRoot("bench_store_write", "bench-store");
  const int pid = bench::StartPersonalServer("bench_store_write");

  Race values(valueCount, kValuesPerCall, pid), cells(cellCount, kCellsPerCommand, pid);
  {
    Session s;
    Direct d(root / "DIRECT.DB");
    s.Run("dtb create 'BENCH.DB'\ndtb attach 'BENCH.DB' rw\ncall db.Define('BENCH', 'd', 'DIMENSION', 'TEXT')\n"
          "call db.Define('BENCH', 'x', 'DIMENSION', 'TEXT')\ncall db.Define('BENCH', 'y', 'DIMENSION', 'TEXT')\n"
          "call db.Define('BENCH', 'v', 'VARIABLE', 'DECIMAL <x y>')\nupdate");
    values.Go([&](int from, int to) { s.Run(AddValuesCommand("d", "v", from, to)); },
              [&](int from, int to) { d.AddValues("d", "v", from, to); });
    for (int from = 0; from < kSide; from += kValuesPerCall) {
      const int to = std::min(kSide, from + kValuesPerCall);
      for (const char* dim : {"x", "y"}) {
        s.Run(AddValuesCommand(dim, dim, from, to));
        d.AddValues(dim, dim, from, to);
      }
    }
    cells.Go([&](int from, int to) { s.Run(SetDataCommand(from, to)); },
             [&](int from, int to) { d.SetCells(from, to); });
    s.Run("exit");
  }
  pds::WaitForLTVShutdown(10000);
  std::error_code ec;
  fs::remove_all(root, ec);

  std::printf("values: %d, by db.AddValues calls of %d; cells: %d, by commands of %d db.SetData\n", valueCount,
              kValuesPerCall, cellCount, kCellsPerCommand);
  Report("dimension values", values.server(), values.direct());
  Report("cells", cells.server(), cells.direct());
  return 0;
}
