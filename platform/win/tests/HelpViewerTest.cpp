/*
 * Checks the help file parser on its own and then the viewer window that WinHelp drives. The
 * parser test works on a text in memory; the fixture writes the same text to a temporary file,
 * because WinHelp takes a path. The window is shared by the whole process, so each fixture test
 * ends with HELP_QUIT to leave none for the next. The file has its own main, since the widgets
 * need a QApplication.
 */
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "HelpFile.h"
#include "HelpViewer.h"

namespace {

using namespace platform::win;

// Topics are out of order, and the contents topic is not the first, so a parser that ignored
// .contents would be noticed. The last line has no number after .topic and must count as text of
// topic 9.
const char kHelp[] =
    "# help for the tests\n"
    ".contents 50\n"
    "ignored line\n"
    ".topic 63 Main Window\n"
    "The main window.\n"
    "\n"
    "Second paragraph.\n"
    ".topic 50 Contents\n"
    "Start here.\n"
    ".topic 9 Compilation Errors\n"
    ".topic x not a topic line\n";

TEST(HelpFile, TopicsContentsAndIndex) {
  const HelpFile f = ParseHelpFile(QString::fromUtf8(kHelp));
  ASSERT_EQ(f.topics.size(), 3);
  ASSERT_NE(f.Find(63), nullptr);
  EXPECT_EQ(f.Find(63)->title, "Main Window");
  EXPECT_EQ(f.Find(63)->text, "The main window.\n\nSecond paragraph.");
  EXPECT_EQ(f.Find(9)->text, ".topic x not a topic line");
  EXPECT_EQ(f.Find(1), nullptr);
  EXPECT_EQ(f.Contents()->context, 50u);
  // Without a .contents line the first topic serves as contents; with no topics there is none.
  EXPECT_EQ(ParseHelpFile(".topic 4 A\n.topic 5 B\n").Contents()->context, 4u);
  EXPECT_EQ(ParseHelpFile("").Contents(), nullptr);

  QStringList titles;
  for (const HelpTopic* t : f.Index("")) titles << t->title;
  EXPECT_EQ(titles, QStringList({"Compilation Errors", "Contents", "Main Window"}));
  titles.clear();
  // The key matches the start of a title without regard to case, and the result is sorted by
  // title, not by file order.
  for (const HelpTopic* t : f.Index("co")) titles << t->title;
  EXPECT_EQ(titles, QStringList({"Compilation Errors", "Contents"}));
}

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = dir.path() + "/zadmin.hlp";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kHelp);
  }
  // Events are processed so that any closing work left to the event loop is done before the next
  // test asks for the current window.
  void TearDown() override { WinHelp(nullptr, path, HELP_QUIT); QApplication::processEvents(); }
  QTemporaryDir dir;
  QString path;
};

TEST_F(HelpViewerTest, ContextContentsAndPartialKeyShowInOneWindow) {
  ASSERT_TRUE(WinHelp(nullptr, path, HELP_CONTEXT, 63));
  HelpWindow* w = CurrentHelpWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->TopicTitle(), "Main Window");
  EXPECT_TRUE(w->TopicText().startsWith("The main window."));

  ASSERT_TRUE(WinHelp(nullptr, path, HELP_CONTENTS));
  EXPECT_EQ(CurrentHelpWindow(), w);
  EXPECT_EQ(w->TopicTitle(), "Contents");

  // An empty key matches every title, so the index lists all three topics.
  ASSERT_TRUE(WinHelp(nullptr, path, HELP_PARTIALKEY, 0, ""));
  EXPECT_EQ(w->IndexEntries().size(), 3);

  // An unknown context still succeeds: the window stays open and names the number that was asked
  // for.
  ASSERT_TRUE(WinHelp(nullptr, path, HELP_CONTEXT, 12345));
  EXPECT_TRUE(w->TopicText().contains("12345"));
}

TEST_F(HelpViewerTest, AMissingFileIsReportedAndOpensNothing) {
  QString shown;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Set up before the call because the message box blocks inside WinHelp. Its own event loop fires
  // the timer, which notes the text and icon and then closes the box; otherwise the test would
  // hang.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      icon = box->icon();
      box->accept();
    }
  });
  EXPECT_FALSE(WinHelp(nullptr, dir.path() + "/none.hlp", HELP_CONTENTS));
  EXPECT_EQ(shown, "Cannot open help file " + dir.path() + "/none.hlp");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(CurrentHelpWindow(), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed. A value set
  // by the caller is kept, so the tests can also run on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
