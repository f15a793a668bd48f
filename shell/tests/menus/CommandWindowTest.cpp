// The command window over a scripted client interface: what it sends, what its results
// box shows, its limits and its link items.
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTest>

#include <QEventLoop>
#include <QTimer>

#include "CommandChannel.h"
#include "MenusFixture.h"
#include "frmLTVCmd.h"
#include "frmLTVCmdRules.h"

namespace {

// The form is created after the base SetUp and destroyed before the base TearDown, so it lives
// only while the scripted interface and user interaction are in place. The window must be active,
// because the tests send keys to its boxes.
class menus_CommandWindowForm : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    form = std::make_unique<frmLTVCmd>();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    form.reset();
    MenusTest::TearDown();
  }
  QString Shown() const { return form->txtLTVResult->toPlainText(); }
  std::unique_ptr<frmLTVCmd> form;
};

// Every line of the command box becomes one Director call, and the log of each is added to the
// results in turn. Replies are queued before the key press and used up in the order of the calls.
TEST_F(menus_CommandWindowForm, ExecutesEachLineAndShowsEachLog) {
  EXPECT_EQ(form->windowTitle(), "Tolvar Command");
  EXPECT_EQ(form->property("Tag").toString(), "LTVCmd");
  EXPECT_TRUE(QFontInfo(form->txtLTVCmd->font()).fixedPitch());
  EXPECT_TRUE(QFontInfo(form->txtLTVResult->font()).fixedPitch());
  EXPECT_TRUE(form->txtLTVResult->isReadOnly());

  form->txtLTVCmd->setFocus();
  QTest::keyClicks(form->txtLTVCmd, "show 'a\\b'");
  QTest::keyClick(form->txtLTVCmd, Qt::Key_Return);  // Enter starts a new line
  QTest::keyClicks(form->txtLTVCmd, "call nope");
  EXPECT_TRUE(form->isVisible());
  md.replies.push_back(ScriptedReply::Log("a\\b\n"));
  md.replies.push_back(ScriptedReply::Log("ERROR: unknown program nope\n"));
  QTest::keyClick(form->txtLTVCmd, Qt::Key_E, Qt::AltModifier);  // Alt+E presses Execute (an animated click)
  // The animated click fires a little later, from the event loop, so the test waits until both
  // lines have been sent.
  EXPECT_TRUE(QTest::qWaitFor([this] { return md.sent.size() == 2; }, 3000));
  // To travel inside the Director's literal, each quote and backslash gets a backslash in front:
  // show 'a\b' is sent as show \'a\\b\'.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Call VDL.Director('LOCAL', 'show \\'a\\\\b\\'')",
                                              "Call VDL.Director('LOCAL', 'call nope')"}));
  // The line feed of a log becomes a carriage return and line feed, and one more pair follows as a
  // blank line. The text box itself holds plain line feeds, so Shown() differs from Results().
  EXPECT_EQ(form->Results(), "a\\b\r\n\r\nERROR: unknown program nope\r\n\r\n");
  EXPECT_EQ(Shown(), "a\\b\n\nERROR: unknown program nope\n\n");
  EXPECT_EQ(form->CommandText(), "show 'a\\b'\r\ncall nope") << "the command box keeps its text";
  // Zero shows that every raise of the busy level was matched by a release.
  EXPECT_EQ(ui.busyLevel, 0);
  EXPECT_GE(ui.maxBusyLevel, 2) << "the window's level and the Director's";

  // Executing again replaces the results; an empty box sends one empty command.
  form->cmdClear->click();
  EXPECT_EQ(form->CommandText(), "");
  EXPECT_EQ(Shown(), "");
  md.sent.clear();
  form->cmdSend->click();
  EXPECT_EQ(Sent(), std::vector<std::string>{"Call VDL.Director('LOCAL', '')"});
  // No scripted reply is left and the log is empty, so only the line break added after each log
  // remains.
  EXPECT_EQ(form->Results(), "\r\n");
}

// The limit is 450 characters and applies to typing: of 460 keys the last 10 are dropped.
// SetCommandText does not cut its text.
TEST_F(menus_CommandWindowForm, TypingStopsAtTheLimit) {
  QTest::keyClicks(form->txtLTVCmd, QString(460, 'x'));
  EXPECT_EQ(form->CommandText().size(), 450);
  form->SetCommandText(QString(500, 'p'));
  EXPECT_EQ(form->CommandText().size(), 500) << "a command put in by the program is kept whole";
  // A longer preset can always be shortened, but never grows.
  QTextCursor end = form->txtLTVCmd->textCursor();
  end.movePosition(QTextCursor::End);
  form->txtLTVCmd->setTextCursor(end);
  form->txtLTVCmd->setFocus();
  QTest::keyClick(form->txtLTVCmd, Qt::Key_Backspace);
  EXPECT_EQ(form->CommandText().size(), 499);
  QTest::keyClick(form->txtLTVCmd, Qt::Key_Home);
  QTest::keyClick(form->txtLTVCmd, Qt::Key_Delete);
  EXPECT_EQ(form->CommandText(), QString(498, 'p'));
  // At 498 characters the text is still over the limit after two deletions, so both keys are
  // refused and nothing is replaced.
  QTest::keyClicks(form->txtLTVCmd, "ab");
  EXPECT_EQ(form->CommandText(), QString(498, 'p')) << "still past the limit: typing is refused";
}

