/*
 * Checks the item list behind an outline, a tree kept as one flat list in display order. Each item
 * has a level, from 1 at the top, and its parent and path follow from its place and level. Because
 * indexes are positions, adding or removing an item shifts those after it, and the tests check
 * that the current item and later additions still hit the right place. Change, expansion and
 * current-item handlers are counted to fix when each is called.
 */
#include "OutlineItems.h"

#include <gtest/gtest.h>

#include <QStringList>

using controls::OutlineItems;

namespace {

QStringList Texts(const OutlineItems& items) {
  QStringList texts;
  for (int i = 0; i < items.ListCount(); ++i) texts << items.List(i);
  return texts;
}

// Two databases with two folders each; "b" and "a" under the first database's first folder.
void FillTwoDatabases(OutlineItems& items) {
  const int db1 = items.AddItem("SALES");
  const int f1 = items.AddItem("Dimension", db1);
  items.AddItem("Formula", db1);
  // Added after "Formula" but placed before it, at index 2. `f1` stays valid because children go
  // in behind their parent.
  items.AddItem("b", f1);
  items.AddItem("a", f1);
  const int db2 = items.AddItem("BUDGET");
  items.AddItem("Dimension", db2);
}

}  // namespace

TEST(OutlineItems, ChildrenGoAfterTheirParentsLastDescendant) {
  OutlineItems items;
  FillTwoDatabases(items);
  EXPECT_EQ(Texts(items), (QStringList{"SALES", "Dimension", "b", "a", "Formula", "BUDGET", "Dimension"}));
  EXPECT_EQ(items.FullPath(3), "\\SALES\\Dimension\\a");
  EXPECT_EQ(items.FullPath(0), "\\SALES");
  EXPECT_EQ(items.Level(3), 3);
  EXPECT_EQ(items.Level(5), 1);
  EXPECT_EQ(items.Parent(3), 1);
  EXPECT_EQ(items.Parent(6), 5);
  EXPECT_EQ(items.Parent(0), -1);
  EXPECT_TRUE(items.HasSubItems(1));
  EXPECT_FALSE(items.HasSubItems(4));
  EXPECT_FALSE(items.HasSubItems(6));
  items.SetPathSeparator("/");
  EXPECT_EQ(items.FullPath(6), "/BUDGET/Dimension");
}

TEST(OutlineItems, AppendingToAnEarlierParentAfterOtherChanges) {
  OutlineItems items;
  FillTwoDatabases(items);
  // The append cache must not survive a change elsewhere.
  items.AddItem("c", 1);
  items.InsertItem(0, "FIRST");
  // The insertion at 0 moved "Dimension" from 1 to 2, so "d" joins the same folder as "c".
  items.AddItem("d", 2);
  EXPECT_EQ(Texts(items), (QStringList{"FIRST", "SALES", "Dimension", "b", "a", "c", "d", "Formula", "BUDGET", "Dimension"}));
}

TEST(OutlineItems, InsertTakesTheLevelOfTheItemItGoesBefore) {
  OutlineItems items;
  FillTwoDatabases(items);
  EXPECT_EQ(items.InsertItem(3, "aa"), 3);
  EXPECT_EQ(items.Level(3), 3);
  EXPECT_EQ(items.Parent(3), 1);
  // Inserting at the end has no item to take a level from and gives level 1. Any index past the
  // end is refused with -1.
  EXPECT_EQ(items.InsertItem(items.ListCount(), "LAST"), 8);
  EXPECT_EQ(items.Level(8), 1);
  EXPECT_EQ(items.InsertItem(42, "x"), -1);
}

