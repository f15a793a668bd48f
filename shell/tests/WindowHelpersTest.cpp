/*
 * Exercises the window helpers on real widgets: the busy lock, form placement, key filters, text
 * boxes, form help and message boxes. Tests that depend on mouse clicks or layout show their
 * widget and wait until it is exposed. A modal box blocks its caller, so a timer queued beforehand
 * answers it from inside the box's own event loop. The busy depth, the help state and the
 * installed user interaction are global, so the tests that change them put them back before they
 * end.
 */
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "AppState.h"
#include "BusyControl.h"
#include "BusyState.h"
#include "HelpViewer.h"
#include "QtUserInteraction.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmControls.h"
#include "modHelp.h"

namespace {

// SetBusy(0) enters a level and SetBusy(-1) leaves one, so the depth here runs 1, 2, 1, 0. The
// list of locked windows is taken at the first enter, kept through the inner level and emptied at
// the last leave.
TEST(SetBusy, NestedLevelsLockTheWindowsLoadedAtTheOutermostEnter) {
  QWidget before;
  auto* button = new QPushButton("Go", &before);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  before.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
  controls::BusyControl& busy = *frmControls::Instance().appBusy;

  SetBusy(0);
  EXPECT_TRUE(g_bBusy);
  EXPECT_TRUE(busy.Enabled());
  EXPECT_TRUE(busy.Windows().contains(&before));
  EXPECT_TRUE(busy.Windows().contains(&frmControls::Instance()));  // hidden windows too
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 0);

  QWidget later;  // loaded while busy: not in the list
  SetBusy(0);
  EXPECT_FALSE(busy.Windows().contains(&later));
  // This leaves only the inner level, so the lock has to hold.
  SetBusy(-1);
  EXPECT_TRUE(g_bBusy);
  EXPECT_TRUE(busy.Enabled());
  SetBusy(-1);
  EXPECT_FALSE(g_bBusy);
  EXPECT_FALSE(busy.Enabled());
  EXPECT_TRUE(busy.Windows().isEmpty());
  // A surplus leave must not take the depth below zero, or the next enter would no longer count as
  // the outermost one.
  SetBusy(-1);
  EXPECT_EQ(g_iBusyDepth, 0);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST(PlaceForm, DialogsCentreOnTheScreenUnlessMaximised) {
  QDialog dialog;
  dialog.resize(300, 200);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  PlaceForm(&dialog, 2);
  const QRect screen = dialog.screen()->geometry();
  const QRect frame = dialog.frameGeometry();
  // The frame is centred, title bar included, and one pixel of tolerance absorbs the integer
  // division. On an 800 by 600 screen a 300 by 200 frame would sit at 250, 200.
  EXPECT_NEAR(frame.left(), screen.left() + (screen.width() - frame.width()) / 2, 1);
  EXPECT_NEAR(frame.top(), screen.top() + (screen.height() - frame.height()) / 2, 1);

  dialog.move(10, 10);
  PlaceForm(&dialog, 7);  // not a mode: stays
  EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(10, 10));
  dialog.setWindowState(Qt::WindowMaximized);
  // The position is read after maximising, so the comparison shows only what PlaceForm does.
  const QPoint maximisedAt = dialog.pos();
  PlaceForm(&dialog, 2);
  EXPECT_EQ(dialog.pos(), maximisedAt);
}

TEST(KeyFilter, TypedCharactersAreFilteredAsTheBoxWants) {
  // In the first case the leading 1 is refused because it would start the name, while the 2 is
  // kept because "sales" already stands before it. The space and the asterisk are dropped.
  const struct {
    KeyFilterKind kind;
    const char* typed;
    const char* kept;
  } cases[] = {
      {KeyFilterKind::ObjectName, "1sales 2*.q_", "sales2.q_"},
      {KeyFilterKind::FileName, "my file*.txt", "myfile.txt"},
      {KeyFilterKind::Digit, "12a-3", "123"},
  };
  for (const auto& c : cases) {
    QLineEdit box;
    InstallKeyFilter(&box, c.kind);
    QTest::keyClicks(&box, c.typed);
    EXPECT_EQ(box.text(), c.kept) << c.typed;
    QTest::keyClick(&box, Qt::Key_Backspace);  // Backspace passes every filter
    EXPECT_EQ(box.text().size(), QString(c.kept).size() - 1);
  }
}

