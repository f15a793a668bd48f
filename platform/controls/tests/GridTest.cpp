/*
 * Sends Qt mouse, key, drag, focus and paint events to a grid widget, then checks the cells behind
 * it and the signals it emits. Most tests run on a shown grid of 4 columns by 50 rows that a
 * fixture builds afresh for each; two put a grid over cells the test owns, to see them handed back
 * when the grid is destroyed. Signals are recorded by spies or answered by lambdas, whose
 * reference arguments can cancel a move, swallow a key or refuse a drop. Windows must be able to
 * show and become active, since painting and focus depend on it.
 */
#include "Grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "KeyCodes.h"
#include "Outline.h"

using controls::CellKind;
using controls::Grid;
using controls::GridCell;
using controls::GridRange;
using controls::Outline;

namespace {

class GridWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size decides what is on screen: the scrolling and paint-count tests need far more rows
    // than fit in 300 pixels.
    grid.resize(420, 300);
    auto& cells = grid.Cells();
    cells.SetMaxCols(4);
    cells.SetMaxRows(50);
    // Cells count from 1, as row 0 and column 0 are the headings. Column 1 alone gets text, so
    // cell (1, 1) holds "value 1" and the other columns start empty.
    for (int r = 1; r <= 50; ++r) cells.SetText(1, r, QString("value %1").arg(r));
    grid.show();
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a window
    // that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    QApplication::processEvents();
  }
  // The rectangle is in viewport coordinates, which is why presses go to the viewport and not to
  // the grid itself. The cell has to be on screen for the press to reach it.
  QPoint At(int col, int row) { return grid.CellRect(col, row).center(); }
  void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(grid.viewport(), button, {}, At(col, row));
  }
  // Sends a drag's enter, move and drop with `data` at the cell; answers whether the move
  // was accepted.
  bool Drop(Grid& target, const QMimeData& data, int col, int row, bool drop = true) {
    const QPoint p = target.CellRect(col, row).center();
    QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target.viewport(), &enter);
    QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, {});
    // sendEvent delivers at once, so the handlers have run and the move carries their answer when
    // it returns.
    QApplication::sendEvent(target.viewport(), &move);
    // With `drop` false the drag is left hovering. With it true the drop is sent whatever the move
    // answered, so the result tells about the move alone.
    if (drop) {
      QDropEvent dropped(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(target.viewport(), &dropped);
    }
    return move.isAccepted();
  }
  Grid grid;
};

}  // namespace

