/*
 * Checks the sheet's cell model and its axis layout without a window. The User... methods play the
 * part of mouse and keyboard and raise events, while the plain setters act as the program and
 * raise no user event. An Events recorder turns the callbacks into one line of text, so a test
 * compares both which events came and their order. Each test builds its own sheet or axis, so the
 * tests do not depend on each other.
 */
#include "GridCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using controls::AxisLayout;
using controls::BorderStyle;
using controls::CellKind;
using controls::GridAxis;
using controls::GridCells;
using controls::GridRange;
using controls::GridReDrawPause;
using controls::SortKey;
using controls::SortOrder;

namespace {

// Records the user events of a sheet as text, in order.
struct Events {
  std::vector<std::string> log;
  bool cancelLeave = false;
  // The callbacks hold this, so the recorder must stay where it was built for as long as the sheet
  // raises events.
  explicit Events(GridCells& cells) {
    cells.onChange = [this](int c, int r) { Add("change", c, r); };
    cells.onEditMode = [this](int c, int r, int mode, bool changed) {
      // The mode number and a star for a changed text go into the name: "edit1 1,1" is an edit
      // that begins, "edit0* 1,1" one that ends with a change.
      Add("edit" + std::to_string(mode) + (changed ? "*" : ""), c, r);
    };
    cells.onLeaveCell = [this](int c, int r, int nc, int nr, bool& cancel) {
      Add("leave", c, r, nc, nr);
      // cancel is a reference into the sheet's call, so this answer decides whether the move goes
      // on.
      cancel = cancelLeave;
    };
    cells.onLeaveRow = [this](int r) { log.push_back("leaverow " + std::to_string(r)); };
    cells.onEnterRow = [this](int r) { log.push_back("enterrow " + std::to_string(r)); };
    cells.onButtonClicked = [this](int c, int r) { Add("button", c, r); };
  }
  void Add(const std::string& what, int c, int r, int nc = -1, int nr = -1) {
    std::string s = what + " " + std::to_string(c) + "," + std::to_string(r);
    // A negative nc means there is no destination. With one, a move from 1,1 to 2,1 reads "leave
    // 1,1>2,1".
    if (nc >= 0) s += ">" + std::to_string(nc) + "," + std::to_string(nr);
    log.push_back(s);
  }
  std::string Take() {
    std::string all;
    for (const auto& s : log) all += (all.empty() ? "" : "; ") + s;
    // Emptying the log makes each expectation cover only the events since the previous Take.
    log.clear();
    return all;
  }
};

}  // namespace

// Every row runs typing, ticking and pressing on the same cell, so it shows both what the kind
// allows and that the other two actions are refused without an event.
TEST(GridCells, KindsLocksAndProtectDecideWhatTheUserMayDo) {
  struct Case {
    CellKind kind;
    bool locked;
    bool protect;
    bool typing;
    bool ticking;
    bool pressing;
  };
  const Case cases[] = {
      {CellKind::Edit, false, true, true, false, false},
      {CellKind::Edit, true, true, false, false, false},
      {CellKind::Edit, true, false, true, false, false},  // a lock counts only while protected
      {CellKind::StaticText, false, false, false, false, false},
      {CellKind::ComboBox, false, true, true, false, false},
      {CellKind::ComboBox, true, true, false, false, false},
      {CellKind::CheckBox, false, true, false, true, false},
      {CellKind::CheckBox, true, true, false, false, false},
      {CellKind::Button, false, true, false, false, true},
      {CellKind::Button, true, true, false, false, false},
      {CellKind::Button, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " locked " << c.locked
                                      << " protect " << c.protect);
    GridCells cells;
    Events events(cells);
    cells.SetKind(GridRange::Cell(2, 3), c.kind);
    cells.SetLocked(GridRange::Cell(2, 3), c.locked);
    cells.SetProtect(c.protect);
    cells.SetActiveCell(2, 3);
    EXPECT_EQ(cells.IsEditable(2, 3), c.typing);
    EXPECT_EQ(cells.UserBeginEdit(), c.typing);
    // Called even when no edit began; the expected log for such cells is empty, so ending an edit
    // that is not running must stay silent.
    cells.UserEndEdit(false);
    EXPECT_EQ(cells.UserToggleCheck(2, 3), c.ticking);
    // A fresh cell is not ticked, so it reads as checked exactly when the toggle was let through.
    EXPECT_EQ(cells.Checked(2, 3), c.ticking);
    EXPECT_EQ(cells.UserPressButton(2, 3), c.pressing);
    // No row allows more than one of the three actions, so the assignments below never overwrite
    // each other. A tick is the one action that raises both a change and a button event.
    std::string expected;
    if (c.typing) expected = "edit1 2,3; edit0 2,3";
    if (c.ticking) expected = "change 2,3; button 2,3";
    if (c.pressing) expected = "button 2,3";
    EXPECT_EQ(events.Take(), expected);
  }
  GridCells cells;
  EXPECT_FALSE(cells.IsEditable(1, 0));  // headings never
  EXPECT_FALSE(cells.IsEditable(0, 1));
  EXPECT_EQ(controls::CellKindFromNumber(8), CellKind::ComboBox);
  EXPECT_EQ(controls::CellKindFromNumber(42), CellKind::Edit);
}