TEST_F(menus_CommandWindowForm, StatusLineEscapeAndClose) {
  form->txtLTVCmd->setFocus();
  // Lets waiting events be handled, so that the status text for the focused box is there before it
  // is checked.
  QApplication::processEvents();
  EXPECT_EQ(ui.statuses.last(), "Enter Tolvar commands.  Alt-E to execute.");
  QTest::keyClick(form->txtLTVCmd, Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible()) << "Esc does nothing";
  form->close();  // the control-menu close runs Close
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ui.statuses.last(), "");
}

TEST_F(menus_CommandWindowForm, PokedTextArrivesOnANewLineMarked) {
  EXPECT_TRUE(PokeCommandResult("CMD_RESULT", "txtZOutput", "from outside"));
  // Poked text starts with a line break even in an empty box, then gives the topic in brackets and
  // the text.
  EXPECT_EQ(form->Results(), "\r\n[CMD_RESULT] from outside\r\n");
  md.replies.push_back(ScriptedReply::Log("1\n"));
  form->cmdSend->click();
  EXPECT_TRUE(PokeCommandResult("CMD_RESULT", "txtZOutput", "more"));
  // The execute first replaced the earlier poked text with "1" and its blank line. The new poke
  // then adds its own line break, which makes three breaks in a row.
  EXPECT_EQ(form->Results(), "1\r\n\r\n\r\n[CMD_RESULT] more\r\n") << "poked text is added to what is shown";
  EXPECT_EQ(RequestCommandResult("CMD_RESULT", "txtLTVResult"), std::optional<QString>(form->Results()));
  // Destroying the form ends the link, so a later poke reports false.
  form.reset();
  EXPECT_FALSE(PokeCommandResult("CMD_RESULT", "txtZOutput", "late")) << "only while the window is open";
}

// A message box runs an event loop of its own, as the real one does.
class LoopingUserInteraction : public ScriptedUserInteraction {
 public:
  // For 30 ms a nested loop handles events and timers while the box is open. If that alone counted
  // as the end of the user's action, the same lost server would be reported again for the next
  // line.
  MsgAnswer MessageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
    QEventLoop box;
    QTimer::singleShot(30, &box, &QEventLoop::quit);
    box.exec();
    return ScriptedUserInteraction::MessageBox(text, title, icon, buttons);
  }
};

// Two clicks, each with a single reply that never answers. Each click has to send one line, show
// one message and give up on the other two lines.
TEST_F(menus_CommandWindowForm, ALostServerIsReportedOnceForEachExecute) {
  LoopingUserInteraction looping;
  SetUserInteraction(&looping);
  InstallUserActionEnd();
  ScriptedReply none;
  none.noResponse = true;
  form->SetCommandText("show 1\r\nshow 2\r\nshow 3");
  QEventLoop main;
  std::vector<std::size_t> sentAfter;
  // The clicks run from timers inside main.exec(), because the end of a user action is noticed by
  // the event loop and plain calls in a row would look like one action.
  QTimer::singleShot(0, form.get(), [&] {
    md.replies.push_back(none);
    form->cmdSend->click();
    sentAfter.push_back(md.sent.size());
    // The next click is the next action: the loop has waited for events in between.
    QTimer::singleShot(50, form.get(), [&] {
      md.replies.push_back(none);
      form->cmdSend->click();
      sentAfter.push_back(md.sent.size());
      main.quit();
    });
  });
  main.exec();
  // Restored before the checks, because looping is a local object and must not be in use when
  // TearDown runs.
  SetUserInteraction(&ui);
  EXPECT_EQ(sentAfter, (std::vector<std::size_t>{1, 2})) << "one line sent in each action";
  // The lines that were not sent still add their line break, so three lines give three breaks
  // although only one call was made.
  EXPECT_EQ(form->Results(), "\r\n\r\n\r\n");
  ASSERT_EQ(looping.messages.size(), 2);
  EXPECT_EQ(looping.messages[0].text, "Error in Executing Tolvar Command");
}

}  // namespace
