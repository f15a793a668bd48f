// The editor's save, compile, execute and close request over a scripted client interface:
// the texts as sent, letter by letter, and what each reply leads to.
#include <gtest/gtest.h>

#include "AppState.h"
#include "ScriptedSession.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "frmEditorRules.h"

namespace {

// Runs the editor's operations on slot 1 while a scripted session records each command and hands
// back queued replies in sending order. Saving and compiling first assign the text to vb.Text,
// then name the object in a Director call; executing and closing save through the same two
// commands when needed. A failed reply ends the sequence, so the expected command lists also show
// where it stopped. Slots, the cancel flag and the command text are globals, reset before each
// test and each table case.
const std::string kSaveObj = "Call VDL.Director('LOCAL', 'Call vdl.SaveObj(\\'REPORT\\')')";

ScriptedReply Value(const std::string& text) { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(text))); }
// The fetch itself succeeds but yields NA, unlike an error log, which ends the execution.
ScriptedReply NoValue() { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::NA(7))); }

class editor_Rules : public ::testing::Test {
 protected:
  void SetUp() override {
    s.OpenScriptedSession();
    ResetSlots();
  }
  void ResetSlots() {
    // Slots 0 and 2 stay blank; the last test fills slot 2.
    g_aEditorSlots = QVector<EditorSlot>(3);
    g_aEditorSlots[1] = EditorSlot{QStringLiteral("DEMO"), QStringLiteral("REPORT"), 0, QStringLiteral("LOCAL")};
    g_bDialogCancelled = false;
    g_strCommand.clear();
  }
  void TearDown() override {
    s.CloseScriptedSession();
    g_aEditorSlots.clear();
  }
  // Each case of a table from a fresh slot, with nothing sent or shown yet.
  void Fresh() {
    // Queued replies are not cleared here, so a table loop has to assign its own after this call.
    ResetSlots();
    s.md.sent.clear();
    s.ui.messages.clear();
    s.ui.statuses.clear();
  }
  // Replaces the queue instead of adding to it. An empty ScriptedReply counts as success, and so
  // does a command sent when no reply is queued.
  void Script(std::initializer_list<ScriptedReply> replies) { s.md.replies.assign(replies.begin(), replies.end()); }

  ScriptedSession s;
};

TEST_F(editor_Rules, ASaveSendsTheTextAndIsJudgedByItsReply) {
  MarkEditorChanged(1, true);
  // A line's own trailing hyphens and the quotes survive the assignment.
  EXPECT_TRUE(SaveEditorText(1, QStringLiteral("show 'a'\r\nfetch units -\r\nprice")));
  // Each line but the last gets a hyphen before its line feed, and the carriage return is dropped.
  // A line that already ends in a hyphen therefore goes out with two, as in "units --", and quotes
  // gain a backslash.
  EXPECT_EQ(s.md.sent, (std::vector<std::string>{"vb.Text='show \\'a\\'-\nfetch units \\--\nprice'", kSaveObj}));
  EXPECT_FALSE(EditorChanged(1));
  EXPECT_EQ(s.ui.statuses, (QStringList{"Saving REPORT...", "OFF"}));
  EXPECT_EQ(s.ui.busyLevel, 0);

  // A refusal is shown and leaves the text marked changed.
  MarkEditorChanged(1, true);
  // The first reply accepts the assignment and the second refuses the save.
  Script({ScriptedReply{}, ScriptedReply::Log("ERROR: REPORT is in database DEMO, which is attached read-only\n")});
  EXPECT_FALSE(SaveEditorText(1, QStringLiteral("x")));
  EXPECT_TRUE(EditorChanged(1));
  // Stops the test here if no message came, since the next lines read entry 0.
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, "ERROR: REPORT is in database DEMO, which is attached read-only");
  EXPECT_EQ(s.ui.messages[0].title, "Saving REPORT");
  EXPECT_EQ(s.ui.messages[0].icon, MsgIcon::Exclamation);

  // So is an assignment that fails, and the save is not sent after it.
  s.md.sent.clear();
  Script({ScriptedReply::Log("ERROR: vb.Text takes a text\n", 1)});
  EXPECT_FALSE(SaveEditorText(1, QStringLiteral("x")));
  EXPECT_EQ(s.md.sent.size(), 1u);
  // The earlier refusal is still in the list, so the new message is the last one.
  EXPECT_EQ(s.ui.messages.last().text, "ERROR: vb.Text takes a text");
  EXPECT_TRUE(EditorChanged(1));
}

