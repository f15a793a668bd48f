/*
 * Tests rules that need no window: where a form is placed, what the status line shows and how wide
 * it is, the smallest main window, and the nesting of the busy state. Sizes are in twips and are
 * passed in as plain values. The busy state is the exception, as it lives in two globals that its
 * test sets first.
 */
#include <gtest/gtest.h>

#include "AppState.h"
#include "BusyState.h"
#include "FormPlacement.h"
#include "MainWindowRules.h"

namespace {

TEST(PlaceForm, PositionsByMode) {
  PlacementInput child;
  child.formWidth = 4300;
  child.formHeight = 3000;
  child.formInnerWidth = 4200;
  child.mainHeight = 9000;
  child.mainInnerWidth = 12000;
  child.screenWidth = 19200;
  child.screenHeight = 13500;

  PlacementInput in = child;
  in.mode = 0;
  EXPECT_EQ(PlaceFormPosition(in), (TwipPoint{100, 3000}));
  in.mode = 1;
  EXPECT_EQ(PlaceFormPosition(in), (TwipPoint{12000 - (4200 + 200), 3000}));
  in.formInnerWidth = 4200.6;  // rounded to a whole twip
  // 12000 - (4200.6 + 200) = 7599.4, which becomes 7599.
  EXPECT_EQ(PlaceFormPosition(in)->left, 7599);
  in.mode = 2;
  // Centred on the screen, not in the main window: left 7450, top 5250.
  EXPECT_EQ(PlaceFormPosition(in), (TwipPoint{(19200 - 4300) / 2.0, (13500 - 3000) / 2.0}));
  in.formInNormalState = false;  // minimised or maximised: stays where it is
  EXPECT_EQ(PlaceFormPosition(in), std::nullopt);
  for (int mode : {-1, 3, 7}) {
    in.mode = mode;
    in.formInNormalState = true;
    EXPECT_EQ(PlaceFormPosition(in), std::nullopt) << mode;
  }
  // Fifteen twips make a pixel, rounded to the nearest: 7 / 15 = 0.47 gives 0 and 8 / 15 = 0.53
  // gives 1.
  EXPECT_EQ(TwipsToPixels(405), 27);
  EXPECT_EQ(TwipsToPixels(7), 0);
  EXPECT_EQ(TwipsToPixels(8), 1);
}

TEST(MainWindowRules, StatusTextAndMinimumSize) {
  EXPECT_EQ(StatusLineText("OFF"), "");
  EXPECT_EQ(StatusLineText("off"), "");
  EXPECT_EQ(StatusLineText("Off"), "");
  EXPECT_EQ(StatusLineText("Offline"), "Offline");
  EXPECT_EQ(StatusLineText(" OFF"), " OFF");
  EXPECT_EQ(StatusLineText(""), "");

  using S = WindowShowState;
  const struct {
    S state;
    MainWindowSize in, out;
  } cases[] = {
      {S::Normal, {1500, 800}, {2000, 1000}},  {S::Normal, {1999, 5000}, {2000, 5000}},
      {S::Normal, {8000, 999}, {8000, 1000}},  {S::Normal, {2000, 1000}, {2000, 1000}},
      {S::Maximised, {1500, 800}, {1500, 800}}, {S::Minimised, {1500, 300}, {1500, 300}},
  };
  // Width and height are raised separately, and only in the normal state: 1999 x 5000 becomes 2000
  // x 5000.
  for (const auto& c : cases) EXPECT_EQ(MinimumMainWindowSize(c.state, c.in), c.out);
  EXPECT_EQ(StatusLabelWidth(S::Normal, 9192), 9052);
  EXPECT_EQ(StatusLabelWidth(S::Maximised, 19200), 19060);
  // A minimised window gives -1 instead of a width; for the other states it is the window's width
  // less 140.
  EXPECT_EQ(StatusLabelWidth(S::Minimised, 9192), -1);
}

TEST(BusyState, OnlyTheOutermostLevelLocksAndTheLastLeaveUnlocks) {
  int locks = 0, unlocks = 0;
  BusySteps steps{[&] { ++locks; }, [&] { ++unlocks; }};
  // The depth and flag are globals, so the test starts from known values.
  g_iBusyDepth = 0;
  g_bBusy = false;

  ApplyBusyMode(0, steps);
  ApplyBusyMode(0, steps);
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(g_iBusyDepth, 2);
  EXPECT_TRUE(g_bBusy);

  ApplyBusyMode(-1, steps);  // still busy
  EXPECT_TRUE(g_bBusy);
  EXPECT_EQ(unlocks, 0);
  ApplyBusyMode(-1, steps);  // ends it
  EXPECT_FALSE(g_bBusy);
  EXPECT_EQ(unlocks, 1);
  // The depth stops at 0. If it went to -1, the next enter would not count as the outermost one
  // and would not lock.
  ApplyBusyMode(-1, steps);  // a third leave changes nothing
  EXPECT_EQ(g_iBusyDepth, 0);
  EXPECT_EQ(unlocks, 1);
  EXPECT_FALSE(g_bBusy);

  ApplyBusyMode(0, steps);  // a new outermost level locks again
  EXPECT_EQ(locks, 2);
  ApplyBusyMode(-1, steps);
  EXPECT_EQ(g_iBusyDepth, 0);
}

}  // namespace
