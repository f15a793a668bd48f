#pragma once
// The desktop database engine: a database opened by data-source name (through ODBC) or
// as a desktop database file (through the ODBC driver installed for its kind), the
// definitions of its tables, and dynasets on its tables with their fields and record
// navigation. Every failure comes back as a numbered error with a text.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace dao {

// The error numbers callers tell apart.
enum ErrorNumber : int {
  kNoCurrentRecord = 3021,     // a value was read, or a move made, with no current record
  kFileNotFound = 3024,        // a desktop database file that does not exist
  kCannotOpenFile = 3051,      // the driver could not open a desktop database file
  kOperationCancelled = 3059,  // the driver's login was cancelled
  kInvalidTable = 3078,        // no such table, or no privileges on it
  kOdbcCallFailed = 3146,      // an ODBC call failed; the driver's text follows
  kOdbcConnectFailed = 3151,   // the connection to a data source failed; the driver's text follows
  kNoDriverForKind = 3170,     // no driver is installed for this kind of desktop database
  kUnknownFileFormat = 3343,   // a file that is not a database of a kind this engine knows
  kObjectClosed = 3420,        // the database or dynaset has been closed
  kDesktopThroughOdbc = 3423,  // the data source is a desktop database: open its file instead
};

struct Error {
  Error() = default;
  Error(int n, QString t, QString s = {}) : number(n), text(std::move(t)), state(std::move(s)) {}
  int number = 0;
  QString text;
  QString state;  // the driver's five-character SQLSTATE, when it reported one
  explicit operator bool() const { return number != 0; }
};

// Field type codes.
enum FieldType : int {
  dbBoolean = 1,
  dbByte = 2,
  dbInteger = 3,
  dbLong = 4,
  dbCurrency = 5,
  dbSingle = 6,
  dbDouble = 7,
  dbDate = 8,
  dbBinary = 9,
  dbText = 10,
  dbLongBinary = 11,
  dbMemo = 12,
  dbGUID = 15,
};

// Attribute bits of a table definition: a system table carries both.
constexpr std::uint32_t dbSystemObject = 0x80000002u;

struct TableDef {
  QString name;  // "schema.table" where the source has schemas
  std::uint32_t attributes = 0;
};

struct Field {
  QString name;
  int type = dbText;
  long size = 0;
};

struct Connection;
struct Statement;

// A dynaset on one table: its fields, and records read in order as the cursor moves.
// A new dynaset stands on its first record (at its end when the table is empty).
class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  const std::vector<Field>& Fields() const { return fields_; }
  bool Eof() const;
  bool Bof() const;
  bool MoveFirst(Error& error);
  bool MoveNext(Error& error);
  bool MovePrevious(Error& error);
  bool MoveLast(Error& error);
  // The value of field index in the current record: a null QVariant for SQL NULL; bool,
  // qlonglong or double for the logical and numeric types, QByteArray for binary ones,
  // QString for the rest.
  QVariant Value(int index, Error& error) const;
  void Close();

 private:
  friend class Database;
  Recordset(std::shared_ptr<Connection> connection, std::unique_ptr<Statement> statement, std::vector<Field> fields);
  bool EnsureRow(std::size_t row, Error& error);

  std::shared_ptr<Connection> connection_;
  std::unique_ptr<Statement> statement_;
  std::vector<Field> fields_;
  std::vector<std::vector<QVariant>> rows_;
  bool complete_ = false;
  bool closed_ = false;
  long position_ = 0;  // -1 before the first record, rows_.size() (when complete) behind the last
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The data-source name, or the path of a desktop database file.
  const QString& Name() const { return name_; }
  // The connect string: for a source opened through ODBC "ODBC;" and the attributes the
  // driver reports for the connection (what its login collected included); for a desktop
  // file the connect string it was opened with.
  const QString& Connect() const { return connect_; }
  bool IsOpen() const;
  void Close();

  // The tables and views, in the driver's order; the source's own tables carry
  // dbSystemObject (those the driver lists as system tables, and SQLite's sqlite_ tables).
  std::vector<TableDef> TableDefs(Error& error) const;
  // A dynaset on the table of that name (as TableDefs lists it). The name is used only
  // as an identifier; a name that is no table gives kInvalidTable.
  std::unique_ptr<Recordset> OpenRecordset(const QString& table, Error& error) const;

 private:
  friend std::unique_ptr<Database> OpenDatabase(const QString&, bool, bool, const QString&, Error&);
  friend std::unique_ptr<Database> OpenDatabaseWithLogin(const QString&, bool, const QString&, const QString&, Error&);
  Database(std::shared_ptr<Connection> connection, QString name, QString connect);

  std::shared_ptr<Connection> connection_;
  QString name_;
  QString connect_;
};

// Opens a database. connect "ODBC" (optionally followed by ";" and attributes such as
// "DSN=...;UID=...;PWD=...") opens the data source name through ODBC; a data source whose
// driver works on files gives kDesktopThroughOdbc. Any other connect string opens name as
// a desktop database file: "" for a file of the engine's own kinds (SQLite, or an .mdb
// file), a kind such as "dBase IV;" or "Paradox 4.x;" for other desktop databases.
// exclusive is accepted for compatibility; readOnly opens the connection read-only.
std::unique_ptr<Database> OpenDatabase(const QString& name, bool exclusive, bool readOnly, const QString& connect,
                                       Error& error);
// Opens the data source dsn through ODBC with a user and password the caller asked for (the
// drivers here never ask themselves). The database's Connect() holds them as given, whatever
// form the driver reports them in.
std::unique_ptr<Database> OpenDatabaseWithLogin(const QString& dsn, bool readOnly, const QString& user,
                                                const QString& password, Error& error);

}  // namespace dao
