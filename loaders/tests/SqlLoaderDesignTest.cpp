// The relational loader designer over real ODBC sources: the table list, the layout and
// sample, the drops and row moves with the server's checks, Delete, the save's command
// sequence and the close question.
#include <gtest/gtest.h>

#include "ResStrings.h"
#include "SqlLoaderFixture.h"

namespace {

using Designer = SqlLoaderFixture;

// With a source but no table yet, the sample box and Save stay disabled and the grid holds only
// its heading.
TEST_F(Designer, TheTableListLeavesOutSystemTablesAndAbbreviatesLongNames) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open();
  EXPECT_EQ(d.c.lblDb0, "Source: Ledger");
  EXPECT_EQ(d.c.lblDb1, "Database: ledger.db");
  EXPECT_TRUE(d.c.cboSQLTables.contains("sales"));
  EXPECT_TRUE(d.c.cboSQLTables.contains("price's list"));
  EXPECT_FALSE(d.c.cboSQLTables.contains("sqlite_sequence"));
  EXPECT_FALSE(d.c.cboMoreEnabled);
  EXPECT_FALSE(d.c.cmdSaveEnabled);
  EXPECT_EQ(grid.MaxRows(), 1) << "the heading row alone";

  // A text as long as the limit stays whole. One character more, 37 against 36 or 33 against 32,
  // leaves the first ten characters, three dots and the last thirteen.
  const struct {
    const char* text;
    int limit;
    const char* shown;
  } cases[] = {{"Ledger", 36, "Ledger"},
               {"abcdefghijklmnopqrstuvwxyz0123456789", 36, "abcdefghijklmnopqrstuvwxyz0123456789"},
               {"abcdefghijklmnopqrstuvwxyz0123456789X", 36, "abcdefghij...yz0123456789X"},
               {"abcdefghijklmnopqrstuvwxyz0123456", 32, "abcdefghij...uvwxyz0123456"}};
  for (const auto& c : cases) EXPECT_EQ(AbbreviateText(c.text, c.limit), c.shown) << c.text;
}

TEST_F(Designer, ATableShowsItsColumnsTypesAndFirstRow) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open("sales");
  // The heading plus five columns. Row 2 is the first column, so a column's grid row is one more
  // than its index in m_aSqlColumnMappings.
  ASSERT_EQ(grid.MaxRows(), 6);
  EXPECT_EQ(grid.Text(1, 1), "Column:");
  EXPECT_EQ(grid.Text(3, 1), "Tolvar Object:");
  // Hidden column 4 carries the DAO type code of each source column, the number that goes to the
  // server in sq.CheckType.
  EXPECT_TRUE(grid.ColHidden(4));
  EXPECT_EQ(grid.Text(1, 4), "it's");
  EXPECT_EQ(grid.Text(2, 2), "North");
  EXPECT_EQ(grid.Text(2, 4), "O'Neil");
  EXPECT_EQ(grid.Text(2, 5), "10.5");
  EXPECT_EQ(grid.Text(4, 2), QString::number(dao::dbText));
  EXPECT_EQ(grid.Text(4, 5), QString::number(dao::dbDouble));
  EXPECT_EQ(d.c.txtSelField, "North");
  EXPECT_TRUE(d.c.cboMoreEnabled);
  EXPECT_FALSE(d.c.cmdSaveEnabled);
  EXPECT_TRUE(grid.Locked(1, 2) && grid.Locked(2, 2) && !grid.Locked(3, 2)) << "only the object column takes drops";

  // Rows follow the table's column order, so the joined codes tie each source type to its DAO
  // code. Date and timestamp share 8, varchar and bigint share 10.
  d.cboSQLTables_Click("kinds");
  QStringList codes;
  for (int row = 2; row <= grid.MaxRows(); ++row) codes << grid.Text(4, row);
  EXPECT_EQ(codes.join(','), "1,2,3,4,7,8,8,10,12,9,10") << "bit tinyint smallint integer double date timestamp "
                                                            "varchar text blob bigint (as text)";
  d.cboMore_Edit(0, "2");
  d.cboSample_LostFocus();
  EXPECT_EQ(grid.Text(2, 2), "") << "a NULL shows nothing";
}

