#pragma once
// The ODBC connection behind a database and its dynasets (internal to the engine).
#include <algorithm>
#include <vector>

#include "Odbc.h"

namespace dao {

struct Connection {
  odbc::Environment env;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  // The statement handles of the open dynasets, freed before the connection ends.
  std::vector<SQLHSTMT*> statements;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  void Close() {
    for (SQLHSTMT* statement : statements) {
      if (*statement != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, *statement);
      *statement = SQL_NULL_HSTMT;
    }
    statements.clear();
    if (connected) SQLDisconnect(dbc);
    connected = false;
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc = SQL_NULL_HDBC;
  }
  void Forget(SQLHSTMT* statement) { std::erase(statements, statement); }
};

}  // namespace dao
