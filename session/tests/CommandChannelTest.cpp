/*
 * Checks the command channel from the text sent to the values and messages that come back. A test
 * queues replies in md, runs a command through the fixture's Run or through RunDirector,
 * FetchValue, ServerExecute or LoadProgramText, and then compares md.sent, md.calls, g_Session and
 * the messages in ui. Replies are used up in order, one for each command that reaches the
 * interface, so a refused command leaves its reply for the next one. Where a test needs only the
 * calls or messages of one step, it clears the records first.
 */
#include <cstdlib>

#include "CommandChannel.h"
#include "CommandText.h"
#include "SessionFixture.h"

namespace {

using session_Channel = SessionTest;

// Pins the exact escaping of each route. Text nested in a Director call is quoted twice: the quote
// in it's goes out as \\\' and the single backslash in a\b as four.
TEST_F(session_Channel, WorkedExamplesGoOutLetterByLetter) {
  RunDirector(QStringLiteral("LOCAL"), QStringLiteral("show 'it'"));
  RunDirector(QString(), QStringLiteral("Call vdl.Obj('TYPE','") + QuoteNestedString(QStringLiteral("it's a\\b")) +
                             QStringLiteral("')"));
  // A hyphen that ends a line keeps its place in the command the Director runs.
  RunDirector(QString(), QStringLiteral("Call f( 'a'--\r\n 'b-\r\nc'--\r\n)"));
  // Assigned text turns each line break into a hyphen and a line feed, and the tab arrives here as
  // five spaces.
  AssignServerText(QStringLiteral("say 'hi'\r\n\tp\\q"), QStringLiteral("vb.Text"));
  // Hyphens that end a line are escaped before the continuation hyphen is added, so "price --"
  // ends in \-\-- while the hyphens in "a - b" and at the very end of the text stay bare.
  AssignServerText(QStringLiteral("units -\r\nprice --\r\na - b\r\nz-"), QStringLiteral("vb.Text"));
  FetchValue(QStringLiteral("LOCAL"), QStringLiteral("obj(type 'X')"));
  EXPECT_EQ(md.sent, (std::vector<std::string>{
                         "Call VDL.Director('LOCAL', 'show \\'it\\'')",
                         "Call VDL.Director('LOCAL', 'Call vdl.Obj(\\'TYPE\\',\\'it\\\\\\'s a\\\\\\\\b\\')')",
                         "Call VDL.Director('LOCAL', 'Call f( \\'a\\'-\\-\r\n \\'b\\-\r\nc\\'-\\-\r\n)')",
                         "vb.Text='say \\'hi\\'-\n     p\\\\q'",
                         "vb.Text='units \\--\nprice \\-\\--\na - b-\nz-'",
                         "fetch obj(type 'X')",
                     }));
}

// Fixes the order of interface calls: the previous response is freed before the next command runs,
// then log, outcome and block count are read. With a count of 0, no block is requested.
TEST_F(session_Channel, ExecuteCallsInOrderAndEmptyReply) {
  ASSERT_TRUE(Run(ScriptedReply::Log("first")));
  // Must be saved now, because the second Run replaces the handle that the expected MdFree names.
  const int previous = g_Session.hResponse;
  md.calls.clear();
  EXPECT_TRUE(Run(ScriptedReply{}));
  EXPECT_EQ(g_Session.strLogText, QString());
  EXPECT_EQ(g_Session.iDataBlocks, 0);
  EXPECT_EQ(g_Session.lEdgeValues, 0);
  const std::string h = std::to_string(g_Session.hResponse);
  EXPECT_EQ(md.calls, (std::vector<std::string>{"MdFree(" + std::to_string(previous) + ")",
                                                "MdServerExecute(1, 'x')", "MdResponseLog(" + h + ", 32767)",
                                                "MdResponseOutcome(" + h + ")", "MdResponseNumData(" + h + ")"}));
}

// The log buffer is reused between commands. An empty log overwrites just its first byte with NUL,
// so "n older " is still there from index 1 and the text has to stop at the NUL.
TEST_F(session_Channel, LogStartingWithNulIsEmptyWhateverLiesBehind) {
  ASSERT_TRUE(Run(ScriptedReply::Log("an older and longer log")));
  ASSERT_TRUE(Run(ScriptedReply::Log("")));
  EXPECT_EQ(g_Session.strLogText, QString());
  EXPECT_EQ(g_strLogBuffer.mid(1, 8), QByteArray("n older "));
  // Trailing blanks are cut from the log, so "short" and two spaces is stored as five characters.
  ASSERT_TRUE(Run(ScriptedReply::Log("short  ")));
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("short"));
}

