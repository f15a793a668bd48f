/*
 * Keeps a table of data sources and takes each through opening, announcing it to the server and
 * ending it. A slot number indexes two vectors of equal length, one for descriptions and one for
 * open databases. An empty strDsn marks a free slot, which stays in place so that the other
 * numbers keep their meaning. ConnectDataSource takes a slot, opens the source, asks for a login
 * if needed and hands over to ConnectServerSql, which may probe through ODBC for the names its
 * command needs. A failure after the slot was taken frees it again.
 */
#include "SqlConnections.h"

#include "CommandChannel.h"
#include "CommandText.h"
#include "Odbc.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"

// Slot i here belongs to slot i of g_aSqlDatabases, so both must grow and shrink together. They
// start with one free slot.
std::vector<SqlConnection> g_aSqlConnections(1);
std::vector<std::unique_ptr<dao::Database>> g_aSqlDatabases(1);
// -1 means that no connection is current.
int g_iCurrentSqlConnection = -1;

namespace {

// The number as the fixed messages write it: a blank before a number that is not negative.
QString NumberText(int number) { return number < 0 ? QString::number(number) : " " + QString::number(number); }

// A path for the server: slashes in place of backslashes, then quoted for a fetch.
QString QuotePathLiteral(QString path) {
  // Done before quoting, since a later replacement would also change any backslash that the
  // quoting put in. "C:\data\x" becomes "C:/data/x".
  path.replace('\\', '/');
  return QuoteLiteral(path);
}

// The busy state (with the hourglass) for the length of one step.
class BusyScope {
 public:
  // The destructor ends the busy state, so each early return of the using function ends it too.
  BusyScope() { UI().SetBusy(0); }
  ~BusyScope() { UI().SetBusy(-1); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// The hourglass for the length of one step.
class HourglassScope {
 public:
  HourglassScope() {
    // Both hooks are optional, and an unset one is skipped.
    if (SqlConnectionHooks().ShowHourglass) SqlConnectionHooks().ShowHourglass();
  }
  ~HourglassScope() {
    if (SqlConnectionHooks().RestorePointer) SqlConnectionHooks().RestorePointer();
  }
  HourglassScope(const HourglassScope&) = delete;
  HourglassScope& operator=(const HourglassScope&) = delete;
};

void Wipe(QString& secret) {
  // Overwrites the characters first, because clear alone gives the buffer back with its text still
  // in it.
  secret.fill(QChar(0));
  secret.clear();
}

// Closes the database and empties the description, but leaves the slot in the vector for reuse. A
// number out of range is ignored, and g_iCurrentSqlConnection is not touched.
void FreeSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(g_aSqlConnections.size())) return;
  if (g_aSqlDatabases[static_cast<std::size_t>(slot)]) g_aSqlDatabases[static_cast<std::size_t>(slot)]->Close();
  g_aSqlDatabases[static_cast<std::size_t>(slot)].reset();
  g_aSqlConnections[static_cast<std::size_t>(slot)] = SqlConnection{};
}

void ShowOpenFailure(const QString& name, const dao::Error& error) {
  // NumberText brings its own blank, so number 3146 reads "Error ( 3146) - ".
  ShowMessage("Datasource " + name + " cannot be opened.  Error (" + NumberText(error.number) + ") - " + error.text,
              QString(), MsgIcon::Exclamation);
}

// The information item of a connection, read whole however long it is.
QString InfoText(SQLHDBC dbc, SQLUSMALLINT item, bool* ok) {
  std::vector<SQLWCHAR> buffer(300, 0);
  SQLSMALLINT bytes = 0;
  SQLRETURN rc = SQLGetInfoW(dbc, item, buffer.data(), static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)),
                             &bytes);
  // The driver reports the full length in bytes without the terminator, even when it had to cut.
  // With two-byte characters the buffer holds 600 bytes: a report of 700 means a cut text, and the
  // second call gets 351 characters, terminator included.
  if (dao::odbc::Succeeded(rc) && static_cast<std::size_t>(bytes) >= buffer.size() * sizeof(SQLWCHAR)) {
    buffer.assign(static_cast<std::size_t>(bytes) / sizeof(SQLWCHAR) + 1, 0);
    rc = SQLGetInfoW(dbc, item, buffer.data(), static_cast<SQLSMALLINT>(buffer.size() * sizeof(SQLWCHAR)), &bytes);
  }
  *ok = dao::odbc::Succeeded(rc);
  if (!*ok) return {};
  // Limits the length to what the buffer can hold, should the second report be longer than the
  // first.
  const long chars = std::min<long>(bytes / static_cast<long>(sizeof(SQLWCHAR)), static_cast<long>(buffer.size()) - 1);
  return dao::odbc::FromWide(buffer.data(), chars);
}

}  // namespace

