#pragma once
// One statement handle on a connection, freed with the dynaset or, first, with the
// connection (internal to the engine).
#include "Connection.h"
#include "Dao.h"

namespace dao {

struct Statement {
  explicit Statement(Connection& connection) : connection_(&connection) {
    if (!connection.connected ||
        !odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.dbc, &handle_))) {
      handle_ = SQL_NULL_HSTMT;
      return;
    }
    connection.statements.push_back(&handle_);
  }
  ~Statement() {
    if (handle_ != SQL_NULL_HSTMT) {
      SQLFreeHandle(SQL_HANDLE_STMT, handle_);
      connection_->Forget(&handle_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return handle_ != SQL_NULL_HSTMT; }
  SQLHSTMT handle() const { return handle_; }

 private:
  Connection* connection_;
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

}  // namespace dao