TEST_F(editor_Rules, ACompileShowsTheErrorsUnderTheObjectsName) {
  MarkEditorChanged(1, true);
  int shown = 0;
  QString shownLog;
  // The callback takes no argument: the log reaches it through g_Session, so it is copied at the
  // moment of the call.
  auto showErrors = [&] {
    ++shown;
    shownLog = g_Session.strLogText;
  };
  // The text is compiled under temporary names, VB.TEMPPRG and VDL.TEMPMODEL. Both are replaced by
  // REPORT in the log, while line numbers and wording stay as they were.
  Script({ScriptedReply{}, ScriptedReply::Log("VB.TEMPPRG line 2: no program NOSUCH\nVDL.TEMPMODEL line 1 at 'x': y\n")});
  CompileEditorText(1, QStringLiteral("show 'a'\r\ncall nosuch"), showErrors);
  EXPECT_EQ(s.md.sent, (std::vector<std::string>{"vb.Text='show \\'a\\'-\ncall nosuch'",
                                                 "Call VDL.Director('LOCAL', 'Call vdl.Compile(\\'REPORT\\')')"}));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(shownLog, "REPORT line 2: no program NOSUCH\nREPORT line 1 at 'x': y\n");
  EXPECT_TRUE(s.ui.messages.isEmpty());

  // No reply is left in the queue, so the log is empty: the success message appears and the error
  // callback is not called again.
  CompileEditorText(1, QStringLiteral("show 'a'"), showErrors);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, "Compilation successful!");
  EXPECT_EQ(s.ui.messages[0].title, "Compilation results for REPORT");
  EXPECT_EQ(s.ui.messages[0].icon, MsgIcon::Information);
  EXPECT_EQ(s.ui.statuses, (QStringList{"Compiling REPORT...", "OFF", "Compiling REPORT...", "OFF"}));
  EXPECT_TRUE(EditorChanged(1)) << "a compile saves nothing";
}

TEST_F(editor_Rules, ExecuteSavesAChangedTextThenTakesTheObjectsRoute) {
  const std::string type = "fetch Obj(Type 'REPORT')";
  const std::string loader = "fetch Obj (property 'DLFILE' 'REPORT')";
  const std::string assign = "vb.Text='show 1'";
  // The type is fetched first, then the DLFILE property. A program without that property runs as
  // "Call REPORT", a model by its bare name, and a program with a file goes to the loader. A
  // changed text puts two commands in front, so its replies begin with two more entries.
  const struct {
    const char* name;
    bool changed;
    std::vector<ScriptedReply> replies;
    std::vector<std::string> sent;
    QString route;  // "loader", the command window's text, or "" for none
  } cases[] = {
      {"program", false, {Value("PROGRAM"), NoValue()}, {type, loader}, "Call REPORT"},
      {"model", false, {Value("MODEL"), NoValue()}, {type, loader}, "REPORT"},
      {"loader program", false, {Value("PROGRAM"), Value("/data/sales.txt")}, {type, loader}, "loader"},
      {"changed program", true, {ScriptedReply{}, ScriptedReply{}, Value("PROGRAM"), NoValue()},
       {assign, kSaveObj, type, loader}, "Call REPORT"},
      {"refused save", true, {ScriptedReply{}, ScriptedReply::Log("ERROR: no database is attached read/write\n")},
       {assign, kSaveObj}, ""},
      {"type not fetched", false, {ScriptedReply::Log("ERROR: lost\n", 1)}, {type}, ""},
  };
  for (const auto& c : cases) {
    Fresh();
    MarkEditorChanged(1, c.changed);
    s.md.replies.assign(c.replies.begin(), c.replies.end());
    // Starts empty, so an empty route afterwards means that neither callback ran.
    QString route;
    ExecuteRoutes routes;
    routes.runLoader = [&route] { route = QStringLiteral("loader"); };
    routes.commandWindow = [&route](const QString& command) { route = command; };
    ExecuteEditor(1, QStringLiteral("show 1"), routes);
    EXPECT_EQ(s.md.sent, c.sent) << c.name;
    EXPECT_EQ(route, c.route) << c.name;
    // The loader callback receives no command, so the object's name has to be waiting in
    // g_strCommand.
    if (c.route == "loader") {
      EXPECT_EQ(g_strCommand, "REPORT") << c.name;
    }
    // Building a std::string compares the characters; two const char pointers would be compared by
    // address.
    EXPECT_EQ(EditorChanged(1), c.name == std::string("refused save")) << c.name;
  }
}