TEST(OutlineItems, TheCurrentItemStaysTheSameItemWhileOthersComeAndGo) {
  OutlineItems items;
  FillTwoDatabases(items);
  int notified = 0;
  items.onCurrentChanged = [&] { ++notified; };
  items.SetListIndex(5);  // BUDGET
  EXPECT_EQ(notified, 1);
  items.InsertItem(2, "aa");
  items.AddItem("c", 1);
  EXPECT_EQ(items.List(items.ListIndex()), "BUDGET");
  // Removes five items: the folder with "aa", "b", "a" and "c". BUDGET had moved from 5 to 7 and
  // now comes to 2.
  items.RemoveItem(1);  // Dimension with its children
  EXPECT_EQ(Texts(items), (QStringList{"SALES", "Formula", "BUDGET", "Dimension"}));
  EXPECT_EQ(items.ListIndex(), 2);
  items.RemoveItem(2);  // the current item itself, with its folder: the item at its index, here the last
  EXPECT_EQ(Texts(items), (QStringList{"SALES", "Formula"}));
  EXPECT_EQ(items.ListIndex(), 1);
  items.AddItem("x", 0);
  EXPECT_EQ(items.List(items.ListIndex()), "Formula");
  items.RemoveItem(1);  // current removed, the next item takes its place
  EXPECT_EQ(items.List(items.ListIndex()), "x");
  EXPECT_EQ(notified, 1);  // only SetListIndex notifies
  items.RemoveItem(7);     // out of range: nothing
  EXPECT_EQ(items.ListCount(), 2);
  // Takes its child "x" along, so the list is empty and nothing can be current.
  items.RemoveItem(0);
  EXPECT_EQ(items.ListIndex(), -1);
  items.AddItem("y");
  items.SetListIndex(0);
  items.Clear();
  EXPECT_EQ(items.ListCount(), 0);
  EXPECT_EQ(items.ListIndex(), -1);
}

TEST(OutlineItems, ExpandNotifiesEveryTimeAndShownItemsFollowExpansion) {
  OutlineItems items;
  FillTwoDatabases(items);
  std::vector<int> expanded;
  items.onExpand = [&](int i) { expanded.push_back(i); };
  EXPECT_EQ(items.ShownItems(), (std::vector<int>{0, 5}));
  items.SetExpand(0, true);
  items.SetExpand(0, true);
  EXPECT_EQ(expanded, (std::vector<int>{0, 0}));
  // Items 2 and 3 stay hidden, as their folder at 1 is still collapsed.
  EXPECT_EQ(items.ShownItems(), (std::vector<int>{0, 1, 4, 5}));
  items.SetExpand(1, true);
  EXPECT_TRUE(items.IsShown(3));
  items.SetExpand(0, false);
  EXPECT_FALSE(items.IsShown(3));
  EXPECT_EQ(items.ShownItems(), (std::vector<int>{0, 5}));
  EXPECT_TRUE(items.Expand(1));  // a collapsed ancestor keeps the child's own state
}

TEST(OutlineItems, ItemsByLevelRows) {
  OutlineItems items;
  EXPECT_EQ(items.AddItemAtLevel("x", 2), -1);  // no parent yet
  items.AddItemAtLevel("SALES", 1);
  items.AddItemAtLevel("Dimension", 2);
  items.AddItemAtLevel("units", 3);
  items.AddItemAtLevel("Variable", 2);
  // The last item has level 2, so level 4 would have no parent at level 3. Nothing is added.
  EXPECT_EQ(items.AddItemAtLevel("deep", 4), -1);
  items.AddItemAtLevel("sales", 3);
  EXPECT_EQ(items.FullPath(4), "\\SALES\\Variable\\sales");
  EXPECT_EQ(items.ListCount(), 5);
}

TEST(OutlineItems, SuspendedDrawingHoldsChangeNotificationsBackUntilDrawingResumes) {
  OutlineItems items;
  int changes = 0;
  items.onChanged = [&] { ++changes; };
  items.SetReDraw(false);
  items.AddItem("a");
  items.AddItem("b", 0);
  items.SetItemFontBold(1, true);
  EXPECT_EQ(changes, 0);
  items.SetReDraw(true);
  // The three changes made while drawing was off arrive as one notification.
  EXPECT_EQ(changes, 1);
  items.SetImage(1, "Dimension");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(items.Image(1), "Dimension");
  EXPECT_TRUE(items.ItemFontBold(1));
}

TEST(OutlineItems, OutOfRangeIndexesAnswerEmptyValues) {
  OutlineItems items;
  items.AddItem("a");
  EXPECT_EQ(items.List(-1), "");
  EXPECT_EQ(items.FullPath(3), "");
  EXPECT_EQ(items.Level(3), 0);
  EXPECT_FALSE(items.HasSubItems(-2));
  items.SetListIndex(5);
  EXPECT_EQ(items.ListIndex(), -1);
  items.SetListIndex(0);
  EXPECT_EQ(items.ListIndex(), 0);
  items.SetListIndex(-1);
  EXPECT_EQ(items.ListIndex(), -1);
  // Parent 9 does not exist, so the item is still added, but at the top level.
  EXPECT_EQ(items.AddItem("child of nothing", 9), 1);
  EXPECT_EQ(items.Level(1), 1);
}
