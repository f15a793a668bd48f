/*
 * Opens databases through ODBC and wraps the live connection in a Database. OpenDatabase splits
 * the connect string and goes one of two ways: a leading "ODBC" leads to a data source through
 * OpenOdbcSource, while an empty head leads to a file whose first bytes pick the driver.
 * OpenDatabaseWithLogin takes the data-source way with a login passed separately. Both ways meet
 * in Connect, which fills the Connection. A failed open returns null with the reason in error,
 * which is cleared at the start of either call.
 */
#include <QFile>
#include <QFileInfo>

#include "Connection.h"
#include "Dao.h"

namespace dao {

namespace {

Error Fail(int number, const QString& text) { return Error{number, text}; }

// The connect string split into its leading word ("ODBC", a desktop kind, or "") and the
// key=value attributes after it.
struct ConnectParts {
  QString head;
  QList<QPair<QString, QString>> attributes;
};

// "ODBC;DSN=stock;UID=kim" gives the head "ODBC" and the pairs DSN/stock and UID/kim. Only a first
// item without '=' can become the head; a later bare word, or an item starting with '=', is
// dropped.
ConnectParts SplitConnect(const QString& connect) {
  ConnectParts parts;
  const QStringList items = connect.split(';');
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString item = items[i].trimmed();
    qsizetype eq = item.indexOf('=');
    if (i == 0 && eq < 0) {
      parts.head = item;
    } else if (eq > 0) {
      parts.attributes.append({item.left(eq).trimmed(), item.mid(eq + 1)});
    }
  }
  return parts;
}

bool IsOdbcConnect(const ConnectParts& parts) { return parts.head.compare("ODBC", Qt::CaseInsensitive) == 0; }

// Whether the data source's driver works on files (a desktop database kind), as the
// driver's FileUsage attribute (1 files are tables, 2 files are databases) says.
bool IsDesktopSource(SQLHENV env, const QString& dsn) {
  std::vector<odbc::DataSource> sources;
  std::vector<odbc::Driver> drivers;
  if (!odbc::ListDataSources(env, sources, nullptr) || !odbc::ListDrivers(env, drivers, nullptr)) return false;
  for (const auto& source : sources) {
    if (source.name.compare(dsn, Qt::CaseInsensitive) != 0) continue;
    for (const auto& driver : drivers) {
      if (driver.name.compare(source.driver, Qt::CaseInsensitive) != 0) continue;
      const QString usage = driver.Attribute("FileUsage");
      return usage == "1" || usage == "2";
    }
    return false;
  }
  return false;
}

enum class FileKind { Unknown, Sqlite, Access };

// Goes by content, not by file extension. The SQLite mark is 16 bytes, its closing nul included;
// the other two are 15 bytes at offset 4, hence the minimum of 19. A file that can't be read, or
// is too short, is Unknown.
FileKind DetectFileKind(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return FileKind::Unknown;
  const QByteArray head = file.read(32);
  if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return FileKind::Sqlite;
  if (head.size() >= 19 && (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB"))
    return FileKind::Access;
  return FileKind::Unknown;
}

// The installed driver whose library is the one named (by part of its file name).
QString FindDriver(SQLHENV env, const QString& libraryPart) {
  std::vector<odbc::Driver> drivers;
  if (!odbc::ListDrivers(env, drivers, nullptr)) return {};
  for (const auto& driver : drivers) {
    const QString library = QFileInfo(driver.Attribute("Driver")).fileName();
    if (library.contains(libraryPart, Qt::CaseInsensitive)) return driver.name;
  }
  return {};
}

bool Connect(Connection& connection, const QString& connectString, bool readOnly, QString* outString,
             QString* diagnostic, QString* state = nullptr) {
  // Without a connection handle there is nothing to ask for a diagnostic, so the text comes from
  // the environment.
  if (!odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, connection.env.handle(), &connection.dbc))) {
    connection.dbc = SQL_NULL_HDBC;
    *diagnostic = odbc::DiagText(SQL_HANDLE_ENV, connection.env.handle());
    return false;
  }
  // Set before connecting, so that the driver knows the mode when it opens the source.
  if (readOnly)
    SQLSetConnectAttrW(connection.dbc, SQL_ATTR_ACCESS_MODE,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_MODE_READ_ONLY)), 0);
  std::vector<SQLWCHAR> in = odbc::ToWide(connectString);
  std::vector<SQLWCHAR> out(4096, 0);
  SQLSMALLINT outLength = 0;
  // NOPROMPT makes a missing or wrong login fail here instead of bringing up a driver's dialog.
  SQLRETURN rc = SQLDriverConnectW(connection.dbc, nullptr, in.data(), SQL_NTS, out.data(),
                                   static_cast<SQLSMALLINT>(out.size()), &outLength, SQL_DRIVER_NOPROMPT);
  // The diagnostic has to be read before Close, which frees the handle that holds it.
  if (!odbc::Succeeded(rc)) {
    *diagnostic = odbc::DiagText(SQL_HANDLE_DBC, connection.dbc, state);
    connection.Close();
    return false;
  }
  connection.connected = true;
  // The driver reports the full length even when it had to cut the text, so the length is limited
  // to the buffer: a reported 5000 reads 4095 characters.
  if (outString) *outString = odbc::FromWide(out.data(), std::min<long>(outLength, static_cast<long>(out.size()) - 1));
  return true;
}

