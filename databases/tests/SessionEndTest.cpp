// The application initialisation and the end of a session against a scripted server.
#include "AppInit.h"
#include "BrowserFixture.h"
#include "Connect.h"
#include "EndSession.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks how a session ends and how the application initialises by scripting the server's replies
// and comparing what was sent. A test first registers replies with On(), keyed by the start of a
// command, then calls EndServerSession, MainWindowQueryUnload or InitApplication, and last
// compares the command list, the recorded client calls and the global flags. The hooks and the g_
// flags are shared by the whole process, so the fixtures install their hooks in SetUp and reset
// them in TearDown. The helper here wraps one integer as a single-cell reply, the form in which
// the fetched counts and flags are answered.
ScriptedReply Number(int v) { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(v))); }

class EndOfSession : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ResetEndSessionHooks();
    // Installed after the reset, which would otherwise drop it. Counting the call instead of
    // waiting keeps the tests from blocking on a server that does not exist.
    EndSessionHooks().WaitForServerEnd = [this](int) {
      ++waits;
      return true;
    };
    // Kind 0 is the case in which a wait is expected; the network test further down sets 1 and
    // expects none.
    g_Session.iServerKind = 0;
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be gone before the fixture is destroyed. The
    // flags are cleared as well, because a failed test could leave them set for the next one.
    ResetEndSessionHooks();
    g_bTvadminAttached = false;
    g_bServerStarted = false;
    g_bConnecting = false;
    BrowserTest::TearDown();
  }
  int waits = 0;
};

// One row of the decision table: three inputs (other clients, whether this program started the
// server, the server's shutdown flag) and two expected outcomes. markedShut is looked at only when
// ended is false.
struct ShutdownCase {
  const char* name;
  int otherClients;
  bool started;
  int shutdownFlag;
  bool ended;       // DB EXIT, exit, the wait
  bool markedShut;  // TV_LTVSHUTDOWN=yes
};

class ShutdownTable : public EndOfSession, public ::testing::WithParamInterface<ShutdownCase> {};

}  // namespace

TEST_P(ShutdownTable, DecidesWhetherTheServerEnds) {
  const ShutdownCase& c = GetParam();
  On(QStringLiteral("fetch TV_VOZIREVA"), Number(c.otherClients));
  On(QStringLiteral("fetch TV_LTVSHUTDOWN"), Number(c.shutdownFlag));
  g_bTvadminAttached = true;
  g_bServerStarted = c.started;
  EndServerSession();
  // These three go out in every case, before the outcome is known. The whole list is compared, so
  // an extra command or a changed order fails the test too.
  QStringList expected{"fetch TV_VOZIREVA", "fetch TV_LTVSHUTDOWN", "update"};
  // With no other client, not started here and flag 1, the server ends: DB EXIT, then exit, and
  // one wait. With one other client and started here it stays up: TV_LTVSHUTDOWN=yes is written
  // before the databases are closed and TVADMIN is detached, and there is no wait.
  if (c.ended) {
    expected << "Call vdl.DBOp('DB EXIT')"
             << "exit";
  } else {
    if (c.markedShut) expected << "TV_LTVSHUTDOWN=yes";
    expected << "Call vdl.CloseZVDBs"
             << "dtb detach noq TVADMIN";
  }
  EXPECT_EQ(Sent(), expected);
  EXPECT_EQ(waits, c.ended ? 1 : 0);
  // Both flags are cleared and the session is closed exactly once on either path, whether the
  // server ends or stays.
  EXPECT_FALSE(g_bTvadminAttached);
  EXPECT_FALSE(g_bServerStarted);
  EXPECT_EQ(md.CallsOf("MdClose").size(), 1u);
}

// Another client keeps the server up whatever the other inputs are. Alone, either having started
// it or a flag of 1 is enough to end it. The mark is expected only in the first row, where this
// program started a server that somebody else still uses. The names become part of the test names,
// so they must stay unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    EndServerSession, ShutdownTable,
    ::testing::Values(ShutdownCase{"OtherClientStartedHere", 1, true, 0, false, true},
                      ShutdownCase{"OtherClientStartedElsewhere", 1, false, 1, false, false},
                      ShutdownCase{"AloneStartedHere", 0, true, 0, true, false},
                      ShutdownCase{"AloneAskedToShutDown", 0, false, 1, true, false},
                      ShutdownCase{"AloneLeftRunning", 0, false, 0, false, false}),
    [](const ::testing::TestParamInfo<ShutdownCase>& p) { return std::string(p.param.name); });