TEST_F(Designer, TheSampleRowIsReachedForwardAndCappedAtAThousand) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open("numbers");
  // The cases run in order on one designer: 1001 is capped to the row 1000 already shown, and 0
  // then has to get back to row 1. Only the capped entry brings a message and rewrites the box; 0
  // and an empty box keep what was typed.
  const struct {
    const char* typed;
    const char* label;
    const char* box;
    bool message;
  } cases[] = {{"1000", "row 1000", "1000", false},
               {"1001", "row 1000", "1000", true},
               {"0", "row 1", "0", false},
               {"", "row 1", "", false},
               {"7", "row 7", "7", false}};
  for (const auto& c : cases) {
    // Emptied for each case, so that the count below belongs to this entry alone.
    s.ui.messages.clear();
    d.cboMore_Edit(0, c.typed);
    d.cboSample_LostFocus();
    EXPECT_EQ(grid.Text(2, 3), c.label) << c.typed;
    EXPECT_EQ(d.c.cboMore[0], c.box) << c.typed;
    EXPECT_EQ(s.ui.messages.size(), c.message ? 1 : 0) << c.typed;
  }
  d.cboMore_Click(0, "3");
  EXPECT_EQ(grid.Text(2, 3), "row 3") << "a pick from the list";
  EXPECT_EQ(d.m_bChanged, 0) << "the sample row is no change of the design while a source is shown";

  d.cboSQLTables_Click("sales");
  // The table has fewer than nine rows, so the box falls back to 1 and the first row's texts stay
  // in the grid.
  d.cboMore_Edit(0, "9");
  d.cboSample_LostFocus();
  EXPECT_EQ(d.c.cboMore[0], "1") << "past the table's end";
  EXPECT_EQ(grid.Text(2, 2), "North") << "the sample keeps its texts";
}

TEST_F(Designer, ABadTableAndAClosedSourceAreToldNotCrashed) {
  const int slot = Connect("Ledger");
  SqlLoaderDesign& d = Open("sales");
  d.cboSQLTables_Click("no such table");
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, "Invalid table or no privileges for table (no such table).");
  EXPECT_EQ(grid.MaxRows(), 1);

  d.cboSQLTables_Click("sales");
  // Only the database object is closed; its slot in g_aSqlDatabases remains, so the designer still
  // reaches it and has to report the error itself.
  g_aSqlDatabases[static_cast<std::size_t>(slot)]->Close();
  d.cboMore_Click(0, "2");
  d.cboSQLTables_Click("sales");
  // The message about the invalid table is still in the list, so two or more means that the closed
  // source added its own.
  ASSERT_GE(s.ui.messages.size(), 2);
  EXPECT_TRUE(s.ui.messages.back().text.startsWith("Error: (")) << s.ui.messages.back().text.toStdString();
  EXPECT_EQ(grid.MaxRows(), 1);
}

