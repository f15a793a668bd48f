// Loading a large relational table through a saved relational loader, against a plain loop
// of ODBC fetches and prepared upserts doing the same work.
//
//   bench_sql_load [side]      (1000 by default: side x side rows)
//
// Writes a private ODBC setup (the SQLite driver, StepAPI=1 so that it streams) in a
// temporary stand-in root with two sources: Big, a table of side x side rows (x, y, value),
// and Small, a tenth of them. Starts `divoze NOL` there and, through libzwmdlr32.so,
// connects both sources, saves a loader for each as the administrator's save sends it (x and
// y appended as dimensions, the value into v <x y>, a save every 1,000 rows) and runs them,
// each into a fresh database. Beside the big run, in this process, a loop reads the same
// table through ODBC and writes the same cells into a file of the store's schema with
// prepared upserts, committing as often. It prints the rows per second of both and their
// ratio (aim: the loader at most 2 times slower), and the server's peak memory after the
// small run against after the big one (aim: at most 1.25).
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "CommandChannel.h"
#include "DirectCells.h"
#include "MdSession.h"
#include "Pds.h"
#include "PersonalServer.h"
#include "SqlLoaderCommands.h"
#include "StandInRoot.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::PeakKb;
using bench::Seconds;

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_sql_load", why); }

// A SQLite file with table t(x, y, value) of rows x side rows: x<i>, y<j>, i * side + j + 0.25.
void WriteTable(const fs::path& file, int rows, int side) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) Die("cannot make " + file.string());
  const std::string sql = "CREATE TABLE t(x varchar(10), y varchar(10), value double);"
                          "WITH RECURSIVE i(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM i WHERE n < " +
                          std::to_string(rows - 1) + "), j(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM j WHERE n < " +
                          std::to_string(side - 1) + ") INSERT INTO t SELECT 'x' || i.n, 'y' || j.n, i.n * " +
                          std::to_string(side) + " + j.n + 0.25 FROM i, j ORDER BY i.n, j.n;";
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) Die(error ? error : "cannot fill the table");
  sqlite3_close(db);
}

// odbcinst.ini and odbc.ini in root, and the driver manager pointed at them (the server,
// started later, inherits the same).
void WriteOdbcSetup(const fs::path& root) {
  std::ofstream(root / "odbcinst.ini") << "[SQLite3]\nDescription=SQLite3 ODBC Driver\n"
                                          "Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n";
  std::ofstream ini(root / "odbc.ini");
  for (const char* name : {"Big", "Small"})
    ini << '[' << name << "]\nDriver=SQLite3\nDatabase=" << (root / (std::string(name) + ".db")).string()
        << "\nNoCreat=1\nStepAPI=1\n\n";
  ini.close();
  ::setenv("ODBCSYSINI", root.c_str(), 1);
  ::setenv("ODBCINSTINI", "odbcinst.ini", 1);
  ::setenv("ODBCINI", (root / "odbc.ini").c_str(), 1);
}

class Session : public bench::MdSession {
 public:
  Session() : MdSession("bench_sql_load") {}
  // A command through the Director, as the administrator sends it; its log must be empty.
  void Director(const QString& command) {
    const std::string log = Run(("Call VDL.Director('LOCAL', '" + DirectorArgument(command) + "')").toStdString());
    if (!log.empty()) Die("refused: " + command.toStdString() + ": " + log);
  }
};

// Database NAME with x, y and v, and loader L<NAME> over source's table t saved into it.
void SaveLoader(Session& s, const std::string& name, const std::string& source) {
  s.Run("dtb create '" + name + ".DB'\ndtb attach '" + name + ".DB' rw\n" + "call db.Define('" + name +
        "', 'x', 'DIMENSION', 'TEXT')\ncall db.Define('" + name + "', 'y', 'DIMENSION', 'TEXT')\ncall db.Define('" +
        name + "', 'v', 'VARIABLE', 'DECIMAL <x y>')\nupdate");
  const QString db = QString::fromStdString(name), loader = "L" + db;
  const SqlLoaderSource from{QString::fromStdString(source), QStringLiteral("SQLITE"), QString::fromStdString(source)};
  s.Director(SqlSumCommand(false));
  s.Director(SetMoreCommand(QStringLiteral("1"), QStringLiteral("EOF"), QStringLiteral("1000")));
  s.Director(QStringLiteral("vb.Text = na"));
  const SqlColumnMapping columns[] = {{QStringLiteral("APPEND x"), QStringLiteral("t"), QStringLiteral("x"), 0},
                                      {QStringLiteral("APPEND y"), QStringLiteral("t"), QStringLiteral("y"), 0},
                                      {QStringLiteral("v"), QStringLiteral("t"), QStringLiteral("value"), 0}};
  for (int i = 0; i < 3; ++i) s.Director(SaveLoaderColumnCommand(loader, columns[i], db, from, i + 1));
  s.Director(SaveLoaderEndCommand(loader, QStringLiteral("t"), db));
}

