/*
 * Drives the Outline widget with simulated mouse and key events and checks the result in its item
 * model, reached through Items(), and in signal spies. The window tests share a fixture with a
 * small tree and aim their clicks from the widget's own row geometry. Steps build on the state
 * left by earlier ones, so their order within a test matters. The last test judges painted pixels
 * instead.
 */
#include "Outline.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using controls::Outline;

namespace {

class OutlineWindow : public ::testing::Test {
 protected:
  // Indexes here are SALES 0, Dimension 1, units 2 and Variable 3. Only SALES is opened, so units
  // starts without a row. Waiting for exposure gives the clicks a laid-out viewport.
  void SetUp() override {
    outline.resize(300, 200);
    auto& items = outline.Items();
    const int db = items.AddItem("SALES");
    const int folder = items.AddItem("Dimension", db);
    items.AddItem("units", folder);
    items.AddItem("Variable", db);
    items.SetExpand(db, true);
    outline.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
  }
  QPoint TextOf(int index) { return outline.ItemRect(index).topLeft() + QPoint(60, outline.RowHeight() / 2); }
  // The box moves right with the level: at level 2, x is 4 + 16 + 4 = 24. The 16 has to match the
  // outline's indent per level.
  QPoint BoxOf(int index) {
    return QPoint(4 + (outline.Items().Level(index) - 1) * 16 + 4, outline.ItemRect(index).center().y());
  }
  Outline outline;
};

}  // namespace

TEST_F(OutlineWindow, ClickSelectsAndTheBoxExpands) {
  QSignalSpy clicks(&outline, &Outline::Click);
  QSignalSpy current(&outline, &Outline::CurrentChanged);
  QSignalSpy expanded(&outline, &Outline::Expanded);
  EXPECT_EQ(outline.RowOf(2), -1);  // inside a collapsed folder
  QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, TextOf(1));
  EXPECT_EQ(outline.Items().ListIndex(), 1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(current.count(), 1);
  QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, BoxOf(1));
  EXPECT_TRUE(outline.Items().Expand(1));
  ASSERT_EQ(expanded.count(), 1);
  EXPECT_EQ(expanded.at(0).at(0).toInt(), 1);
  // With its folder open, units takes the row after it, so TextOf(2) has a rectangle to aim at and
  // ItemAt must lead back to the same index.
  EXPECT_EQ(outline.RowOf(2), 2);
  EXPECT_EQ(outline.ItemAt(TextOf(2)), 2);
}

TEST_F(OutlineWindow, DoubleClickTogglesAndReports) {
  QSignalSpy dbl(&outline, &Outline::DblClick);
  QTest::mouseDClick(outline.viewport(), Qt::LeftButton, {}, TextOf(1));
  EXPECT_EQ(dbl.count(), 1);
  EXPECT_TRUE(outline.Items().Expand(1));
  QTest::mouseDClick(outline.viewport(), Qt::LeftButton, {}, TextOf(2));
  EXPECT_EQ(dbl.count(), 2);
  EXPECT_EQ(outline.Items().ListIndex(), 2);
}

TEST_F(OutlineWindow, MouseNotificationsCarryTwips) {
  QSignalSpy down(&outline, &Outline::MouseDown);
  QTest::mousePress(outline.viewport(), Qt::RightButton, {}, QPoint(10, 4));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
  // At 96 dots per inch a pixel is 1440 / 96 = 15 twips: x 10 gives 150 and y 4 gives 60.
  EXPECT_DOUBLE_EQ(down.at(0).at(2).toDouble(), 150.0);
  EXPECT_DOUBLE_EQ(down.at(0).at(3).toDouble(), 60.0);
  EXPECT_EQ(outline.Items().ListIndex(), 0);  // a right press selects too
}

TEST_F(OutlineWindow, KeysMoveExpandAndCollapse) {
  outline.setFocus();
  outline.Items().SetListIndex(0);
  QTest::keyClick(&outline, Qt::Key_Down);
  EXPECT_EQ(outline.Items().ListIndex(), 1);
  QTest::keyClick(&outline, Qt::Key_Right);
  EXPECT_TRUE(outline.Items().Expand(1));
  QTest::keyClick(&outline, Qt::Key_Down);
  EXPECT_EQ(outline.Items().ListIndex(), 2);
  QTest::keyClick(&outline, Qt::Key_Left);  // a leaf: to its parent
  EXPECT_EQ(outline.Items().ListIndex(), 1);
  // Item 1 is an open folder by now, so Left closes it instead of moving to the parent.
  QTest::keyClick(&outline, Qt::Key_Left);
  EXPECT_FALSE(outline.Items().Expand(1));
  QTest::keyClick(&outline, Qt::Key_End);
  EXPECT_EQ(outline.Items().ListIndex(), 3);
}

TEST_F(OutlineWindow, VisibilityDragAndTagFollowTheProgram) {
  outline.SetTag("BROWSER");
  EXPECT_EQ(outline.property("Tag").toString(), "BROWSER");
  outline.Items().SetVisible(false);
  EXPECT_FALSE(outline.isVisible());
  outline.Items().SetVisible(true);
  EXPECT_TRUE(outline.isVisible());

  QString dragged;
  // The starter belongs to the class, not to this outline, and it refers to the local dragged, so
  // the earlier one is put back before the test ends.
  auto previous = Outline::SetDragStarter([&](Outline& o) { dragged = o.Items().FullPath(o.Items().ListIndex()); });
  outline.BeginDrag();  // no current item: nothing
  EXPECT_EQ(dragged, "");
  outline.Items().SetExpand(1, true);
  outline.Items().SetListIndex(2);
  outline.BeginDrag();
  EXPECT_EQ(dragged, "\\SALES\\Dimension\\units");
  Outline::SetDragStarter(previous);
}

// A narrow outline, as the choosers have, with its current item deep in a long path: shown,
// the item's highlighted text lies wholly inside the view, across and down.
TEST(OutlineView, ADeepCurrentItemShowsWhole) {
  Outline narrow;
  narrow.SetIndentPixels(6);
  narrow.resize(153, 105);
  auto& items = narrow.Items();
  int parent = items.AddItem("c:\\");
  for (const char* name : {"tmp", "work_area_for_tests", "Stand In", "tolvar", "projects"}) {
    parent = items.AddItem(name, parent);
    // parent is already the new item, so this opens the folder that has just received its first
    // child.
    items.SetExpand(items.Parent(parent), true);
  }
  const int deepest = items.AddItem("Data", parent);
  items.SetExpand(parent, true);
  items.SetListIndex(deepest);
  narrow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
  QApplication::processEvents();
  const QImage view = narrow.viewport()->grab().toImage();
  const QColor marks[] = {narrow.palette().color(QPalette::Highlight), narrow.palette().color(QPalette::Mid)};
  QRect highlighted;
  // Grows one bounding rectangle around the pixels in either colour; it stays null when none
  // matches.
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x)
      for (const QColor& mark : marks)
        if (view.pixelColor(x, y) == mark) highlighted |= QRect(x, y, 1, 1);
  ASSERT_FALSE(highlighted.isNull()) << "the current item is not in view";
  const int rowHeight = narrow.RowHeight();
  EXPECT_GE(highlighted.height(), rowHeight - 1);
  EXPECT_GT(highlighted.width(), QFontMetrics(narrow.font()).horizontalAdvance("Data"));
  EXPECT_LT(highlighted.right(), view.width() - 1);
  EXPECT_LE(highlighted.bottom(), view.height() - 1);
}
