/*
 * Checks the start of the program: the mode picked from the command line, the load failure text,
 * and how StartSession turns the settings of ZADMIN.INI into a silent connection or the connect
 * dialog. The fixture points the environment at a temporary directory and installs hooks that look
 * connections up in files and record their calls. A test fills files, writes the INI, calls
 * StartSession and then reads the recorded lists and counters.
 */
#include "StartUp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AppState.h"
#include "IMdlink.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "ScriptedMdlink.h"

namespace {

// Blanks around the word and its case do not matter, but the whole line must be ORV: "ORV X" and
// "ORVX" both fall back to GENERAL.
TEST(StartUp, CommandLineChoosesTheApplicationMode) {
  const struct {
    const char* line;
    AppMode mode;
  } cases[] = {
      {"ORV", {"ORV", false}},   {" orv ", {"ORV", false}},       {"Orv", {"ORV", false}},
      {"", {"GENERAL", true}},   {"GENERAL", {"GENERAL", true}}, {"ORV X", {"GENERAL", true}},
      {"ORVX", {"GENERAL", true}},
  };
  for (const auto& c : cases) EXPECT_EQ(AppModeFromCommandLine(c.line), c.mode) << c.line;
}

TEST(StartUp, LibraryFailureMessageReadsErrorNumberThenText) {
  EXPECT_EQ(MdlinkLoadFailureMessage(1000), "Error#1000 Could Not Load Tolvar MDLINK DLLs");
  EXPECT_EQ(MdlinkLoadFailureMessage(0), "Error#0 Could Not Load Tolvar MDLINK DLLs");
}

class StartSessionTest : public ::testing::Test {
 protected:
  // Globals outlive a test, so the connection flag, the session record and the hooks are put back
  // to a known state before the test's own lambdas go in.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    qputenv("TOLVAR_ZADMIN_DIR", dir.path().toLocal8Bit());
    qputenv("TOLVAR_ROOT", (dir.path() + "/root").toLocal8Bit());
    SetMdlink(&md);
    SetUserInteraction(&ui);
    g_bConnected = false;
    g_Session = SessionState{};
    StartUpHooks() = StartUpServices{};
    StartUpServices& s = StartUpHooks();
    s.findConnectionFile = [this](const QString& name) {
      found.push_back(name);
      return files.contains(name) ? dir.path() + "/" + name + ".zcf" : QString();
    };
    // No .zcf file is written: the path is traced back to its key in files. The leading slash
    // keeps a key from matching the tail of a longer name.
    s.readDefaultConnection = [this](const QString& path) -> std::optional<DefaultConnection> {
      for (auto it = files.begin(); it != files.end(); ++it)
        if (path.endsWith("/" + it.key() + ".zcf")) return it.value();
      return std::nullopt;
    };
    // A connection is recorded as kind|text|save, such as 1|srv:7000|0, and marks the session
    // connected. The dialog hook below only counts, so it behaves like a cancelled dialog.
    s.connect = [this](int kind, const QString& text, bool save) {
      connects.push_back(QString("%1|%2|%3").arg(kind).arg(text).arg(save));
      g_bConnected = true;
      return true;
    };
    s.connectToServer = [this] { ++dialogs; };
    s.enableMenusAfterConnect = [this] { ++menus; };
    s.closeSplash = [this] { ++splashClosed; };
  }
  // The hooks capture this and the two pointers refer to members, so they must be dropped before
  // the fixture is destroyed.
  void TearDown() override {
    SetMdlink(nullptr);
    SetUserInteraction(nullptr);
    StartUpHooks() = StartUpServices{};
    qunsetenv("TOLVAR_ZADMIN_DIR");
    qunsetenv("TOLVAR_ROOT");
  }
  // Opening write-only empties the file, so a call replaces all earlier settings; the text reaches
  // the disk when f goes out of scope.
  void WriteIni(const QByteArray& text) {
    QFile f(dir.path() + "/ZADMIN.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  QTemporaryDir dir;
  ScriptedMdlink md;
  ScriptedUserInteraction ui;
  QMap<QString, DefaultConnection> files;
  QStringList found, connects;
  int dialogs = 0, menus = 0, splashClosed = 0;
};

TEST_F(StartSessionTest, PromptSettingsOtherThanZeroShowTheConnectDialog) {
  // DEMO and TolvarPath together would allow a silent personal connection, so the dialog can only
  // come from the prompt setting. Even "00" does not count as "0".
  files["DEMO"] = DefaultConnection{0, "", 0, 0, "", ""};
  for (const QByteArray prompt : {"-1", "", "00", " 1"}) {
    WriteIni("[Tolvar]\nServerPrompt=" + prompt + "\nServerDefault=DEMO\nTolvarPath=/opt/tolvar\n");
    dialogs = 0;
    ASSERT_TRUE(StartSession());
    EXPECT_EQ(dialogs, 1) << prompt.constData();
  }
  QFile::remove(dir.path() + "/ZADMIN.INI");  // first run: no ZADMIN.INI at all
  dialogs = 0;
  ASSERT_TRUE(StartSession());
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(connects.isEmpty());
  EXPECT_EQ(menus, 0);  // the dialog was "cancelled": not connected
  // Four rounds with an INI plus the one without.
  EXPECT_EQ(splashClosed, 5);
}

TEST_F(StartSessionTest, SilentConnectionOrDialogByTheDefaultConnection) {
  files["PERSONAL"] = DefaultConnection{0, "ignored", 1, 1, "u", "d"};
  files["NET0"] = DefaultConnection{1, "srv:7000", 1, 0, "alice", "CORP"};
  files["NET0HOST"] = DefaultConnection{1, "srv:7000", -1, 0, "bob", ""};
  files["NET1"] = DefaultConnection{1, "OLAPSRV", 2, 1, "carol", "CORP"};
  files["ODD"] = DefaultConnection{7, "x", 1, 1, "", ""};
  // A personal connection (kind 0) takes its text from TolvarPath, not the stored "ignored", and
  // falls back to the dialog when that path is empty. A network one (kind 1) takes the stored text
  // and needs no path. The unknown kind 7 connects as kind 0 with an empty text, even though
  // TolvarPath is set.
  const struct {
    const char* serverDefault;
    const char* tolvarPath;
    const char* connect;  // "" = the connect dialog
    int loginMode;
  } cases[] = {
      {"", "/opt/tolvar", "", 0},
      {"MISSING", "/opt/tolvar", "", 0},
      {"PERSONAL", "", "", 0},
      {"PERSONAL", "/opt/tolvar", "0|/opt/tolvar|0", 0},
      {"NET0", "", "1|srv:7000|0", 0},
      {"NET0HOST", "", "1|srv:7000|0", -1},
      {"NET1", "", "1|OLAPSRV|0", 2},
      {"ODD", "/opt/tolvar", "0||0", 0},
  };
  for (const auto& c : cases) {
    WriteIni(QByteArray("[Tolvar]\nServerPrompt=0\nServerDefault=") + c.serverDefault + "\nTolvarPath=" +
             c.tolvarPath + "\n");
    connects.clear();
    dialogs = 0;
    g_bConnected = false;
    g_Session = SessionState{};
    ASSERT_TRUE(StartSession());
    EXPECT_EQ(g_Session.strServerDefault, c.serverDefault);
    if (*c.connect) {
      EXPECT_EQ(connects, QStringList{c.connect}) << c.serverDefault;
      EXPECT_EQ(dialogs, 0) << c.serverDefault;
      EXPECT_EQ(g_Session.iLoginMode, c.loginMode) << c.serverDefault;
    } else {
      EXPECT_TRUE(connects.isEmpty()) << c.serverDefault;
      EXPECT_EQ(dialogs, 1) << c.serverDefault;
    }
  }
  // The network identity reaches the session record.
  WriteIni("[Tolvar]\nServerPrompt=0\nServerDefault=NET1\n");
  ASSERT_TRUE(StartSession());
  EXPECT_EQ(g_Session.strUser, "carol");
  EXPECT_EQ(g_Session.strDomain, "CORP");
  EXPECT_EQ(g_Session.iServerVersion, 1);
  EXPECT_GT(menus, 0);
}

TEST_F(StartSessionTest, SettingsAreCutToTheirBuffers) {
  // A name of 150 characters is looked up by its first 99, which is why files holds the cut name
  // as its key.
  const QByteArray longName(150, 'N');
  files[QString(longName.left(99))] = DefaultConnection{1, "srv:1", 0, 1, "", ""};
  WriteIni("[Tolvar]\nServerPrompt=0\nServerDefault=" + longName + "\n");
  ASSERT_TRUE(StartSession());
  EXPECT_EQ(found, QStringList{QString(longName.left(99))});
  EXPECT_EQ(connects, QStringList{"1|srv:1|0"});
}

TEST_F(StartSessionTest, AFailedClientTaskSaysSoAndStopsBeforeAnyConnection) {
  // This prompt setting would open the dialog, so dialogs staying at 0 shows that the failed task
  // ends the start earlier.
  WriteIni("[Tolvar]\nServerPrompt=-1\n");
  md.taskInitResult = 0;
  EXPECT_FALSE(StartSession());
  EXPECT_FALSE(g_bTaskInitialised);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "Could not load Tolvar DLLs");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(splashClosed, 0);
  ASSERT_FALSE(md.CallsOf("MdTaskInit").empty());
  EXPECT_NE(md.CallsOf("MdTaskInit")[0].find("ZAdmin"), std::string::npos);

  md.taskInitResult = 1;
  ui.messages.clear();
  EXPECT_TRUE(StartSession());
  EXPECT_TRUE(g_bTaskInitialised);
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(StartSessionTest, LanguageCodeComesFromWinIniCutToNineCharacters) {
  QDir().mkpath(dir.path() + "/root/windows");
  QFile f(dir.path() + "/root/windows/WIN.INI");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[intl]\nsLanguage=enuLONGERTHANNINE\n");
  // Closing flushes the text before ReadLanguageCode opens the file on its own.
  f.close();
  EXPECT_EQ(ReadLanguageCode(), "enuLONGER");
  QFile::remove(f.fileName());
  EXPECT_EQ(ReadLanguageCode(), "");
}

}  // namespace