TEST_F(EndOfSession, AServerWhoseOtherClientsCannotBeReadIsLeftRunning) {
  // A failed fetch must not count as zero clients. The same setting with a readable 0 is the row
  // AloneStartedHere, which ends the server; here it has to stay up.
  On(QStringLiteral("fetch TV_VOZIREVA"), ScriptedReply::Log("ERROR: unknown", 1));
  g_bTvadminAttached = true;
  g_bServerStarted = true;
  EndServerSession();
  EXPECT_TRUE(SentMatching("exit").isEmpty());
  EXPECT_EQ(SentMatching("Call vdl.CloseZVDBs").size(), 1);
  EXPECT_EQ(waits, 0);
}

TEST_F(EndOfSession, WithoutTvadminOnlyAServerStartedHereAndUsedByNoOneEnds) {
  On(QStringLiteral("fetch TV_VOZIREVA"), Number(0));
  g_bServerStarted = true;
  EndServerSession();
  // Without TVADMIN there is no DB EXIT and no detach, only a bare exit after the two fetches and
  // the update.
  EXPECT_EQ(Sent(), (QStringList{"fetch TV_VOZIREVA", "fetch TV_LTVSHUTDOWN", "update", "exit"}));
  // A network server is never awaited on this workstation.
  md.sent.clear();
  // The command list and the counter add up over calls, so both start afresh; otherwise the first
  // exit would be counted again below.
  waits = 0;
  g_Session.iServerKind = 1;
  g_Session.hSession = 1;
  // Set again because ending a session clears it, and without it this server would not be ended.
  g_bServerStarted = true;
  EndServerSession();
  EXPECT_EQ(SentMatching("exit").size(), 1);
  EXPECT_EQ(waits, 0);
}

// A true result means the close is refused, both for MainWindowQueryUnload and for the Disconnect
// hook, whose refusal is passed on. The steps build on each other: the counters are never reset,
// so each expected number includes the earlier closes.
TEST_F(EndOfSession, TheMainWindowsCloseRules) {
  int disconnects = 0;
  bool refuse = false;
  EndSessionHooks().Disconnect = [&] {
    ++disconnects;
    return refuse;
  };
  g_bTaskInitialised = true;
  g_bConnecting = true;
  EXPECT_TRUE(MainWindowQueryUnload(UnloadMode::ControlMenu));  // refused while connecting
  EXPECT_EQ(disconnects, 0);
  EXPECT_TRUE(md.calls.empty());
  g_bConnecting = false;

  // When Windows itself is ending, the close is allowed at once: no command, no disconnect and no
  // task destroyed.
  EXPECT_FALSE(MainWindowQueryUnload(UnloadMode::WindowsEnding));
  EXPECT_TRUE(md.sent.empty());
  EXPECT_EQ(disconnects, 0);
  EXPECT_TRUE(md.CallsOf("MdTaskDestroy").empty());

  refuse = true;
  // A refused disconnect stops the close before the task is destroyed, so the program can carry on
  // with its session.
  EXPECT_TRUE(MainWindowQueryUnload(UnloadMode::ControlMenu));
  EXPECT_TRUE(md.CallsOf("MdTaskDestroy").empty());
  EXPECT_TRUE(g_bTaskInitialised);
  refuse = false;
  EXPECT_FALSE(MainWindowQueryUnload(UnloadMode::ControlMenu));
  // Two calls in all: the refused one and the accepted one.
  EXPECT_EQ(disconnects, 2);
  EXPECT_EQ(md.CallsOf("MdTaskDestroy").size(), 1u);

  g_bConnected = false;  // no session: the task goes, nothing else is asked
  g_bTaskInitialised = true;
  EXPECT_FALSE(MainWindowQueryUnload(UnloadMode::ControlMenu));
  EXPECT_EQ(disconnects, 2);
  EXPECT_EQ(md.CallsOf("MdTaskDestroy").size(), 2u);
}

