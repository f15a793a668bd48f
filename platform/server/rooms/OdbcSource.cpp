#include "OdbcSource.h"

#include <sqlext.h>

#include <algorithm>

#include "Lexer.h"

namespace divoze {

namespace {

bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

std::string DiagText(SQLSMALLINT type, SQLHANDLE handle) {
  if (handle == SQL_NULL_HANDLE) return {};
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLCHAR message[1024] = {};
  SQLSMALLINT length = 0;
  if (!Succeeded(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) return {};
  return std::string(reinterpret_cast<const char*>(message));
}

SQLCHAR* Chars(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

bool AllocEnvironment(SQLHENV* env) {
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, env))) {
    *env = SQL_NULL_HENV;
    return false;
  }
  SQLSetEnvAttr(*env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(SQL_OV_ODBC3)), 0);
  return true;
}

}  // namespace

OdbcSource::~OdbcSource() {
  if (connected_) SQLDisconnect(dbc_);
  if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool OdbcSource::Open(std::string dsn, std::string user, std::string password, std::string* reason) {
  const auto wipe = [&] { std::fill(password.begin(), password.end(), '\0'); };
  if (!AllocEnvironment(&env_)) {
    wipe();
    *reason = "the ODBC driver manager could not be started";
    return false;
  }
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
    dbc_ = SQL_NULL_HDBC;
    wipe();
    *reason = DiagText(SQL_HANDLE_ENV, env_);
    return false;
  }
  const SQLRETURN rc = SQLConnect(dbc_, Chars(dsn), static_cast<SQLSMALLINT>(dsn.size()), Chars(user),
                                  static_cast<SQLSMALLINT>(user.size()), Chars(password),
                                  static_cast<SQLSMALLINT>(password.size()));
  wipe();
  if (!Succeeded(rc)) {
    *reason = DiagText(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  connected_ = true;
  return true;
}

std::optional<std::string> FindOdbcSource(const std::string& dsn) {
  SQLHENV env = SQL_NULL_HENV;
  if (!AllocEnvironment(&env)) return std::nullopt;
  std::optional<std::string> found;
  SQLCHAR name[SQL_MAX_DSN_LENGTH + 1] = {};
  SQLCHAR description[512] = {};
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT descriptionLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (!found && Succeeded(SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                            sizeof description, &descriptionLength))) {
    const std::string listed(reinterpret_cast<const char*>(name));
    if (SameName(listed, dsn)) found = listed;
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

}  // namespace divoze