TEST_F(GridWindow, APressMovesTheActiveCellAndReportsIt) {
  QSignalSpy clicks(&grid, &Grid::Click);
  QSignalSpy down(&grid, &Grid::MouseDown);
  QSignalSpy entered(&grid, &Grid::EnterRow);
  QSignalSpy left(&grid, &Grid::LeaveRow);
  // Keeps the latest LeaveCell only, as old column, old row, new column, new row. The grid starts
  // on (1, 1), so the press at (2, 3) gives 1, 1, 2, 3.
  std::vector<int> leaves;
  QObject::connect(&grid, &Grid::LeaveCell, [&](int c, int r, int nc, int nr, bool&) { leaves = {c, r, nc, nr}; });

  Click(2, 3);
  EXPECT_EQ(grid.Cells().ActiveCol(), 2);
  EXPECT_EQ(grid.Cells().ActiveRow(), 3);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
  EXPECT_EQ(clicks.at(0).at(1).toInt(), 3);
  EXPECT_EQ(leaves, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(left.at(0).at(0).toInt(), 1);
  EXPECT_EQ(entered.at(0).at(0).toInt(), 3);
  ASSERT_EQ(down.count(), 1);
  // Mouse positions are reported in twips, 15 to the pixel: a press 100 pixels from the left is
  // reported as 1500.
  EXPECT_DOUBLE_EQ(down.at(0).at(2).toDouble(), At(2, 3).x() * 15.0);

  Click(3, 0);  // a heading: reported, nothing moves
  EXPECT_EQ(clicks.at(1).at(0).toInt(), 3);
  EXPECT_EQ(clicks.at(1).at(1).toInt(), 0);
  EXPECT_EQ(grid.Cells().ActiveCol(), 2);
  Click(4, 5, Qt::RightButton);  // the right button only reports the press
  // Index 2 is the third press: the cell, the heading, then the right button. MouseDown counts all
  // three, while Click stays at two.
  EXPECT_EQ(down.at(2).at(0).value<Qt::MouseButton>(), Qt::RightButton);
  EXPECT_EQ(grid.Cells().ActiveRow(), 3);
  EXPECT_EQ(clicks.count(), 2);
  // One pixel inside the lower right corner of the 420 by 300 widget, given in twips. No cell lies
  // there, and column -1 says so.
  const GridCell outside = grid.CellAtTwips(419 * 15.0, 299 * 15.0);
  EXPECT_EQ(outside.col, -1);
}

// The grid works directly on the cells passed in, without a copy, so edits made through either are
// seen by both. The cells are declared outside the inner block because they must outlive the grid.
TEST(GridOnCallersCells, ShowsThemRaisesTheirEventsAndHandsThemBack) {
  controls::GridCells cells;
  cells.SetMaxCols(3);
  cells.SetMaxRows(4);
  cells.SetText(1, 1, "kept");
  {
    Grid grid(cells);
    EXPECT_EQ(&grid.Cells(), &cells);
    QSignalSpy modes(&grid, &Grid::EditMode);
    cells.SetActiveCell(2, 2);
    // Starts an edit as typing "n" would, and the next call ends it keeping the text. Each of the
    // two raises EditMode once, hence the count of 2, though the grid is never shown.
    cells.UserBeginEdit("n");
    cells.UserEndEdit(true);
    EXPECT_EQ(modes.count(), 2);
    EXPECT_EQ(grid.Cells().Text(2, 2), "n");
  }
  // The grid has gone: the cells are the caller's again, with no handler of the grid's.
  EXPECT_FALSE(cells.onEditMode);
  EXPECT_FALSE(cells.onChanged);
  EXPECT_EQ(cells.Text(1, 1), "kept");
  // Writing a cell would call any handler still attached, and one left by the grid would run on a
  // destroyed object.
  cells.SetText(1, 2, "after");
  EXPECT_EQ(cells.Text(1, 2), "after");
}

TEST_F(GridWindow, TypingEditsTheCellAndReportsOneChange) {
  QSignalSpy changes(&grid, &Grid::Change);
  QSignalSpy modes(&grid, &Grid::EditMode);
  QObject::connect(&grid, &Grid::KeyPress, [](int& ascii) {
    if (ascii >= '0' && ascii <= '9') ascii = 0;  // a handler that swallows digits
  });
  // The keys are all sent to the grid, though an editor opens at the first one. "a" replaces
  // "value 1" in the editor, "1" is set to 0 by the handler and dropped, and "b" and "c" follow,
  // giving "abc".
  QTest::keyClicks(&grid, "a1bc");
  auto* editor = qobject_cast<QLineEdit*>(grid.Editor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "abc");
  // While the editor is open the cell keeps its old text; the typed text is written when the edit
  // ends.
  EXPECT_EQ(grid.Cells().Text(1, 1), "value 1");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(grid.Editor(), nullptr);
  EXPECT_EQ(grid.Cells().Text(1, 1), "abc");
  // Three accepted characters count as one change, since Change belongs to the edit and not to the
  // keystroke.
  ASSERT_EQ(changes.count(), 1);
  ASSERT_EQ(modes.count(), 2);
  // Argument 2 is the mode, 1 when an edit starts and 0 when it ends. Argument 3 tells at the end
  // whether the text was changed.
  EXPECT_EQ(modes.at(0).at(2).toInt(), 1);
  EXPECT_EQ(modes.at(1).at(2).toInt(), 0);
  EXPECT_TRUE(modes.at(1).at(3).toBool());

  // Escape puts the old text back; a moving key keeps the edit and moves on.
  QTest::keyClicks(&grid, "x");
  QTest::keyClick(grid.Editor(), Qt::Key_Escape);
  EXPECT_EQ(grid.Cells().Text(1, 1), "abc");
  // F2 opens the editor on the existing text, unlike a typed character, which replaces it. So "d"
  // is added to "abc".
  QTest::keyClick(&grid, Qt::Key_F2);
  QTest::keyClicks(grid.Editor(), "d");
  QTest::keyClick(grid.Editor(), Qt::Key_Down);
  EXPECT_EQ(grid.Cells().Text(1, 1), "abcd");
  EXPECT_EQ(grid.Cells().ActiveRow(), 2);
  // The two changes are "abc" and "abcd"; the edit dropped with Escape adds none.
  EXPECT_EQ(changes.count(), 2);
}

TEST_F(GridWindow, KeyDownCanSwallowKeysAndAPasteLandsInTheCell) {
  int lastCode = -1;
  QObject::connect(&grid, &Grid::KeyDown, [&](int& code, int shift) {
    // Stored before the code may be set to 0, so the test can tell a swallowed key from one that
    // never arrived.
    lastCode = code;
    if (code == 40) code = 0;  // Down swallowed
    if (shift == controls::kCtrlMask && code == 86) {  // Ctrl+V: edit mode with the changed flag
      // The editor opens while the key is still being handled, so the paste that follows goes into
      // it.
      grid.Cells().SetEditMode(true);
      grid.Cells().SetChangeMade(true);
    }
  });
  // Down reaches the handler as code 40, but the active row stays 1 because the handler sets the
  // code to 0.
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(lastCode, 40);
  EXPECT_EQ(grid.Cells().ActiveRow(), 1);
  // Made after the Down key, so that key's release is not counted and the single entry belongs to
  // Delete.
  QSignalSpy ups(&grid, &Grid::KeyUp);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(lastCode, 46);
  ASSERT_EQ(ups.count(), 1);
  EXPECT_EQ(ups.at(0).at(0).toInt(), 46);

  QApplication::clipboard()->setText("pasted");
  QSignalSpy changes(&grid, &Grid::Change);
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  ASSERT_NE(grid.Editor(), nullptr);
  EXPECT_TRUE(grid.Cells().ChangeMade());
  QTest::keyClick(grid.Editor(), Qt::Key_Return);
  // "value 1" is still there, so Delete alone did not clear the cell, and the pasted text goes
  // after it.
  EXPECT_EQ(grid.Cells().Text(1, 1), "value 1pasted");
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(GridWindow, LeaveCellCanKeepTheActiveCellAndKeysMoveIt) {
  // Assigns the flag on every move, so moves to other rows are let through and only those into row
  // 1 are stopped. Keys and presses both ask here first.
  QObject::connect(&grid, &Grid::LeaveCell, [](int, int, int, int newRow, bool& cancel) { cancel = newRow == 1; });
  grid.Cells().SetActiveCell(1, 2);
  QTest::keyClick(&grid, Qt::Key_Up);
  EXPECT_EQ(grid.Cells().ActiveRow(), 2);  // never into row 1
  Click(1, 1);
  EXPECT_EQ(grid.Cells().ActiveRow(), 2);
  QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid.Cells().ActiveCol(), 4);
  EXPECT_EQ(grid.Cells().ActiveRow(), 50);
  EXPECT_FALSE(grid.CellRect(4, 50).isEmpty());
  EXPECT_TRUE(grid.viewport()->rect().contains(grid.CellRect(4, 50)));  // scrolled into view
  grid.Cells().SetColHidden(3, true);
  // From column 4 the step left passes hidden column 3 and lands on 2.
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(grid.Cells().ActiveCol(), 2);  // hidden columns are skipped
  // How far a page goes depends on the window height, so only the direction is checked.
  QTest::keyClick(&grid, Qt::Key_PageUp);
  EXPECT_LT(grid.Cells().ActiveRow(), 50);
}

TEST_F(GridWindow, ButtonsAndCheckBoxesAnswerThePress) {
  auto& cells = grid.Cells();
  cells.SetButton(GridRange::Cell(2, 2), "...");
  cells.SetCheckBox(GridRange::Column(3));
  cells.SetLocked(GridRange::Cell(3, 3), true);
  QSignalSpy buttons(&grid, &Grid::ButtonClicked);
  QSignalSpy changes(&grid, &Grid::Change);
  Click(2, 2);
  Click(3, 2);
  Click(3, 3);  // locked in a protected sheet: inert
  // The two are the button cell and the check box at (3, 2): a check box press raises
  // ButtonClicked as well, but only the check box counts as a change. The locked one adds to
  // neither.
  EXPECT_EQ(buttons.count(), 2);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(cells.Checked(3, 2));
  EXPECT_FALSE(cells.Checked(3, 3));
  cells.SetActiveCell(3, 2);
  // Space turns the box checked by the mouse off again, and must not start an edit as a typed
  // character would elsewhere.
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_FALSE(cells.Checked(3, 2));
  EXPECT_EQ(grid.Editor(), nullptr);
}

TEST_F(GridWindow, DoubleClickAndComboCells) {
  auto& cells = grid.Cells();
  QSignalSpy dbl(&grid, &Grid::DblClick);
  Click(1, 4);
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, At(1, 4));
  EXPECT_EQ(dbl.count(), 1);
  ASSERT_NE(qobject_cast<QLineEdit*>(grid.Editor()), nullptr);
  // Closes the text editor first, so that the editor found after the next F2 is the combo box.
  cells.SetEditMode(false);

  // The choices are separated by tabs, and the last argument tells whether other text may be
  // typed.
  cells.SetComboBox(GridRange::Cell(2, 4), "True\tFalse", false);
  cells.SetActiveCell(2, 4);
  QSignalSpy changes(&grid, &Grid::Change);
  QTest::keyClick(&grid, Qt::Key_F2);
  auto* combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->isEditable());
  EXPECT_EQ(combo->count(), 2);
  // Emitting the signal does not move the combo's own current index, so "False" reaches the cell
  // through index 1 carried by the signal. A pick ends the edit at once, with no Return needed.
  emit combo->activated(1);  // the user picks "False"
  EXPECT_EQ(cells.Text(2, 4), "False");
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(cells.EditMode());

  cells.SetComboBox(GridRange::Cell(3, 4), "units\tdata variable", true);
  cells.SetActiveCell(3, 4);
  QTest::keyClick(&grid, Qt::Key_F2);
  combo = qobject_cast<QComboBox*>(grid.Editor());
  ASSERT_NE(combo, nullptr);
  QTest::keyClicks(combo->lineEdit(), "price");
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(cells.Text(3, 4), "price");  // typed text kept
}