namespace {

class Initialisation : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ResetAppInitHooks();
    // The hook receives a constant location, so AddDatabaseToBrowser is given a local copy; a
    // change it makes to that copy ends here.
    AppInitHooks().AddDatabaseToBrowser = [](const QString& name, const QString& location) {
      QString loc = location;
      AddDatabaseToBrowser(name, loc);
    };
    AppInitHooks().BrowserOutline = [this] { return &items; };
    AppInitHooks().Disconnect = [this] {
      ++disconnects;
      return false;
    };
    AppInitHooks().ProductDirectory = [this](const QString&) { return product; };
    AppInitHooks().ChooseSystemDatabaseDirectory = [this](bool network, const QString& label) {
      chooser << (QString(network ? "server|" : "local|") + label);
      g_strCurrentDir = QStringLiteral("D:\\sys");
    };
    objects[QStringLiteral("DEMO")] = {{QStringLiteral("Dimension"), {"product"}}};
    // The directory does not exist, so no ZADMIN.INI of the machine running the tests can supply a
    // database path.
    qputenv("TOLVAR_ZADMIN_DIR", dir.toUtf8());
  }
  void TearDown() override {
    ResetAppInitHooks();
    qunsetenv("TOLVAR_ZADMIN_DIR");
    BrowserTest::TearDown();
  }
  QStringList SysTries() const { return SentMatching("Call VDL.AddSysDtDB"); }

  QString dir = QStringLiteral("/nonexistent-zadmin-dir");
  QString product = QStringLiteral("C:\\Q\\kvn317");
  QStringList chooser;
  int disconnects = 0;
};

}  // namespace

TEST_F(Initialisation, TheGeneralModeAttachesTheSystemDatabasesAndAddsTheUsersDatabases) {
  // Only the empty path fails. The product directory then succeeds, so the third attempt is never
  // made, and the client databases are attached from the directory that worked. It is sent with
  // forward slashes and a closing slash: C:\Q\kvn317 becomes C:/Q/kvn317/.
  On(QStringLiteral("Call VDL.AddSysDtDB('')"), ScriptedReply::Log("ERROR: not here"));
  On(QStringLiteral("Call vdl.UserDBList"), List({"demo"}));
  InitApplication();
  // DatabasePath empty, the product directory known: "", the product directory, "".
  EXPECT_EQ(SysTries(), (QStringList{"Call VDL.AddSysDtDB('')", "Call VDL.AddSysDtDB('C:/Q/kvn317/')"}));
  EXPECT_EQ(SentMatching("Call VDL.AddDUzuzDBS"), (QStringList{"Call VDL.AddDUzuzDBS('C:/Q/kvn317/')"}));
  EXPECT_EQ(SentMatching("Call vdl.DBOp"), (QStringList{"Call vdl.DBOp('DB RO')"}));
  EXPECT_EQ(Sent().first(), "App.Type = 'GENERAL'");
  EXPECT_TRUE(g_bSystemDbsAttached);
  EXPECT_TRUE(g_bDynamicSql);
  EXPECT_EQ(items.List(0), "DEMO");
  EXPECT_GE(IndexOf("\\DEMO\\Dimension\\product"), 0);
  EXPECT_EQ(disconnects, 0);
}

TEST_F(Initialisation, TheSystemDatabasePathsTried) {
  // Registered without an argument, the reply matches each path, so the full list of attempts
  // becomes visible.
  On(QStringLiteral("Call VDL.AddSysDtDB"), ScriptedReply::Log("ERROR: not here"));
  InitApplication();
  EXPECT_EQ(SysTries(),
            (QStringList{"Call VDL.AddSysDtDB('')", "Call VDL.AddSysDtDB('C:/Q/kvn317/')", "Call VDL.AddSysDtDB('')"}));
  md.sent.clear();
  g_Session.iRemote = 1;  // a network session tries only ""
  InitApplication();
  EXPECT_EQ(SysTries(), (QStringList{"Call VDL.AddSysDtDB('')"}));
  EXPECT_EQ(SentMatching("Call VDL.AddDUzuzDBS"), (QStringList{"Call VDL.AddDUzuzDBS('')"}));
}

