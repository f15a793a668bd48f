// Loading a large text file through a generated loader program, against the same work
// done by a plain loop of prepared upserts and by sqlite3's own .import.
//
//   bench_text_load [side]      (1000 by default: side x side records, ~20 MB)
//
// Starts `divoze NOL` in a temporary stand-in root and, through libzwmdlr32.so, makes a
// variable of two dimensions, has dl.genload write the loader the administrator writes
// for it, and runs it four times, each into a fresh database: appending into empty
// dimensions and matching into full ones, saving once at the end and every 1,000
// records. Beside each run, in this process, a plain loop reads the same file and writes
// the same cells into a file of the same schema (store/Schema.h) with prepared upserts,
// committing as often. It prints the cells per second of both and their ratio (aim: the
// loader at most 2 times slower), sqlite3's .import of the file into a plain table as a
// reference, and the server's peak memory after 100,000 records against after all of
// them (aim: at most 1.25).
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

#include "DirectCells.h"
#include "MdSession.h"
#include "Pds.h"
#include "PersonalServer.h"
#include "StandInRoot.h"
#include "TextLoaderCommands.h"

#include <QString>

namespace fs = std::filesystem;
using bench::Clock;

namespace {

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "bench_text_load: %s\n", why.c_str());
  std::exit(1);
}

using bench::PeakKb;
using bench::Seconds;
using bench::Upper;

// The data file: one record per cell, "x<i>,y<j>,<value>".
void WriteData(const fs::path& file, int rows, int side) {
  std::ofstream out(file);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < side; ++j) out << 'x' << i << ",y" << j << ',' << (i * side + j) << ".25\n";
}

class Session : public bench::MdSession {
 public:
  Session() : MdSession("bench_text_load") {}
};

// The loader the administrator writes for "x, y, value": x and y mapped as dimensions
// (appending or matching), the value into v; sent as RunDirector sends it.
std::string GenloadCommand(const std::string& database, const std::string& file, bool append) {
  std::vector<TextFieldMapping> rows(5);
  const char* objects[] = {"x", "y", "v"};
  for (int field = 1; field <= 3; ++field) {
    TextFieldMapping& r = rows[static_cast<std::size_t>(field + 1)];
    r.vObject = QString::fromLatin1(objects[field - 1]);
    r.strObjectType = field < 3 ? QStringLiteral("DIMENSION") : QStringLiteral("VARIABLE");
    r.strColumnSpec = QStringLiteral("Field ") + QString::number(field);
    r.iDataMode = field < 3 ? 2 : 0;
    r.bAppend = field < 3 && append ? -1 : 0;
  }
  LoaderLayout layout;
  layout.strDatabase = QString::fromStdString(database);
  layout.strFile = QString::fromStdString(file);
  layout.startDelimiter = layout.endDelimiter = QStringLiteral("\"");
  layout.fieldDelimiter = QStringLiteral(",");
  const QString command = GenerateLoaderCommand(QStringLiteral("L"), layout, rows).command;
  return ("Call VDL.Director('LOCAL', '" + QString(command).replace(QLatin1Char('\''), QStringLiteral("\\'")) + "')")
      .toStdString();
}

// Makes database NAME in the server's home with x, y and v; full: x and y hold their values.
void MakeDatabase(Session& s, const std::string& name, int side, bool full) {
  std::string text = "dtb create '" + name + ".DB'\ndtb attach '" + name + ".DB' rw\n" +
                     "call db.Define('" + name + "', 'x', 'DIMENSION', 'TEXT')\n" +
                     "call db.Define('" + name + "', 'y', 'DIMENSION', 'TEXT')\n" +
                     "call db.Define('" + name + "', 'v', 'VARIABLE', 'DECIMAL <x y>')\n";
  if (full) {
    for (const char* dim : {"x", "y"}) {
      for (int from = 0; from < side; from += 500) {
        text += "call db.AddValues('" + name + "', '" + dim + "'";
        for (int i = from; i < std::min(side, from + 500); ++i) text += std::string(", '") + dim + std::to_string(i) + "'";
        text += ")\n";
      }
    }
  }
  s.Run(text + "update");
}

