// Connect-string reading, desktop connect strings and the command texts, without a server.
#include <gtest/gtest.h>

#include "SqlConnections.h"

namespace {

// Checks the text and slot helpers of the relational connections by comparing their results with
// tables of expected values. Nothing is connected: strings, variants and hand-made errors go in,
// and the results are compared directly. The connection slots are global state shared by the
// tests, so those that fill them also reset them before they finish.
struct ConnectValueCase {
  const char* connect;
  const char* key;
  const char* value;
};

}  // namespace

// A key must match as a whole, with case and surrounding spaces ignored, while the value keeps its
// spaces: " UID = spaced" gives " spaced". Only the first '=' divides key from value, so PWD=x=y
// gives "x=y". A missing key and an empty value both give "", so the result cannot tell them
// apart.
TEST(SqlText, GetConnectValueReadsWholeKeys) {
  const ConnectValueCase cases[] = {
      {"ODBC;DSN=Sales;UID=abc;PWD=;", "UID", "abc"},
      {"ODBC;DSN=Sales;UID=abc;PWD=;", "PWD", ""},
      {"ODBC;DSN=Sales;UID=abc;PWD=;", "DSN", "Sales"},
      {"ODBC;DSN=UIDX;UID=real", "UID", "real"},      // a key inside a value is not the key
      {"ODBC;XUID=no;UID=yes", "uid", "yes"},         // nor a key ending in it; case is ignored
      {"ODBC;DSN=S;PWD=last", "PWD", "last"},         // a value at the end
      {"ODBC;DSN=S;PWD={a;b}}c};UID=u", "PWD", "a;b}c"},  // braces may hold ';' and a doubled '}'
      {"ODBC;DSN=S;PWD={a;b};UID=u", "UID", "u"},
      {"ODBC;DSN=S; UID = spaced;", "UID", " spaced"},
      {"ODBC;DSN=S", "UID", ""},
      {"", "UID", ""},
      {"ODBC;DSN=S;PWD=x=y", "PWD", "x=y"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetConnectValue(c.connect, c.key), QString(c.value)) << c.connect << " / " << c.key;
}

// The function works on a slot: it reads the DBMS name, version and database there and writes the
// connect string back. For Access it also completes the file name, so sales becomes sales.mdb,
// while SALES.MDB stays because the extension is compared without case.
TEST(SqlText, BuildJetConnectStringByDbms) {
  struct Case {
    const char* dbms;
    const char* version;
    const char* database;
    const char* connect;       // expected strJetConnect ("<unset>" = left as it was)
    const char* databaseAfter;
  };
  // DBMS names match in any case, and the version picks the variant: dBase 3.0 gives "dBase III;"
  // and Paradox 4.0 gives "Paradox 4.x;". SQLite is not a desktop format here, so its slot is left
  // alone.
  const Case cases[] = {
      {"ACCESS", "3.0", "C:\\data\\sales", "", "C:\\data\\sales.mdb"},
      {"MS Access", "3.0", "C:\\data\\SALES.MDB", "", "C:\\data\\SALES.MDB"},
      {"dBase", "2.0", "d", "dBase II;", "d"},
      {"DBASE", "3.0", "d", "dBase III;", "d"},
      {"dbase", "4.0", "d", "dBase IV;", "d"},
      {"DBASE", "5.0", "d", "dBase 5.0", "d"},
      {"Paradox", "4.0", "p", "Paradox 4.x;", "p"},
      {"PARADOX", "5", "p", "Paradox 5;", "p"},
      {"Btrieve", "6.15", "b", "BTrieve;", "b"},
      {"FoxPro", "2.6", "f", "FoxPro 2.6;", "f"},
      {"EXCEL", "5.0", "x", "Excel 5.0;", "x"},
      {"TEXT", "1.0", "t", "Text;", "t"},
      {"SQLite", "3.40.1", "/data/s.db", "<unset>", "/data/s.db"},
  };
  for (const auto& c : cases) {
    // Reset before taking the reference: it can resize the table, which could leave an older
    // reference dangling.
    ResetSqlConnections();
    SqlConnection& s = g_aSqlConnections[0];
    s.strDsn = "X";
    s.strDbmsName = c.dbms;
    s.strDbmsVersion = c.version;
    s.strDatabaseName = c.database;
    // This marker separates a string set to empty, as for Access, from one never written, as for
    // SQLite.
    s.strJetConnect = "<unset>";
    BuildJetConnectString(0);
    EXPECT_EQ(s.strJetConnect, QString(c.connect)) << c.dbms << " " << c.version;
    EXPECT_EQ(s.strDatabaseName, QString(c.databaseAfter)) << c.dbms;
  }
  ResetSqlConnections();
}

TEST(SqlText, CommandTextsQuoteEveryValueForAFetch) {
  // An empty password still takes its place as '', so the server gets all five arguments.
  EXPECT_EQ(SqlConnectCommand("Sales", "SQLITE", "/d/s.db", "abc", ""),
            "TV_SQLCNCT('Sales','SQLITE','/d/s.db','abc','')");
  // Quotes and backslashes: the database path takes slashes, every other value keeps its
  // backslashes (doubled); every quote is written \'.
  EXPECT_EQ(SqlConnectCommand("O'Hara\\Books", "My'DB", "C:\\data\\o'k.mdb", "dom\\user", "pa'ss\\wd"),
            "TV_SQLCNCT('O\\'Hara\\\\Books','My\\'DB','C:/data/o\\'k.mdb','dom\\\\user','pa\\'ss\\\\wd')");
  // The C++ literals double each backslash once more: the name O'Hara\Books is sent as
  // O\'Hara\\Books.
  EXPECT_EQ(SqlDisconnectCommand("O'Hara\\Books"), "TV_SQLDISCNCT('O\\'Hara\\\\Books')");
  EXPECT_EQ(SqlGetDbmsCommand("It's"), "VDL.SQLGETDBMS('It\\'s')");
}

// Text counts by its number, so "1" is true while "0" and "x" are false. Any nonzero number is
// true, including -1 and 2.5, and an invalid variant, which holds no answer at all, is false.
TEST(SqlText, AnswersOfTheServer) {
  const std::pair<QVariant, bool> cases[] = {
      {QVariant(), false},          {QVariant(0), false},        {QVariant(false), false},
      {QVariant(QString()), false}, {QVariant("0"), false},      {QVariant("x"), false},
      {QVariant(1), true},          {QVariant(true), true},      {QVariant(-1), true},
      {QVariant(2.5), true},        {QVariant("1"), true},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(IsNonZeroAnswer(value), expected) << value.toString().toStdString();
}

TEST(SqlText, SlotsAreResetToOneFreeSlot) {
  // Three slots with a current one in the middle show that the reset shrinks both tables as well
  // as clearing them.
  g_aSqlConnections.resize(3);
  g_aSqlDatabases.resize(3);
  g_aSqlConnections[1].strDsn = "A";
  g_iCurrentSqlConnection = 1;
  ResetSqlConnections();
  // Fatal, because slot 0 is read below.
  ASSERT_EQ(g_aSqlConnections.size(), 1u);
  EXPECT_EQ(g_aSqlDatabases.size(), 1u);
  EXPECT_TRUE(g_aSqlConnections[0].strDsn.isEmpty());
  EXPECT_EQ(g_iCurrentSqlConnection, -1);
  EXPECT_FALSE(IsUsedSqlSlot(0));
  // Slot 5 lies past the end of the one-slot table; such an index must answer false and not read
  // the table.
  EXPECT_FALSE(IsUsedSqlSlot(5));
}

// A state of class 28 is enough by itself, as 28P01 with no text shows. State 08001 covers other
// connection failures too, so there the text must speak of the password. Text alone does not
// decide: HY000 with "wrong password" asks for no login.
TEST(SqlText, WhichOpenFailuresAskForALogin) {
  struct Case {
    const char* state;
    const char* text;
    bool login;
  } cases[] = {
      {"28000", "Login failed for user", true},
      {"28P01", "", true},
      {"08001", "connection failed: fe_sendauth: no password supplied", true},
      {"08001", "FATAL:  password authentication failed for user \"x\"", true},
      {"08001", "could not connect to server: No such file or directory", false},  // nobody to log in to
      {"HY000", "wrong password", false},
      {"", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLoginFailure(dao::Error(dao::kOdbcConnectFailed, c.text, c.state)), c.login) << c.state << " " << c.text;
}