TEST_F(GridWindow, DropsReachDragDropWithTheCellAndTheirSourcesKind) {
  std::vector<std::vector<int>> overs;
  QString droppedType;
  GridCell dropped;
  bool refuse = false;
  // The lambda reads `refuse` by reference at each event, so one connection serves both the
  // accepted drops and the refusal at the end.
  QObject::connect(&grid, &Grid::DragOver, [&](const QMimeData*, int c, int r, int state, bool& accept) {
    overs.push_back({c, r, state});
    accept = !refuse;
  });
  QObject::connect(&grid, &Grid::DragDrop, [&](const QMimeData* data, int c, int r) {
    droppedType = data->formats().value(0);
    dropped = {c, r};
  });

  // The browser's drag data, as its outline makes it.
  Outline browser;
  const int db = browser.Items().AddItem("SALES");
  const int folder = browser.Items().AddItem("Variable", db);
  browser.Items().SetListIndex(browser.Items().AddItem("units", folder));
  // The caller owns the returned data. It has to live through the events, which carry only a
  // pointer to it.
  std::unique_ptr<QMimeData> fromBrowser(browser.DragData());
  EXPECT_TRUE(Drop(grid, *fromBrowser, 3, 4));
  EXPECT_EQ(dropped, (GridCell{3, 4}));
  EXPECT_TRUE(fromBrowser->hasFormat(Outline::DragMimeType()));
  EXPECT_TRUE(droppedType == Outline::DragMimeType() || fromBrowser->hasFormat(droppedType));
  // The first report, from the enter, has state 0; the last, from the move, has state 2.
  EXPECT_EQ(overs.front(), (std::vector<int>{3, 4, 0}));
  EXPECT_EQ(overs.back(), (std::vector<int>{3, 4, 2}));

  // A loader grid and a table tile each carry their own type, set by the source.
  Grid loader;
  loader.SetDragMimeType("application/x-tolvar-loader-field");
  Grid table;
  table.SetDragMimeType("application/x-tolvar-table-tile");
  std::unique_ptr<QMimeData> captured;
  // A real drag would run its own event loop until the button is released. This starter only takes
  // ownership of the data, so the test can deliver it itself.
  auto previous = Grid::SetDragStarter([&](Grid&, QMimeData* data) { captured.reset(data); });
  for (Grid* source : {&loader, &table}) {
    source->BeginDrag("7");
    ASSERT_NE(captured, nullptr);
    Drop(grid, *captured, 2, 5);
    EXPECT_EQ(droppedType, source->DragMimeType());
    EXPECT_EQ(captured->data(droppedType), "7");
  }
  // The starter is shared by all grids and the lambda refers to a local variable, so the former
  // one goes back before the test ends.
  Grid::SetDragStarter(previous);

  refuse = true;
  EXPECT_FALSE(Drop(grid, *fromBrowser, 1, 2, false));
}

