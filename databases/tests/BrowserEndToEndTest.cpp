// The browser and the database life cycle through the real client-interface library and a
// real personal server: connect with the demo database, attach, detach, save, disconnect,
// and the end of the session. Skipped while the programs are not built.
#include <signal.h>

#include "RealServerFixture.h"

namespace {

using namespace endtoend;

class BrowserEndToEnd : public RealServerTest {};

}  // namespace

// The server lists a folder in the order of the upper-cased names, byte by byte (A_B after
// AAB and AC: '_' comes after the letters), and an object the browser inserts by itself
// lands where the server's own listing puts it.
TEST_F(BrowserEndToEnd, FillAndInsertAgreeOnTheOrderOfNames) {
  ASSERT_TRUE(server_.StartPersonal());
  std::string log;
  ASSERT_TRUE(RunPlain({"dtb create 'SORTED.DB'", "dtb attach 'SORTED.DB'", "call db.Define('SORTED', 'A_B', 'FORMULA')",
                        "call db.Define('SORTED', 'ac', 'FORMULA')", "call db.Define('SORTED', 'AAB', 'FORMULA')",
                        "update", "dtb detach SORTED"},
                       &log))
      << log;
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(Folder("SORTED", "Formula"), (QStringList{"aab", "ac", "a_b"}));

  ASSERT_TRUE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("call db.Define('SORTED', 'AB', 'FORMULA')")));
  QString db = QStringLiteral("SORTED");
  EXPECT_TRUE(InsertObjectInBrowser(db, QStringLiteral("FORMULA"), QStringLiteral("AB")));
  const QStringList inserted = Folder("SORTED", "Formula");
  EXPECT_EQ(inserted, (QStringList{"aab", "ab", "ac", "a_b"}));
  RebuildBrowser();
  EXPECT_EQ(Folder("SORTED", "Formula"), inserted);
  EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();
}

