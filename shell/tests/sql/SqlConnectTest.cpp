// Connecting relational sources on the workstation (real ODBC, SQLite driver) and on the
// server (a scripted client interface).
#include "SqlTestSupport.h"

// The server answers SQLITE where the driver says SQLite. The server's spelling goes into the
// connect command, while the slot keeps the driver's own name.
TEST_F(SqlScriptedTest, ConnectsAnOdbcSourceOnBothSides) {
  AcceptOdbcConnect("SQLITE");
  EXPECT_EQ(ConnectDataSource(Choose("Sales")), 0);
  EXPECT_EQ(g_iCurrentSqlConnection, 0);
  const SqlConnection& c = g_aSqlConnections[0];
  EXPECT_EQ(c.strDsn, "Sales");
  EXPECT_EQ(c.strDatabaseName, Path("sales.db"));
  EXPECT_EQ(c.strDbmsName, "SQLite");
  EXPECT_FALSE(c.strDbmsVersion.isEmpty());
  EXPECT_EQ(c.bJetNative, 0);
  ASSERT_TRUE(g_aSqlDatabases[0] && g_aSqlDatabases[0]->IsOpen());
  // The order matters: the name sent in the second command comes from the answer to the first.
  EXPECT_EQ(Sent(), QStringList({"fetch VDL.SQLGETDBMS('SQLite')",
                                 "fetch TV_SQLCNCT('Sales','SQLITE','" + Path("sales.db") + "','','')"}));
  EXPECT_TRUE(ui.messages.isEmpty());
  // The busy state must have been entered at least once and left as often as it was entered.
  EXPECT_EQ(ui.busyLevel, 0);
  EXPECT_GE(ui.maxBusyLevel, 1);
  EXPECT_GE(ui.yields, 1);
}

// The two answers are scripted in the order they are asked for: the DBMS name, then the result of
// the connect command. With an empty name the driver's SQLite is sent instead.
TEST_F(SqlScriptedTest, AnEmptyDbmsAnswerKeepsTheDriversName) {
  Answer(ScriptedCell::Str(""));
  Answer(ScriptedCell::Long(1));
  ASSERT_EQ(ConnectDataSource(Choose("Sales")), 0);
  EXPECT_TRUE(Sent().last().startsWith("fetch TV_SQLCNCT('Sales','SQLite','"));
}

TEST_F(SqlScriptedTest, TheDriversPasswordReachesTheServerQuoted) {
  AcceptOdbcConnect();
  ASSERT_EQ(ConnectDataSource(Choose("Secure")), 0);
  // pa'ss\wd from the driver's connect string: the quote as \', the backslash doubled.
  EXPECT_EQ(Sent().last(), "fetch TV_SQLCNCT('Secure','SQLite','" + Path("sales.db") + "','','pa\\'ss\\\\wd')");
}

// A single answer is scripted, because the connect command is the only one sent. It also shows
// that a Boolean true counts as success, as the number 1 does elsewhere.
TEST_F(SqlScriptedTest, ADesktopSourceIsOpenedAsItsFile) {
  Answer(ScriptedCell::Bool(true));
  ASSERT_EQ(ConnectDataSource(Choose("DeskSales")), 0);
  const SqlConnection& c = g_aSqlConnections[0];
  EXPECT_EQ(c.bJetNative, -1);
  EXPECT_EQ(c.strDatabaseName, Path("desk.db"));
  ASSERT_TRUE(g_aSqlDatabases[0]);
  // The database is opened by its file path with an empty connect string, so it does not go
  // through the ODBC source. Opening the items table shows that the file can really be read.
  EXPECT_EQ(g_aSqlDatabases[0]->Name(), Path("desk.db"));
  EXPECT_EQ(g_aSqlDatabases[0]->Connect(), "");
  dao::Error error;
  EXPECT_TRUE(g_aSqlDatabases[0]->OpenRecordset("items", error)) << error.text.toStdString();
  // No DBMS question for a desktop source: the driver's name goes to the server.
  EXPECT_EQ(Sent(), QStringList({"fetch TV_SQLCNCT('DeskSales','SQLite','" + Path("desk.db") + "','','')"}));
}

