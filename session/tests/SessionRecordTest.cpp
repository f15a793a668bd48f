/*
 * Drives the session layer against a scripted MDLINK interface and checks what ends up in
 * g_Session. A test sets the result that md is to give, calls a function, then compares the call
 * texts recorded in md and the fields of the session record. Since md, ui and g_Session keep their
 * state within a test, the loops preset what they check before each round.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "CommandChannel.h"
#include "SessionFixture.h"

namespace {

using session_Record = SessionTest;

// Goes from no directory (result 0) over a directory without the library to one with an unusable
// library (both 1000). The copied file stays in dir, so that step comes last.
TEST_F(session_Record, LoadWithoutDirectoryOrLibrary) {
  Services().QP_GetMdlinkPath = [](char*, int) { return 0; };
  EXPECT_EQ(LoadMdlinkLibrary(), 0);
  EXPECT_EQ(g_Session.strMdlinkDir, QString());

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QByteArray path = QFile::encodeName(dir.path());
  // The lambda holds its own copy of path and writes size + 1 bytes, so the terminating NUL of the
  // QByteArray goes along; the returned length leaves that NUL out.
  Services().QP_GetMdlinkPath = [path](char* buffer, int length) {
    std::memcpy(buffer, path.constData(), static_cast<std::size_t>(path.size()) + 1);
    EXPECT_GE(length, 128);
    return static_cast<int>(path.size());
  };
  EXPECT_EQ(LoadMdlinkLibrary(), 1000) << "no library in the directory";

  // A library that loads but lacks the routines counts as a failed load.
  ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVAR_NOT_MDLINK), dir.filePath(QLatin1String(kMdlinkLibraryName))));
  EXPECT_EQ(LoadMdlinkLibrary(), 1000);
  EXPECT_EQ(g_hMdlinkLibrary, nullptr);
  EXPECT_EQ(g_Session.strMdlinkDir, QString());
  EXPECT_EQ(&Mdlink(), &md) << "a failed load leaves the installed interface";
}

// The third argument recorded is g_hMainWindow, here 77; the fourth is the login mode, with -1
// handed over as 0. A remote open with an empty server id counts as personal, so iRemote ends as
// 0.
TEST_F(session_Record, OpenSessionVariants) {
  struct Case {
    const char* what;
    QString openText;
    QString serverId;
    int loginMode;
    std::string expectedCall;
    int expectedRemote;
  } cases[] = {
      {"personal", "", "SRV-9", 0, "MdOpen('', 0, 77, 0)", 0},
      {"remote opens the server id", "remote", "SRV-9", 0, "MdOpen('SRV-9', 0, 77, 0)", 1},
      {"remote without id opens ''", "remote", "", 0, "MdOpen('', 0, 77, 0)", 0},
      {"host login hands 0", "remote", "S", -1, "MdOpen('S', 0, 77, 0)", 1},
      {"domain login 2 hands 2", "remote", "S", 2, "MdOpen('S', 0, 77, 2)", 1},
  };
  g_hMainWindow = 77;
  for (const Case& c : cases) {
    md.calls.clear();
    // Neither 0 nor 1 is preset, so the expected value can only come from OpenSession itself.
    g_Session.iRemote = 5;
    g_Session.strServerId = c.serverId;
    g_Session.iLoginMode = c.loginMode;
    md.openHandle = 42;
    EXPECT_TRUE(OpenSession(c.openText)) << c.what;
    EXPECT_EQ(md.CallsOf("MdOpen"), std::vector<std::string>{c.expectedCall}) << c.what;
    EXPECT_EQ(g_Session.iRemote, c.expectedRemote) << c.what;
    EXPECT_EQ(g_Session.hSession, 42) << c.what;
  }
  g_hMainWindow = 0;

  // A handle of 0 means a failed open: the library's error goes to iLastError and the earlier
  // handle 7 stays in hSession.
  md.openHandle = 0;
  md.lastError = 1234;
  g_Session.hSession = 7;
  EXPECT_FALSE(OpenSession(QString()));
  EXPECT_EQ(g_Session.iLastError, 1234);
  EXPECT_EQ(g_Session.hSession, 7);
}

// Only code 0 takes over the server id. Codes 1, 3 and 4 share one message, 5 has its own, and 2
// and 7 are passed on without one.
TEST_F(session_Record, StartServerCodes) {
  struct Case {
    int rc;
    QStringList messages;
    QString serverIdAfter;
  } cases[] = {
      {0, {}, "SRV-1"},
      {1, {"MDLINK was unable to start the server"}, "old"},
      {3, {"MDLINK was unable to start the server"}, "old"},
      {4, {"MDLINK was unable to start the server"}, "old"},
      {5, {"No Server was found"}, "old"},
      {7, {}, "old"},
      {2, {}, "old"},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    md.startResult = c.rc;
    md.startServerId = "SRV-1   ";  // right-trimmed at the NUL
    g_Session.strServerId = QStringLiteral("old");
    EXPECT_EQ(StartServer(), c.rc);
    EXPECT_EQ(Messages(), c.messages) << c.rc;
    for (const auto& m : ui.messages) EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(g_Session.strServerId, c.serverIdAfter) << c.rc;
  }

  // With a login the identity goes along, without one two empty texts; the password is
  // forgotten once handed over.
  md.calls.clear();
  md.startResult = 0;
  g_Session.strServerString = QStringLiteral("TS5");
  g_Session.strUser = QStringLiteral("ann");
  g_Session.strPassword = QStringLiteral("secret");
  g_Session.iLoginMode = -1;
  StartServer();
  g_Session.iLoginMode = 0;
  g_Session.strPassword = QStringLiteral("secret");
  StartServer();
  EXPECT_EQ(md.CallsOf("MdStartServer"),
            (std::vector<std::string>{"MdStartServer('TS5', 'ann', 'secret', 1024)",
                                      "MdStartServer('TS5', '', '', 1024)"}));
  EXPECT_EQ(g_Session.strPassword, QString());
}

TEST_F(session_Record, IdentityRefusedOnlyByThree) {
  g_Session.strUser = QStringLiteral("u");
  g_Session.strDomain = QStringLiteral("d");
  // Both setters get the same identityResult. SetHostIdentity empties the password, so it is set
  // again before SetDomainIdentity; front() below looks at the calls of the first round.
  for (int rc : {0, 1, 2, 3, 4}) {
    md.identityResult = rc;
    g_Session.strPassword = QStringLiteral("p");
    EXPECT_EQ(SetHostIdentity(), rc != 3) << rc;
    EXPECT_EQ(g_Session.strPassword, QString());
    g_Session.strPassword = QStringLiteral("p");
    EXPECT_EQ(SetDomainIdentity(), rc != 3) << rc;
  }
  EXPECT_EQ(md.CallsOf("MdSetHostIdentity").front(), "MdSetHostIdentity('u', 'd', 'p')");
  EXPECT_EQ(md.CallsOf("MdSetDomainIdentity").front(), "MdSetDomainIdentity('u', 'd', 'p')");
}

TEST_F(session_Record, CloseSessionFreesInOrderAndTheNextCommandFreesNothing) {
  ASSERT_TRUE(Run(ScriptedReply::Data(ScriptedBlock::List("E", {"A"}))));
  const int response = g_Session.hResponse;
  const int data = g_Session.hData;
  ASSERT_NE(data, 0);
  g_Session.iRemote = 1;
  g_Session.strServerId = QStringLiteral("SRV");
  md.calls.clear();
  EXPECT_TRUE(CloseSession());
  EXPECT_EQ(md.calls, (std::vector<std::string>{"MdFree(" + std::to_string(data) + ")",
                                                "MdFree(" + std::to_string(response) + ")", "MdClose(1)"}));
  EXPECT_EQ(g_Session.hSession, 0);
  EXPECT_EQ(g_Session.hResponse, 0);
  EXPECT_EQ(g_Session.hData, 0);
  EXPECT_EQ(g_Session.iRemote, 0);
  EXPECT_EQ(g_Session.strServerId, QString());

  // The next command begins with MdFree of a handle kept from before. CloseSession has zeroed
  // both, so 0 is passed and not a handle already freed.
  md.calls.clear();
  ServerExecute(QStringLiteral("show 1"));
  EXPECT_EQ(md.calls.front(), "MdFree(0)");
}

// The fields first get values that differ from their reset values. Note that ResetIdentity brings
// iServerKind to -1, not 0, and keeps strServerString.
TEST_F(session_Record, ResetsClearTheirPartsOnly) {
  g_Session.strUser = QStringLiteral("u");
  g_Session.strPassword = QStringLiteral("p");
  g_Session.iLoginMode = 2;
  g_Session.iServerKind = 1;
  g_Session.iServerVersion = 1;
  g_Session.strServerSystem = QStringLiteral("UNIX");
  g_Session.iLastError = 9;
  g_Session.strServerString = QStringLiteral("TS5");
  ResetIdentity();
  EXPECT_EQ(g_Session.strUser, QString());
  EXPECT_EQ(g_Session.strPassword, QString());
  EXPECT_EQ(g_Session.iLoginMode, 0);
  EXPECT_EQ(g_Session.iServerKind, -1);
  EXPECT_EQ(g_Session.iServerVersion, 0);
  EXPECT_EQ(g_Session.strServerSystem, QString());
  EXPECT_EQ(g_Session.iLastError, 0);
  EXPECT_EQ(g_Session.strServerString, QStringLiteral("TS5"));

  g_Session.iValueType = 6;
  g_Session.iFieldTypeAny = 7;
  g_Session.iFieldLength = 12;
  g_Session.dblValue = 2.5;
  g_Session.strEdgeValue = QStringLiteral("v");
  g_Session.iRow = 3;
  ResetResponseState();
  EXPECT_EQ(g_Session.dblValue, 0.0);
  EXPECT_EQ(g_Session.strEdgeValue, QString());
  EXPECT_EQ(g_Session.iRow, 0);
  EXPECT_EQ(g_Session.iValueType, 6) << "never reset";
  EXPECT_EQ(g_Session.iFieldTypeAny, 7);
  EXPECT_EQ(g_Session.iFieldLength, 12);
}

TEST(session_Text, NormalizeFieldTypeAndCutAtNul) {
  // The code is changed in place: 0, 1, 2 and -1 become 3, 4, 7 and -2, while 4 to 7 stay as they
  // are.
  const std::pair<int, int> types[] = {{0, 3}, {1, 4}, {2, 7}, {-1, -2}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
  for (auto [in, out] : types) {
    int code = in;
    EXPECT_TRUE(NormalizeFieldType(code));
    EXPECT_EQ(code, out) << in;
  }
  // The explicit sizes keep the bytes behind a NUL, where a plain literal would end. "abc  ", the
  // NUL and "older text" make 5 + 1 + 10 = 16 bytes; the cut drops everything from the NUL on and
  // then the trailing spaces, leaving "abc".
  const std::pair<QByteArray, QByteArray> cuts[] = {
      {QByteArray(), QByteArray()},
      {QByteArray("abc  \0older text", 16), "abc"},
      {QByteArray("\0abc", 4), ""},
      {"no nul  ", "no nul"},
      {QByteArray("a b\0\0\0  ", 8), "a b"},
  };
  for (const auto& [in, out] : cuts) {
    QByteArray text = in;
    EXPECT_TRUE(CutAtNul(text));
    EXPECT_EQ(text, out);
  }
}

}  // namespace