TEST_F(GridWindow, FrozenHeadingsStayWhileTheRestScrolls) {
  auto& cells = grid.Cells();
  cells.SetMaxCols(12);
  cells.SetColsFrozen(1);
  cells.SetRowsFrozen(1);
  cells.SetText(5, 1, "frozen row");
  cells.SetActiveCell(12, 50);  // far away: the grid scrolls there
  QApplication::processEvents();
  const QRect frozenCol = grid.CellRect(1, 50);
  const QRect frozenRow = grid.CellRect(12, 1);
  // Goes from cell to rectangle and back. Scrolled cells would lie at the same spots, so this
  // shows that the frozen ones win the hit test.
  EXPECT_EQ(grid.CellAt(frozenCol.center()), (GridCell{1, 50}));
  EXPECT_EQ(grid.CellAt(frozenRow.center()), (GridCell{12, 1}));
  EXPECT_EQ(grid.CellAt(grid.CellRect(0, 50).center()), (GridCell{0, 50}));
  EXPECT_GT(grid.Layout().ScrollY(), 0);
  // The frozen column still sits next to the heading column, less than its own width away,
  // although the sheet is scrolled to column 12.
  EXPECT_LT(frozenCol.left(), grid.CellRect(0, 1).right() + 2 + frozenCol.width());

  cells.SetRowHidden(0, true);
  cells.SetColHidden(0, true);
  QApplication::processEvents();
  EXPECT_TRUE(grid.CellRect(0, 5).isEmpty());
  // With the headings hidden nothing is left above or before cell (1, 1), so it starts at the
  // viewport's origin.
  EXPECT_EQ(grid.CellRect(1, 1).topLeft(), QPoint(0, 0));
  const QRectF twips = grid.CellRectTwips(1, 1);
  EXPECT_DOUBLE_EQ(twips.width(), grid.CellRect(1, 1).width() * 15.0);
}