// The first read offers 32767 bytes. A log of 32766 characters plus its NUL just fits; 32767 and
// 100000 do not and have to be read with more room, without a message.
TEST_F(session_Channel, LongLogsArriveWhole) {
  for (int length : {32766, 32767, 100000}) {
    std::string log(static_cast<std::size_t>(length), 'L');
    // A distinct last character shows that the end of the log arrived, which the size alone would
    // not prove.
    log.back() = 'E';
    ASSERT_TRUE(Run(ScriptedReply::Log(log)));
    EXPECT_EQ(g_Session.strLogText.size(), length);
    EXPECT_TRUE(g_Session.strLogText.endsWith(QLatin1Char('E')));
  }
  EXPECT_EQ(Messages(), QStringList());

  // An interface that says "truncated" though the text fits: message 7802 once, text kept.
  ScriptedReply stubborn = ScriptedReply::Log("all of it");
  // Forces the truncation code whatever the buffer size, so reading again with more room cannot
  // clear it and the channel must settle for the text it has.
  stubborn.logRc = 4;
  EXPECT_TRUE(Run(stubborn));
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("all of it"));
  ASSERT_EQ(Messages(), QStringList{QStringLiteral("Log was truncated")});
  EXPECT_EQ(ui.messages.front().icon, MsgIcon::Information);
}

// Each case fails one step later than the one before: no response, log, outcome, first data block.
// The log is kept once it has been read, and the outcome is asked for only after a readable log.
TEST_F(session_Channel, FailuresAndWhatTheyLeave) {
  struct Case {
    const char* what;
    ScriptedReply reply;
    QString log;
    QStringList messages;  // through RunDirector
    bool outcomeAsked;
  };
  ScriptedReply none;
  none.noResponse = true;
  ScriptedReply badLog = ScriptedReply::Log("unread");
  badLog.logRc = 1;
  ScriptedReply refused = ScriptedReply::Log("Unknown command", 2);
  refused.blocks.push_back(ScriptedBlock::List("E", {"A"}));
  ScriptedReply badBlock = ScriptedReply::Data(ScriptedBlock::List("E", {"A"}));
  // The command itself succeeds with outcome 0, but an edge count of -1 makes the block unusable,
  // which adds the BadHandle message ahead of the general one.
  badBlock.blocks[0].numEdges = -1;
  const QString e7412 = QStringLiteral("Error in Executing Tolvar Command");
  Case cases[] = {
      {"no response", none, "", {e7412}, false},
      {"log unreadable", badLog, "", {e7412}, false},
      {"outcome not 0", refused, "Unknown command", {e7412}, true},
      {"first block not selectable", badBlock, "", {"BadHandle passed to Mdlink Function", e7412}, true},
  };
  for (Case& c : cases) {
    // The first case marks the connection as lost; without ending the action, the later cases
    // would be refused unsent.
    EndUserAction();
    ui.messages.clear();
    md.calls.clear();
    md.replies.push_back(c.reply);
    EXPECT_FALSE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("bad"))) << c.what;
    EXPECT_EQ(g_Session.strLogText, c.log) << c.what;
    EXPECT_EQ(Messages(), c.messages) << c.what;
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Exclamation) << c.what;
    EXPECT_EQ(md.CallsOf("MdResponseOutcome").size(), c.outcomeAsked ? 1u : 0u) << c.what;
    // The busy level goes up to 1 and must return to 0 on each failure path too.
    EXPECT_EQ(ui.busyLevel, 0) << c.what;
    EXPECT_EQ(ui.maxBusyLevel, 1) << c.what;
  }
  EndUserAction();
  md.replies.push_back(refused);
  // The refused reply does carry a block, yet no block count or data handle may be left behind
  // from it.
  EXPECT_FALSE(ServerExecute(QStringLiteral("bad")));
  EXPECT_EQ(g_Session.iDataBlocks, 0);
  EXPECT_EQ(g_Session.hData, 0);
  md.replies.push_back(none);
  EXPECT_FALSE(ServerExecute(QStringLiteral("bad")));
  // A missing response must leave 0 here, not the handle of the refused reply before it.
  EXPECT_EQ(g_Session.hResponse, 0);
}