// Traces the slot numbers: Sales takes 0 and the second source grows both vectors to 2. After slot
// 0 is freed the next source takes it, and the size stays 2. The connection and database vectors
// share one index, so their lengths must agree.
TEST_F(SqlScriptedTest, SlotsAreReusedAndGrownAndDuplicatesRefused) {
  AcceptOdbcConnect();
  AcceptOdbcConnect();
  ASSERT_EQ(ConnectDataSource(Choose("Sales")), 0);
  ASSERT_EQ(ConnectDataSource(Choose("O'Hara\\Books")), 1);
  EXPECT_EQ(g_aSqlConnections.size(), 2u);
  EXPECT_EQ(g_aSqlDatabases.size(), 2u);
  EXPECT_TRUE(Sent().last().startsWith("fetch TV_SQLCNCT('O\\'Hara\\\\Books','SQLite','"));

  const qsizetype sentBefore = Sent().size();
  // The duplicate is found before anything is sent to the server, which is why no answer is
  // scripted for this call.
  EXPECT_EQ(ConnectDataSource(Choose("Sales")), -1);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "You are already connected to data source Sales");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(Sent().size(), sentBefore);
  EXPECT_EQ(g_iCurrentSqlConnection, 1) << "the existing connection is untouched";

  Answer(ScriptedCell::Bool(true));  // the disconnect
  DisconnectSqlSlot(0);
  AcceptOdbcConnect();
  EXPECT_EQ(ConnectDataSource(Choose(daotest::kLongSourceName)), 0) << "a freed slot is taken first";
  EXPECT_EQ(g_aSqlConnections.size(), 2u);
  EXPECT_EQ(g_aSqlConnections[0].strDsn, daotest::kLongSourceName);
}

// An empty choice returns -1 just as a failure does, but without a message, so a caller cannot
// tell the two apart by the result.
TEST_F(SqlScriptedTest, ACancelledChoiceConnectsNothing) {
  EXPECT_EQ(ConnectDataSource(Choose("")), -1);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_FALSE(IsUsedSqlSlot(0));
}

// The workstation opens the source before the server is asked anything, so a failure here leaves
// the list of sent commands empty. The slot taken for the attempt is given back and no source
// becomes current.
TEST_F(SqlScriptedTest, ASourceTheWorkstationCannotOpenIsReportedAndFreed) {
  EXPECT_EQ(ConnectDataSource(Choose("Missing")), -1);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            "Datasource Missing cannot be opened.  Error ( 3151) - ODBC connection to 'Missing' failed: "
            "[SQLite]connect failed");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(IsUsedSqlSlot(0));
  EXPECT_FALSE(g_aSqlDatabases[0]);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(g_iCurrentSqlConnection, -1);
}

// The server can refuse in two ways: the command itself fails, or it succeeds with the answer 0
// and a log text. Both must show the server's text and undo the open that already succeeded on the
// workstation.
TEST_F(SqlScriptedTest, ASourceTheServerRefusesIsClosedAndFreed) {
  struct Case {
    const char* name;
    std::function<void(SqlScriptedTest&)> script;
    const char* log;
  };
  const Case cases[] = {
      {"refused command",
       [](SqlScriptedTest& t) {
         // The DBMS question is answered normally, so that the refusal falls on the connect
         // command after it.
         t.Answer(ScriptedCell::Str("SQLite"));
         t.Refuse("ERROR: the server cannot open data source Sales");
       },
       "ERROR: the server cannot open data source Sales"},
      {"answer 0",
       [](SqlScriptedTest& t) {
         t.Answer(ScriptedCell::Str("SQLite"));
         t.Answer(ScriptedCell::Long(0), "no driver on the server");
       },
       "no driver on the server"},
  };
  for (const auto& c : cases) {
    // Both cases connect the same source and expect slot 0, so nothing may remain from the case
    // before.
    ResetSqlConnections();
    ui.messages.clear();
    c.script(*this);
    EXPECT_EQ(ConnectDataSource(Choose("Sales")), -1) << c.name;
    ASSERT_EQ(ui.messages.size(), 1) << c.name;
    EXPECT_EQ(ui.messages[0].text, c.log);
    EXPECT_EQ(ui.messages[0].title, "Error Connecting to Sales");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(IsUsedSqlSlot(0)) << c.name;
    EXPECT_FALSE(g_aSqlDatabases[0]) << "the database opened for the source is closed";
    EXPECT_EQ(g_iCurrentSqlConnection, -1);
  }
}

