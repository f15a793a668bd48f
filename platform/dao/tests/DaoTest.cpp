/*
 * Exercises opening databases, listing tables and moving through dynasets against real SQLite
 * files and the ODBC driver manager. The fixture prepares the shared sandbox before each test
 * body, because the driver manager must find the sandbox's configuration when a source is opened.
 * Tests then go from OpenDatabase to OpenRecordset and read fields through ValueOf, which also
 * checks that no error was set. Expected values come from the tables and sources written in
 * OdbcSandbox.cpp, so a change there must be matched here.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Dao.h"
#include "Odbc.h"
#include "OdbcSandbox.h"

using namespace dao;

namespace {

class DaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp, so without the driver neither the sandbox nor the test body
    // runs.
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::SandboxDir();
  }
};

// Uses EXPECT, since the fatal ASSERT forms cannot return from a function with a result; callers
// assert the pointer themselves before using it.
std::unique_ptr<Database> OpenSource(const QString& dsn) {
  Error error;
  auto db = OpenDatabase(dsn, false, false, "ODBC", error);
  EXPECT_FALSE(error) << error.text.toStdString();
  return db;
}

QVariant ValueOf(const Recordset& rs, int field) {
  Error error;
  QVariant v = rs.Value(field, error);
  EXPECT_FALSE(error) << error.text.toStdString();
  return v;
}

}  // namespace

TEST_F(DaoTest, OpensSourceByNameAndReportsTheDriversConnectString) {
  auto db = OpenSource("Secure");
  ASSERT_TRUE(db && db->IsOpen());
  EXPECT_EQ(db->Name(), "Secure");
  EXPECT_TRUE(db->Connect().startsWith("ODBC;DSN=Secure;")) << db->Connect().toStdString();
  // The caller passed only "ODBC", so the password must have come from the source's own entry and
  // been reported back by the driver.
  EXPECT_TRUE(db->Connect().contains(QString("PWD=") + daotest::kSecurePassword));
  EXPECT_TRUE(db->Connect().contains("Database=" + daotest::SandboxPath("sales.db")));
  db->Close();
  EXPECT_FALSE(db->IsOpen());
}

TEST_F(DaoTest, AttributesOfTheConnectStringReachTheDriver) {
  Error error;
  // The name is empty, so the DSN attribute has to supply it. The Sales entry sets no password,
  // which means PWD=given can only have come from this string.
  auto db = OpenDatabase("", false, false, "ODBC;DSN=Sales;PWD=given", error);
  ASSERT_TRUE(db) << error.text.toStdString();
  EXPECT_EQ(db->Name(), "Sales");
  EXPECT_TRUE(db->Connect().contains("PWD=given"));
}

TEST_F(DaoTest, ListsTableDefinitionsAndReadsFieldsAndRecords) {
  auto db = OpenSource("Sales");
  ASSERT_TRUE(db);
  Error error;
  auto defs = db->TableDefs(error);
  ASSERT_FALSE(error) << error.text.toStdString();
  QStringList names;
  for (const auto& def : defs) {
    if (!(def.attributes & dbSystemObject)) names << def.name;
  }
  EXPECT_TRUE(names.contains("sales"));
  EXPECT_TRUE(names.contains("odd name"));

  auto rs = db->OpenRecordset("sales", error);
  ASSERT_TRUE(rs) << error.text.toStdString();
  std::vector<std::pair<QString, int>> fields;
  for (const auto& f : rs->Fields()) fields.emplace_back(f.name, f.type);
  // The types follow the create statement through the driver and FieldTypeOf: varchar(20) is
  // within 255 and stays dbText, while a text column becomes dbMemo and the blob dbBinary.
  const std::vector<std::pair<QString, int>> expected = {{"id", dbLong},    {"region", dbText}, {"amount", dbDouble},
                                                         {"qty", dbInteger}, {"sold", dbDate},   {"note", dbMemo},
                                                         {"pic", dbBinary}};
  EXPECT_EQ(fields, expected);

  ASSERT_FALSE(rs->Eof());
  // Integer fields of every width are read as qlonglong, so the expected value is given that type
  // as well.
  EXPECT_EQ(ValueOf(*rs, 0), QVariant(qlonglong(1)));
  EXPECT_EQ(ValueOf(*rs, 1), QVariant("North"));
  EXPECT_EQ(ValueOf(*rs, 2), QVariant(12.5));
  // Dates are not converted; the driver's text is compared as it is.
  EXPECT_EQ(ValueOf(*rs, 4), QVariant("2020-01-31"));
  EXPECT_EQ(ValueOf(*rs, 6), QVariant(QByteArray("\x01\x02")));
  ASSERT_TRUE(rs->MoveNext(error));
  EXPECT_EQ(ValueOf(*rs, 1), QVariant("O'Neil"));
  EXPECT_TRUE(ValueOf(*rs, 4).isNull());
  EXPECT_TRUE(ValueOf(*rs, 6).isNull());
  ASSERT_TRUE(rs->MoveNext(error));
  // The sandbox table has three rows. This third move leaves the last one and still succeeds, with
  // the cursor at Eof; only the move after it fails.
  ASSERT_TRUE(rs->MoveNext(error));
  EXPECT_TRUE(rs->Eof());
  // The returned value is of no interest here; the call is made for the error it sets.
  rs->Value(0, error);
  EXPECT_EQ(error.number, kNoCurrentRecord);
  EXPECT_FALSE(rs->MoveNext(error));
  EXPECT_EQ(error.number, kNoCurrentRecord);

  // Back to the first record, before it, and to the last.
  ASSERT_TRUE(rs->MoveFirst(error));
  // Reaching the end released the statement, so this value can only come from the kept rows.
  EXPECT_EQ(ValueOf(*rs, 0), QVariant(qlonglong(1)));
  ASSERT_TRUE(rs->MovePrevious(error));
  EXPECT_TRUE(rs->Bof());
  // Starts from before the first record, showing that MoveLast does not depend on where the cursor
  // stands.
  ASSERT_TRUE(rs->MoveLast(error));
  EXPECT_EQ(ValueOf(*rs, 1), QVariant("South"));
  EXPECT_EQ(ValueOf(*rs, 2), QVariant(-1.25));
}

TEST_F(DaoTest, TableNamesAreIdentifiersNotSql) {
  auto db = OpenSource("Sales");
  ASSERT_TRUE(db);
  Error error;
  auto odd = db->OpenRecordset("odd name", error);
  ASSERT_TRUE(odd) << error.text.toStdString();
  EXPECT_EQ(ValueOf(*odd, 0), QVariant(qlonglong(42)));

  // An unknown name, one carrying a second statement and one that would close a quoted identifier
  // and comment out the rest. None equals a listed table, so each ends as kInvalidTable with the
  // asked name in the text.
  for (const QString& bad : {QString("nosuch"), QString("sales; drop table sales"), QString("sales\" --")}) {
    auto rs = db->OpenRecordset(bad, error);
    EXPECT_FALSE(rs);
    EXPECT_EQ(error.number, kInvalidTable) << bad.toStdString();
    EXPECT_TRUE(error.text.contains(bad));
  }
  EXPECT_TRUE(db->OpenRecordset("SALES", error)) << "table names are found without regard to case";
}

// Checks values that need several SQLGetData calls. The hex text is 12,000 zeros, doubled to
// 24,000 characters by the replacement and cut to 10,001; the odd length ends it in x, and END
// makes 10,004. That is read as 4096, 4096 and 1812 characters, so anything lost or repeated at a
// boundary changes the size or the ending.
TEST_F(DaoTest, LongValuesAreReadWhole) {
  const QString path = daotest::SandboxPath("long.db");
  ASSERT_TRUE(daotest::CreateSqliteFile(
      path, "create table t(v text, b blob); insert into t values(substr(replace(hex(zeroblob(6000)),'0','xy'),1,"
            "10001) || 'END', zeroblob(10000));"));
  Error error;
  auto db = OpenDatabase(path, false, true, "", error);
  ASSERT_TRUE(db) << error.text.toStdString();
  auto rs = db->OpenRecordset("t", error);
  ASSERT_TRUE(rs) << error.text.toStdString();
  const QString text = ValueOf(*rs, 0).toString();
  EXPECT_EQ(text.size(), 10004);
  EXPECT_TRUE(text.endsWith("xyxEND"));
  EXPECT_EQ(ValueOf(*rs, 1).toByteArray().size(), 10000);
}

TEST_F(DaoTest, OpensADesktopFileByItsKind) {
  Error error;
  auto db = OpenDatabase(daotest::SandboxPath("desk.db"), false, false, "", error);
  ASSERT_TRUE(db) << error.text.toStdString();
  // A file opened directly is named by its path and reports an empty connect string, unlike an
  // ODBC source.
  EXPECT_EQ(db->Name(), daotest::SandboxPath("desk.db"));
  EXPECT_EQ(db->Connect(), "");
  auto rs = db->OpenRecordset("items", error);
  ASSERT_TRUE(rs) << error.text.toStdString();
  EXPECT_EQ(ValueOf(*rs, 0), QVariant("A1"));
}

TEST_F(DaoTest, OpenFailuresAreNumbered) {
  // The file has to exist, or its case would end as kFileNotFound before the contents were judged.
  QFile plain(daotest::SandboxPath("plain.txt"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.write("just some text, not a database file");
  plain.close();

  struct Case {
    QString name;
    QString connect;
    int number;
    QString inText;
  };
  // Each case pairs an error number with a piece of text the message must contain. The desk.db
  // cases use a file that exists, so it is the requested kind that fails; "odbc;" also checks that
  // the prefix is accepted in lower case.
  const Case cases[] = {
      {"Missing", "ODBC", kOdbcConnectFailed, "[SQLite]connect failed"},
      {"NoSuchSource", "ODBC", kOdbcConnectFailed, "NoSuchSource"},
      {"", "ODBC", kOdbcConnectFailed, "No data source"},
      {"DeskSales", "ODBC", kDesktopThroughOdbc, "DeskSales"},
      {"MdbSource", "odbc;", kDesktopThroughOdbc, "MdbSource"},
      {daotest::SandboxPath("absent.db"), "", kFileNotFound, "absent.db"},
      {daotest::SandboxPath("desk.db"), "dBase IV;", kNoDriverForKind, "dBase IV"},
      {daotest::SandboxPath("desk.db"), "Paradox 4.x;", kNoDriverForKind, "Paradox 4.x"},
      {daotest::SandboxPath("plain.txt"), "", kUnknownFileFormat, "plain.txt"},
  };
  for (const auto& c : cases) {
    // A fresh Error for each case keeps one failure from passing as the next one's.
    Error error;
    auto db = OpenDatabase(c.name, false, false, c.connect, error);
    EXPECT_FALSE(db) << c.name.toStdString();
    EXPECT_EQ(error.number, c.number) << c.name.toStdString() << ": " << error.text.toStdString();
    EXPECT_TRUE(error.text.contains(c.inText)) << error.text.toStdString();
  }
}

TEST_F(DaoTest, ClosingTheDatabaseEndsItsDynasets) {
  auto db = OpenSource("Sales");
  ASSERT_TRUE(db);
  Error error;
  auto rs = db->OpenRecordset("sales", error);
  ASSERT_TRUE(rs);
  db->Close();
  // Only the first record was fetched at opening, so this move needs the driver again and finds
  // the connection closed.
  EXPECT_FALSE(rs->MoveNext(error));
  EXPECT_EQ(error.number, kObjectClosed);
  db->TableDefs(error);
  EXPECT_EQ(error.number, kObjectClosed);
  EXPECT_FALSE(db->OpenRecordset("sales", error));
  EXPECT_EQ(error.number, kObjectClosed);
  rs.reset();  // a dynaset outliving its closed database is released without a fault
}

TEST_F(DaoTest, DataSourceListHoldsLongNames) {
  odbc::Environment env;
  ASSERT_TRUE(env.ok());
  std::vector<odbc::DataSource> sources;
  QString error;
  ASSERT_TRUE(odbc::ListDataSources(env.handle(), sources, &error)) << error.toStdString();
  QStringList names;
  for (const auto& s : sources) names << s.name;
  EXPECT_TRUE(names.contains(daotest::kLongSourceName));
  // Depends on the sandbox writing this source last, directly after the long name; a listing that
  // stopped at the long name would miss it.
  EXPECT_EQ(names.last(), "O'Hara\\Books") << "entries after a long name are kept";
}
