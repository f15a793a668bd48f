/*
 * Checks that a BusyControl holds back mouse and key input to the windows in its list while it is
 * enabled, and leaves other windows and the program's own calls alone. Input is simulated with
 * QTest and each window counts its clicks, so a blocked click shows as an unchanged count.
 */
#include "BusyControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Window {
  QWidget top;
  QPushButton* button;
  QLineEdit* edit;
  int clicks = 0;
  Window() {
    auto* layout = new QVBoxLayout(&top);
    button = new QPushButton("Go", &top);
    edit = new QLineEdit(&top);
    layout->addWidget(button);
    layout->addWidget(edit);
    // The lambda holds this, so a Window has to stay where it was built.
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    top.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top));
  }
};

TEST(BusyControl, HoldsBackUserInputOnlyToListedWindowsWhileEnabled) {
  Window listed, other;
  controls::BusyControl busy;
  busy.AddWindow(&listed.top);

  // Listed but not yet enabled: the user's input passes.
  QTest::mouseClick(listed.button, Qt::LeftButton);
  EXPECT_EQ(listed.clicks, 1);

  busy.SetEnabled(true);
  QTest::mouseClick(listed.button, Qt::LeftButton);
  QTest::keyClicks(listed.edit, "abc");
  EXPECT_EQ(listed.clicks, 1);
  EXPECT_EQ(listed.edit->text(), QString());

  // A window not in the list, and work done by the program, go on.
  QTest::mouseClick(other.button, Qt::LeftButton);
  EXPECT_EQ(other.clicks, 1);
  // click() works on the button without a mouse event, so there is no user input to hold back and
  // the count goes from 1 to 2.
  listed.button->click();
  listed.edit->setText("set by program");
  EXPECT_EQ(listed.clicks, 2);
  EXPECT_EQ(listed.edit->text(), QString("set by program"));

  busy.SetEnabled(false);
  QTest::mouseClick(listed.button, Qt::LeftButton);
  EXPECT_EQ(listed.clicks, 3);
}

TEST(BusyControl, ClearEmptiesTheListAndDeletedWindowsDropOut) {
  Window a;
  controls::BusyControl busy;
  {
    QWidget gone;
    busy.AddWindow(&a.top);
    busy.AddWindow(&gone);
    EXPECT_EQ(busy.Windows().size(), 2);
  }
  // gone was destroyed at the end of the block without a call to take it out of the list, which
  // leaves a.top alone.
  EXPECT_EQ(busy.Windows().size(), 1);
  busy.SetEnabled(true);
  EXPECT_TRUE(busy.Blocks(a.edit));
  busy.Clear();
  EXPECT_FALSE(busy.Blocks(a.edit));
  QTest::mouseClick(a.button, Qt::LeftButton);
  EXPECT_EQ(a.clicks, 1);
}

}  // namespace