TEST_F(SqlScriptedTest, TheProbeShowsTheDriversRefusal) {
  // SQLite takes any user and password; a source whose file is missing (with NoCreat) is
  // what this driver really refuses.
  g_aSqlConnections[0].strDsn = "Missing";
  // The probe takes the source name from the slot, so filling in strDsn is enough and no
  // connection has to be made first.
  EXPECT_FALSE(ProbeOdbcSource(0, "someone", "wrong"));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.contains("[SQLite]connect failed")) << ui.messages[0].text.toStdString();
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(ui.busyLevel, 0);

  // A name that is not configured is refused by the ODBC driver manager before any driver is
  // loaded, so the text differs from the SQLite refusal above.
  g_aSqlConnections[0].strDsn = "NoSuchSource";
  ui.messages.clear();
  EXPECT_FALSE(ProbeOdbcSource(0, "", ""));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.contains("Data source name not found")) << ui.messages[0].text.toStdString();
}

// A successful probe also writes the database name into the slot, which is checked here along with
// the long source name.
TEST_F(SqlScriptedTest, TheProbeTakesLongSourceNames) {
  g_aSqlConnections[0].strDsn = daotest::kLongSourceName;
  EXPECT_TRUE(ProbeOdbcSource(0, "", ""));
  EXPECT_EQ(g_aSqlConnections[0].strDatabaseName, Path("sales.db"));
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.value(0).text.toStdString();
}

// Unlike a failed first connect, a refusal here frees nothing: source 0 stays open and source 1
// stays current. Only an accepted command moves g_iCurrentSqlConnection.
TEST_F(SqlScriptedTest, OkMakesASourceCurrentOnlyWhenTheServerTakesIt) {
  AcceptOdbcConnect();
  AcceptOdbcConnect();
  ASSERT_EQ(ConnectDataSource(Choose("Sales")), 0);
  ASSERT_EQ(ConnectDataSource(Choose("Secure")), 1);
  ASSERT_EQ(g_iCurrentSqlConnection, 1);

  // Making an open source current asks the server the same two questions as connecting it, so the
  // name is answered first and the second command refused.
  Answer(ScriptedCell::Str("SQLite"));
  Refuse("ERROR: lost the source");
  EXPECT_FALSE(MakeSqlConnectionCurrent(0));
  EXPECT_EQ(g_iCurrentSqlConnection, 1);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].title, "Error Connecting to Sales");
  EXPECT_TRUE(IsUsedSqlSlot(0)) << "the source stays open";

  AcceptOdbcConnect();
  EXPECT_TRUE(MakeSqlConnectionCurrent(0));
  EXPECT_EQ(g_iCurrentSqlConnection, 0);
}

TEST_F(SqlScriptedTest, DisconnectFreesTheSlotEvenWhenTheServerRefuses) {
  AcceptOdbcConnect();
  AcceptOdbcConnect();
  ASSERT_EQ(ConnectDataSource(Choose("Sales")), 0);
  ASSERT_EQ(ConnectDataSource(Choose("O'Hara\\Books")), 1);

  Answer(ScriptedCell::Bool(true));
  DisconnectSqlSlot(0);  // not the current one
  // Slot 1 was current and slot 0 was disconnected, yet no source is current afterwards: any
  // disconnect clears the current one.
  EXPECT_EQ(g_iCurrentSqlConnection, -1);
  EXPECT_EQ(Sent().last(), "fetch TV_SQLDISCNCT('Sales')");
  EXPECT_FALSE(IsUsedSqlSlot(0));
  EXPECT_FALSE(g_aSqlDatabases[0]);
  EXPECT_TRUE(ui.messages.isEmpty());

  // The server's refusal is reported, but the slot is emptied all the same, including its database
  // and DBMS names. A source the server no longer knows therefore cannot block its slot.
  Refuse("ERROR: not connected");
  DisconnectSqlSlot(1);
  EXPECT_EQ(Sent().last(), "fetch TV_SQLDISCNCT('O\\'Hara\\\\Books')");
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "ERROR: not connected");
  EXPECT_EQ(ui.messages[0].title, "Error Disconnecting from O'Hara\\Books");
  EXPECT_FALSE(IsUsedSqlSlot(1));
  EXPECT_TRUE(g_aSqlConnections[1].strDatabaseName.isEmpty());
  EXPECT_TRUE(g_aSqlConnections[1].strDbmsName.isEmpty());
}

// The check is for containment only, so further sources configured on the machine do not make it
// fail.
TEST_F(SqlScriptedTest, TheSourceListHoldsEverySource) {
  QStringList names;
  EXPECT_TRUE(FillOdbcSourceList([&names](const QString& n) { names << n; }));
  for (const QString& n : {QString("Sales"), QString("Secure"), QString("Missing"), QString("DeskSales"),
                           QString(daotest::kLongSourceName), QString("O'Hara\\Books")})
    EXPECT_TRUE(names.contains(n)) << n.toStdString();
  EXPECT_TRUE(ui.messages.isEmpty());
}
