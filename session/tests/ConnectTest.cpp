// Connect through the real client-interface library to a real divoze, one test per way of
// reaching a server: the personal server answering, started on demand, not startable, the
// first run; a network server opened by name with and without a login; a network server
// started through the client interface. Skipped while the programs are not built.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "CommandChannel.h"
#include "Connect.h"
#include "ConnectLogin.h"
#include "ConnectServices.h"
#include "ConnectTestSupport.h"
#include "Pds.h"
#include "Profile.h"
#include "Registry.h"
#include "ResStrings.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "StartUp.h"
#include "UserInteraction.h"
#include "AppState.h"
#include "modConnection.h"

using namespace connecttest;

namespace {

// The quote inside the password sends a character that needs escaping through the login, and the
// odd text makes a chance match unlikely when files are searched for it.
const char* const kPassword = "Qx7-s3cret'pw";

// Builds the expected wrapper around a command, escaping its quotes because it becomes a quoted
// argument itself: call TV_SETENV ('LT5') goes out as 'call TV_SETENV (\'LT5\')'.
QString Director(const QString& command) {
  QString escaped = command;
  escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QStringLiteral("Call VDL.Director('LOCAL', '") + escaped + QStringLiteral("')");
}

QString BinDir() { return QFileInfo(BinPath(QStringLiteral("divoze"))).absolutePath(); }

// Runs Connect against a real server with a recorder in front of the client interface and wrapped
// hooks. Tests set the session's version, login mode and typed values first, call Connect, then
// compare the recorded calls, messages and globals.
class connect_Server : public ::testing::Test {
 protected:
  // A skip returns before root_ is made, and TearDown uses that to tell that nothing has to be
  // undone.
  void SetUp() override {
    if (!HaveServerBinaries()) GTEST_SKIP() << "divoze, libzwmdlr32.so or TVADMIN.DB is not built yet";
    // The root comes first because it sets the environment variables that steer the paths used
    // below to a temporary directory.
    root_ = std::make_unique<StandInRoot>();
    ASSERT_TRUE(QFile::copy(BinPath(QStringLiteral("TVADMIN.DB")), root_->ProgramDir() + "/TVADMIN.DB"));
    // Besides setting the value, this brings the settings file into being. The first-run test has
    // to delete it again to be asked for the server program.
    WriteZadmin("ServerPrompt", "-1");

    // The code under test keeps its state in globals, which outlive a test, so they are put back
    // here or one test's connection would show up in the next.
    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_bCursorValid = false;
    ResetIdentity();
    g_bConnected = g_bServerStarted = g_bTvadminAttached = g_bLoginOk = false;
    g_strCurrentDir.clear();
    ClearConnectionRecord();
    g_Connection.strFullFileName = root_->Path("connections/Test.zcf");
    ResetServices();
    ResetConnectHooks();
    SetUserInteraction(&ui_);
    ASSERT_EQ(LoadMdlinkLibrary(), -1);
    // The recorder takes the current interface as its target before it is installed itself. In the
    // other order it would forward to itself without end.
    recorder_ = std::make_unique<RecordingMdlink>(&Mdlink());
    real_ = SetMdlink(recorder_.get());
    ASSERT_EQ(Mdlink().MdTaskInit("ZAdmin", 0, 0, 0, 0), 1);
    // Set after the initialisation has succeeded, since TearDown calls MdTaskDestroy on the
    // strength of this flag.
    g_bTaskInitialised = true;

    ConnectServices& h = ConnectHooks();
    h.SetDisconnectedMenus = [this] { ++disconnectedMenus_; };
    h.CreateBrowser = [this] { ++browsers_; };
    // The original hook is copied before it is replaced, so the wrapper can note the call and
    // still start a real process. The two wrappers below work the same way.
    auto spawn = h.SpawnServer;
    h.SpawnServer = [this, spawn](const QString& program, const QStringList& args) {
      spawns_ << program + " " + args.join(' ');
      return spawn(program, args);
    };
    auto answers = h.PersonalServerAnswers;
    h.PersonalServerAnswers = [this, answers] {
      lastLook_ = answers();
      ++looks_;
      return lastLook_;
    };
    auto sleep = h.Sleep;
    h.Sleep = [this, sleep](int ms) {
      sleeps_ << ms;
      sleep(ms);
    };
    h.ShowLoginDialog = [this] { RunLoginDialog(); };
  }

