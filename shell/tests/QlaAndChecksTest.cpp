#include <QDir>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AppState.h"
#include "ScriptedMdlink.h"
#include "SessionState.h"
#include "SharedChecks.h"
#include "ShellServices.h"
#include "UserInteraction.h"
#include "clsQLA.h"

namespace {

// Replaces an earlier file in the same directory, so one directory serves many cases. The file is
// closed, and so written out, when f goes out of scope on return. The name matters to the test
// that lets QLA() find the file by itself.
QString WriteIni(const QTemporaryDir& dir, const QByteArray& text) {
  const QString path = dir.path() + "/ZADMIN.INI";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return path;
}

TEST(shell_clsQLA, SettingsAndTheToolPathRule) {
  QTemporaryDir dir;
  // In use needs both a nonzero number and a path ending in the tool's name, in upper or lower
  // case. So "1" with other.exe fails on the path, and "Yes" with the right path fails on the
  // number, since it reads as 0. Create takes a nonzero number such as -1 or 2 and does not depend
  // on the path.
  const struct {
    const char* inUse;
    const char* path;
    const char* createNewDb;
    bool expectInUse, expectCreate;
  } cases[] = {
      {"1", "/opt/qla/qlatool.exe", "0", true, false},
      {"1", "/opt/qla/QLATOOL.EXE", "-1", true, true},
      {"-1", "/opt/qla/QLATOOL.EXE", "Yes", true, false},
      {"1", "/opt/qla/other.exe", "1", false, true},
      {"0", "/opt/qla/QLATOOL.EXE", "", false, false},
      {"Yes", "/opt/qla/QLATOOL.EXE", "2", false, true},
      {"", "", "", false, false},
  };
  for (const auto& c : cases) {
    const QString ini = WriteIni(dir, QByteArray("[Quillon Administrator]\nInUse=") + c.inUse + "\nExePath=" + c.path +
                                          "\nCreateNewDB=" + c.createNewDb + "\n");
    const clsQLA qla(ini);
    EXPECT_EQ(qla.m_bInUse, c.expectInUse) << c.inUse << " " << c.path;
    // The path is kept as read even when the tool does not count as in use.
    EXPECT_EQ(qla.m_strExePath, c.path);
    EXPECT_EQ(qla.m_bCreateNewDB, c.expectCreate) << c.createNewDb;
  }
  // A missing file or section: nothing in use.
  const clsQLA none(dir.path() + "/missing.ini");
  EXPECT_FALSE(none.m_bInUse);
  EXPECT_TRUE(none.m_strExePath.isEmpty());
  EXPECT_FALSE(none.m_bCreateNewDB);
  // The path is read through a buffer of 200: at most 199 characters.
  const QByteArray longPath = "/" + QByteArray(250, 'p') + "/QLATOOL.EXE";
  const clsQLA cut(WriteIni(dir, "[Quillon Administrator]\nInUse=1\nExePath=" + longPath + "\n"));
  EXPECT_EQ(cut.m_strExePath.size(), 199);
  EXPECT_FALSE(cut.m_bInUse);  // the cut path no longer names the tool
}

TEST(shell_clsQLA, LeadingNumberReadsLikeTheSettingsReader) {
  // Reading stops at the first character that cannot go on the number, and no number at all gives
  // 0. Blanks are skipped even between digits, so "1 2" is 12. &H and &O introduce hexadecimal and
  // octal: &H1F is 31, &O17 is 15.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1", 1}, {"-1", -1}, {"0", 0}, {"", 0}, {"Yes", 0}, {" 12 abc", 12}, {"1 2", 12}, {"3.5x", 3.5},
      {"&H1F", 31}, {"&O17", 15}, {"1E2", 100}, {"-", 0}, {".", 0}, {".5", 0.5}, {"+7", 7},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(shell_clsQLA, TheToolStartsWithoutAShellOrIsReportedWithItsPath) {
  QTemporaryDir dir;
  qputenv("TOLVAR_ZADMIN_DIR", dir.path().toLocal8Bit());
  ScriptedUserInteraction ui;
  SetUserInteraction(&ui);

  WriteIni(dir, "[Quillon Administrator]\nInUse=1\nExePath=" + dir.path().toUtf8() + "/no such/QLATOOL.EXE\n");
  // Drops the cached settings, so the next QLA() reads the file just written; without it, settings
  // read earlier in the run could still be in force.
  ReleaseQLA();
  EXPECT_TRUE(QLA().m_bInUse);
  EXPECT_FALSE(StartQlaTool());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            "Error : Cannot start Quillon Administrator(" + dir.path() + "/no such/QLATOOL.EXE)");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);