TEST(GridCells, AnEditCanBeginFromAFullerTextThanTheCellShows) {
  GridCells cells;
  Events events(cells);
  cells.SetText(1, 1, "1,234.57");
  cells.SetText(2, 1, "plain");
  // Column 1 edits the full number behind its rounded display. The end of an edit is compared with
  // this starting text and not with the shown one; otherwise an untouched edit would replace
  // "1,234.57" by "1234.5678".
  cells.editStartText = [](int col, int) { return col == 1 ? QStringLiteral("1234.5678") : QString(); };

  cells.SetActiveCell(1, 1);
  ASSERT_TRUE(cells.UserBeginEdit());
  EXPECT_EQ(cells.EditText(), "1234.5678");
  cells.UserEndEdit(true);  // left as it began: the shown text stays, nothing changed
  EXPECT_EQ(cells.Text(1, 1), "1,234.57");
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0 1,1");

  cells.UserBeginEdit();
  cells.UserEditText("1234.5");
  cells.UserEndEdit(true);
  EXPECT_EQ(cells.Text(1, 1), "1234.5");
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0* 1,1; change 1,1");

  cells.SetActiveCell(2, 1);  // a null text: the cell's own
  cells.UserBeginEdit("x");
  EXPECT_EQ(cells.EditText(), "x");
  cells.UserEndEdit(false);
  EXPECT_EQ(cells.Text(2, 1), "plain");
}

TEST(GridCells, ChangeComesOnlyFromTheUsersEdits) {
  GridCells cells;
  Events events(cells);
  cells.SetText(1, 1, "old");
  cells.SetActiveCell(1, 1);
  EXPECT_EQ(events.Take(), "");  // program changes raise no user event

  ASSERT_TRUE(cells.UserBeginEdit());
  EXPECT_FALSE(cells.ChangeMade());
  cells.UserEditText("new");
  EXPECT_TRUE(cells.ChangeMade());
  EXPECT_EQ(cells.Text(1, 1), "old");  // the cell keeps its text while the edit runs
  cells.UserEndEdit(true);
  EXPECT_EQ(cells.Text(1, 1), "new");
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0* 1,1; change 1,1");

  // An edit that ends with the old text, and a cancelled one, change nothing.
  cells.UserBeginEdit();
  // The text goes away from "new" and back again, which shows that a change is judged by the final
  // text and not by each keystroke.
  cells.UserEditText("newer");
  cells.UserEditText("new");
  cells.UserEndEdit(true);
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0 1,1");
  cells.UserBeginEdit("x");  // typing over the cell
  EXPECT_EQ(cells.EditText(), "x");
  cells.UserEndEdit(false);
  EXPECT_EQ(cells.Text(1, 1), "new");
  EXPECT_FALSE(cells.ChangeMade());
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0 1,1");

  // Edit mode entered by the program (as a paste does), its changed flag set by the program.
  cells.SetEditMode(true);
  cells.SetChangeMade(true);
  EXPECT_TRUE(cells.EditMode());
  cells.UserEditText("pasted");
  // Leaving edit mode from the program keeps the typed text and raises the same events as
  // UserEndEdit(true).
  cells.SetEditMode(false);
  EXPECT_EQ(cells.Text(1, 1), "pasted");
  EXPECT_TRUE(cells.ChangeMade());  // stays set until the program clears it
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0* 1,1; change 1,1");
}