  // Undoes SetUp in an order that matters: the session and task end while the interface is still
  // loaded, the recorder is taken out before the library is freed, and the servers are stopped
  // last.
  void TearDown() override {
    if (!root_) return;
    if (g_Session.hSession != 0) CloseSession();
    if (g_bTaskInitialised) Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
    SetMdlink(real_);
    FreeMdlinkLibrary();
    server_.Stop();
    // A server that Connect started is not a child held by server_, so it has to be found through
    // the process id the program knows.
    StopKnownPersonalServer();
    // ui_ and the counters captured by the hooks belong to this fixture, so pointers to them must
    // not stay behind in globals after the test.
    SetUserInteraction(nullptr);
    ResetConnectHooks();
  }

  void WriteZadmin(const char* key, const QString& value) {
    platform::win::WritePrivateProfileString("Tolvar", key, value.toStdString(), ZadminIniPath().toStdString());
  }
  QString Zadmin(const char* key) { return ReadTolvarSetting(QString::fromLatin1(key), 200); }

  // The login dialog as a user fills it: each typed password in turn, until the dialog closes.
  void RunLoginDialog() {
    ++loginDialogs_;
    for (const QString& password : typedPasswords_) {
      // A result other than Close keeps the dialog open, and the next password is tried. When the
      // list runs out the dialog is cancelled, so a test cannot hang here.
      if (LoginDialogOk(typedUser_, password, typedDomain_) == LoginStep::Close) return;
    }
    LoginDialogCancel();
  }

  // Tests compare the whole list, which checks the number and order of the messages as well as
  // their text.
  QStringList MessageTexts() const {
    QStringList out;
    for (const auto& m : ui_.messages) out << m.text;
    return out;
  }
  QString AttachOf(const QString& dir) const { return AttachTvadminCommand(dir); }

  // A network server whose home holds TVADMIN.DB.
  bool StartNetworkServer(QStringList extra = {}) {
    home_ = root_->Path("server home");
    QDir().mkpath(home_);
    // QFile::copy refuses to overwrite, so a file left by an earlier start within the same test is
    // kept instead of being taken for a failure.
    if (!QFileInfo::exists(home_ + "/TVADMIN.DB") && !QFile::copy(BinPath("TVADMIN.DB"), home_ + "/TVADMIN.DB"))
      return false;
    return server_.StartNetwork(QStringList{"--home", home_} + extra);
  }
  QString UsersFile() {
    QString f = root_->Path("users");
    return f;
  }

