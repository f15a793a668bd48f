// Through the real client-interface library and a real personal server started in a
// temporary root. Skipped while either program is missing from the build.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "CommandChannel.h"
#include "CommandText.h"
#include "IMdlink.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "StandInRoot.h"
#include "UserInteraction.h"

// Hands this program's own environment to the server it starts, including the TOLVAR_ROOT that
// SetUp has just set.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Where the session itself looks for the client interface: TOLVAR_BIN, else the directory
// of this program (the build's bin directory).
std::string InBin(const char* name) { return (platform::BinDir() / name).string(); }

// Gives each test its own root directory, server process and session. The order in SetUp matters:
// the root is set before the server starts, and the library is loaded and the task initialised
// before a session is opened. TearDown undoes this in reverse.
class session_EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = InBin("divoze");
    if (!std::filesystem::exists(InBin(kMdlinkLibraryName)) || !std::filesystem::exists(server_)) {
      GTEST_SKIP() << "libzwmdlr32.so or divoze is not built yet";
    }
    ASSERT_TRUE(root_.isValid());
    setenv("TOLVAR_ROOT", root_.path().toLocal8Bit().constData(), 1);
    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_bCursorValid = false;
    ResetServices();
    SetUserInteraction(&ui_);
    // The two calls report success differently: -1 for the load, 1 for the task.
    ASSERT_EQ(LoadMdlinkLibrary(), -1);
    ASSERT_EQ(Mdlink().MdTaskInit("ZAdmin", 0, 0, 0, 0), 1);
    g_bTaskInitialised = true;
    ASSERT_TRUE(StartPersonalServer());
  }

  // Runs after a skipped or failed SetUp too, so it checks how far that got. The session and task
  // are ended while the server still runs, and the library is freed last because Mdlink() calls
  // need it.
  void TearDown() override {
    if (g_Session.hSession != 0) CloseSession();
    if (g_bTaskInitialised) Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
    StopServer();
    FreeMdlinkLibrary();
    SetUserInteraction(nullptr);
  }

  // Starts `divoze NOL` and opens a session to it (waiting at most 10 s for it to answer).
  bool StartPersonalServer() {
    // The argument list takes pointers to writable characters, so the words are local arrays and
    // not string literals.
    char arg0[] = "divoze";
    char arg1[] = "NOL";
    char* argv[] = {arg0, arg1, nullptr};
    if (posix_spawn(&pid_, server_.c_str(), nullptr, nullptr, argv, environ) != 0) {
      pid_ = 0;
      return false;
    }
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      // A server just started may not answer yet, so the open is tried again after 50 ms pauses
      // until the deadline. If time runs out, pid_ keeps its value and TearDown still ends the
      // process.
      if (OpenSession(QString())) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  void StopServer() {
    // The guard matters: kill with pid 0 would signal this program's whole process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Collects the ended process so that it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  QString DatabasePath(const char* name) const { return root_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir root_;
  std::string server_;
  pid_t pid_ = 0;
  ScriptedUserInteraction ui_;
};

TEST_F(session_EndToEnd, ProgramTextRoundTripsThroughSaveAndLoad) {
  const QString db = QuoteLiteral(DatabasePath("WORK.DB"));
  ASSERT_TRUE(ServerExecute(QStringLiteral("dtb create '") + db + QStringLiteral("'"))) << g_Session.strLogText.toStdString();
  ASSERT_TRUE(ServerExecute(QStringLiteral("dtb attach '") + db + QStringLiteral("' rw")))
      << g_Session.strLogText.toStdString();

  const QString text = QStringLiteral(
      "say 'hi'\r\n\tp\\q\r\nname = 'O\\'NEIL' \\\\ end\r\n\r\n\t\tdeep \"quoted\"\r\n"
      // A line's own trailing hyphens, after a backslash too, arrive as themselves.
      "units -\r\nprice --\r\nslash \\-\r\n-\r\nlast");
  // The text takes the whole way round: into vb.Text, saved as P1, then loaded by that name.
  // Quotes, backslashes, empty lines and hyphens at line ends are in it because each could be
  // changed on the way.
  ASSERT_TRUE(AssignServerText(text, QStringLiteral("vb.Text")));
  EXPECT_EQ(g_Session.strLogText, QString());
  ASSERT_TRUE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("call vdl.SaveObj('P1')")));
  EXPECT_EQ(g_Session.strLogText, QString());

  std::optional<QString> loaded = LoadProgramText(QStringLiteral("P1"));
  ASSERT_TRUE(loaded.has_value());
  // Tabs are the one difference allowed: each comes back as five spaces, so the two before "deep"
  // become ten. Line ends and all other characters must match.
  EXPECT_EQ(*loaded, ReplaceAll(text, QStringLiteral("\t"), QStringLiteral("     ")));
  EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(session_EndToEnd, NestedValueArrivesAsItself) {
  const QString value = QStringLiteral("it's a\\b, \\'x\\' and \\\\");
  // Without the C++ escapes the value is it's a\b, \'x\' and \\. It already holds escaped quotes,
  // so one level of quoting too few or too many would change the log. The show command adds the
  // newline expected below.
  ASSERT_TRUE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("show '") + QuoteNestedString(value) +
                                                       QStringLiteral("'")));
  EXPECT_EQ(g_Session.strLogText, value + QLatin1Char('\n'));
}