TEST(GridCells, EditLengthAndComboListsLimitTyping) {
  GridCells cells;
  cells.SetEditLength(GridRange::Column(2), 4);
  // Items are separated by tabs. The last argument tells whether text outside the list is
  // accepted: column 3 refuses "Maybe", column 4 takes "price".
  cells.SetComboBox(GridRange::Cell(3, 1), "True\tFalse", false);
  cells.SetComboBox(GridRange::Cell(4, 1), "data variable\tunits", true);
  struct Case {
    int col;
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {
      {2, "abcdefg", "abcd"}, {3, "Maybe", ""}, {3, "False", "False"}, {4, "price", "price"}, {4, "units", "units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starting from an empty cell makes the refused "Maybe" visible as "", and not as a leftover
    // of an earlier case.
    cells.SetText(c.col, 1, "");
    cells.SetActiveCell(c.col, 1);
    ASSERT_TRUE(cells.UserBeginEdit());
    cells.UserEditText(c.typed);
    cells.UserEndEdit(true);
    EXPECT_EQ(cells.Text(c.col, 1), c.kept);
  }
  cells.SetText(2, 1, "program texts are not cut");
  EXPECT_EQ(cells.Text(2, 1), "program texts are not cut");
  EXPECT_EQ(cells.ComboItems(3, 1), QStringList({"True", "False"}));
}

TEST(GridCells, MaxRowsAndColsKeepWhatStaysAndDropWhatIsCut) {
  GridCells cells;
  cells.SetMaxCols(3);
  cells.SetMaxRows(2);
  cells.SetText(1, 1, "a");
  cells.SetText(3, 2, "c");
  cells.SetLocked(GridRange::Cell(3, 2), true);
  // This lock belongs to the column, so rows added later fall under it, while the lock on cell 3,2
  // goes when that cell is cut.
  cells.SetLocked(GridRange::Column(1), true);
  cells.SetActiveCell(3, 2);

  cells.SetMaxRows(5);
  EXPECT_EQ(cells.Text(1, 1), "a");
  EXPECT_EQ(cells.Text(3, 2), "c");
  EXPECT_TRUE(cells.Locked(1, 5));  // a new row takes its column's look

  // The active cell 3,2 now lies outside on both axes and is pulled back to the nearest cell left,
  // 2,1.
  cells.SetMaxRows(1);
  cells.SetMaxCols(2);
  EXPECT_EQ(cells.ActiveRow(), 1);
  EXPECT_EQ(cells.ActiveCol(), 2);
  EXPECT_EQ(cells.Text(3, 2), "");  // out of range
  // Growing back to the old size tells dropped cells from merely hidden ones.
  cells.SetMaxRows(2);
  cells.SetMaxCols(3);
  EXPECT_EQ(cells.Text(1, 1), "a");
  EXPECT_EQ(cells.Text(3, 2), "");  // what was cut does not come back
  EXPECT_FALSE(cells.Locked(3, 2));
  cells.SetText(9, 9, "ignored");
  EXPECT_EQ(cells.Text(9, 9), "");

  cells.SetMaxRows(0);  // a sheet of headings only
  // Row 0 holds the column headings, which remain when no data row is left; the active cell then
  // has nowhere to go.
  EXPECT_EQ(cells.Text(1, 0), "A");
  EXPECT_FALSE(cells.UserMoveTo(1, 1));
}

TEST(GridCells, InsertedAndRemovedRowsTakeTheirCellsAlong) {
  GridCells cells;
  cells.SetMaxRows(4);
  for (int r = 1; r <= 4; ++r) cells.SetText(1, r, QString::number(r));
  cells.SetBackColor(GridRange::Row(3), 0xFF);
  cells.SetLocked(GridRange::Cell(1, 4), true);
  cells.SetRowHeight(4, 30);
  cells.SetText(0, 4, "four");  // a row heading of its own
  cells.SetActiveCell(1, 3);

  // Two rows go in before row 2, so old rows 2, 3 and 4 become 4, 5 and 6, together with their
  // colour, lock, height and active cell.
  cells.InsertRows(2, 2);
  EXPECT_EQ(cells.MaxRows(), 6);
  EXPECT_EQ(cells.Text(1, 1), "1");
  EXPECT_EQ(cells.Text(1, 2), "");
  EXPECT_EQ(cells.Text(1, 4), "2");
  EXPECT_EQ(cells.Look(1, 5).backColour, 0xFF);
  EXPECT_TRUE(cells.Locked(1, 6));
  EXPECT_EQ(cells.RowHeight(6), 30);
  EXPECT_EQ(cells.Text(0, 6), "four");
  // A default row heading follows the position and not the row: row 4 reads "4" though its cells
  // came from row 2. Only a heading that was set, like "four", travels.
  EXPECT_EQ(cells.Text(0, 4), "4");
  EXPECT_EQ(cells.ActiveRow(), 5);  // still on its row

  cells.RemoveRows(4, 2);  // the rows of "2" and "3"
  EXPECT_EQ(cells.MaxRows(), 4);
  EXPECT_EQ(cells.Text(1, 4), "4");
  EXPECT_TRUE(cells.Locked(1, 4));
  EXPECT_EQ(cells.Text(0, 4), "four");
  // The coloured row had moved from 3 to 5 and was removed with its colour, so the row now at 4
  // must not inherit it.
  EXPECT_EQ(cells.Look(1, 4).backColour, controls::kDefaultColour);
  EXPECT_EQ(cells.ActiveRow(), 4);  // its row went: the row that took its place
  // A count past the end is cut to what exists: from row 3 of 4 only two rows go.
  cells.RemoveRows(3, 99);
  EXPECT_EQ(cells.MaxRows(), 2);
}

TEST(GridCells, SortsABlockOfRowsByTwoKeys) {
  GridCells cells;
  cells.SetMaxCols(4);
  cells.SetMaxRows(6);
  const char* rows[][3] = {{"1", "units", "VARIABLE"}, {"1", "Geog", "DIMENSION"}, {"1", "b", "x"},
                           {"1", "Time", "DIMENSION"}, {"1", "costs", "variable"}};
  cells.SetText(2, 1, "Object");  // a header row outside the block
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 3; ++c) cells.SetText(c + 1, i + 2, rows[i][c]);
    cells.SetText(4, i + 2, QString::number(i));  // outside the sorted columns
  }
  // The block is columns 1 to 3 and rows 2 to 6, with column 3 as first key and column 2 as
  // second. Letter case must not count: "variable" and "VARIABLE" tie, and then costs comes before
  // units. Compared by character code, the capitals would put units first.
  cells.SortRows(1, 2, 3, 6, {{3, SortOrder::Ascending}, {2, SortOrder::Ascending}, {4, SortOrder::Ascending}});
  std::string order;
  for (int r = 2; r <= 6; ++r) order += cells.Text(2, r).toStdString() + "/" + cells.Text(4, r).toStdString() + " ";
  EXPECT_EQ(order, "Geog/0 Time/1 costs/2 units/3 b/4 ");  // column 4 stays where it was
  EXPECT_EQ(cells.Text(2, 1), "Object");

  // Column 4 is inside the block this time. The last place of "b" again depends on ignoring case,
  // since by character code "Geog" would end the descending order.
  cells.SortRows(1, 2, 4, 6, {{2, SortOrder::Descending}});
  EXPECT_EQ(cells.Text(2, 2), "units");
  EXPECT_EQ(cells.Text(3, 2), "VARIABLE");
  EXPECT_EQ(cells.Text(2, 6), "b");
  // Equal keys keep their order.
  cells.SortRows(1, 2, 4, 6, {{1, SortOrder::Ascending}});
  // Column 1 holds "1" in all five rows, so the sort has only ties and units has to keep its place
  // at the top.
  EXPECT_EQ(cells.Text(2, 2), "units");
}