  // Members are destroyed in reverse order, so server_ kills its process before root_ removes the
  // directory that process works in.
  std::unique_ptr<StandInRoot> root_;
  ScriptedUserInteraction ui_;
  std::unique_ptr<RecordingMdlink> recorder_;
  IMdlink* real_ = nullptr;
  ServerProcess server_;
  QString home_;
  int disconnectedMenus_ = 0, browsers_ = 0, looks_ = 0, loginDialogs_ = 0;
  bool lastLook_ = false;
  QStringList spawns_;
  QList<int> sleeps_;
  QString typedUser_, typedDomain_;
  QStringList typedPasswords_;
};

// The server is already up when Connect is called, so there must be no start, no start message and
// no claim that this program started it.
TEST_F(connect_Server, PersonalServerAnswering) {
  ASSERT_TRUE(server_.StartPersonal());
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), true));

  EXPECT_TRUE(g_bConnected);
  EXPECT_TRUE(g_bTvadminAttached);
  EXPECT_FALSE(g_bServerStarted);  // it ran before
  EXPECT_FALSE(g_bConnecting);
  // An empty server text is how the personal server is opened; network servers are opened with an
  // address or an id.
  EXPECT_EQ(recorder_->opened, QStringList{""});
  // The whole list is compared, so an additional command or a changed order fails the test too.
  // LT5 marks the personal server, while the network tests expect TS6 or TS5 in its place.
  EXPECT_EQ(recorder_->executed,
            (QStringList{"fetch system", AttachOf(root_->ProgramDir()), "fetch vdl.MaxFetch",
                         Director("call TV_SETENV ('LT5')"), "fetch system"}));
  // The program's directory holds a blank: the path goes out as a quoted literal.
  EXPECT_EQ(AttachOf(root_->ProgramDir()),
            "dtb attach '" + root_->ProgramDir() + "/TVADMIN.DB' ro");
  EXPECT_EQ(g_strCurrentDir, QDir::currentPath());
  EXPECT_EQ(g_Session.iServerKind, 0);
  EXPECT_EQ(g_Session.strServerSystem, "UNIX");
  EXPECT_GT(g_iMaxFetch, 0);
  EXPECT_EQ(g_aAttachedDbs.size(), 3);
  EXPECT_EQ(g_aLoaderSlots.size(), 3);
  EXPECT_EQ(g_aEditorSlots.size(), 3);
  EXPECT_EQ(g_aVLists.size(), 2);
  EXPECT_EQ(browsers_, 1);
  EXPECT_TRUE(spawns_.isEmpty());
  EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();
  EXPECT_TRUE(ui_.statuses.contains(GetResString(7419)));
  // Message 7425 belongs to a start on demand, as the next two tests show, so it must be missing
  // here.
  EXPECT_FALSE(ui_.statuses.contains(GetResString(7425)));
  EXPECT_EQ(ui_.busyLevel, 0);
  // The name comes from the connection file set in SetUp: connections/Test.zcf is saved as "Test".
  // It is written because the third argument of Connect was true.
  EXPECT_EQ(Zadmin("ServerDefault"), "Test");  // Save Settings after a connection
  // Asks the server itself whether the environment command took effect. This comes after the list
  // of executed texts was compared, so the additional fetch cannot disturb that check.
  EXPECT_EQ(FetchValue(QString(), "TV_GETENV ('SHVER')").toString(), "LT5");
}

TEST_F(connect_Server, PersonalServerStartedOnDemandAndAwaitedOnlyUntilItAnswers) {
  // A personal server left over from elsewhere would answer at once, and the start under test
  // would never happen.
  ASSERT_EQ(pds::KnownPersonalServerPid(), 0);
  ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false));

  EXPECT_EQ(spawns_, QStringList{BinDir() + "/divoze NOL"});
  EXPECT_TRUE(g_bServerStarted);
  EXPECT_TRUE(g_bTvadminAttached);
  EXPECT_EQ(recorder_->opened, (QStringList{"", ""}));  // refused first, then opened after the start
  // The server is looked for in short steps, and the wait ends at the first look that finds
  // it, with no settling time after it.
  EXPECT_TRUE(lastLook_);
  // The number of looks depends on how fast the server comes up, so just a lower bound can be
  // checked.
  EXPECT_GE(looks_, 1);
  QList<int> expectedSleeps;
  // A pause lies between two looks and none follows the last, so three looks must give two sleeps
  // of 5, and a single look gives an empty list.
  for (int i = 1; i < looks_; ++i) expectedSleeps << 5;
  EXPECT_EQ(sleeps_, expectedSleeps);
  EXPECT_TRUE(ui_.statuses.contains(GetResString(7425)));
  EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(Zadmin("ServerDefault"), "");  // not asked to save

  // The server this program started ends when told.
  ServerExecute("exit");
  // Waits for the process to be gone, which shows that the command really ended the server and
  // that none is left for the next test.
  EXPECT_TRUE(pds::WaitForLTVShutdown(10000));
}

TEST_F(connect_Server, PersonalServerThatCannotBeStartedFailsWithOneMessage) {
  // The directory does not exist, so there is no program in it to start.
  ASSERT_FALSE(Connect(kPersonalServer, root_->Path("nowhere"), true));
  EXPECT_FALSE(g_bConnected);
  EXPECT_FALSE(g_bServerStarted);  // no start led to a session
  // The wrapper notes a start before it tries it, so an empty list means that Connect gave up
  // without even attempting one.
  EXPECT_TRUE(spawns_.isEmpty());
  EXPECT_TRUE(ui_.statuses.contains(GetResString(7425)));
  EXPECT_EQ(MessageTexts(), QStringList{GetResString(7407)});
  EXPECT_EQ(disconnectedMenus_, 1);
  EXPECT_EQ(browsers_, 0);
  EXPECT_EQ(Zadmin("ServerDefault"), "");  // Save Settings, but no connection
  EXPECT_EQ(ui_.busyLevel, 0);
  EXPECT_FALSE(g_bConnecting);
}