namespace {
struct CountingDelegate : controls::GridDelegate {
  // Points at the test's own counter and does not own it. Paint is const, so it can count only
  // through a pointer.
  int* painted;
  explicit CountingDelegate(int* p) : painted(p) {}
  void Paint(QPainter& painter, const QRect& rect, const controls::CellLook& look, const State& state,
             const Grid& g) const override {
    ++*painted;
    GridDelegate::Paint(painter, rect, look, state, g);
  }
};
}  // namespace

TEST_F(GridWindow, PaintsOnlyWhatShowsAndHoldsPaintingWhileDrawingIsOff) {
  int painted = 0;
  grid.SetDelegate(std::make_unique<CountingDelegate>(&painted));
  auto& cells = grid.Cells();
  cells.SetMaxRows(100000);
  grid.viewport()->repaint();
  EXPECT_GT(painted, 0);
  // Fewer than 200 calls for a sheet of 100000 rows, so the cost follows the window and not the
  // row count.
  EXPECT_LT(painted, 5 * 40);  // the cells on screen, not the sheet
  // Cells are painted, not built as child widgets, so the number of children stays small however
  // long the sheet is.
  EXPECT_LT(grid.findChildren<QWidget*>().size(), 10);

  painted = 0;
  cells.SetReDraw(false);
  for (int r = 1; r <= 1000; ++r) cells.SetText(2, r, "x");
  // Even a repaint asked for directly must paint no cell while drawing is off.
  grid.viewport()->repaint();
  EXPECT_EQ(painted, 0);
  cells.SetReDraw(true);
  // Turning drawing on only schedules the paint, which runs when events are processed.
  QApplication::processEvents();
  EXPECT_GT(painted, 0);
}

