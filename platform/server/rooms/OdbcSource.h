#pragma once
// One connection to a relational data source through the ODBC driver manager, by
// data-source name, closed when the object goes. The user and password are only handed to
// the driver.
#include <sql.h>

#include <optional>
#include <string>

namespace divoze {

class OdbcSource {
 public:
  OdbcSource() = default;
  OdbcSource(const OdbcSource&) = delete;
  OdbcSource& operator=(const OdbcSource&) = delete;
  ~OdbcSource();

  // Connects; the driver's reason in *reason on failure.
  bool Open(std::string dsn, std::string user, std::string password, std::string* reason);

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// The data source of that name (without regard to case) as the driver manager lists it;
// nothing when it lists none.
std::optional<std::string> FindOdbcSource(const std::string& dsn);

}  // namespace divoze
