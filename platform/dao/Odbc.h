#pragma once
// Small helpers over the ODBC driver manager's wide-character API: text conversion,
// success tests, diagnostic texts, and the lists of data sources and drivers.
#include <sql.h>
#include <sqlext.h>

#include <QString>
#include <QStringList>
#include <vector>

namespace dao::odbc {

// SQL_SUCCESS and SQL_SUCCESS_WITH_INFO both count as success.
inline bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// A nul-terminated copy of text in the driver manager's wide characters.
std::vector<SQLWCHAR> ToWide(const QString& text);
// The first length characters of a wide buffer (a negative length: up to the nul).
QString FromWide(const SQLWCHAR* text, long length);

// The first diagnostic record of handle: its message, and its five-character state in *state.
// Empty when the handle has none.
QString DiagText(SQLSMALLINT handleType, SQLHANDLE handle, QString* state = nullptr);

// One entry of the driver manager's data-source list.
struct DataSource {
  QString name;
  QString driver;  // the description the driver manager gives: the driver's name
};
// One installed driver and its attributes ("Driver=...", "FileUsage=1", ...).
struct Driver {
  QString name;
  QStringList attributes;
  // The value of attribute key ("" when absent), key compared without regard to case.
  QString Attribute(const QString& key) const;
};

// Every data source (user and system) of an environment; false and *error on failure.
bool ListDataSources(SQLHENV env, std::vector<DataSource>& out, QString* error);
// Every installed driver of an environment; false and *error on failure.
bool ListDrivers(SQLHENV env, std::vector<Driver>& out, QString* error);

// A value for a connection string: braces are not understood by every driver, so a value
// is written as it is; false when it holds a character that would end or open an attribute.
bool IsPlainAttributeValue(const QString& value);

// An environment handle set to ODBC 3 behaviour, freed on destruction.
class Environment {
 public:
  Environment();
  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  SQLHENV handle() const { return env_; }
  bool ok() const { return env_ != SQL_NULL_HENV; }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
};

}  // namespace dao::odbc
