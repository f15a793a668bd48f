/*
 * Builds the loader tests' databases and ODBC sources in a temporary directory. The first call to
 * LoaderSandboxDir, directly or through LedgerFile, writes ledger.db and stock.db, then passes the
 * source entries to WriteOdbcSetup, which points the process's ODBC environment at them. Later
 * calls return the same path. A test must make that first call before it uses ODBC, or the driver
 * manager will not know these sources.
 */
#include "LoaderSandbox.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "OdbcSandbox.h"

namespace daotest {

namespace {

// An SQL literal with quotes doubled, so it's becomes 'it''s'; a null pointer becomes the bare
// word null.
QString Literal(const char* text) {
  return text ? "'" + QString::fromUtf8(text).replace("'", "''") + "'" : QStringLiteral("null");
}

QString MakeLoaderSandbox() {
  // Static, so that the directory lasts beyond this call; QTemporaryDir deletes it when destroyed
  // at exit.
  static std::unique_ptr<QTemporaryDir> dir;
  dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tolvar-sqlload-XXXXXX");
  const QString root = dir->path();
  QString ledger = "create table sales(region varchar(20), product varchar(20), \"it's\" varchar(20), amount double,"
                   " qty integer);";
  // The texts go to one arg call, which fills all places at once, so a percent sign in a value is
  // not taken for a place. A negative quantity is written as null.
  for (const SalesRow& r : kSalesRows)
    ledger += QString("insert into sales values(%1, %2, %3, %4, %5);")
                  .arg(Literal(r.region), Literal(r.product), Literal(r.its), QString::number(r.amount),
                       r.qty < 0 ? QStringLiteral("null") : QString::number(r.qty));
  // The recursive query counts from 1 to 1200 to fill numbers, and the autoincrement key makes
  // SQLite add its sqlite_sequence table.
  ledger +=
      "create table kinds(flag bit, b tinyint, s smallint, i integer, d double, day date, ts timestamp,"
      " v varchar(10), t text, bl blob, big bigint);"
      "insert into kinds values(1, 2, 3, 4, 5.5, '2024-01-31', '2024-01-31 10:00:00', 'vee', 'tee', x'0102',"
      " 1234567890123);"
      "insert into kinds values(null, null, null, null, null, null, null, null, null, null, null);"
      "create table numbers(n integer, label varchar(10));"
      "with recursive c(n) as (select 1 union all select n + 1 from c where n < 1200)"
      " insert into numbers select n, 'row ' || n from c;"
      "create table counter(id integer primary key autoincrement, v integer); insert into counter(v) values(1);"
      "create table \"price's list\"(code varchar(8), price double); insert into \"price's list\" values('A1', 2.5);"
      "create table item_s(code varchar(8)); create table itemxs(other varchar(8));";
  CreateSqliteFile(root + "/ledger.db", ledger);
  CreateSqliteFile(root + "/stock.db", "create table items(code varchar(8), price double);"
                                       "insert into items values('A1', 2.5); insert into items values('B2', 4);");
  QString ini;
  // StepAPI=1 goes into each entry, as the driver reads this option per source.
  auto source = [&ini](const QString& name, const QString& file) {
    ini += "[" + name + "]\nDriver=SQLite3\nDatabase=" + file + "\nNoCreat=1\nStepAPI=1\n\n";
  };
  source("Ledger", root + "/ledger.db");
  source("Mc'Kay\\Ledger", root + "/ledger.db");
  source("Stock", root + "/stock.db");
  WriteOdbcSetup(root, ini);
  return root;
}

}  // namespace

// The function-local static runs the setup once, even when several threads ask first.
QString LoaderSandboxDir() {
  static const QString dir = MakeLoaderSandbox();
  return dir;
}

QString LedgerFile() { return LoaderSandboxDir() + "/ledger.db"; }

}  // namespace daotest