TEST(TextBoxHelpers, SelectAllAndScrollToEnd) {
  QLineEdit line("select me");
  SelectAllText(&line);
  EXPECT_EQ(line.selectedText(), "select me");

  QPlainTextEdit out;
  // The box is kept low so that 200 lines overflow it and give the scroll bar a range.
  out.resize(200, 80);
  out.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&out));
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QString("line %1").arg(i);
  out.setPlainText(lines.join('\n'));
  // Starting from the top makes sure that the move to the end is ScrollToEnd's own work.
  out.verticalScrollBar()->setValue(0);
  ScrollToEnd(&out);
  // Without a range the next check would pass trivially as 0 equals 0.
  EXPECT_GT(out.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(out.verticalScrollBar()->value(), out.verticalScrollBar()->maximum());

  QWidget w;
  SetFixedFont(&w);
  // QFontInfo describes the font actually in use, which can differ from the one requested.
  EXPECT_TRUE(QFontInfo(w.font()).fixedPitch());
}

class ShowFormHelpTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInteraction(&ui); }
  // Help settings and the user interaction outlive a test, so they are cleared here. The pointer
  // to ui is withdrawn while ui still exists, since fixture members are destroyed after TearDown.
  void TearDown() override {
    SetUserInteraction(nullptr);
    SetAppHelpFile(QString());
    platform::win::WinHelp(nullptr, QString(), platform::win::HELP_QUIT);
  }
  ScriptedUserInteraction ui;
  QTemporaryDir dir;
};

// Each call gets one step further: no context id, then an id but no help file set, then a path
// where no file exists, and at last a file holding topic 9, which opens the window without another
// message.
TEST_F(ShowFormHelpTest, ItsThreeMessagesAndTheHelpWindow) {
  QWidget form;
  ShowFormHelp(&form);
  SetHelpContextId(&form, 9);
  ShowFormHelp(&form);
  SetAppHelpFile(dir.path() + "/zadmin.hlp");
  ShowFormHelp(&form);
  ASSERT_EQ(ui.messages.size(), 3);
  EXPECT_EQ(ui.messages[0].text, "Help for this dialog box does not exist.");
  EXPECT_EQ(ui.messages[1].text, "Cannot locate the application help file.");
  EXPECT_EQ(ui.messages[2].text, "Cannot open help file " + dir.path() + "/zadmin.hlp");
  for (const auto& m : ui.messages) {
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(m.title.isEmpty());
  }
  EXPECT_EQ(platform::win::CurrentHelpWindow(), nullptr);

  QFile f(dir.path() + "/zadmin.hlp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(".topic 9 Compilation Errors\nThe errors of the last compile.\n");
  // Closing flushes the text to disk, so the help viewer can read it.
  f.close();
  ShowFormHelp(&form);
  EXPECT_EQ(ui.messages.size(), 3);
  ASSERT_NE(platform::win::CurrentHelpWindow(), nullptr);
  EXPECT_EQ(platform::win::CurrentHelpWindow()->TopicTitle(), "Compilation Errors");
}

TEST(QtUserInteraction, MessageBoxesWithoutTitleShowTheProgramsTitle) {
  QtUserInteraction ui;
  QString title, text;
  // A zero timer fires once an event loop runs, here the one inside MessageBox, so it must be
  // queued before that blocking call.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_EQ(ui.MessageBox("Save changes?", "", MsgIcon::Question, MsgButtons::YesNoCancel), MsgAnswer::No);
  EXPECT_EQ(title, "Quorvex Tolvar Administrator");
  EXPECT_EQ(text, "Save changes?");

  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    // Escape must count as Cancel when the box has a Cancel button.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(ui.MessageBox("x", "Password Error", MsgIcon::Exclamation, MsgButtons::RetryCancel), MsgAnswer::Cancel);
  EXPECT_EQ(title, "Password Error");
}

}  // namespace