TEST_F(editor_Rules, TheCloseRequestCompilesFirstAndAsksAboutAChangedText) {
  // This compile names the stored object and has no vb.Text assignment before it, unlike the
  // editor's own compile command.
  const std::string compile = "Call VDL.Director('LOCAL', 'compile REPORT')";
  const std::string assign = "vb.Text='x'";
  const struct {
    const char* name;
    bool changed;
    std::vector<MsgAnswer> answers;
    std::vector<ScriptedReply> replies;
    std::vector<std::string> sent;
    bool closes;
  } cases[] = {
      {"unchanged", false, {}, {}, {compile}, true},
      {"No", true, {MsgAnswer::No}, {}, {compile}, true},
      {"Yes", true, {MsgAnswer::Yes}, {}, {compile, assign, kSaveObj}, true},
      {"Cancel", true, {MsgAnswer::Cancel}, {}, {compile}, false},
      {"Yes, refused", true, {MsgAnswer::Yes}, {ScriptedReply{}, ScriptedReply{}, ScriptedReply::Log("ERROR: no\n")},
       {compile, assign, kSaveObj}, false},
  };
  for (const auto& c : cases) {
    Fresh();
    MarkEditorChanged(1, c.changed);
    s.ui.answers = QList<MsgAnswer>(c.answers.begin(), c.answers.end());
    s.md.replies.assign(c.replies.begin(), c.replies.end());
    EXPECT_EQ(EditorCloseRequest(1, QStringLiteral("x")), c.closes) << c.name;
    EXPECT_EQ(s.md.sent, c.sent) << c.name;
    // One outcome decides all three checks. Closing empties the slot, which drops the changed mark
    // even after No, when nothing was saved; staying open keeps the name and the mark and sets the
    // cancel flag.
    EXPECT_EQ(g_bDialogCancelled, !c.closes) << c.name;
    EXPECT_EQ(EditorObject(1), c.closes ? "" : "REPORT") << c.name;
    EXPECT_EQ(EditorChanged(1), !c.closes) << c.name;
    if (c.changed) {
      // Only the first message is checked, because a refused save can add its own after the
      // question.
      ASSERT_FALSE(s.ui.messages.isEmpty()) << c.name;
      EXPECT_EQ(s.ui.messages[0].text, "Save changes to REPORT before closing?") << c.name;
      EXPECT_EQ(s.ui.messages[0].title, "Save...") << c.name;
      EXPECT_EQ(s.ui.messages[0].buttons, MsgButtons::YesNoCancel) << c.name;
    } else {
      EXPECT_TRUE(s.ui.messages.isEmpty()) << c.name;
    }
  }
}

TEST_F(editor_Rules, ASecondEditorIsFoundByNameInAnyDatabase) {
  // The object is in another database, yet the lookup takes only a name and ignores case: "Plan"
  // finds PLAN.
  g_aEditorSlots[2] = EditorSlot{QStringLiteral("OTHER"), QStringLiteral("PLAN"), 0, QStringLiteral("LOCAL")};
  EXPECT_TRUE(IsObjectBeingEdited(QStringLiteral("report")));
  EXPECT_TRUE(IsObjectBeingEdited(QStringLiteral("Plan")));
  EXPECT_FALSE(IsObjectBeingEdited(QStringLiteral("units")));
  EXPECT_FALSE(IsObjectBeingEdited(QString())) << "a free slot names nothing";
}

}  // namespace