SqlConnectionServices& SqlConnectionHooks() {
  static SqlConnectionServices hooks;
  return hooks;
}

void ResetSqlConnectionHooks() { SqlConnectionHooks() = SqlConnectionServices{}; }

// States of class 28 mean a refused authorization. 08001 is a general connection failure, so there
// the text decides: "password authentication failed" is a login failure, "connection refused" is
// not. ConnectDataSource asks for a login only when this answers true.
bool IsLoginFailure(const dao::Error& error) {
  if (error.state.startsWith(QLatin1String("28"))) return true;
  if (error.state != QLatin1String("08001")) return false;
  return error.text.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
         error.text.contains(QLatin1String("authentication"), Qt::CaseInsensitive);
}

// Closes what is open and returns to one free slot. The server is sent no disconnect command.
void ResetSqlConnections() {
  for (auto& db : g_aSqlDatabases) {
    if (db) db->Close();
  }
  // clear comes before resize, because resize(1) alone would keep the old first entry.
  g_aSqlDatabases.clear();
  g_aSqlDatabases.resize(1);
  g_aSqlConnections.assign(1, SqlConnection{});
  g_iCurrentSqlConnection = -1;
}

bool IsUsedSqlSlot(int slot) {
  // The range test must come first, as it guards the indexing.
  return slot >= 0 && slot < static_cast<int>(g_aSqlConnections.size()) &&
         !g_aSqlConnections[static_cast<std::size_t>(slot)].strDsn.isEmpty();
}