// Once a command gets no response, the rest of the user action is refused without reaching the
// interface, and the user sees the error just once.
TEST_F(session_Channel, AConnectionFoundGoneEndsWhatTheActionSends) {
  ScriptedReply none;
  none.noResponse = true;
  const QStringList e7412{QStringLiteral("Error in Executing Tolvar Command")};
  md.replies.push_back(none);
  EXPECT_FALSE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("first")));
  EXPECT_TRUE(ConnectionLostInAction());
  // The rest of the action sends nothing and shows nothing more.
  md.replies.push_back(ScriptedReply::Log(""));
  EXPECT_FALSE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("second")));
  EXPECT_FALSE(FetchValue(QString(), QStringLiteral("x")).isValid());
  EXPECT_FALSE(ServerExecute(QStringLiteral("update")));
  EXPECT_EQ(md.sent.size(), 1u);
  EXPECT_EQ(Messages(), e7412);

  // The next action sends again; so does a new session within the same action.
  EndUserAction();
  // Takes the empty reply queued above, which the three refused calls left in the script.
  EXPECT_TRUE(RunDirector(QStringLiteral("LOCAL"), QStringLiteral("again")));
  md.replies.push_back(none);
  EXPECT_FALSE(ServerExecute(QStringLiteral("lost")));
  // Opening a session clears the lost state without EndUserAction.
  ASSERT_TRUE(OpenSession(QString()));
  md.replies.push_back(ScriptedReply::Log(""));
  EXPECT_TRUE(ServerExecute(QStringLiteral("new session")));
  // The four are first, again, lost and new session.
  EXPECT_EQ(md.sent.size(), 4u);
}

TEST_F(session_Channel, CommandWhileAnotherRunsFailsUnsent) {
  // Starts as true so that the false expected below proves the nested call ran and was refused.
  bool nested = true;
  md.onExecute = [&](const std::string&) {
    nested = ServerExecute(QStringLiteral("nested"));
    md.onExecute = nullptr;
  };
  EXPECT_TRUE(Run(ScriptedReply::Log("outer log")));
  EXPECT_FALSE(nested);
  EXPECT_EQ(md.sent, std::vector<std::string>{"x"});
  // The refused command must not disturb the reply of the one still running.
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("outer log"));
  EXPECT_FALSE(g_Exec.bBusy);
}

// General mode sends LOCAL whatever context is given. Otherwise a given context goes out in its
// own letter case, with quotes escaped, and an empty one is replaced by the selected context.
TEST_F(session_Channel, DirectorContexts) {
  int asked = 0;
  Services().GetSelectedContext = [&] {
    ++asked;
    return QStringLiteral("DB1LOC");
  };
  struct Case {
    bool general;
    QString context;
    std::string prefix;
  } cases[] = {
      {true, "REMOTE", "Call VDL.Director('LOCAL', "},
      {true, "", "Call VDL.Director('LOCAL', "},
      {false, "remote", "Call VDL.Director('remote', "},
      {false, "", "Call VDL.Director('DB1LOC', "},
      {false, "it's", "Call VDL.Director('it\\'s', "},
  };
  for (const Case& c : cases) {
    g_bGeneralMode = c.general;
    md.sent.clear();
    EXPECT_TRUE(RunDirector(c.context, QStringLiteral("show 1")));
    ASSERT_EQ(md.sent.size(), 1u);
    EXPECT_EQ(md.sent[0], c.prefix + "'show 1')");
  }
  // Just the case with general mode off and an empty context may ask the service.
  EXPECT_EQ(asked, 1);
}

// The fetch text carries neither a Director call nor the context, so its quotes go out bare even
// for REMOTE outside general mode.
TEST_F(session_Channel, FetchIsNeverEscaped) {
  g_bGeneralMode = false;
  for (const char* context : {"REMOTE", "local", ""}) {
    md.sent.clear();
    FetchValue(QString::fromLatin1(context), QStringLiteral("filequery('c:/x', DIR)"));
    EXPECT_EQ(md.sent, std::vector<std::string>{"fetch filequery('c:/x', DIR)"}) << context;
  }
  EXPECT_EQ(ui.maxBusyLevel, 0) << "no busy level";
}

