#pragma once
// The relational data sources in use. Each is open on the workstation as a database of
// the desktop database engine (through ODBC, or as a desktop database file) and connected
// on the server under its data-source name. One of them at a time is the current source.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Dao.h"

struct SqlConnection {
  QString strDsn;           // the ODBC data-source name; "" marks a free slot
  QString strDatabaseName;  // the source's database name (for a desktop source the file)
  QString strDbmsName;
  QString strDbmsVersion;
  QString strServerName;
  QString strJetConnect;    // the connect string with which a desktop source is opened
  int bJetNative = 0;       // -1: opened directly as a desktop database, not through ODBC
};

// The slots; a free slot has an empty strDsn. Never shrinks during a session.
extern std::vector<SqlConnection> g_aSqlConnections;
// The open database of each slot in use (same bounds as g_aSqlConnections).
extern std::vector<std::unique_ptr<dao::Database>> g_aSqlDatabases;
// The slot of the current source; -1 when there is none.
extern int g_iCurrentSqlConnection;

// A login for a data source, as the login prompt answers it.
struct SqlLogin {
  QString user;
  QString password;
};

// What the connections need of the windows; the SQL dialogs install theirs
// (InstallSqlConnectionWindows). The defaults show nothing and answer the prompt with Cancel.
struct SqlConnectionServices {
  // The hourglass while a source is opened, probed and connected (they nest).
  std::function<void()> ShowHourglass;
  std::function<void()> RestorePointer;
  // Asks for the user and password of a data source that needs a login or refused the one
  // given (failure: the driver's words, user: the one tried last). Nothing for Cancel.
  std::function<std::optional<SqlLogin>(const QString& dsn, const QString& user, const QString& failure)> AskLogin;
};
SqlConnectionServices& SqlConnectionHooks();
void ResetSqlConnectionHooks();

// Whether an open failed for want of a login or for a refused one: an SQLSTATE of class 28,
// or a refused connection (08001) whose words say the password or the authentication failed
// (the drivers here report a refused login that way).
bool IsLoginFailure(const dao::Error& error);

// Both tables with the one free slot 0 and no current source, as at every new server
// connection.
void ResetSqlConnections();
// Whether slot is a used slot of the table.
bool IsUsedSqlSlot(int slot);

// Asks for a data source through chooseSource (the Select Data Source dialog: the chosen
// name, "" when cancelled), opens it on the workstation and on the server, and makes it
// current. Returns its slot, or -1 when nothing was connected (every failure is reported
// to the user here). Where the source needs a login or refuses one, the login prompt asks
// for user and password and the open is tried again, until it works or the prompt is
// cancelled, which ends the connect as a cancelled driver login does. The typed password
// goes to the driver and the server and stays only with the open source, as a driver's
// own login would leave it.
int ConnectDataSource(const std::function<QString()>& chooseSource);
// Connects the server to the source of a used slot; true on success.
bool ConnectServerSql(int slot);
// Connects to the slot's source through ODBC with user and password, reads its database,
// DBMS and server names and DBMS version, and builds its desktop connect string; true on
// success. The user and password are only handed to ODBC.
bool ProbeOdbcSource(int slot, const QString& user, const QString& password);
// strJetConnect (and for Access the database name) from strDbmsName and strDbmsVersion.
void BuildJetConnectString(int slot);
// Disconnects the server from the slot's source; true on success.
bool DisconnectServerSql(int slot);
// OK of the SQL Connections dialog: connects the server to the slot's source once more and
// makes it current when the server accepts it; a refused source leaves the current one as
// it was. Returns whether the slot became current.
bool MakeSqlConnectionCurrent(int slot);
// Disconnect of the SQL Connections dialog: closes the slot's database, leaves no source
// current, disconnects the server (a refusal is reported) and frees the slot.
void DisconnectSqlSlot(int slot);
// Hands the name of every ODBC data source to addItem; false after reporting a failure.
bool FillOdbcSourceList(const std::function<void(const QString&)>& addItem);
// The value of key in an ODBC connect string ("" when absent); keys are compared without
// regard to case and only whole keys match.
QString GetConnectValue(const QString& connect, const QString& key);

// The command texts sent to the server (each value quoted for a fetch).
QString SqlGetDbmsCommand(const QString& dbmsName);
QString SqlConnectCommand(const QString& dsn, const QString& dbmsName, const QString& databaseName,
                          const QString& user, const QString& password);
QString SqlDisconnectCommand(const QString& dsn);

// How the server's answer to the connect and disconnect fetches reads: true for a value
// that is there and not zero.
bool IsNonZeroAnswer(const QVariant& value);