TEST(GridCells, ReDrawPairsNestAndRepaintOnce) {
  GridCells cells;
  int repaints = 0;
  cells.onChanged = [&] { ++repaints; };
  cells.SetText(1, 1, "a");
  EXPECT_EQ(repaints, 1);
  // Offs are counted: this one, the pause and the one inside it make three, and only the release
  // of the first may repaint. The two texts set meanwhile cost a single repaint, from 1 to 2.
  cells.SetReDraw(false);
  {
    GridReDrawPause inner(cells);  // keeps the drawing state and restores it
    cells.SetText(1, 2, "b");
    cells.SetReDraw(false);
    cells.SetText(1, 3, "c");
    cells.SetReDraw(true);
  }
  EXPECT_FALSE(cells.ReDraw());  // the outer off still holds
  EXPECT_EQ(repaints, 1);
  cells.SetReDraw(true);
  EXPECT_EQ(repaints, 2);
  cells.SetReDraw(true);  // on without an off: nothing
  cells.SetReDraw(false);
  cells.SetReDraw(true);  // nothing changed while off
  EXPECT_EQ(repaints, 2);
  // The surplus on call must not upset the count: after the following pair the sheet draws again.
  EXPECT_TRUE(cells.ReDraw());
}

TEST(GridCells, TheLookSetLastWinsWhateverItsRange) {
  GridCells cells;
  // Cell 2,2 gets this colour and then the column's, cell 2,3 a third one. The order of the calls
  // decides, so a narrow range does not beat a wider one set after it.
  cells.SetBackColor(GridRange::Block(2, 2, 2, 5), 0x0000FF);
  cells.SetBackColor(GridRange::Column(2), 0x00FF00);  // later: wins over the cells
  cells.SetBackColor(GridRange::Cell(2, 3), 0xFF0000);  // later still
  cells.SetKind(GridRange::Block(3, 2, 3, 5), CellKind::Button);
  cells.SetKind(GridRange::Column(3), CellKind::Edit);  // the layout changed: plain cells again
  cells.SetBorder(GridRange::All(), controls::BorderAll, BorderStyle::Solid, 0);
  cells.SetBorder(GridRange::Row(1), controls::BorderRight, BorderStyle::None);
  cells.SetFontBold(GridRange::Row(0), true);

  EXPECT_EQ(cells.Look(2, 2).backColour, 0x00FF00);
  EXPECT_EQ(cells.Look(2, 3).backColour, 0xFF0000);
  EXPECT_EQ(cells.Look(2, 50).backColour, 0x00FF00);
  EXPECT_EQ(cells.Kind(3, 4), CellKind::Edit);
  // Row 1 lost its right border after all borders were set, so entry 2 is empty here while entry 0
  // stays solid; row 2 below still has both.
  const auto look = cells.Look(4, 1);
  EXPECT_EQ(look.borders[0].style, BorderStyle::Solid);
  EXPECT_EQ(look.borders[2].style, BorderStyle::None);
  EXPECT_EQ(cells.Look(4, 2).borders[2].style, BorderStyle::Solid);
  // Headings take only their own layers.
  EXPECT_TRUE(cells.Look(2, 0).bold);
  EXPECT_TRUE(cells.Look(2, 0).heading);
  // Neither the colour of column 2 nor the borders set on all cells reach row 0 or column 0. A
  // heading changes only through a range that names it, as the bold font on row 0 does.
  EXPECT_EQ(cells.Look(2, 0).backColour, controls::kDefaultColour);
  EXPECT_EQ(cells.Look(0, 2).borders[0].style, BorderStyle::None);
  EXPECT_FALSE(cells.Look(2, 1).bold);
}

