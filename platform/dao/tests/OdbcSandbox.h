#pragma once
// A private ODBC setup for tests, made once per test process in a temporary directory:
// odbcinst.ini with the SQLite driver (registered once as a database driver and once as a
// file-based one) and the MDBTools driver, odbc.ini with the data sources below, and the
// SQLite files they name. ODBCSYSINI, ODBCINI and ODBCINSTINI point the driver manager at
// it before its first use (the driver manager keeps those paths for the whole process).
//
// Data sources:
//   Sales                 SQLite file sales.db (tables below), NoCreat
//   Secure                sales.db again, with PWD=kSecurePassword in odbc.ini
//   Missing               a SQLite file that does not exist, NoCreat: the driver refuses
//   DeskSales             desk.db through the file-based registration
//   MdbSource             an .mdb file through MDBTools (file-based)
//   kLongSourceName       sales.db under a 32-character name
//   O'Hara\Books          sales.db under a name holding a quote and a backslash (listed last)
//
// sales.db: table sales(id integer, region varchar(20), amount double, qty smallint,
// sold date, note text, pic blob) with three rows; table "odd name" with one row.
#include <QString>

namespace daotest {

inline constexpr const char* kSecurePassword = "pa'ss\\wd";
// 32 characters: more than a 31-character list buffer holds, as many as the driver manager
// connects.
inline constexpr const char* kLongSourceName = "A_Source_Name_Of_32_Characters_X";

// Whether the SQLite ODBC driver is installed (the tests skip without it).
bool SqliteDriverInstalled();
// Makes the setup (once) and returns its directory.
QString SandboxDir();
// The path of a file in the sandbox directory.
QString SandboxPath(const QString& name);
// Creates a SQLite file at path holding the statements' result; false on failure.
bool CreateSqliteFile(const QString& path, const QString& statements);
// Writes odbcinst.ini (the drivers above) and odbc.ini (the sources: "[name]" sections)
// into dir, and points the driver manager at them. A process makes one setup only.
void WriteOdbcSetup(const QString& dir, const QString& sources);

}  // namespace daotest