QString WithReason(const QString& text, const QString& diagnostic) {
  return diagnostic.isEmpty() ? text : text + ": " + diagnostic;
}

// An attribute value of a connect string: in braces (a brace inside doubled) when it holds
// what would end the attribute or has blanks at its ends.
QString AttributeValue(const QString& value) {
  if (odbc::IsPlainAttributeValue(value) && value.trimmed() == value) return value;
  // The value a;b} becomes {a;b}}}: the inner brace is doubled and the last one closes the value.
  QString braced = value;
  braced.replace('}', "}}");
  return "{" + braced + "}";
}

// The key=value items of a connect string, a value in braces kept whole (';' inside it
// included).
QStringList AttributeItems(const QString& connect) {
  QStringList items;
  QString item;
  bool braced = false;
  for (qsizetype i = 0; i < connect.size(); ++i) {
    const QChar c = connect[i];
    if (braced) {
      item += c;
      if (c == '}') {
        // A doubled brace is part of the value: both are taken in one step, or the second would be
        // read as the closing one.
        if (i + 1 < connect.size() && connect[i + 1] == '}') item += connect[++i];
        else braced = false;
      }
    } else if (c == ';') {
      if (!item.isEmpty()) items << item;
      item.clear();
    } else {
      // A brace opens a quoted value only right after '='; elsewhere it is an ordinary character.
      if (c == '{' && item.endsWith('=')) braced = true;
      item += c;
    }
  }
  if (!item.isEmpty()) items << item;
  return items;
}