// Each interface type maps to one QVariant type. An NA cell gives the zero or empty value of its
// own type, while a failed command or a reply without data gives an invalid QVariant.
TEST_F(session_Channel, FetchValueTypes) {
  struct Case {
    const char* what;
    ScriptedCell cell;
    QVariant expected;
    QMetaType::Type type;
  } cases[] = {
      {"Boolean true", ScriptedCell::Bool(true), QVariant::fromValue<short>(1), QMetaType::Short},
      {"Long", ScriptedCell::Long(-42), QVariant(-42), QMetaType::Int},
      {"Date as Long", ScriptedCell::Date(730000), QVariant(730000), QMetaType::Int},
      {"Single", ScriptedCell::Single(1.5f), QVariant::fromValue(1.5f), QMetaType::Float},
      {"Double", ScriptedCell::Double(2.25), QVariant(2.25), QMetaType::Double},
      {"String", ScriptedCell::Str("UNIX   "), QVariant(QStringLiteral("UNIX")), QMetaType::QString},
      {"ID", ScriptedCell::Id("SALES"), QVariant(QStringLiteral("SALES")), QMetaType::QString},
      {"NA Double", ScriptedCell::NA(6), QVariant(0.0), QMetaType::Double},
      {"NA String", ScriptedCell::NA(7), QVariant(QString()), QMetaType::QString},
  };
  for (const Case& c : cases) {
    md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(c.cell)));
    QVariant v = FetchValue(QStringLiteral("LOCAL"), QStringLiteral("v"));
    // Checked apart from the value because QVariant compares numbers across types: a short 1
    // equals an int 1.
    EXPECT_EQ(v.typeId(), static_cast<int>(c.type)) << c.what;
    EXPECT_EQ(v, c.expected) << c.what;
  }
  md.replies.push_back(ScriptedReply::Log("no such thing", 1));
  EXPECT_FALSE(FetchValue(QStringLiteral("LOCAL"), QStringLiteral("v")).isValid());
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("no such thing"));
  md.replies.push_back(ScriptedReply{});
  EXPECT_FALSE(FetchValue(QStringLiteral("LOCAL"), QStringLiteral("v")).isValid()) << "a reply without a value";
  // FetchValue reports failure through its result and the log, not through a message.
  EXPECT_EQ(Messages(), QStringList());
}

// The length of -1 must not hide that the cell is NA, and the earlier "text" must not survive in
// strValue.
TEST_F(session_Channel, NaWithoutLengthGetsItsOwnType) {
  // A text first, then an NA number whose length the interface does not give.
  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("text"))));
  ASSERT_EQ(FetchValue(QString(), QStringLiteral("a")), QVariant(QStringLiteral("text")));
  ScriptedCell na = ScriptedCell::NA(6);
  na.length = -1;
  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(na)));
  QVariant v = FetchValue(QString(), QStringLiteral("b"));
  EXPECT_TRUE(g_Session.bNA);
  EXPECT_EQ(g_Session.iFieldLength, -1);
  EXPECT_EQ(g_Session.iValueType, 6);
  EXPECT_EQ(v, QVariant(0.0));
  EXPECT_EQ(g_Session.strValue, QString());
}

// Numbers that are not negative get a leading blank where the minus would stand: 5 gives " 5" and
// -5 gives "-5". Type -2 gives an invalid QVariant.
TEST_F(session_Channel, CurrentValueText) {
  struct Case {
    int type;
    double number;
    QVariant expected;
  } cases[] = {
      {3, 1, QStringLiteral(" 1")},      {4, 5, QStringLiteral(" 5")},      {4, -5, QStringLiteral("-5")},
      {5, 0.1, QStringLiteral(" 0.1")},  {6, 1234.5678, QStringLiteral(" 1234.5678")},
      {6, -0.25, QStringLiteral("-0.25")}, {6, 0, QStringLiteral(" 0")}, {-2, 0, QVariant()},
  };
  for (const Case& c : cases) {
    g_Session.iValueType = c.type;
    g_Session.bValue = static_cast<int16_t>(c.number);
    g_Session.lValue = static_cast<int32_t>(c.number);
    // The single is printed at its own precision: 0.1 must read " 0.1", not the longer digits it
    // shows when widened to double.
    g_Session.sngValue = static_cast<float>(c.number);
    g_Session.dblValue = c.number;
    EXPECT_EQ(CurrentValueText(), c.expected) << c.type << " " << c.number;
  }
  g_Session.iValueType = 7;
  g_Session.strValue = QStringLiteral("abc");
  EXPECT_EQ(CurrentValueText(), QVariant(QStringLiteral("abc")));
}