struct Timing {
  double loader = 0, direct = 0;
};

// One run of the loader into a fresh database, and one of the direct loop.
Timing RunBoth(Session& s, const fs::path& root, const fs::path& data, const std::string& name, int side,
               bool append, int every) {
  MakeDatabase(s, name, side, !append);
  s.Run(GenloadCommand(name, data.string(), append));
  Timing t;
  auto start = Clock::now();
  s.Run("call L('" + data.string() + "',1,-1,-1,'-1','-1'," + std::to_string(every > 0 ? every : -1) + ",0)");
  t.loader = Seconds(start);
  s.Run("dtb detach " + name);
  bench::DirectCells d(root / (name + "-direct.db"), side, !append);
  start = Clock::now();
  std::ifstream in(data);
  std::string line;
  d.Load(
      [&](std::string& x, std::string& y, double& value) {
        if (!std::getline(in, line)) return false;
        const std::size_t a = line.find(','), b = line.find(',', a + 1);
        x = line.substr(0, a);
        y = line.substr(a + 1, b - a - 1);
        value = std::strtod(line.c_str() + b + 1, nullptr);
        return true;
      },
      every, append);
  t.direct = Seconds(start);
  return t;
}

double ImportSeconds(const fs::path& root, const fs::path& data) {
  const fs::path db = root / "import.db";
  const std::string command = "sqlite3 '" + db.string() + "' '.mode csv' 'CREATE TABLE t(x, y, v)' '.import " +
                              data.string() + " t' > /dev/null 2>&1";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  const int side = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (side < 100 || side > 5000) Die("side: 100 to 5000");
  const double cells = static_cast<double>(side) * side;

  const fs::path root = bench::MakeStandInRoot("bench_text_load", "bench-load");
  const fs::path small = root / "small.txt", data = root / "data.txt";
  WriteData(small, side / 10, side);
  WriteData(data, side, side);
  const int pid = bench::StartPersonalServer("bench_text_load");

  long peakSmall = 0, peakAll = 0;
  Timing runs[2][2];  // [append][every 1000]
  {
    Session s;
    MakeDatabase(s, "SMALL", side, false);
    s.Run(GenloadCommand("SMALL", small.string(), true));
    s.Run("call L('" + small.string() + "',1,-1,-1,'-1','-1',1000,0)");
    s.Run("dtb detach SMALL");
    peakSmall = PeakKb(pid);
    int k = 0;
    for (int every : {0, 1000})
      for (bool append : {true, false})
        runs[append][every > 0] = RunBoth(s, root, data, "RUN" + std::to_string(++k), side, append, every);
    peakAll = PeakKb(pid);
    s.Run("exit");
  }
  pds::WaitForLTVShutdown(10000);
  const double import = ImportSeconds(root, data);
  std::error_code ec;
  fs::remove_all(root, ec);

  std::printf("%.0f records of x, y and a value (%d x %d), loaded into v <x y>\n", cells, side, side);
  std::printf("%-48s %14s %14s %7s\n", "", "loader cells/s", "loop cells/s", "ratio");
  for (int every : {0, 1})
    for (int append : {1, 0}) {
      const Timing& t = runs[append][every];
      const double ratio = t.loader / t.direct;
      std::printf("%-48s %14.0f %14.0f %7.2f  (aim: at most 2: %s)\n",
                  (std::string(append ? "append into empty dimensions" : "match into full dimensions") +
                   (every ? ", save every 1000" : ", one save"))
                      .c_str(),
                  cells / t.loader, cells / t.direct, ratio, ratio <= 2 ? "met" : "missed");
    }
  if (import > 0) std::printf("sqlite3 .import into a plain table: %.0f records/s (a reference)\n", cells / import);
  else std::printf("sqlite3 .import: the sqlite3 program is not there\n");
  const double grow = static_cast<double>(peakAll) / static_cast<double>(peakSmall);
  std::printf("server peak memory: %ld kB after %.0f records, %ld kB after all runs: %.2f (aim: at most 1.25: %s)\n",
              peakSmall, cells / 10, peakAll, grow, grow <= 1.25 ? "met" : "missed");
  return 0;
}
