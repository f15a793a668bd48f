/*
 * Checks that the arrows and the Up key of a shown SpinButton send the matching signals, and that
 * the up arrow lies above the down arrow.
 */
#include "SpinButton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using controls::SpinButton;

TEST(SpinButton, EitherArrowAndTheKeysSpin) {
  SpinButton spin;
  spin.resize(16, 24);
  spin.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&spin));
  QSignalSpy up(&spin, &SpinButton::SpinUp);
  QSignalSpy down(&spin, &SpinButton::SpinDown);
  QTest::mouseClick(spin.UpArrow(), Qt::LeftButton);
  QTest::mouseClick(spin.DownArrow(), Qt::LeftButton);
  QTest::mouseClick(spin.DownArrow(), Qt::LeftButton);
  QTest::keyClick(&spin, Qt::Key_Up);
  // One arrow click and one key make 2; the two down clicks make the other 2.
  EXPECT_EQ(up.count(), 2);
  EXPECT_EQ(down.count(), 2);
  EXPECT_LT(spin.UpArrow()->geometry().bottom(), spin.DownArrow()->geometry().top());
}