bool IsLoginAttribute(const QString& key) {
  for (const char* k : {"UID", "PWD", "USER", "PASSWORD", "USERNAME"})
    if (key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The ODBC branch of the open: dsn checked, desktop sources refused, then connected with
// the attributes.
std::shared_ptr<Connection> OpenOdbcSource(const QString& dsn, const QString& attributes, bool readOnly,
                                           QString* reported, Error& error) {
  auto connection = std::make_shared<Connection>();
  if (!connection->env.ok()) {
    error = Fail(kOdbcCallFailed, "The ODBC driver manager could not be started");
    return nullptr;
  }
  if (dsn.isEmpty()) {
    error = Fail(kOdbcConnectFailed, "No data source name was given");
    return nullptr;
  }
  // dsn goes into the connect string without braces, so a ';' in it would end the DSN value and
  // turn the rest into attributes.
  if (!odbc::IsPlainAttributeValue(dsn)) {
    error = Fail(kOdbcConnectFailed, QString("The data source name '%1' holds a character that ODBC cannot take").arg(dsn));
    return nullptr;
  }
  if (IsDesktopSource(connection->env.handle(), dsn)) {
    error = Fail(kDesktopThroughOdbc,
                 QString("The data source '%1' holds a desktop database, which is opened as a file, not through ODBC")
                     .arg(dsn));
    return nullptr;
  }
  QString diagnostic;
  QString state;
  if (!Connect(*connection, "DSN=" + dsn + ";" + attributes, readOnly, reported, &diagnostic, &state)) {
    error = Fail(kOdbcConnectFailed, WithReason(QString("ODBC connection to '%1' failed").arg(dsn), diagnostic));
    // The SQLSTATE is passed on separately so that callers need not search the text for it; it
    // stays empty if no connection handle could be made.
    error.state = state;
    return nullptr;
  }
  return connection;
}

}  // namespace

Database::Database(std::shared_ptr<Connection> connection, QString name, QString connect)
    : connection_(std::move(connection)), name_(std::move(name)), connect_(std::move(connect)) {}

Database::~Database() { Close(); }

bool Database::IsOpen() const { return connection_ && connection_->connected; }

// Open dynasets share this connection, so they lose it too: the statement handles listed in it are
// freed and nulled before the disconnect. A second call finds only null handles and does nothing.
void Database::Close() {
  if (connection_) connection_->Close();
}

std::unique_ptr<Database> OpenDatabase(const QString& name, bool /*exclusive*/, bool readOnly, const QString& connect,
                                       Error& error) {
  error = {};
  const ConnectParts parts = SplitConnect(connect);
  if (IsOdbcConnect(parts)) {
    // By data-source name: the DSN attribute when given, else the database name.
    QString dsn = name.trimmed();
    QString attributes;
    for (const auto& [key, value] : parts.attributes) {
      // DSN is taken out of the attributes because OpenOdbcSource writes it itself. Name "sales"
      // with "ODBC;DSN=stock;UID=kim" ends as dsn "stock" and attributes "UID=kim;".
      if (key.compare("DSN", Qt::CaseInsensitive) == 0) {
        dsn = value.trimmed();
        continue;
      }
      attributes += key + "=" + value + ";";
    }
    QString reported;
    std::shared_ptr<Connection> odbcConnection = OpenOdbcSource(dsn, attributes, readOnly, &reported, error);
    if (!odbcConnection) return nullptr;
    // The constructor is private and open to friends only, so std::make_unique can't be used here.
    return std::unique_ptr<Database>(new Database(odbcConnection, dsn, "ODBC;" + reported));
  }

  auto connection = std::make_shared<Connection>();
  if (!connection->env.ok()) {
    error = Fail(kOdbcCallFailed, "The ODBC driver manager could not be started");
    return nullptr;
  }

  // A desktop database file.
  const QString path = name.trimmed();
  // From here the checks go from the kind to the path, the contents and the driver, so the error
  // names the first obstacle. A head such as "dBase IV" ends here, before the path is looked at.
  if (!parts.head.isEmpty()) {
    error = Fail(kNoDriverForKind,
                 QString("No driver is installed for desktop databases of the kind '%1'").arg(parts.head));
    return nullptr;
  }
  if (path.isEmpty()) {
    error = Fail(kFileNotFound, "No database file was given");
    return nullptr;
  }
  if (!QFileInfo(path).isFile()) {
    error = Fail(kFileNotFound, QString("Could not find file '%1'").arg(path));
    return nullptr;
  }
  const FileKind kind = DetectFileKind(path);
  if (kind == FileKind::Unknown) {
    error = Fail(kUnknownFileFormat, QString("'%1' is not a database file of a known kind").arg(path));
    return nullptr;
  }
  const bool sqlite = kind == FileKind::Sqlite;
  const QString driver = FindDriver(connection->env.handle(), sqlite ? "sqlite3odbc" : "mdbodbc");
  if (driver.isEmpty()) {
    error = Fail(kNoDriverForKind, QString("No ODBC driver for %1 files is installed").arg(sqlite ? "SQLite" : ".mdb"));
    return nullptr;
  }
  if (!odbc::IsPlainAttributeValue(path) || !odbc::IsPlainAttributeValue(driver)) {
    error = Fail(kCannotOpenFile, QString("The path '%1' holds a character (; { or }) that the driver cannot take").arg(path));
    return nullptr;
  }
  // NoCreat keeps the SQLite driver from making a new, empty database if the file disappears after
  // the check above.
  const QString connectString = sqlite ? "DRIVER={" + driver + "};Database=" + path + ";NoCreat=1;"
                                       : "DRIVER={" + driver + "};DBQ=" + path + ";";
  QString diagnostic;
  if (!Connect(*connection, connectString, readOnly, nullptr, &diagnostic)) {
    error = Fail(kCannotOpenFile, WithReason(QString("The file '%1' cannot be opened").arg(path), diagnostic));
    return nullptr;
  }
  return std::unique_ptr<Database>(new Database(connection, path, connect));
}

std::unique_ptr<Database> OpenDatabaseWithLogin(const QString& dsn, bool readOnly, const QString& user,
                                                const QString& password, Error& error) {
  error = {};
  const QString name = dsn.trimmed();
  const QString login = "UID=" + AttributeValue(user) + ";PWD=" + AttributeValue(password) + ";";
  QString reported;
  std::shared_ptr<Connection> connection = OpenOdbcSource(name, login, readOnly, &reported, error);
  if (!connection) return nullptr;
  // The driver may report the login in a form of its own (escaped): keep it as it was given.
  QString connect = "ODBC;";
  // Drops the reported login under its various key names and keeps the other items; the caller's
  // own login then goes at the end, so it appears once.
  for (const QString& item : AttributeItems(reported)) {
    const qsizetype eq = item.indexOf('=');
    if (eq > 0 && IsLoginAttribute(item.left(eq).trimmed())) continue;
    connect += item + ";";
  }
  connect += login;
  return std::unique_ptr<Database>(new Database(connection, name, connect));
}

}  // namespace dao