// Covers both ways out of the first-run question in one test. The second half relies on the first
// having left no settings file behind.
TEST_F(connect_Server, FirstRunAsksForTheServerProgramUntilItIsChosenOrCancelled) {
  QFile::remove(ZadminIniPath());
  const QString question = GetResString(7414) + "\n\n" + GetResString(7415);
  QStringList offered;
  // Hands out the prepared paths one by one, and an empty text once they are used up.
  ConnectHooks().ChooseFile = [&](const QString& title, const QString&, unsigned flags, int maxSize) {
    EXPECT_EQ(title, GetResString(7431));
    EXPECT_EQ(flags, 0x5004u);
    EXPECT_EQ(maxSize, 768);
    QString next = offered.isEmpty() ? QString() : offered.takeFirst();
    return next;
  };

  ui_.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(Connect(kPersonalServer, BinDir(), false));
  EXPECT_EQ(MessageTexts(), QStringList{question});  // no 7407 after a cancel
  // A cancelled question must not create the file, or the next Connect would no longer count as a
  // first run and would not ask.
  EXPECT_FALSE(QFileInfo::exists(ZadminIniPath()));

  ui_.messages.clear();
  // Three answers are needed: one for the question, one for the message that refuses /bin/true,
  // and one for the question when it is asked again.
  ui_.answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok};
  offered = {"/bin/true", BinPath("divoze")};
  ASSERT_TRUE(Connect(kPersonalServer, root_->Path("nowhere"), false));
  ASSERT_EQ(ui_.messages.size(), 3);
  EXPECT_EQ(ui_.messages[0].text, question);
  EXPECT_EQ(ui_.messages[1].text, GetResString(7416));
  EXPECT_EQ(ui_.messages[1].title, GetResString(7417));
  EXPECT_EQ(ui_.messages[1].icon, MsgIcon::Critical);
  EXPECT_EQ(ui_.messages[2].text, question);
  // The program chosen in the dialog is started, not one from the "nowhere" directory passed to
  // Connect. Its directory, without the file name, is then kept as TolvarPath.
  EXPECT_EQ(spawns_, QStringList{BinPath("divoze") + " NOL"});
  EXPECT_EQ(Zadmin("TolvarPath"), BinDir());
  EXPECT_TRUE(g_bServerStarted);
}

TEST_F(connect_Server, TvadminMissingClosesTheSessionAndEndsTheServerItStarted) {
  // Takes away the copy made in SetUp, so the server starts and the session opens, but the attach
  // fails.
  QFile::remove(root_->ProgramDir() + "/TVADMIN.DB");
  ASSERT_FALSE(Connect(kPersonalServer, BinDir(), false));
  ASSERT_EQ(MessageTexts().size(), 2);
  // The first message has to name the full path that was tried; the general failure message
  // follows it.
  EXPECT_TRUE(MessageTexts()[0].contains(root_->ProgramDir() + "/TVADMIN.DB")) << MessageTexts()[0].toStdString();
  EXPECT_EQ(MessageTexts()[1], GetResString(7407));
  EXPECT_EQ(g_Session.hSession, 0);
  EXPECT_FALSE(g_bTvadminAttached);
  EXPECT_FALSE(g_bServerStarted);
  // Connect must clean up after itself here, because TearDown has not run yet.
  EXPECT_EQ(pds::KnownPersonalServerPid(), 0);  // the server started for it is gone again
}

