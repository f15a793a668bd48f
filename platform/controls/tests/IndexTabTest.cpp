/*
 * Puts a tab control and a text box in one window and checks that pressing a tab takes the focus
 * from the box before the click is reported. Both events go into one log, the first through an
 * event filter, so their order can be compared. Tabs are then changed by the program, and the bar
 * has to follow.
 */
#include "IndexTab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <string>
#include <vector>

using controls::IndexTab;

namespace {

// Records the leave of a text box.
struct LeaveSpy : QObject {
  std::vector<std::string>* log;
  explicit LeaveSpy(std::vector<std::string>* l) : log(l) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) log->push_back("leave");
    // False lets the box handle the event as usual; the spy only listens.
    return false;
  }
};

}  // namespace

TEST(IndexTabWindow, ATabPressedTakesTheFocusFirstAndThenClicks) {
  QWidget window;
  auto* box = new QLineEdit(&window);
  auto* tab = new IndexTab(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(box);
  layout->addWidget(tab);
  tab->Items().SetCaptions("&General|&Labels|&Values");
  tab->Items().SetTabEnabled(2, false);
  auto* panel = new QWidget(tab->Client());
  window.resize(400, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  box->setFocus();
  QApplication::processEvents();

  std::vector<std::string> log;
  LeaveSpy spy(&log);
  box->installEventFilter(&spy);
  QObject::connect(tab, &IndexTab::Click, [&] { log.push_back("click " + std::to_string(tab->Items().Tab())); });
  QTabBar* bar = tab->Bar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(log, (std::vector<std::string>{"leave", "click 1"}));
  EXPECT_TRUE(bar->hasFocus());

  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());  // disabled
  EXPECT_EQ(tab->Items().Tab(), 1);
  tab->Items().SetTab(0);  // by the program: a click as well
  EXPECT_EQ(log.back(), "click 0");
  EXPECT_EQ(bar->currentIndex(), 0);
  // The entries are "leave", "click 1" and "click 0": the disabled tab's press added nothing.
  EXPECT_EQ(log.size(), 3u);

  tab->Items().SetCaptions("Label");
  EXPECT_EQ(bar->count(), 1);
  EXPECT_EQ(panel->parentWidget(), tab->Client());
  EXPECT_EQ(tab->ClientRect().top(), bar->height());
  EXPECT_DOUBLE_EQ(tab->ClientTopTwips(), bar->height() * 15.0);
}
