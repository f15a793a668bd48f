#pragma once
// One connection to a relational data source through the ODBC driver manager, by
// data-source name, closed when the object goes, with the catalogue reads, the one kind
// of query the reach-through of a formula needs, and the rows of a table a relational
// loader reads. The user and password are only handed to
// the driver.
#include <sql.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace divoze {

class OdbcSource {
 public:
  OdbcSource() = default;
  OdbcSource(const OdbcSource&) = delete;
  OdbcSource& operator=(const OdbcSource&) = delete;
  ~OdbcSource();

  // Connects; the driver's reason in *reason on failure.
  bool Open(std::string dsn, std::string user, std::string password, std::string* reason);

  // A table of the source, as its catalogue lists it.
  struct Table {
    std::string schema;  // empty where the source has no schemas
    std::string name;
    // "schema.table", or the name alone.
    std::string Shown() const { return schema.empty() ? name : schema + "." + name; }
  };
  // The table shown by that name, found as it is written or else without regard to case;
  // nothing when the source lists none (*reason says why when the catalogue could not be read).
  std::optional<Table> FindTable(const std::string& shown, std::string* reason);
  // The table's columns in their order; nothing when they could not be read.
  std::optional<std::vector<std::string>> Columns(const Table& table, std::string* reason);

  // One row of a selection: a text per column, nothing for NULL.
  using Row = std::vector<std::optional<std::string>>;
  // Selects the columns of the table's rows whose condition columns each hold one of their
  // values, at most maxRows rows. The table and the columns are used as quoted identifiers
  // and the values as parameters, never as SQL text. False with *reason on failure.
  bool Select(const Table& table, const std::vector<std::string>& columns,
              const std::vector<std::pair<std::string, std::vector<std::string>>>& conditions, std::size_t maxRows,
              std::vector<Row>& rows, std::string* reason);

  // The rows of one forward-only SELECT of the columns of the whole table, read one at a
  // time (the table and the columns as quoted identifiers). It is used while the source is.
  class Rows {
   public:
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    // The next row; false at its end, and when the source fails (*reason then says why).
    bool Next(Row& row, std::string* reason);

   private:
    friend class OdbcSource;
    Rows() = default;
    SQLHSTMT statement_ = SQL_NULL_HSTMT;
    std::size_t columns_ = 0;
  };
  // Nothing, with *reason, when the source refuses the SELECT.
  std::unique_ptr<Rows> Read(const Table& table, const std::vector<std::string>& columns, std::string* reason);

 private:
  // "SELECT <columns> FROM <table>" of quoted identifiers; false with *reason when a name
  // cannot be quoted.
  bool SelectText(const Table& table, const std::vector<std::string>& columns, std::string& sql, std::string* reason);
  // The identifier quoted for the source; nothing when the source quotes none and the
  // name is not a plain one.
  std::optional<std::string> Quoted(const std::string& identifier);
  // Appends the identifier quoted; false with *reason when it cannot be quoted.
  bool AppendQuoted(const std::string& identifier, std::string& sql, std::string* reason);

  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  bool connected_ = false;
};

// The data source of that name (without regard to case) as the driver manager lists it;
// nothing when it lists none.
std::optional<std::string> FindOdbcSource(const std::string& dsn);

}  // namespace divoze