TEST(GridCells, TheUsersMovesRaiseLeaveCellAndRowEvents) {
  GridCells cells;
  Events events(cells);
  cells.SetText(1, 1, "a");
  cells.SetActiveCell(1, 1);
  cells.UserBeginEdit("z");
  // The edit is closed with its text kept before the cell is left, so a leave handler already
  // finds the new text in the cell.
  ASSERT_TRUE(cells.UserMoveTo(2, 1));  // ends the edit first
  EXPECT_EQ(events.Take(), "edit1 1,1; edit0* 1,1; change 1,1; leave 1,1>2,1");
  ASSERT_TRUE(cells.UserMoveTo(2, 3));
  // Row events follow the cell event and come only when the row changes; the move along row 1
  // above raised none.
  EXPECT_EQ(events.Take(), "leave 2,1>2,3; leaverow 1; enterrow 3");
  EXPECT_TRUE(cells.UserMoveTo(2, 3));  // no move: no events
  EXPECT_EQ(events.Take(), "");

  // A refused move stops at the leave event: the active cell stays and no row event follows.
  events.cancelLeave = true;
  EXPECT_FALSE(cells.UserMoveTo(1, 1));
  EXPECT_EQ(cells.ActiveRow(), 3);
  EXPECT_EQ(events.Take(), "leave 2,3>1,1");
  EXPECT_FALSE(cells.UserMoveTo(0, 1));  // never into the headings
  // The heading is refused before the leave handler is asked, so the log stays empty.
  EXPECT_EQ(events.Take(), "");
}

