#pragma once
// A private ODBC setup for the relational loader's tests, made once per test process in a
// temporary directory (a process makes this one or OdbcSandbox.h's, never both). Its SQLite
// sources have StepAPI=1, so that the driver steps through a result rather than reading
// it whole first.
//
// Data sources:
//   Ledger           ledger.db
//   Mc'Kay\Ledger    ledger.db again, under a name holding a quote and a backslash
//   Stock            stock.db
//
// ledger.db:
//   sales(region varchar(20), product varchar(20), "it's" varchar(20), amount double,
//         qty integer): the six rows of kSalesRows, in their order
//   kinds: one column of each type the driver reports (flag bit, b tinyint, s smallint,
//          i integer, d double, day date, ts timestamp, v varchar(10), t text, bl blob,
//          big bigint), a row of values and a row of NULLs
//   numbers(n integer, label varchar(10)): 1,200 rows, n and label "row <n>" from 1
//   counter(id integer primary key autoincrement, v integer): its sqlite_sequence is the
//          engine's own (system) table
//   "price's list"(code varchar(8), price double): one row
//   item_s(code varchar(8)) and itemxs(other varchar(8)): empty; the first name, taken as
//          a pattern, matches both
// stock.db: items(code varchar(8), price double) with two rows.
#include <QString>

namespace daotest {

struct SalesRow {
  const char* region;  // nullptr: NULL
  const char* product;
  const char* its;
  double amount;
  int qty;             // -1: NULL
};
// North/Tents twice (rows 1 and 3), a NULL quantity (row 2), a NULL region (row 5) and a
// row past the fifth.
inline constexpr SalesRow kSalesRows[] = {
    {"North", "Tents", "O'Neil", 10.5, 3}, {"South", "Tents", "a\\b", 4, -1}, {"North", "Tents", "x", 2.5, 2},
    {"West", "Kayaks", "y", 7, 4},         {nullptr, "Canoes", "z", 1, 1},    {"East", "Stoves", "w", 100, 9},
};

// Makes the setup (once) and returns its directory.
QString LoaderSandboxDir();
// The path of ledger.db.
QString LedgerFile();

}  // namespace daotest