TEST_F(GridWindow, FocusEventsCountTheEditorAsTheGrid) {
  QLineEdit other;
  other.show();
  // Both spies start after the fixture gave the grid its focus, so that first arrival is not
  // counted.
  QSignalSpy got(&grid, &Grid::GotFocus);
  QSignalSpy lost(&grid, &Grid::LostFocus);
  QTest::keyClick(&grid, Qt::Key_F2);  // the editor takes the focus
  ASSERT_NE(grid.Editor(), nullptr);
  EXPECT_EQ(lost.count(), 0);
  other.setFocus();
  QApplication::processEvents();
  EXPECT_EQ(lost.count(), 1);
  EXPECT_FALSE(grid.Cells().EditMode());  // leaving the grid keeps the edit
  grid.activateWindow();
  grid.setFocus();
  // Focus takes effect only in an active window, so the count is read after waiting for
  // activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
  QApplication::processEvents();
  EXPECT_EQ(got.count(), 1);
}

// Cells the rules own: the grid shows them and edits them, the owner's handlers run after
// the grid's own, and they are the owner's again once the grid has gone.
TEST(GridOfRulesCells, ShowsAndEditsThemAndGivesTheHandlersBack) {
  controls::GridCells cells;
  cells.SetMaxCols(2);
  cells.SetMaxRows(3);
  cells.SetText(1, 1, "Oslo");
  std::vector<QString> heard;
  // Set before the grid exists, so the grid has to call it along with its own handler. It reads
  // the cell's text when called, which shows what was already written by then.
  cells.onEditMode = [&](int col, int row, int mode, bool changed) {
    heard.push_back(QString("edit %1,%2 %3 %4 %5").arg(col).arg(row).arg(mode).arg(changed).arg(cells.Text(col, row)));
  };
  {
    Grid grid(cells);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    QSignalSpy edits(&grid, &Grid::EditMode);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 1).center());
    ASSERT_NE(grid.Editor(), nullptr);
    auto* line = qobject_cast<QLineEdit*>(grid.Editor());
    ASSERT_NE(line, nullptr);
    // A double click opens the editor on "Oslo"; selecting it all makes the typing replace it.
    line->selectAll();
    QTest::keyClicks(line, "Bergen");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(cells.Text(1, 1), "Bergen");
    EXPECT_EQ(edits.count(), 2);
    // The edit starts with mode 1, unchanged, and "Oslo"; it ends with mode 0, changed, and
    // "Bergen" already in the cell.
    EXPECT_EQ(heard, (std::vector<QString>{"edit 1,1 1 0 Oslo", "edit 1,1 0 1 Bergen"}));
  }
  heard.clear();
  cells.SetActiveCell(2, 2);
  cells.SetEditMode(true);
  cells.SetEditMode(false);
  // One call for the start and one for the end: the handler is neither lost nor called twice.
  EXPECT_EQ(heard.size(), 2u) << "the owner's handler is its own again";
}