// Walks the items from left to right and answers the first whose name matches, ignoring case. In
// "ODBC;UID=u1;PWD={a;b}}c}" the key "pwd" gives "a;b}c". A missing key and an empty value both
// answer an empty string.
QString GetConnectValue(const QString& connect, const QString& key) {
  // key=value pairs separated by ';'; a value in braces may hold ';' (a '}' inside is doubled).
  const QString wanted = key.trimmed();
  qsizetype i = 0;
  const qsizetype n = connect.size();
  while (i < n) {
    qsizetype end = i;
    while (end < n && connect[end] != '=' && connect[end] != ';') ++end;
    const QString name = connect.mid(i, end - i).trimmed();
    if (end >= n || connect[end] == ';') {  // an item without a value ("ODBC")
      i = end + 1;
      continue;
    }
    qsizetype pos = end + 1;
    QString value;
    if (pos < n && connect[pos] == '{') {
      ++pos;
      while (pos < n) {
        if (connect[pos] == '}') {
          // Two closing braces stand for one in the value; a single one ends it.
          if (pos + 1 < n && connect[pos + 1] == '}') {
            value += '}';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        value += connect[pos++];
      }
      while (pos < n && connect[pos] != ';') ++pos;
    } else {
      const qsizetype start = pos;
      while (pos < n && connect[pos] != ';') ++pos;
      value = connect.mid(start, pos - start);
    }
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return value;
    // Steps over the ';'. At the end of the text this passes n, which ends the loop.
    i = pos + 1;
  }
  return {};
}

// Picks the connect string for opening a desktop database directly, from the names ProbeOdbcSource
// stored. An unrecognised DBMS leaves strJetConnect unchanged.
void BuildJetConnectString(int slot) {
  if (!IsUsedSqlSlot(slot)) return;
  SqlConnection& c = g_aSqlConnections[static_cast<std::size_t>(slot)];
  const QString dbms = c.strDbmsName.toUpper();
  const QString& version = c.strDbmsVersion;
  if (dbms.contains("ACCESS")) {
    c.strJetConnect = "";
    // Changes the slot's database name itself, so later steps see the name with its extension.
    if (!c.strDatabaseName.contains(".mdb", Qt::CaseInsensitive)) c.strDatabaseName += ".mdb";
  } else if (dbms.contains("DBASE")) {
    if (version == "2.0")
      c.strJetConnect = "dBase II;";
    else if (version == "3.0")
      c.strJetConnect = "dBase III;";
    else if (version == "4.0")
      c.strJetConnect = "dBase IV;";
    else
      c.strJetConnect = "dBase " + version;
  } else if (dbms.contains("PARADOX")) {
    const qsizetype dot = version.indexOf('.');
    // Only the part up to the dot is kept: version "5.0" gives "Paradox 5.x;", and "5" gives
    // "Paradox 5;".
    c.strJetConnect = dot < 0 ? "Paradox " + version + ";" : "Paradox " + version.left(dot + 1) + "x;";
  } else if (dbms.contains("BTRIEVE")) {
    c.strJetConnect = "BTrieve;";
  } else if (dbms.contains("FOXPRO")) {
    c.strJetConnect = "FoxPro " + version + ";";
  } else if (dbms.contains("EXCEL")) {
    c.strJetConnect = "Excel " + version + ";";
  } else if (dbms.contains("TEXT")) {
    c.strJetConnect = "Text;";
  }
}

// Makes a short ODBC connection of its own, beside any database already open in the slot, to read
// the four names into the slot. It shows its own message on failure, so callers need not.
bool ProbeOdbcSource(int slot, const QString& user, const QString& password) {
  if (!IsUsedSqlSlot(slot)) return false;
  BusyScope busy;
  HourglassScope hourglass;
  SqlConnection& c = g_aSqlConnections[static_cast<std::size_t>(slot)];
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;

  // Ends a failed probe. The diagnostics are read first, as they vanish with their handle, and the
  // connection's come before the environment's. Then the order is fixed: disconnect, free the
  // connection, free the environment.
  auto fail = [&](const char* step) {
    QString text;
    if (dbc != SQL_NULL_HDBC) text = dao::odbc::DiagText(SQL_HANDLE_DBC, dbc);
    if (text.isEmpty() && env != SQL_NULL_HENV) text = dao::odbc::DiagText(SQL_HANDLE_ENV, env);
    if (!text.isEmpty())
      ShowMessage(text, QString(), MsgIcon::Exclamation);
    else
      ShowMessage("The following error occured (" + NumberText(dao::kOdbcCallFailed) + ") ODBC call " + step +
                      " failed",
                  QString(), MsgIcon::Exclamation);
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    return false;
  };

  if (!dao::odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    // fail frees whatever is not null, so a handle that was not allocated must be null.
    env = SQL_NULL_HENV;
    return fail("SQLAllocEnv");
  }
  // ODBC wants the version set before a connection handle is allocated from the environment.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3)), 0);
  if (!dao::odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    dbc = SQL_NULL_HDBC;
    return fail("SQLAllocConnect");
  }
  std::vector<SQLWCHAR> dsn = dao::odbc::ToWide(c.strDsn);
  std::vector<SQLWCHAR> uid = dao::odbc::ToWide(user);
  std::vector<SQLWCHAR> pwd = dao::odbc::ToWide(password);
  const SQLRETURN rc =
      SQLConnectW(dbc, dsn.data(), static_cast<SQLSMALLINT>(c.strDsn.size()), uid.data(),
                  static_cast<SQLSMALLINT>(user.size()), pwd.data(), static_cast<SQLSMALLINT>(password.size()));
  if (!dao::odbc::Succeeded(rc)) return fail("SQLConnect");
  connected = true;

  struct Item {
    SQLUSMALLINT id;
    QString* target;
  };
  const Item items[] = {{SQL_DATABASE_NAME, &c.strDatabaseName},
                        {SQL_DBMS_NAME, &c.strDbmsName},
                        {SQL_DBMS_VER, &c.strDbmsVersion},
                        {SQL_SERVER_NAME, &c.strServerName}};
  for (const Item& item : items) {
    bool ok = false;
    const QString value = InfoText(dbc, item.id, &ok);
    // Items read before the failing one have already been stored in the slot.
    if (!ok) return fail("SQLGetInfo");
    *item.target = value;
  }
  // Needs the DBMS name and version, so it can only follow the loop.
  BuildJetConnectString(slot);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return true;
}

QString SqlGetDbmsCommand(const QString& dbmsName) { return "VDL.SQLGETDBMS('" + QuoteLiteral(dbmsName) + "')"; }

// Each argument is quoted separately, since each stands in its own literal; the database name also
// gets forward slashes, as it may be a path.
QString SqlConnectCommand(const QString& dsn, const QString& dbmsName, const QString& databaseName,
                          const QString& user, const QString& password) {
  return "TV_SQLCNCT('" + QuoteLiteral(dsn) + "','" + QuoteLiteral(dbmsName) + "','" +
         QuotePathLiteral(databaseName) + "','" + QuoteLiteral(user) + "','" + QuoteLiteral(password) + "')";
}

QString SqlDisconnectCommand(const QString& dsn) { return "TV_SQLDISCNCT('" + QuoteLiteral(dsn) + "')"; }

// Missing answers, text that is no number and zero all count as failure, so a fetch that did not
// go through is never taken as success.
bool IsNonZeroAnswer(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return false;
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok && number != 0;
}

// Tells the server to connect to the slot's source. A slot opened directly uses its stored DBMS
// name and no login; otherwise the login comes from the open database's connect string and the
// source is probed again.
bool ConnectServerSql(int slot) {
  if (!IsUsedSqlSlot(slot)) return false;
  BusyScope busy;
  HourglassScope hourglass;
  SqlConnection& c = g_aSqlConnections[static_cast<std::size_t>(slot)];
  QString user;
  QString password;
  QString dbms;
  if (c.bJetNative) {
    dbms = c.strDbmsName;
  } else {
    const auto& db = g_aSqlDatabases[static_cast<std::size_t>(slot)];
    const QString connect = db ? db->Connect() : QString();
    user = GetConnectValue(connect, "UID");
    password = GetConnectValue(connect, "PWD");
    if (ProbeOdbcSource(slot, user, password)) {
      dbms = FetchValue(QString(), SqlGetDbmsCommand(c.strDbmsName)).toString();
      // Without a translation from the server, the driver's own name is used.
      if (dbms.isEmpty()) dbms = c.strDbmsName;
    }
  }
  // Empty after a failed probe, which has already shown its message, so none is added here.
  if (dbms.isEmpty()) return false;
  const QVariant answer =
      FetchValue(QString(), SqlConnectCommand(c.strDsn, dbms, c.strDatabaseName, user, password));
  Wipe(password);
  if (!IsNonZeroAnswer(answer)) {
    ShowMessage(g_Session.strLogText, GetResString(6516) + c.strDsn, MsgIcon::Exclamation);
    return false;
  }
  return true;
}

// Needs strDsn, so it must run before the slot is cleared.
bool DisconnectServerSql(int slot) {
  if (slot < 0 || slot >= static_cast<int>(g_aSqlConnections.size())) return false;
  const QString dsn = g_aSqlConnections[static_cast<std::size_t>(slot)].strDsn;
  const QVariant answer = FetchValue(QString(), SqlDisconnectCommand(dsn));
  if (!IsNonZeroAnswer(answer)) {
    ShowMessage(g_Session.strLogText, GetResString(6517) + dsn, MsgIcon::Exclamation);
    return false;
  }
  return true;
}

int ConnectDataSource(const std::function<QString()>& chooseSource) {
  const QString name = chooseSource ? chooseSource() : QString();
  // Lets waiting events, such as repainting where the chooser stood, run before the slow steps.
  UI().Yield();
  if (name.isEmpty()) return -1;
  for (const auto& c : g_aSqlConnections) {
    // One source can hold only one slot; the names are compared exactly.
    if (c.strDsn == name) {
      ShowMessage(GetResString(6514) + name, QString(), MsgIcon::Information);
      return -1;
    }
  }
  int slot = -1;
  for (std::size_t i = 0; i < g_aSqlConnections.size(); ++i) {
    // The first free slot is reused: with names "A", "" and "B" the new source gets slot 1. The
    // vectors grow only when none is free.
    if (g_aSqlConnections[i].strDsn.isEmpty()) {
      slot = static_cast<int>(i);
      break;
    }
  }
  if (slot < 0) {
    g_aSqlConnections.emplace_back();
    g_aSqlDatabases.emplace_back();
    slot = static_cast<int>(g_aSqlConnections.size()) - 1;
  }
  const auto index = static_cast<std::size_t>(slot);
  g_aSqlConnections[index] = SqlConnection{};
  // Set before opening, because ProbeOdbcSource and ConnectServerSql refuse a slot without a name.
  g_aSqlConnections[index].strDsn = name;
  g_aSqlConnections[index].bJetNative = 0;

  dao::Error error;
  {
    // The inner block ends the hourglass before a login prompt can appear.
    HourglassScope hourglass;
    g_aSqlDatabases[index] = dao::OpenDatabase(name, false, false, "ODBC", error);
  }
  // The drivers here never ask for a login themselves: the program's own prompt does, and
  // Cancel there is a cancelled driver login.
  QString user;
  // Repeats until the login is accepted, another error comes or the user cancels. `user` keeps the
  // last name typed and is handed to the next prompt.
  while (error && IsLoginFailure(error)) {
    std::optional<SqlLogin> login =
        SqlConnectionHooks().AskLogin ? SqlConnectionHooks().AskLogin(name, user, error.text) : std::nullopt;
    if (!login) {
      // An unset AskLogin hook also lands here. The error number leads to the exit below, which
      // shows no message.
      error = dao::Error(dao::kOperationCancelled, "The login was cancelled");
      break;
    }
    user = login->user;
    HourglassScope hourglass;
    g_aSqlDatabases[index] = dao::OpenDatabaseWithLogin(name, false, login->user, login->password, error);
    Wipe(login->password);
  }
  if (error.number == dao::kOperationCancelled) {
    FreeSlot(slot);
    return -1;
  }
  // A desktop database is not used through ODBC: the probe supplies its file name and connect
  // string, and it is then opened directly.
  if (error.number == dao::kDesktopThroughOdbc) {
    if (!ProbeOdbcSource(slot, QString(), QString())) {
      FreeSlot(slot);
      return -1;
    }
    const SqlConnection& c = g_aSqlConnections[index];
    g_aSqlDatabases[index] = dao::OpenDatabase(c.strDatabaseName, false, false, c.strJetConnect, error);
    if (error) {
      ShowOpenFailure(name, error);
      FreeSlot(slot);
      return -1;
    }
    // Must be set before ConnectServerSql, which then skips the probe and the login.
    g_aSqlConnections[index].bJetNative = -1;
  } else if (error) {
    ShowOpenFailure(name, error);
    FreeSlot(slot);
    return -1;
  }
  if (!ConnectServerSql(slot)) {
    FreeSlot(slot);  // the database opened above is closed with the slot
    return -1;
  }
  g_iCurrentSqlConnection = slot;
  return slot;
}

// When the server refuses, the previous connection stays current.
bool MakeSqlConnectionCurrent(int slot) {
  if (!ConnectServerSql(slot)) return false;
  g_iCurrentSqlConnection = slot;
  return true;
}

// Closes the local database, tells the server, then clears the name, which frees the slot. The
// slot is freed even when the server refuses, and no connection is current afterwards, whichever
// slot was ended.
void DisconnectSqlSlot(int slot) {
  if (slot < 0 || slot >= static_cast<int>(g_aSqlConnections.size())) return;
  const auto index = static_cast<std::size_t>(slot);
  if (g_aSqlDatabases[index]) g_aSqlDatabases[index]->Close();
  g_aSqlDatabases[index].reset();
  g_iCurrentSqlConnection = -1;
  DisconnectServerSql(slot);
  SqlConnection& c = g_aSqlConnections[index];
  c.strDsn.clear();
  c.strDatabaseName.clear();
  c.strDbmsName.clear();
}

// Answers true even when the workstation has no sources; false means that a message was shown.
bool FillOdbcSourceList(const std::function<void(const QString&)>& addItem) {
  dao::odbc::Environment env;
  QString error;
  std::vector<dao::odbc::DataSource> sources;
  if (!env.ok()) {
    error = "the ODBC driver manager could not be started";
  } else if (dao::odbc::ListDataSources(env.handle(), sources, &error)) {
    for (const auto& source : sources) addItem(source.name);
    return true;
  }
  ShowMessage(GetResString(5913) + ":  " + error);
  return false;
}