TEST_F(connect_Server, NetworkServerByNameWithoutLogin) {
  ASSERT_TRUE(StartNetworkServer());
  const QString analyzer = root_->Path("olap");
  QDir().mkpath(analyzer);
  // The server's home holds a copy of the file as well, so the attach command below is what proves
  // that the configured directory was used.
  ASSERT_TRUE(QFile::copy(BinPath("TVADMIN.DB"), analyzer + "/TVADMIN.DB"));
  WriteZadmin("TolvarServerAnalyzerPath", analyzer);
  // Version 1 opens the server directly by its address. Version 0, used further down, first starts
  // it through the client interface.
  g_Session.iServerVersion = 1;
  g_Session.iLoginMode = 0;

  ASSERT_TRUE(Connect(kNetworkServer, server_.Address(), false)) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(recorder_->opened, QStringList{server_.Address()});
  EXPECT_TRUE(recorder_->started.isEmpty());
  // This path needs no quoting and goes out bare, unlike the program directory with its blank.
  // HOME is fetched because it becomes the current directory checked below.
  EXPECT_EQ(recorder_->executed,
            (QStringList{"fetch system", "dtb attach " + analyzer + "/TVADMIN.DB ro", "fetch sysvar('HOME')",
                         "fetch vdl.MaxFetch", Director("call TV_SETENV ('TS6')"), "fetch system"}));
  EXPECT_EQ(g_strCurrentDir, home_);
  EXPECT_EQ(g_Session.iServerKind, 1);
  EXPECT_EQ(g_Session.iRemote, 1);
  EXPECT_EQ(loginDialogs_, 0);
  EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(connect_Server, NetworkServerByNameWithALoginRefusedThenRetried) {
  // The user is added before the server is started with the same users file, so the login is known
  // from the start.
  ASSERT_TRUE(AddServerUser(UsersFile(), "alice", kPassword));
  ASSERT_TRUE(StartNetworkServer({"--users", UsersFile()}));
  g_Session.iServerVersion = 1;
  g_Session.iLoginMode = -1;  // host login
  typedUser_ = "alice";
  // Two refusals, each followed by a Yes to the retry question, lead to the third and correct
  // password.
  typedPasswords_ = {"wrong one", "also wrong", kPassword};
  ui_.answers = {MsgAnswer::Yes, MsgAnswer::Yes};

  ASSERT_TRUE(Connect(kNetworkServer, server_.Address(), false)) << MessageTexts().join('|').toStdString();
  // The retries happen inside one dialog: it is shown once, although three identities are set and
  // three opens are tried.
  EXPECT_EQ(loginDialogs_, 1);
  EXPECT_TRUE(g_bLoginOk);
  ASSERT_EQ(ui_.messages.size(), 2);  // the retry question twice, nothing else
  EXPECT_EQ(ui_.messages[0].text, GetResString(4109));
  EXPECT_EQ(ui_.messages[0].title, GetResString(4110));
  EXPECT_EQ(ui_.messages[0].buttons, MsgButtons::YesNo);
  // The identity is set anew before each open. The part after the slash is the domain, which is
  // empty because none was typed.
  EXPECT_EQ(recorder_->identities, (QStringList{"host:alice/", "host:alice/", "host:alice/"}));
  EXPECT_EQ(recorder_->opened, (QStringList{server_.Address(), server_.Address(), server_.Address()}));
  EXPECT_TRUE(recorder_->executed.contains(Director("call TV_SETENV ('TS6')")));
  // Without a configured analyzer path the bare file name is sent, and the server finds the copy
  // in its own home.
  EXPECT_TRUE(recorder_->executed.contains("dtb attach TVADMIN.DB ro"));
  EXPECT_TRUE(g_Session.strPassword.isEmpty());

  // The user id is kept for the connection; no password anywhere on disk.
  ConnectionInfo read;
  // Reads into a fresh record, so the user id can come from nowhere but the connection file on
  // disk.
  read.strFullFileName = g_Connection.strFullFileName;
  ASSERT_TRUE(ReadConnectionIdentity(read));
  EXPECT_EQ(read.strUserID, "alice");
  EXPECT_EQ(FilesHolding(root_->Path(), kPassword), QStringList{});
  // A refused password must not be left on disk either, so one of the wrong ones is searched for
  // too.
  EXPECT_EQ(FilesHolding(root_->Path(), "also wrong"), QStringList{});
}

TEST_F(connect_Server, RefusedLoginWithoutRetryEndsQuietly) {
  ASSERT_TRUE(AddServerUser(UsersFile(), "alice", kPassword));
  ASSERT_TRUE(StartNetworkServer({"--users", UsersFile()}));
  g_Session.iServerVersion = 1;
  g_Session.iLoginMode = 2;  // domain login
  typedUser_ = "alice";
  typedDomain_ = "CORP";
  typedPasswords_ = {"wrong"};
  ui_.answers = {MsgAnswer::No};

  EXPECT_FALSE(Connect(kNetworkServer, server_.Address(), false));
  EXPECT_EQ(MessageTexts(), QStringList{GetResString(4109)});  // no 7407 after No
  EXPECT_EQ(recorder_->identities, QStringList{"domain:alice/CORP"});
  // The login mode of the session reaches MdOpen unchanged, here 2 for the domain login.
  EXPECT_EQ(recorder_->openModes, std::vector<int>{2});
  EXPECT_FALSE(g_bConnected);
  EXPECT_EQ(disconnectedMenus_, 1);
}

TEST_F(connect_Server, NetworkServerStartedThroughTheClientInterface) {
  // The server is told to report itself as WINDOWS, which leads Connect to fetch the path list
  // instead of HOME.
  ASSERT_TRUE(StartNetworkServer({"--system", "WINDOWS"}));
  g_Session.iServerVersion = 0;
  g_Session.iLoginMode = 0;

  ASSERT_TRUE(Connect(kNetworkServer, server_.Address(), false)) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(recorder_->started, QStringList{server_.Address()});
  ASSERT_EQ(recorder_->opened.size(), 1);
  EXPECT_FALSE(recorder_->opened[0].isEmpty());  // the id the start answered
  EXPECT_EQ(recorder_->executed,
            (QStringList{"fetch system", "dtb attach TVADMIN.DB ro", "fetch sysinfo(pathname)", "fetch vdl.MaxFetch",
                         Director("call TV_SETENV ('TS5')"), "fetch system"}));
  // The server's path list depends on the machine, so the expected directory is worked out from
  // its own answer rather than written down here.
  const QString pathList = FetchValue(QString(), "sysinfo(pathname)").toString();
  EXPECT_EQ(g_strCurrentDir, ChooserDirectoryFromPathList(pathList));
  EXPECT_EQ(g_strCurrentDir, g_strCurrentDir.toLower());
  EXPECT_EQ(g_Session.strServerSystem, "WINDOWS");
  EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(connect_Server, StartedServerWithHostLoginAndItsRefusals) {
  ASSERT_TRUE(AddServerUser(UsersFile(), "alice", kPassword));
  ASSERT_TRUE(StartNetworkServer({"--users", UsersFile()}));

  // Without a login the server asks for an authorised user: 7413 alone.
  g_Session.iServerVersion = 0;
  g_Session.iLoginMode = 0;
  EXPECT_FALSE(Connect(kNetworkServer, server_.Address(), false));
  EXPECT_EQ(MessageTexts(), QStringList{GetResString(7413)});
  // The refusal comes at the start of the server, so there is no id yet that could be opened.
  EXPECT_TRUE(recorder_->opened.isEmpty());

  // With the host login the dialog starts it with the typed identity.
  ui_.messages.clear();
  g_Session.iLoginMode = -1;
  typedUser_ = "alice";
  typedPasswords_ = {kPassword};
  ASSERT_TRUE(Connect(kNetworkServer, server_.Address(), false)) << MessageTexts().join('|').toStdString();
  // The recorder is not cleared between the two halves, so the last entry is the one that belongs
  // to the login.
  EXPECT_EQ(recorder_->startUsers.last(), "alice");
  EXPECT_TRUE(recorder_->executed.contains(Director("call TV_SETENV ('TS5')")));
  EXPECT_TRUE(ui_.messages.isEmpty());
  EXPECT_EQ(FilesHolding(root_->Path(), kPassword), QStringList{});
}

TEST_F(connect_Server, NetworkServersThatCannotBeReached) {
  // Nothing listens at the address: "No Server was found", then 7407.
  ASSERT_TRUE(StartNetworkServer());
  // The address has to be taken before Stop, which sets the port back to 0. The port was in use a
  // moment ago, so nothing should be listening there now.
  const QString gone = server_.Address();
  server_.Stop();
  g_Session.iServerVersion = 0;
  g_Session.iLoginMode = 0;
  EXPECT_FALSE(Connect(kNetworkServer, gone, false));
  EXPECT_EQ(MessageTexts(), (QStringList{GetResString(7803), GetResString(7407)}));

  // An empty server name never opens the personal server instead, even when one runs.
  ASSERT_TRUE(server_.StartPersonal());
  // An empty text given to MdOpen means the personal server, and one is running here. Both ways of
  // connecting must therefore stop at an empty name before they open anything.
  for (int version : {0, 1}) {
    ui_.messages.clear();
    recorder_->opened.clear();
    g_Session.iServerVersion = version;
    EXPECT_FALSE(Connect(kNetworkServer, "", false));
    EXPECT_TRUE(recorder_->opened.isEmpty()) << version;
    EXPECT_EQ(MessageTexts(), QStringList{GetResString(7407)});
  }
}

TEST_F(connect_Server, NetworkServerWithoutTvadminShowsItsLogAndClosesTheSession) {
  ASSERT_TRUE(StartNetworkServer());
  // The server's home still holds the file, so this also shows that Connect does not fall back to
  // it when the configured directory fails.
  WriteZadmin("TolvarServerAnalyzerPath", root_->Path("no such dir"));
  g_Session.iServerVersion = 1;
  EXPECT_FALSE(Connect(kNetworkServer, server_.Address(), false));
  ASSERT_EQ(ui_.messages.size(), 2);
  EXPECT_FALSE(ui_.messages[0].text.isEmpty());  // the server's own words
  EXPECT_EQ(ui_.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(ui_.messages[1].text, GetResString(7407));
  // Index 1 is the attach, right after "fetch system". value() yields an empty text if the list is
  // too short, so the check fails without a crash.
  EXPECT_EQ(recorder_->executed.value(1), "dtb attach '" + root_->Path("no such dir") + "/TVADMIN.DB' ro");
  EXPECT_EQ(g_Session.hSession, 0);
  EXPECT_FALSE(g_bTvadminAttached);
}

// Needs no server and no fixture, so it runs even where the programs are not built.
TEST(connect_CommandTexts, AttachAndChooserDirectories) {
  EXPECT_EQ(AttachTvadminCommand("C:\\P\\T"), "dtb attach C:/P/T/TVADMIN.DB ro");
  EXPECT_EQ(AttachTvadminCommand("/srv/olap"), "dtb attach /srv/olap/TVADMIN.DB ro");
  EXPECT_EQ(AttachTvadminCommand(""), "dtb attach TVADMIN.DB ro");
  EXPECT_EQ(AttachTvadminCommand("/a b/it's"), "dtb attach '/a b/it\\'s/TVADMIN.DB' ro");
  // Without the quotes the semicolon could end the file name and leave "exit" standing as a
  // command of its own.
  EXPECT_EQ(AttachTvadminCommand("/x;exit"), "dtb attach '/x;exit/TVADMIN.DB' ro");
  EXPECT_EQ(EnvironmentCommand("TS6"), "call TV_SETENV ('TS6')");
  // The first directory of the list counts, in lower case. An empty list gives the root of drive
  // C, and an empty home gives "/".
  EXPECT_EQ(ChooserDirectoryFromPathList("D:\\OLAP;E:\\DATA"), "d:\\olap");
  EXPECT_EQ(ChooserDirectoryFromPathList("D:\\OLAP"), "d:\\olap");
  EXPECT_EQ(ChooserDirectoryFromPathList(""), "c:\\");
  EXPECT_EQ(ChooserDirectoryFromHome(""), "/");
  EXPECT_EQ(ChooserDirectoryFromHome("/home/u"), "/home/u");
}

TEST(connect_CommandTexts, PageSizeIsAlwaysAboveZero) {
  const std::pair<QVariant, int> cases[] = {
      {QVariant(), kDefaultMaxFetch}, {QVariant(0), kDefaultMaxFetch},       {QVariant(-5), kDefaultMaxFetch},
      {QVariant(40000), kDefaultMaxFetch}, {QVariant(50), 50},               {QVariant(12.6), 13},
      {QVariant(QStringLiteral(" 30")), 30}, {QVariant(QStringLiteral("x")), kDefaultMaxFetch},
      {QVariant(static_cast<short>(1)), 1},  {QVariant(32767), 32767},
  };
  // A missing, zero, negative or non-numeric answer gives the default, and so does 40000, while
  // 32767 is still accepted. Fractions are rounded, so 12.6 becomes 13, and a leading blank in a
  // text is ignored.
  for (const auto& [answer, size] : cases) EXPECT_EQ(MaxFetchFrom(answer), size) << answer.toString().toStdString();
}

}  // namespace