TEST_F(BrowserEndToEnd, ADayWithTheDemoDatabase) {
  ASSERT_NO_FATAL_FAILURE(MakeDemo());
  // A password-protected database and one whose object names clash with the demo's.
  const QString data = root_->Path("data dir");
  QDir().mkpath(data);
  const std::string secret = (data + "/SECRET.DB").toStdString();
  const std::string clash = (data + "/CLASH.DB").toStdString();
  std::string log;
  ASSERT_TRUE(RunPlain({"dtb create '" + secret + "'", "dtb attach '" + secret + "'",
                        "call db.Define('SECRET', 'budget', 'VARIABLE')", "call db.SetPassword('SECRET', 'Open.Sesame')",
                        "dtb create '" + clash + "'", "dtb attach '" + clash + "'",
                        "call db.Define('CLASH', 'units', 'VARIABLE')", "update", "dtb detach SECRET",
                        "dtb detach CLASH"},
                       &log))
      << log;

  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  ASSERT_NE(g_frmBrowser, nullptr);
  EXPECT_TRUE(items_->Visible());
  EXPECT_EQ(items_->List(0), "DEMO");
  EXPECT_EQ(Folder("DEMO", "Dimension"), (QStringList{"area", "month", "product", "region"}));
  EXPECT_EQ(Folder("DEMO", "Formula"), (QStringList{"revenue"}));
  EXPECT_EQ(Folder("DEMO", "Model"), (QStringList{"plan"}));
  EXPECT_EQ(Folder("DEMO", "Program"), (QStringList{"report"}));
  EXPECT_EQ(Folder("DEMO", "Relation"), (QStringList{"region.area"}));
  EXPECT_EQ(Folder("DEMO", "Valueset"), (QStringList{"topproducts"}));
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"price", "units"}));  // scratch is hidden
  EXPECT_EQ(items_->Image(items_->SubtreeEnd(0) - 1), "Variable");
  EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();

  // Wrong password, then the right one.
  chosen_ = data + "/SECRET.DB";
  typed_ = {"Wrong.One", "Open.Sesame"};
  AttachDatabase();
  EXPECT_EQ(passwordDialogs_, 2) << MessageTexts().join("|").toStdString();
  EXPECT_EQ(Folder("SECRET", "Variable"), (QStringList{"budget"}));
  EXPECT_EQ(GetDatabaseLocation("SECRET"), "REMOTE");

  // A name clash: No keeps it out, Yes attaches it.
  chosen_ = data + "/CLASH.DB";
  ui_.answers = {MsgAnswer::No};
  AttachDatabase();
  ASSERT_FALSE(ui_.messages.isEmpty());
  EXPECT_TRUE(ui_.messages.last().text.contains(" has 1 object(s) with the same name")) << ui_.messages.last().text.toStdString();
  EXPECT_EQ(GetDatabaseLocation("CLASH"), "");
  ui_.answers = {MsgAnswer::Yes};
  AttachDatabase();
  EXPECT_EQ(Folder("CLASH", "Variable"), (QStringList{"units"}));
  // The same file again is refused before anything is sent.
  AttachDatabase();
  EXPECT_EQ(ui_.messages.last().text, "CLASH is already attached");

  // Detach, save all.
  ui_.answers = {MsgAnswer::Yes};
  DetachSelectedDatabases({"CLASH"});
  EXPECT_EQ(GetDatabaseLocation("CLASH"), "");
  EXPECT_EQ(Folder("CLASH", "Variable"), QStringList{});
  const qsizetype shown = ui_.messages.size();
  SaveAllDatabases();
  EXPECT_EQ(ui_.messages.size(), shown) << MessageTexts().join('|').toStdString();

  // Disconnect: every database detached, the server left running (it was running before).
  EXPECT_FALSE(Disconnect());
  EXPECT_FALSE(g_bConnected);
  EXPECT_EQ(g_frmBrowser, nullptr);
  QStringList left;
  EXPECT_EQ(GetAttachedDatabases(left), 0);
  EXPECT_TRUE(pds::PersonalServerAnswers(1000));
  EXPECT_TRUE(FilesHolding(root_->Path(), QByteArray("Open.Sesame")).isEmpty());
  EXPECT_TRUE(FilesHolding(root_->Path(), QByteArray("Wrong.One")).isEmpty());
}

TEST_F(BrowserEndToEnd, ASavedChangeOutlivesAKilledServerAndAnUnsavedOneDoesNot) {
  ASSERT_NO_FATAL_FAILURE(MakeDemo());
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  ASSERT_TRUE(RunDirector("LOCAL", "call db.Define('DEMO', 'saved', 'DIMENSION')"));
  ASSERT_EQ(g_Session.strLogText, "");
  SaveAllDatabases();
  ASSERT_TRUE(RunDirector("LOCAL", "call db.Define('DEMO', 'unsaved', 'DIMENSION')"));
  ::kill(server_.Pid(), SIGKILL);
  server_.Stop();
  if (g_Session.hSession != 0) CloseSession();
  g_bConnected = false;

  ASSERT_TRUE(server_.StartPersonal());
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  const QStringList dims = Folder("DEMO", "Dimension");
  EXPECT_TRUE(dims.contains("saved")) << dims.join(',').toStdString();
  EXPECT_FALSE(dims.contains("unsaved"));
}

TEST_F(BrowserEndToEnd, ClosingTheMainWindowWhileConnectingIsRefused) {
  ASSERT_NO_FATAL_FAILURE(MakeDemo());
  StopServer();
  // The close comes while Connect waits for the personal server it started.
  std::vector<bool> refused;
  auto answers = ConnectHooks().PersonalServerAnswers;
  ConnectHooks().PersonalServerAnswers = [&] {
    refused.push_back(MainWindowQueryUnload(UnloadMode::ControlMenu));
    return answers();
  };
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  ASSERT_FALSE(refused.empty());
  for (bool r : refused) EXPECT_TRUE(r);
  EXPECT_TRUE(g_bConnected);
  EXPECT_TRUE(g_bTaskInitialised);
  EXPECT_EQ(items_->List(0), "DEMO");
}