TEST_F(Designer, DropsMapDimensionsVariablesAndRelations) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open("sales");
  Drop("region", "DIMENSION", 0);  // on the heading row: the first column
  // A drop asks the server twice: first for the object's type, then whether that object can load
  // the column. The check passes the target, the column's DAO code (10 for text) and the column
  // name.
  EXPECT_EQ(Sent(), QStringList({"fetch Obj(type 'region')", "call sq.CheckType('region', 10, 'region')"}));
  EXPECT_EQ(grid.Text(3, 2), "region");
  // For a dimension the add-values answer picks the prefix: true gives APPEND, false gives MATCH,
  // and no answer maps nothing.
  EXPECT_EQ(d.m_aSqlColumnMappings[1].vTarget, "APPEND region");
  EXPECT_EQ(d.m_aSqlColumnMappings[1].vTable, "sales");
  EXPECT_EQ(grid.ActiveRow(), 3) << "on to the next row";
  EXPECT_TRUE(d.c.cmdSaveEnabled);
  EXPECT_EQ(d.m_bChanged, -1);

  addValues = false;
  Drop("product", "DIMENSION", 3);
  EXPECT_EQ(d.m_aSqlColumnMappings[2].vTarget, "MATCH product");
  addValues = std::nullopt;
  Drop("product", "DIMENSION", 4);
  EXPECT_EQ(grid.Text(3, 4), "") << "a cancelled dialog maps nothing";

  s.ui.answers = {MsgAnswer::Yes};
  // Row 99 is pulled back to row 6, which is index 5, the column qty. The question names that
  // source column, not the variable dropped on it.
  Drop("amount", "VARIABLE", 99);  // below the last row: the last column
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].text, "Do you want to SUM measure qty?");
  EXPECT_EQ(s.ui.messages[0].title, "SUM Measure?");
  EXPECT_EQ(grid.Text(3, 6), "Sum(amount)");
  EXPECT_EQ(d.m_aSqlColumnMappings[5].vTarget, "Sum(amount)");
  EXPECT_EQ(d.m_aSqlColumnMappings[5].vColumn, "qty");
  EXPECT_EQ(d.m_aSqlColumnMappings[5].bSum, -1);

  Drop("note", "VARIABLE", 4);
  EXPECT_EQ(s.ui.messages.size(), 1) << "a Text column asks no question";
  EXPECT_EQ(d.m_aSqlColumnMappings[3].vTarget, "note");
  // Row 3 already held MATCH product. The relation replaces it and is stored by its bare name,
  // without a prefix.
  Drop("region.sales", "RELATION", 3);
  EXPECT_EQ(d.m_aSqlColumnMappings[2].vTarget, "region.sales");
  EXPECT_EQ(Sent().last(), "call sq.CheckType('region.sales', 10, 'product')");

  // Sent() returns only what is new since its last call, so this call discards the earlier
  // commands before the count.
  Sent();
  Drop("x", "FORMULA", 2);
  EXPECT_EQ(Sent().size(), 1) << "another kind of object is refused before the check";
  // Neither a drop without the item flag nor one outside the cells may reach the server or touch
  // the mapping.
  d.DropBrowserItem(3, 2, false, QString());
  d.DropBrowserItem(-1, -1, true, "region");
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(d.m_aSqlColumnMappings[1].vTarget, "APPEND region");
}

TEST_F(Designer, TheServerRefusesAnIncompatibleColumnAndNothingChanges) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open("sales");
  // The refusal arrives as log text in place of the OK reply, and that text becomes the message
  // unchanged.
  AnswerDrop("VARIABLE", "column it's holds Text, which cannot load variable sales");
  d.DropBrowserItem(3, 4, true, "sales");
  // The apostrophe in the column name gets a backslash, since it would otherwise end the quoted
  // argument early.
  EXPECT_EQ(Sent().last(), "call sq.CheckType('sales', 10, 'it\\'s')");
  ASSERT_EQ(s.ui.messages.size(), 1);
  EXPECT_EQ(s.ui.messages[0].title, "Not Compatible");
  EXPECT_EQ(s.ui.messages[0].text, "column it's holds Text, which cannot load variable sales");
  EXPECT_EQ(grid.Text(3, 4), "");
  EXPECT_EQ(d.m_bChanged, 0);
  EXPECT_FALSE(d.c.cmdSaveEnabled);
}