TEST(GridCells, TextsSurviveTheirNeighboursInEveryCharacterRange) {
  GridCells cells;
  cells.SetMaxCols(6);
  // The accented and wide texts are spelled as UTF-8 bytes, so they do not depend on the encoding
  // of the source. Mixed with plain and empty ones in a single row, they show whether storing one
  // text disturbs another.
  const QString texts[] = {"plain", QString::fromUtf8("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\xe2\x82\xac 12"),
                           "", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"), "last"};
  for (int c = 1; c <= 6; ++c) cells.SetText(c, 1, texts[c - 1]);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(cells.Text(c, 1), texts[c - 1]) << c;
  // Taking the wide texts away again, and emptying the last column, keeps the others.
  cells.SetText(3, 1, "3");
  cells.SetText(5, 1, "");
  cells.SetText(6, 1, "");
  EXPECT_EQ(cells.Text(1, 1), "plain");
  EXPECT_EQ(cells.Text(2, 1), texts[1]);
  EXPECT_EQ(cells.Text(3, 1), "3");
  EXPECT_EQ(cells.Text(6, 1), "");
  // Cutting the row between column 2 and 3 must leave the non-ASCII text before the cut whole and
  // drop those after it.
  cells.SetMaxCols(2);
  cells.SetMaxCols(6);
  EXPECT_EQ(cells.Text(2, 1), texts[1]);
  EXPECT_EQ(cells.Text(3, 1), "");
}

TEST(GridCells, HeadingsConversionsAndChecks) {
  GridCells cells;
  cells.SetMaxCols(28);
  EXPECT_EQ(cells.Text(1, 0), "A");
  // Letters run out at column 26, so column 27 starts the two-letter names.
  EXPECT_EQ(cells.Text(27, 0), "AA");
  EXPECT_EQ(cells.Text(0, 7), "7");
  cells.SetText(3, 0, "");  // a heading set empty stays empty
  EXPECT_EQ(cells.Text(3, 0), "");
  // Clearing row 1 touches only its cells; the column headings live in row 0 and keep their
  // letters.
  cells.ClearText(GridRange::Row(1));
  EXPECT_EQ(cells.Text(1, 0), "A");

  cells.SetDigitWidthTwips(120);
  // Only the round trip is checked: the width in between depends on the digit width set above, but
  // converting back has to give the same 3066 twips.
  EXPECT_DOUBLE_EQ(cells.ColWidthToTwips(cells.TwipsToColWidth(6132.0 / 2)), 3066.0);
  // Row heights are in points of 20 twips: 12 * 20 = 240 and 255 / 20 = 12.75.
  EXPECT_DOUBLE_EQ(GridCells::RowHeightToTwips(12), 240.0);
  EXPECT_DOUBLE_EQ(GridCells::TwipsToRowHeight(255), 12.75);

  cells.SetCheckBox(GridRange::Column(1), "off", "on");
  // The cell's text carries the tick: "1" is checked, an empty cell is not.
  cells.SetText(1, 2, "1");
  EXPECT_TRUE(cells.Checked(1, 2));
  EXPECT_FALSE(cells.Checked(1, 3));
  EXPECT_EQ(cells.Look(1, 3).picture2, "on");
}

TEST(GridAxis, LayoutPlacesEntriesWithOwnSizesAndHiddenOnes) {
  // Entries are 10 wide by default and entry 0, the heading, is 4.
  GridAxis axis(10, 4);  // sizes in pixels for this test
  axis.SetCount(100000);
  axis.SetSize(3, 25);
  axis.SetHidden(5, true);
  axis.SetHidden(6, true);
  axis.SetSize(50000, 0);
  AxisLayout layout;
  layout.Build(axis, [](double size) { return static_cast<int>(size); });
  // entry 0: 0..4, 1: 4..14, 2: 14..24, 3: 24..49, 4: 49..59, 5 and 6 hidden, 7: 59..69
  struct Case {
    qint64 px;
    int index;
  };
  // An entry owns its first pixel but not the one after its last: 23 is still entry 2, 24 is entry
  // 3. Hidden entries own none, so 59 goes straight from entry 4 to 7.
  const Case cases[] = {{0, 0}, {3, 0}, {4, 1}, {23, 2}, {24, 3}, {48, 3}, {49, 4}, {58, 4}, {59, 7}, {69, 8}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(layout.IndexAt(c.px), c.index) << c.px;
  EXPECT_EQ(layout.Start(7), 59);
  EXPECT_EQ(layout.Extent(5), 0);
  EXPECT_EQ(layout.NextShown(4), 7);
  EXPECT_EQ(layout.PreviousShown(7), 4);
  // Entry 50000 has size 0, so its successor starts at the same pixel.
  EXPECT_EQ(layout.Start(50001), layout.Start(50000));
  // Starting from 4 for the heading and 10 for each entry, entry 3 adds 25 - 10 = 15, the two
  // hidden ones take off 20 and the zero-sized one 10.
  EXPECT_EQ(layout.Total(), 4 + 100000 * 10 + 15 - 20 - 10);
  // The total is one past the last pixel, so it hits no entry while the pixel before it hits the
  // last one.
  EXPECT_EQ(layout.IndexAt(layout.Total()), -1);
  EXPECT_EQ(layout.IndexAt(layout.Total() - 1), 100000);

  axis.Remove(2, 3);  // entries 2..4 go: the hidden ones are now 2 and 3
  EXPECT_TRUE(axis.Hidden(2));
  // Entry 3 with its own size of 25 was among those removed, and entry 1 before the gap keeps the
  // default.
  EXPECT_EQ(axis.Size(1), 10);
}
