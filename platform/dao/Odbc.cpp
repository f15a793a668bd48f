/*
 * Puts a thin layer over the ODBC driver manager's wide-character calls: text conversion,
 * diagnostics, lists of data sources and drivers, and the environment handle the lists need. The
 * two listing functions walk the manager's entries with a first fetch and then next fetches until
 * no data is left. Failures come back as false, with the text from DiagText if the caller wants
 * it.
 */
#include "Odbc.h"

#include <algorithm>

namespace dao::odbc {

namespace {

// Large enough for any name the driver manager's configuration files can hold.
constexpr SQLSMALLINT kNameChars = 1024;
constexpr SQLSMALLINT kAttributeChars = 8192;

}  // namespace

// Copies UTF-16 units one for one and adds the nul that calls using SQL_NTS rely on.
std::vector<SQLWCHAR> ToWide(const QString& text) {
  std::vector<SQLWCHAR> out;
  out.reserve(static_cast<std::size_t>(text.size()) + 1);
  for (QChar c : text) out.push_back(static_cast<SQLWCHAR>(c.unicode()));
  out.push_back(0);
  return out;
}

// A negative length means the text ends at its nul; otherwise exactly length units are copied.
QString FromWide(const SQLWCHAR* text, long length) {
  if (!text) return {};
  if (length < 0) {
    length = 0;
    while (text[length] != 0) ++length;
  }
  QString out;
  out.reserve(static_cast<qsizetype>(length));
  for (long i = 0; i < length; ++i) out.append(QChar(static_cast<char16_t>(text[i])));
  return out;
}

// Reads the first diagnostic record only. state is cleared up front, so no earlier code survives
// when there is no record.
QString DiagText(SQLSMALLINT handleType, SQLHANDLE handle, QString* state) {
  if (state) state->clear();
  if (handle == SQL_NULL_HANDLE) return {};
  SQLWCHAR sqlState[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  std::vector<SQLWCHAR> message(1024);
  SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, sqlState, &native, message.data(),
                                static_cast<SQLSMALLINT>(message.size()), &length);
  // length leaves out the nul, so a text of 1024 units was already cut by the 1024 buffer. A
  // length of 1500 leads to a second read with 1501.
  if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
    message.resize(static_cast<std::size_t>(length) + 1);
    rc = SQLGetDiagRecW(handleType, handle, 1, sqlState, &native, message.data(),
                        static_cast<SQLSMALLINT>(message.size()), &length);
  }
  if (!Succeeded(rc)) return {};
  if (state) *state = FromWide(sqlState, -1);
  long shown = std::min<long>(length, static_cast<long>(message.size()) - 1);
  return FromWide(message.data(), shown).trimmed();
}

// The first matching key wins. A missing key and an empty value both give an empty string.
QString Driver::Attribute(const QString& key) const {
  for (const QString& pair : attributes) {
    qsizetype eq = pair.indexOf('=');
    if (eq > 0 && pair.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return pair.mid(eq + 1).trimmed();
  }
  return {};
}

// On failure, out keeps the entries read so far, so the result has to be checked before the list
// is used.
bool ListDataSources(SQLHENV env, std::vector<DataSource>& out, QString* error) {
  out.clear();
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLWCHAR name[kNameChars] = {};
    SQLWCHAR description[kNameChars] = {};
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    SQLRETURN rc = SQLDataSourcesW(env, direction, name, kNameChars, &nameLength, description, kNameChars,
                                   &descriptionLength);
    if (rc == SQL_NO_DATA) return true;
    if (!Succeeded(rc)) {
      if (error) *error = DiagText(SQL_HANDLE_ENV, env);
      return false;
    }
    out.push_back({FromWide(name, std::min<long>(nameLength, kNameChars - 1)),
                   FromWide(description, std::min<long>(descriptionLength, kNameChars - 1))});
    direction = SQL_FETCH_NEXT;
  }
}

bool ListDrivers(SQLHENV env, std::vector<Driver>& out, QString* error) {
  out.clear();
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLWCHAR name[kNameChars] = {};
    std::vector<SQLWCHAR> attributes(kAttributeChars, 0);
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLRETURN rc = SQLDriversW(env, direction, name, kNameChars, &nameLength, attributes.data(), kAttributeChars,
                               &attributesLength);
    if (rc == SQL_NO_DATA) return true;
    if (!Succeeded(rc)) {
      if (error) *error = DiagText(SQL_HANDLE_ENV, env);
      return false;
    }
    Driver driver;
    driver.name = FromWide(name, std::min<long>(nameLength, kNameChars - 1));
    // The attributes are nul-separated pairs ending with two nuls.
    std::size_t start = 0;
    // For "A=1", nul, "B=2", nul, nul the pairs end at 3 and 7; start is then 8, where the second
    // nul stops the loop. The bound i + 1 keeps attributes[start] inside the buffer.
    for (std::size_t i = 0; i + 1 < attributes.size(); ++i) {
      if (attributes[i] != 0) continue;
      if (i > start) driver.attributes.push_back(FromWide(attributes.data() + start, static_cast<long>(i - start)));
      start = i + 1;
      if (attributes[start] == 0) break;
    }
    out.push_back(driver);
    direction = SQL_FETCH_NEXT;
  }
}

// ';' ends an attribute, braces quote one, and a nul would cut off the whole connect string.
bool IsPlainAttributeValue(const QString& value) {
  return !value.contains(';') && !value.contains('{') && !value.contains('}') && !value.contains(QChar(0));
}

Environment::Environment() {
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) {
    env_ = SQL_NULL_HENV;
    return;
  }
  // The version must be declared before the environment is used for listing or connecting; the
  // driver manager otherwise rejects those calls as out of sequence.
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3)), 0);
}

Environment::~Environment() {
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

}  // namespace dao::odbc