TEST_F(Designer, RowMovesKeepTheMappingAndDeleteClearsIt) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open("sales");
  s.ui.answers = {MsgAnswer::Yes};
  Drop("amount", "VARIABLE", 5);
  // Put back to 0 so that the -1 below can only come from the move, not from the first drop.
  d.m_bChanged = 0;
  // DropGridRow takes its source row from m_iDragRow, so this has to be set before the call.
  d.m_iDragRow = 5;
  // One reply is enough: a row move sends the compatibility check without fetching the object's
  // type again.
  s.md.replies.push_back(Text("OK"));
  d.DropGridRow(3, 6);
  EXPECT_EQ(Sent().last(), "call sq.CheckType('amount', 4, 'qty')") << "checked by its bare name";
  EXPECT_EQ(grid.Text(3, 6), "Sum(amount)");
  EXPECT_EQ(grid.Text(3, 5), "");
  EXPECT_EQ(d.m_aSqlColumnMappings[5].vTarget, "Sum(amount)");
  // Target and sum flag travel with the move, but vColumn is the new row's own: qty, not the
  // column of row 5.
  EXPECT_EQ(d.m_aSqlColumnMappings[5].vColumn, "qty");
  EXPECT_EQ(d.m_aSqlColumnMappings[5].bSum, -1);
  EXPECT_TRUE(d.m_aSqlColumnMappings[4].vTarget.isEmpty());
  EXPECT_EQ(d.m_bChanged, -1);

  d.m_iDragRow = 6;
  d.DropGridRow(3, 6);
  d.m_iDragRow = 2;
  d.DropGridRow(3, 6);
  EXPECT_TRUE(Sent().isEmpty()) << "a row onto itself and an empty row move nothing";

  d.m_iDragRow = 6;
  // A refused move leaves the source row as it was; the old mapping must not be cleared before the
  // server agrees.
  s.md.replies.push_back(ScriptedReply::Log("column region holds Text"));
  d.DropGridRow(3, 2);
  EXPECT_EQ(s.ui.messages.back().title, "Not Compatible");
  EXPECT_EQ(grid.Text(3, 6), "Sum(amount)");

  d.m_bChanged = 0;
  // Delete works on the active row, even with the active cell in column 4 and not in the object
  // column.
  grid.SetActiveCell(4, 6);
  d.ssFields_KeyDown(46);
  EXPECT_EQ(grid.Text(3, 6), "");
  EXPECT_TRUE(d.m_aSqlColumnMappings[5].vTarget.isEmpty());
  EXPECT_EQ(d.m_aSqlColumnMappings[5].bSum, 0);
  EXPECT_EQ(d.m_bChanged, -1);
  // That was the last mapping, so Save is disabled again.
  EXPECT_FALSE(d.c.cmdSaveEnabled);
}

TEST_F(Designer, TwoWindowsOnTwoSourcesKeepTheirOwnLists) {
  const int ledger = Connect("Ledger");
  // Declared before the second designer, which works on it, so that the grid is destroyed after
  // it.
  controls::GridCells otherGrid;
  SqlLoaderDesign& first = Open("sales");
  // Connect makes Stock the current source. The second designer loads from it, while the first
  // keeps the list it read from Ledger.
  Connect("Stock");
  SqlLoaderDesign second(otherGrid, 2);
  second.Form_Load();
  EXPECT_EQ(second.c.cboSQLTables, QStringList({"items"}));
  EXPECT_TRUE(first.c.cboSQLTables.contains("sales"));
  g_iCurrentSqlConnection = ledger;
  // Stands for the connections dialog: it changes nothing, so Ledger, made current above, is what
  // the click finds.
  LoaderHooks().ShowSqlConnections = [] {};
  first.frmODConnect_Click();  // the shown source again: the first choice after loading refills
  EXPECT_TRUE(first.c.cboSQLTables.contains("sales"));
  EXPECT_EQ(first.c.lblDb0, "Ledger");
  EXPECT_EQ(second.c.cboSQLTables, QStringList({"items"}));
  EXPECT_EQ(grid.MaxRows(), 1) << "the refill resets the grid";
  second.cboSQLTables_Click("items");
  EXPECT_EQ(otherGrid.Text(2, 2), "A1");
}

}  // namespace