double RunLoader(Session& s, const std::string& name) {
  const auto start = Clock::now();
  const std::string log = s.Run("Call L" + name);
  const double seconds = Seconds(start);
  if (log.find("rejected: 0") == std::string::npos) Die("the run rejected rows: " + log);
  return seconds;
}

// The loop: the rows of t fetched through ODBC, their cells upserted into a direct file.
double RunLoop(const fs::path& file, int side) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  SQLCHAR connect[] = "DSN=Big";
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, connect, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
    Die("the loop cannot connect to Big");
  bench::DirectCells direct(file, side, false);
  const auto start = Clock::now();
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  SQLCHAR select[] = "SELECT \"x\", \"y\", \"value\" FROM \"t\"";
  if (!SQL_SUCCEEDED(SQLExecDirect(stmt, select, SQL_NTS))) Die("the loop cannot read t");
  char x[32], y[32];
  direct.Load(
      [&](std::string& xs, std::string& ys, double& value) {
        if (!SQL_SUCCEEDED(SQLFetch(stmt))) return false;
        SQLLEN length = 0;
        SQLGetData(stmt, 1, SQL_C_CHAR, x, sizeof x, &length);
        SQLGetData(stmt, 2, SQL_C_CHAR, y, sizeof y, &length);
        SQLGetData(stmt, 3, SQL_C_DOUBLE, &value, 0, &length);
        xs = x;
        ys = y;
        return true;
      },
      1000, true);
  const double seconds = Seconds(start);
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int side = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (side < 100 || side > 5000) Die("side: 100 to 5000");
  const double rows = static_cast<double>(side) * side;

  const fs::path root = bench::MakeStandInRoot("bench_sql_load", "bench-sqlload");
  WriteTable(root / "Big.db", side, side);
  WriteTable(root / "Small.db", side / 10, side);
  WriteOdbcSetup(root);
  const int pid = bench::StartPersonalServer("bench_sql_load");

  long peakSmall = 0, peakBig = 0;
  double loader = 0;
  {
    Session s;
    for (const char* source : {"Small", "Big"}) s.Run(std::string("fetch TV_SQLCNCT('") + source + "','SQLITE','','','')");
    SaveLoader(s, "SMALL", "Small");
    RunLoader(s, "SMALL");
    s.Run("dtb detach SMALL");
    peakSmall = PeakKb(pid);
    SaveLoader(s, "BIG", "Big");
    loader = RunLoader(s, "BIG");
    peakBig = PeakKb(pid);
    s.Run("dtb detach BIG");
    s.Run("exit");
  }
  pds::WaitForLTVShutdown(10000);
  const double loop = RunLoop(root / "loop.db", side);
  std::error_code ec;
  fs::remove_all(root, ec);

  const double ratio = loader / loop;
  std::printf("%.0f rows of x, y and a value (%d x %d) appended into v <x y>, a save every 1000 rows\n", rows, side,
              side);
  std::printf("loader %.0f rows/s, ODBC fetch and upsert loop %.0f rows/s: %.2f (aim: at most 2: %s)\n",
              rows / loader, rows / loop, ratio, ratio <= 2 ? "met" : "missed");
  const double grow = static_cast<double>(peakBig) / static_cast<double>(peakSmall);
  std::printf("server peak memory: %ld kB after %.0f rows, %ld kB after %.0f: %.2f (aim: at most 1.25: %s)\n",
              peakSmall, rows / 10, peakBig, rows, grow, grow <= 1.25 ? "met" : "missed");
  return 0;
}