  // The settings were read once: a changed file is not seen until the next run.
  const QString tool = dir.path() + "/qla tool/QLATOOL.EXE";
  QDir().mkpath(dir.path() + "/qla tool");
  {
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script leaves an empty file named after itself with .ran added, which proves that it
    // ran. Its directory has a blank in the name, so a path split at blanks would not start it.
    f.write("#!/bin/sh\n: > \"$0.ran\"\n");
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  WriteIni(dir, "[Quillon Administrator]\nInUse=1\nExePath=" + tool.toUtf8() + "\n");
  EXPECT_NE(QLA().m_strExePath, tool);
  ReleaseQLA();
  ui.messages.clear();
  EXPECT_TRUE(StartQlaTool());
  EXPECT_TRUE(ui.messages.isEmpty());
  // The tool runs as a separate process and may finish after StartQlaTool returns, hence the wait
  // of at most 250 * 20 ms = 5 seconds.
  for (int i = 0; i < 250 && !QFile::exists(tool + ".ran"); ++i) QThread::msleep(20);
  EXPECT_TRUE(QFile::exists(tool + ".ran"));

  // The cache would otherwise keep a path into a directory that is about to be deleted.
  ReleaseQLA();
  SetUserInteraction(nullptr);
  qunsetenv("TOLVAR_ZADMIN_DIR");
}

class SharedChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_Session.hSession = 1;
    g_Session.iServerVersion = 1;
    g_bGeneralMode = true;
    SetMdlink(&md);
    SetUserInteraction(&ui);
    // The hook captures this fixture and the link and dialogs are its members, so TearDown must
    // detach them before the object goes away.
    Shell().GetSelectedDatabase = [this] { return selected; };
  }
  void TearDown() override {
    SetMdlink(nullptr);
    SetUserInteraction(nullptr);
    Shell().GetSelectedDatabase = nullptr;
  }
  // Queues one reply holding a single value. Replies are used up in order, so they must be queued
  // in the order of the fetches.
  void Answer(ScriptedCell cell) { md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(cell))); }
  ScriptedMdlink md;
  ScriptedUserInteraction ui;
  QString selected = "KELMAP";
};

TEST_F(SharedChecksTest, FormulaWarningOnlyInThePackagedApplicationsDatabase) {
  const struct {
    const char* holder;  // the server's answer; nullptr = the fetch fails
    const char* formula;
    bool warned;
  } cases[] = {
      {"KELMAP", "lagdif(sales, 1, time)", true},
      {"KELMAP", "IF a EQUAL b THEN 1 ELSE 0", true},  // QUAL inside EQUAL counts
      {"KELMAP", "sales * 2", false},
      {"DEMO", "lagdif(sales, 1, time)", false},
      {nullptr, "lagdif(sales, 1, time)", false},
  };
  for (const auto& c : cases) {
    ui.messages.clear();
    md.sent.clear();
    if (c.holder)
      Answer(ScriptedCell::Str(c.holder));
    else
      md.replies.push_back(ScriptedReply::Log("ERROR: no such object", 1));
    WarnFormulaDependencies(c.formula);
    // The server is asked exactly once in every case, even for a formula that gives no warning.
    ASSERT_EQ(md.sent, std::vector<std::string>{"fetch OBJ(DATABASE 'kelmap')"});
    EXPECT_EQ(ui.messages.size(), c.warned ? 1 : 0) << c.formula;
    if (c.warned) {
      EXPECT_TRUE(ui.messages[0].text.startsWith("Warning: This expression contains a function"));
      EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
      EXPECT_TRUE(ui.messages[0].title.isEmpty());
    }
  }
  // With an empty browser no answer matches.
  selected = "**NONE**";
  Answer(ScriptedCell::Str(""));
  ui.messages.clear();
  WarnFormulaDependencies("LAG(x)");
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(SharedChecksTest, SqlEnabledByEnvironmentAndDriverManager) {
  const struct {
    const char* shver;
    bool odbc;
    std::optional<ScriptedCell> enablesql;  // nullopt: the fetch fails
    bool enabled;
    int fetches;
  } cases[] = {
      {"LT5", false, ScriptedCell::Long(1), false, 1},
      {"LT5", true, ScriptedCell::Long(1), true, 2},
      {"TS6", false, ScriptedCell::Long(1), true, 2},
      {"TS6", true, ScriptedCell::Long(0), false, 2},
      {"TS6", true, ScriptedCell::Str(""), false, 2},
      {"TS6", true, ScriptedCell::Bool(true), true, 2},
      {"TS6", true, ScriptedCell::NA(4), false, 2},
      {"TS6", true, std::nullopt, false, 2},
  };
  for (const auto& c : cases) {
    md.sent.clear();
    // A case may leave a reply unused: LT5 without a driver manager stops after the first fetch.
    // Left in the queue, it would answer the next case's first question.
    md.replies.clear();
    Answer(ScriptedCell::Str(c.shver));
    if (c.enablesql)
      Answer(*c.enablesql);
    else
      md.replies.push_back(ScriptedReply::Log("ERROR", 1));
    // The driver manager check is passed in, so both outcomes can be tested on one machine. It
    // matters for LT5 only; TS6 is enabled without it.
    EXPECT_EQ(IsSqlEnabled([&] { return c.odbc; }), c.enabled) << c.shver << " " << c.odbc;
    EXPECT_EQ(static_cast<int>(md.sent.size()), c.fetches);
    EXPECT_EQ(md.sent[0], "fetch TV_GETENV ('SHVER')");
    if (c.fetches == 2) {
      EXPECT_EQ(md.sent[1], "fetch TV_GETENV ('ENABLESQL')");
    }
  }
  EXPECT_TRUE(OdbcDriverManagerPresent());  // unixODBC is installed for the build
}

}  // namespace
