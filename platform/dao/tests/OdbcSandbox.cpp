/*
 * Creates small SQLite databases and a private driver-manager configuration for the ODBC tests.
 * SandboxDir builds everything on its first call: the database files, then the source entries,
 * then the setup files and environment variables through WriteOdbcSetup. WriteOdbcSetup and
 * CreateSqliteFile are also used by the loader's sandbox. The environment variables hold for the
 * whole process, so a second setup would replace the first, and they must be set before the driver
 * manager is used.
 */
#include "OdbcSandbox.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace daotest {

namespace {

// SqliteDriverInstalled looks for this path, and the test fixture skips its tests when nothing is
// there.
constexpr const char* kSqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
constexpr const char* kMdbDriver = "/usr/lib/x86_64-linux-gnu/odbc/libmdbodbc.so";

bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

QString MakeSandbox() {
  // Keeps the directory alive after the function returns; it is removed when the static is
  // destroyed at exit.
  static std::unique_ptr<QTemporaryDir> dir;
  dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tolvar-odbc-XXXXXX");
  const QString root = dir->path();
  const QString sales = root + "/sales.db";
  CreateSqliteFile(sales,
                   "create table sales(id integer, region varchar(20), amount double, qty smallint, sold date,"
                   " note text, pic blob);"
                   "insert into sales values(1, 'North', 12.5, 3, '2020-01-31', 'first', x'0102');"
                   "insert into sales values(2, 'O''Neil', 7, 4, null, null, null);"
                   "insert into sales values(3, 'South', -1.25, 5, '2021-12-01', 'third', x'ff');"
                   "create table \"odd name\"(v integer); insert into \"odd name\" values(42);");
  CreateSqliteFile(root + "/desk.db", "create table items(code varchar(8), price double);"
                                      "insert into items values('A1', 2.5);");
  QString ini;
  auto source = [&ini](const QString& name, const QString& body) { ini += "[" + name + "]\n" + body + "\n"; };
  source("Sales", "Driver=SQLite3\nDatabase=" + sales + "\nNoCreat=1\n");
  source("Secure", "Driver=SQLite3\nDatabase=" + sales + "\nNoCreat=1\nPWD=" + kSecurePassword + "\n");
  // The file missing.db is not created here, and NoCreat=1 keeps the driver from making it, so
  // connecting to this source fails.
  source("Missing", "Driver=SQLite3\nDatabase=" + root + "/missing.db\nNoCreat=1\n");
  // Names the driver entry registered with FileUsage=2, which lets the tests check how a
  // file-based driver is handled behind a source name.
  source("DeskSales", "Driver=SQLite Files\nDatabase=" + root + "/desk.db\n");
  source("MdbSource", "Driver=MDBTools\nDBQ=" + root + "/none.mdb\n");
  source(kLongSourceName, "Driver=SQLite3\nDatabase=" + sales + "\nNoCreat=1\n");
  // Stays the last entry, after the long name, because the data-source list test looks for it at
  // the end.
  source("O'Hara\\Books", "Driver=SQLite3\nDatabase=" + sales + "\nNoCreat=1\n");
  WriteOdbcSetup(root, ini);
  return root;
}

}  // namespace

void WriteOdbcSetup(const QString& root, const QString& sources) {
  // %1 is used twice: both SQLite entries load the same library and differ in FileUsage, which
  // only the second sets.
  WriteFile(root + "/odbcinst.ini", QString("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%1\n\n"
                                            "[SQLite Files]\nDriver=%1\nFileUsage=2\n\n"
                                            "[MDBTools]\nDriver=%2\nFileUsage=1\n")
                                        .arg(kSqliteDriver, kMdbDriver));
  WriteFile(root + "/odbc.ini", sources);
  WriteFile(root + "/user-odbc.ini", "");
  // unixODBC looks for odbcinst.ini and the system odbc.ini in ODBCSYSINI and takes the user's
  // sources from ODBCINI. Setting both keeps the machine's own sources out of the lists the tests
  // check.
  setenv("ODBCSYSINI", root.toLocal8Bit().constData(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  setenv("ODBCINI", (root + "/user-odbc.ini").toLocal8Bit().constData(), 1);
}

bool SqliteDriverInstalled() { return QFileInfo::exists(kSqliteDriver); }

QString SandboxDir() {
  // Initialised on the first call only, so all tests of a process share one directory.
  static const QString dir = MakeSandbox();
  return dir;
}

QString SandboxPath(const QString& name) { return SandboxDir() + "/" + name; }

bool CreateSqliteFile(const QString& path, const QString& statements) {
  // An old file would be opened with its tables still in it, and the create statements would then
  // fail.
  QFile::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed on this path too.
    sqlite3_close(db);
    return false;
  }
  char* message = nullptr;
  // Runs the statements in order and stops at the first that fails; the result tells whether all
  // of them ran.
  const bool ok = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK;
  // The message is allocated by SQLite and must be released with its own function; a null pointer
  // is accepted.
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

}  // namespace daotest