namespace {

struct EndCase {
  const char* name;
  bool startedHere;
  bool otherClient;
  bool shutdownAsked;  // TV_LTVSHUTDOWN already 1
  bool ended;
};

class EndOfSessionTable : public BrowserEndToEnd, public ::testing::WithParamInterface<EndCase> {};

}  // namespace

TEST_P(EndOfSessionTable, TheServerEndsOrIsLeftRunning) {
  const EndCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeDemo());
  if (c.startedHere) StopServer();
  if (!c.startedHere && c.shutdownAsked) {
    ASSERT_TRUE(RunPlain({"TV_LTVSHUTDOWN = yes"}));
  }
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(g_bServerStarted, c.startedHere);
  if (c.otherClient) {
    ASSERT_TRUE(RunPlain({"TV_VOZIREVA = 1"}));
  }

  EXPECT_FALSE(MainWindowQueryUnload(UnloadMode::ControlMenu));
  EXPECT_FALSE(g_bConnected);
  EXPECT_FALSE(g_bTaskInitialised);
  EXPECT_EQ(!pds::PersonalServerAnswers(1000), c.ended);
  if (!c.ended && c.startedHere) {
    // Marked to be ended by the next session's end.
    demo::ServerScript s;
    ASSERT_TRUE(s.Open());
    const auto flag = s.Run("fetch TV_LTVSHUTDOWN");
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(flag->blocks.at(0).rows.at(0).cells.at(0), wire::Value::Bool(true));
  }
}

INSTANTIATE_TEST_SUITE_P(
    RealServer, EndOfSessionTable,
    ::testing::Values(EndCase{"StartedHereAlone", true, false, false, true},
                      EndCase{"StartedHereOtherClient", true, true, false, false},
                      EndCase{"RunningBeforeAlone", false, false, false, false},
                      EndCase{"RunningBeforeAskedToShutDown", false, false, true, true},
                      EndCase{"RunningBeforeOtherClient", false, true, true, false}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

TEST_F(BrowserEndToEnd, AServerGoneMidSessionIsReportedOncePerActionAndDisconnectStillEnds) {
  ASSERT_NO_FATAL_FAILURE(MakeDemo());
  const QString data = root_->Path("more");
  QDir().mkpath(data);
  const std::string more = (data + "/MORE.DB").toStdString();
  std::string log;
  ASSERT_TRUE(RunPlain({"dtb create '" + more + "'", "dtb attach '" + more + "'", "update", "dtb detach MORE"}, &log)) << log;
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  chosen_ = data + "/MORE.DB";
  AttachDatabase();
  ASSERT_EQ(GetDatabaseLocation("MORE"), "REMOTE") << MessageTexts().join('|').toStdString();
  ui_.messages.clear();

  ::kill(server_.Pid(), SIGKILL);
  server_.Stop();
  const QString lost = GetResString(7412);
  // One action: the first execute finds the connection gone; the rest sends nothing.
  EXPECT_FALSE(RunDirector("LOCAL", "show 'one'"));
  EXPECT_FALSE(RunDirector("LOCAL", "show 'two'"));
  EXPECT_FALSE(ServerExecute("update"));
  EXPECT_EQ(MessageTexts().join("|").toStdString(), lost.toStdString());
  EndUserAction();

  // The next action is told again, once, and Disconnect goes on to the disconnected state.
  ui_.messages.clear();
  EXPECT_FALSE(Disconnect());
  EXPECT_EQ(MessageTexts().join("|").toStdString(), lost.toStdString());
  EXPECT_FALSE(g_bConnected);
  EXPECT_EQ(g_Session.hSession, 0);
  EXPECT_EQ(g_frmBrowser, nullptr);
  QStringList left;
  EXPECT_EQ(GetAttachedDatabases(left), 0);
}