TEST_F(session_EndToEnd, FetchGivesTypedValues) {
  QVariant number = FetchValue(QStringLiteral("LOCAL"), QStringLiteral("vdl.MaxFetch"));
  EXPECT_EQ(number.typeId(), QMetaType::Int);
  EXPECT_EQ(number.toInt(), 100);

  QVariant text = FetchValue(QStringLiteral("LOCAL"), QStringLiteral("'O\\'NEIL'"));
  EXPECT_EQ(text.typeId(), QMetaType::QString);
  EXPECT_EQ(text.toString(), QStringLiteral("O'NEIL"));

  // Nothing has been assigned to vb.Text in this new session, so it is NA. The result is a valid
  // empty string, and only g_Session.bNA tells it from a real empty text.
  QVariant na = FetchValue(QStringLiteral("LOCAL"), QStringLiteral("vb.Text"));
  EXPECT_TRUE(g_Session.bNA);
  EXPECT_TRUE(na.isValid());
  EXPECT_EQ(na, QVariant(QString()));
}

TEST_F(session_EndToEnd, UnknownCommandFailsWithItsLog) {
  EXPECT_FALSE(ServerExecute(QStringLiteral("nosuchcommand 1 2")));
  EXPECT_FALSE(g_Session.strLogText.isEmpty());
  EXPECT_EQ(g_Session.iDataBlocks, 0);
  // The session still works.
  EXPECT_TRUE(ServerExecute(QStringLiteral("show 'ok'")));
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("ok\n"));
}

TEST_F(session_EndToEnd, ServerKilledDuringACommand) {
  // The thread works on a copy of the process id and so does not share pid_ with the test.
  const pid_t victim = pid_;
  std::thread killer([victim] {
    std::this_thread::sleep_for(300ms);
    kill(victim, SIGKILL);
  });
  auto started = std::chrono::steady_clock::now();
  bool ok = ServerExecute(QStringLiteral("sleep 5000"));
  auto took = std::chrono::steady_clock::now() - started;
  killer.join();
  EXPECT_FALSE(ok);
  // The kill comes after 300 ms and the command would sleep for 5 s. A return between 250 ms and 2
  // s therefore means the call ended because the server died, neither before it nor by running
  // out.
  EXPECT_GE(took, 250ms) << "the command was running when the server died";
  EXPECT_LT(took, 2s);
  EXPECT_FALSE(g_Exec.bBusy);
  // The killed server is collected here and pid_ set to 0, so StopServer will not signal an id the
  // system may have given to another process.
  waitpid(pid_, nullptr, 0);
  pid_ = 0;

  // Nothing hangs afterwards, and a new session to a new server works.
  EXPECT_FALSE(ServerExecute(QStringLiteral("show 'dead'")));
  // The handle of the dead session must be given up before StartPersonalServer opens one to the
  // new server.
  CloseSession();
  ASSERT_TRUE(StartPersonalServer());
  EXPECT_TRUE(ServerExecute(QStringLiteral("show 'alive'")));
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("alive\n"));
}

}  // namespace