TEST_F(Initialisation, TheClientDatabaseFailuresAndTheDirectoryPrompt) {
  struct Case {
    const char* log;
    const char* message;
    const char* title;
  };
  const Case cases[] = {
      {"ERROR: Another user has Read/Write access to database TVDDDATA",
       "Another user has Read/Write access to database TVDDDATA.", "Error Attaching System Databases"},
      {"ERROR: System database TVDDDATA not found in C:/Q",
       "System Database TVDDDATA not found\n\rYou must reconfigure Administrator to find the Tolvar Client system "
       "databases.",
       "Error Attaching System Databases"},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    disconnects = 0;
    On(QStringLiteral("Call VDL.AddDUzuzDBS"), ScriptedReply::Log(c.log));
    InitApplication();
    // Two messages per failure: the specific one made from the log, then the general one. After
    // that the session is disconnected and the user's databases are never asked for.
    ASSERT_EQ(ui.messages.size(), 2) << c.log;
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].title, c.title);
    EXPECT_TRUE(ui.messages[1].text.startsWith("Quorvex Tolvar Administrator was unable to attach"));
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(g_bSystemDbsAttached);
    EXPECT_TRUE(SentMatching("Call vdl.UserDBList").isEmpty());
  }

  // Any other log: the directory prompt, and a retry with the chosen directory; a success
  // after a chosen directory writes SystemDBPath on the personal server.
  QTemporaryDir ini;
  dir = ini.path();
  // The variable was set from the old value of dir in SetUp, so it has to be set again to point at
  // a directory that can be written.
  qputenv("TOLVAR_ZADMIN_DIR", dir.toUtf8());
  md.sent.clear();
  ui.messages.clear();
  int tries = 0;
  On(QStringLiteral("Call VDL.AddDUzuzDBS"), [&](const QString&) {
    // Only the first attempt fails; the counter is set back to 0 later to make the next run fail
    // once more.
    return ++tries == 1 ? ScriptedReply::Log("ERROR: directory C:/Q does not exist") : ScriptedReply{};
  });
  InitApplication();
  EXPECT_EQ(chooser, (QStringList{"local|Select directory containing system databases:"}));
  EXPECT_EQ(SentMatching("Call VDL.AddDUzuzDBS").last(), "Call VDL.AddDUzuzDBS('D:/sys/')");
  EXPECT_TRUE(g_bSystemDbsAttached);
  QFile zadmin(dir + "/ZADMIN.INI");
  ASSERT_TRUE(zadmin.open(QIODevice::ReadOnly));
  // The file keeps the directory as it was chosen, D:\sys, while the command above carried
  // D:/sys/.
  EXPECT_TRUE(QString::fromUtf8(zadmin.readAll()).contains("SystemDBPath=D:\\sys"));

  // Cancel means no second attempt: the session is disconnected, and the flag that the previous
  // run had set is false again.
  ui.answers = {MsgAnswer::Cancel};
  tries = 0;
  disconnects = 0;
  InitApplication();
  EXPECT_FALSE(g_bSystemDbsAttached);
  EXPECT_EQ(disconnects, 1);
}

TEST_F(Initialisation, TheFinancialApplicationModeFillsTheBrowserFromTheApplication) {
  g_strAppType = QStringLiteral("ORV");
  g_bGeneralMode = false;
  ScriptedBlock block;
  block.edges.push_back(ScriptedEdge{"ITEM", {"ORV", "Dimension", "account", "Variable"}});
  block.fieldTypes = {7, 4};
  // The level gives the nesting: account at 3 belongs to the Dimension at 2 before it, which
  // belongs to ORV at 1, hence the path \ORV\Dimension\account. Variable goes back to 2 and is a
  // sibling of Dimension.
  for (auto [text, level] : std::vector<std::pair<std::string, int>>{{"ORV", 1}, {"Dimension", 2}, {"account", 3}, {"Variable", 2}}) {
    block.rows.push_back({ScriptedCell::Str(text), ScriptedCell::Long(level)});
  }
  On(QStringLiteral("Call App.Browser('ORV')"), ScriptedReply::Data(block));
  On(QStringLiteral("fetch Obj(dtb 'orv.version')"), ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(" ORV "))));
  // Stale entries, one of them named, show that the list is replaced by the application's single
  // database and not added to.
  g_aAttachedDbs = QVector<AttachedDatabase>(3);
  g_aAttachedDbs[1].strName = QStringLiteral("OTHER");
  InitApplication();
  EXPECT_EQ(Texts(), (QStringList{"ORV", "Dimension", "account", "Variable"}));
  EXPECT_EQ(items.FullPath(2), "\\ORV\\Dimension\\account");
  EXPECT_TRUE(items.Expand(0));
  EXPECT_TRUE(items.Expand(1));
  ASSERT_EQ(g_aAttachedDbs.size(), 1);
  EXPECT_EQ(g_aAttachedDbs[0].strName, "ORV");
  EXPECT_EQ(g_aAttachedDbs[0].strLocation, "LOCAL");
  EXPECT_TRUE(SentMatching("App.Type").isEmpty());
  EXPECT_EQ(ui.statuses, (QStringList{"Retrieving ORV objects...", "OFF"}));
}
