#include "IndexTabItems.h"

#include <gtest/gtest.h>

using controls::IndexTabItems;

TEST(IndexTabItems, CaptionsCountTheTabsAndClickFollowsEveryChangeOfTheCurrentTab) {
  IndexTabItems tabs;
  int clicks = 0;
  tabs.onClick = [&] { ++clicks; };
  EXPECT_EQ(tabs.Tab(), -1);

  tabs.SetCaptions("&General|&Label|&Format|&Values|Data-D&riven Format");
  EXPECT_EQ(tabs.Tabs(), 5);
  EXPECT_EQ(tabs.Tab(), 0);  // the first tabs: current without a click
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(tabs.TabCaption(4), "Data-D&riven Format");

  tabs.SetTab(3);
  EXPECT_EQ(clicks, 1);
  tabs.SetTab(3);  // current already: nothing
  tabs.SetTab(9);  // out of range: nothing
  EXPECT_EQ(clicks, 1);

  tabs.SetTabEnabled(2, false);
  EXPECT_FALSE(tabs.UserPick(2));  // the user cannot pick a disabled tab
  EXPECT_EQ(tabs.Tab(), 3);
  tabs.SetTab(2);  // the program can
  EXPECT_EQ(tabs.Tab(), 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(tabs.UserPick(4));
  EXPECT_EQ(clicks, 3);

  // Fewer tabs leave the current one out: the last one becomes current, with a click. The
  // tabs keep their enabled states by number; new tabs are enabled.
  tabs.SetCaptions("&General|&Labels|&Values");
  EXPECT_EQ(tabs.Tab(), 2);
  EXPECT_EQ(clicks, 4);
  EXPECT_FALSE(tabs.TabEnabled(2));
  tabs.SetTabCaption(2, "&Data");
  tabs.SetTabs(4);
  EXPECT_EQ(tabs.Captions(), "&General|&Labels|&Data|");
  EXPECT_TRUE(tabs.TabEnabled(3));
  tabs.SetTabs(0);
  EXPECT_EQ(tabs.Tab(), -1);
  EXPECT_FALSE(tabs.TabEnabled(0));
}