// Rows are joined with CR LF, with none after the last, and trailing blanks are cut, so the row of
// two spaces becomes an empty line.
TEST_F(session_Channel, LoadProgramText) {
  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::List("LINE", {"show 'a'", "  ", "x = 1"})));
  std::optional<QString> text = LoadProgramText(QStringLiteral("REPORT1"));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, QStringLiteral("show 'a'\r\n\r\nx = 1"));
  EXPECT_EQ(g_strCommand, QStringLiteral("Call vb.GetText('REPORT1')"));
  EXPECT_EQ(md.sent.back(), "Call VDL.Director('LOCAL', 'Call vb.GetText(\\'REPORT1\\')')");

  // A reply without data is an empty program, which callers can tell from a failure because the
  // optional still holds a value.
  md.replies.push_back(ScriptedReply{});
  text = LoadProgramText(QStringLiteral("EMPTY"));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, QString());

  md.replies.push_back(ScriptedReply::Log("bad", 1));
  EXPECT_FALSE(LoadProgramText(QStringLiteral("P")).has_value());
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("Error in Executing Tolvar Command")});
}

TEST_F(session_Channel, LongStringsArriveWhole) {
  std::string line(20000, 's');
  line.back() = 'Z';
  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::List("LINE", {"short", line})));
  std::optional<QString> text = LoadProgramText(QStringLiteral("P"));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), 5 + 2 + 20000);
  EXPECT_TRUE(text->endsWith(QLatin1Char('Z')));
  // List uses the same texts for edge and field, so the last row also tests a long edge value.
  EXPECT_EQ(g_Session.strEdgeValue.size(), 20000) << "edge values too";
  EXPECT_EQ(Messages(), QStringList());

  ScriptedCell stubborn = ScriptedCell::Str("cut");
  // As with the log, a truncation code that persists gives one message and keeps the text.
  stubborn.textRc = 4;
  ASSERT_TRUE(Run(ScriptedReply::Data(ScriptedBlock::Scalar(stubborn))));
  EXPECT_EQ(g_Session.strValue, QStringLiteral("cut"));
  ASSERT_EQ(Messages(), QStringList{QStringLiteral("String was truncated")});
  EXPECT_EQ(ui.messages.front().icon, MsgIcon::Information);
}

// Server version 0 converts between the two code pages: é is byte 82 hex in CP850 and C3 A9 in
// UTF-8. Commands, logs and field strings are converted.
TEST_F(session_Channel, CodePagesOfAConvertingServer) {
  setenv("TOLVAR_ANSI_CODEPAGE", "UTF-8", 1);
  setenv("TOLVAR_OEM_CODEPAGE", "CP850", 1);
  g_Session.iServerVersion = 0;
  ScriptedReply reply = ScriptedReply::Log("caf\x82");
  // The literal is split because D is a hex digit and would otherwise be read as part of the
  // escape.
  ScriptedBlock block = ScriptedBlock::List("\x82" "DGE", {"v\x82"});
  block.rows[0][0] = ScriptedCell::Str("s\x82");
  // Field and edge get different bytes, so the checks below show which of them was converted.
  block.edges[0].values[0] = "e\xC3\xA9";
  reply.blocks.push_back(block);
  ASSERT_TRUE(Run(reply, QStringLiteral("show 'caf\u00e9'")));
  EXPECT_EQ(md.sent.back(), "show 'caf\x82'");
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("caf\u00e9"));
  EXPECT_EQ(g_Session.strValue, QStringLiteral("s\u00e9"));
  // Edge names and values pass unconverted (taken as the workstation's own texts).
  EXPECT_EQ(g_Session.strEdgeValue, QStringLiteral("e\u00e9"));

  // With version 1 the same variables are still set, yet command and log both travel as UTF-8.
  g_Session.iServerVersion = 1;
  ASSERT_TRUE(Run(ScriptedReply::Log("caf\xC3\xA9"), QStringLiteral("show 'caf\u00e9'")));
  EXPECT_EQ(md.sent.back(), "show 'caf\xC3\xA9'");
  EXPECT_EQ(g_Session.strLogText, QStringLiteral("caf\u00e9"));
  // The environment belongs to the whole process, so later tests would otherwise inherit these
  // code pages.
  unsetenv("TOLVAR_ANSI_CODEPAGE");
  unsetenv("TOLVAR_OEM_CODEPAGE");
}

}  // namespace
