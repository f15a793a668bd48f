// The search dialog's rules without its window, and what Apply sends, against a scripted
// server.
#include "AppState.h"
#include "BrowserFixture.h"
#include "DictionaryDialogs.h"
#include "Search.h"

namespace {

// Works the search dialog through its handler functions, with a cell grid in place of the real
// control. SetUp scripts the dimension lists of two databases and replaces the show hook with a
// counter, so ShowSearchDialog fills the state and returns. Tests then click, type and add as a
// user would, and check the state, the grid rows and the commands sent by Apply. The shared state
// points at the fixture's grid, so TearDown resets it before the grid is destroyed.
class Search : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"time", "Product"}}};
    objects[QStringLiteral("BUD'GET")] = {{QStringLiteral("Dimension"), {"area"}}};
    On("call db.GetObj('SALES', 'DIMENSION')", List({"time", "Product"}));
    // The quote in the database name is escaped with a backslash inside the command's own quotes,
    // so the scripted text has to contain it too.
    On("call db.GetObj('BUD\\'GET', 'DIMENSION')", List({"area"}));
    SearchDialog() = SearchDialogState{};
    // Set after the state is reset, since that assignment replaces the grid pointer as well.
    SearchDialog().grdCriteria = &grid;
    DictionaryDialogs().ShowSearchDialog = [this] { ++shown; };
  }
  void TearDown() override {
    SearchDialog() = SearchDialogState{};
    ResetDictionaryDialogs();
    BrowserTest::TearDown();
  }
  void AddCriterion(int criterion, const QString& text) {
    SearchCriterionClick(criterion);
    SearchStringChanged(text);
    SearchAdd();
  }
  // Text takes the column before the row. Row 0 holds the headings, so criteria start at row 1.
  QStringList Row(int r) const { return {grid.Text(1, r), grid.Text(2, r), grid.Text(3, r)}; }

  controls::GridCells grid;
  int shown = 0;
};

TEST_F(Search, OpeningNeedsADatabaseInAnySlot) {
  ShowSearchDialog();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(ui.messages.at(0).text, "Please open a database before attempting a search.");
  EXPECT_EQ(ui.messages.at(0).title, "Unable to Search");

  // Written straight into slot 1, so the check for an open database can't rely on slot 0.
  // AddDatabase then takes the free slot 0, which is why BUD'GET is listed first.
  g_aAttachedDbs[1].strName = QStringLiteral("SALES");  // slot 0 free
  AddDatabase(QStringLiteral("BUD'GET"));
  ShowSearchDialog();
  EXPECT_EQ(shown, 1);
  // A reference to the live state, so the expectations below see later changes without fetching it
  // again.
  const SearchDialogState& s = SearchDialog();
  EXPECT_EQ(s.databases, (QStringList{"BUD'GET", "SALES"}));
  EXPECT_EQ(s.selected, (QList<bool>{true, false}));
  EXPECT_EQ(s.criterion, 0);
  EXPECT_EQ(s.values, QStringList{"area"});
  // Counts the dimensions of both databases, two from SALES and one from BUD'GET, while the values
  // offered come from the selected one.
  EXPECT_EQ(g_aSearchDimensions.size(), 3);
  EXPECT_EQ(grid.MaxRows(), 1);
  EXPECT_EQ(Row(0), (QStringList{"Characteristics:", "Search String:", "And/Or"}));

  // Dimensioned by with two databases selected keeps only the first.
  SearchDialog().selected = {true, true};
  SearchCriterionClick(0);
  EXPECT_EQ(s.selected, (QList<bool>{true, false}));
  // The list follows the first selected database; the other criteria offer their values.
  SearchDialog().selected = {false, true};
  SearchDatabaseListClick();
  // The server answered time before Product; the list shows them sorted.
  EXPECT_EQ(s.values, (QStringList{"Product", "time"}));
  SearchCriterionClick(5);
  EXPECT_EQ(s.values, (QStringList{"No", "Yes"}));
  // Criterion 5 offers a fixed list and refuses typing; criterion 3 has no list and accepts typed
  // text.
  EXPECT_FALSE(SearchStringKeyAccepted());
  SearchCriterionClick(3);
  EXPECT_TRUE(s.values.isEmpty());
  EXPECT_TRUE(SearchStringKeyAccepted());
}

TEST_F(Search, CriteriaRowsJoinersAndTheirRemoval) {
  AddDatabase(QStringLiteral("SALES"));
  ShowSearchDialog();
  EXPECT_FALSE(SearchDialog().addEnabled);
  AddCriterion(1, "Variable");
  EXPECT_EQ(SearchDialog().currentRow, 0);
  AddCriterion(3, "un");
  AddCriterion(5, "Yes");
  // A row is added with an empty joiner, and the row before it gets "And" at that point. The last
  // row therefore has none.
  EXPECT_EQ(Row(1), (QStringList{"Object type", "Variable", "And"}));
  EXPECT_EQ(Row(2), (QStringList{"Name contains ", "un", "And"}));
  EXPECT_EQ(Row(3), (QStringList{"User Visible", "Yes", ""}));
  EXPECT_TRUE(SearchDialog().criteriaButtonsEnabled);
  EXPECT_TRUE(SearchDialog().text.isEmpty());
  SearchGridClick(3, 1);
  EXPECT_EQ(grid.Text(3, 1), "Or");
  SearchGridClick(3, 1);
  EXPECT_EQ(grid.Text(3, 1), "And");
  // The last row has nothing to join to, so its joiner stays empty, but the click still makes row
  // 3 the one SearchDelete removes.
  SearchGridClick(3, 3);
  EXPECT_EQ(grid.Text(3, 3), "");
  // Deleting row 3 of three empties the joiner of the new last row.
  SearchDelete();
  EXPECT_EQ(grid.MaxRows(), 2);
  EXPECT_EQ(Row(2), (QStringList{"Name contains ", "un", ""}));
  SearchGridClick(1, 1);
  // Removing the first row moves the second up. The row stays current, so the next delete needs no
  // click.
  SearchDelete();
  EXPECT_EQ(Row(1), (QStringList{"Name contains ", "un", ""}));
  // Deleting the one criterion left blanks its row and disables the criteria buttons.
  SearchDelete();
  EXPECT_EQ(Row(1), (QStringList{"", "", ""}));
  EXPECT_FALSE(SearchDialog().criteriaButtonsEnabled);
}

TEST_F(Search, ApplySendsEveryRowAndShowsTheSearchResultsView) {
  AddDatabase(QStringLiteral("SALES"));
  AddDatabase(QStringLiteral("BUD'GET"));
  ShowSearchDialog();
  SearchDialog().selected = {true, true};
  AddCriterion(4, R"(it's \x)");
  AddCriterion(1, "Model");
  // Turns the first row's "And" into "Or", which must show up in the command for that row.
  SearchGridClick(3, 1);
  SearchApply();
  // (As the Director takes them: one level of quoting off; the exact texts are in
  // DictionaryTextsTest.)
  const QStringList sent = SentMatching("Call sch.Build");
  // One command to initialise, one for each of the two rows, and one to execute.
  ASSERT_EQ(sent.size(), 4);
  EXPECT_EQ(sent[0], "Call sch.Build('', 'INITIALIZE')");
  EXPECT_TRUE(sent[1].endsWith(R"(, 'Referenced by', 'it\'s \\x', 'Or'))")) << sent[1].toStdString();
  EXPECT_TRUE(sent[2].endsWith(R"(, 'Object type', 'Model', ''))")) << sent[2].toStdString();
  EXPECT_EQ(sent[3], "Call sch.Build(NA, 'EXECUTE')");
  // g_strCommand keeps the last row's command, not the EXECUTE call. In this raw string \n is a
  // backslash and an n, standing between the two database names, and the quote still has both
  // backslashes because no level of quoting has been taken off.
  EXPECT_EQ(g_strCommand.toStdString(), R"(Call sch.Build('SALES-\nBUD\\'GET', 'Object type', 'Model', ''))");
  EXPECT_TRUE(IsViewChecked(BrowserView::SearchResults));
  EXPECT_FALSE(IsViewChecked(BrowserView::UserVisible));
  EXPECT_TRUE(BrowserHooks().IsSearchResultsEnabled());
  EXPECT_EQ(ui.busyLevel, 0);

  // No database selected: an empty databases argument.
  SearchDialog().selected = {false, false};
  SearchApply();
  // The rows are unchanged, but the first Apply named its databases, so this pattern matches the
  // second one's command alone.
  EXPECT_EQ(SentMatching("Call sch.Build('', 'Object type'").size(), 1);

  // The User Visible criterion only in the general mode.
  g_bGeneralMode = false;
  SearchFormLoad();
  EXPECT_FALSE(SearchDialog().userVisibleEnabled);
  // The mode is global and would otherwise carry over into later tests.
  g_bGeneralMode = true;
}

}  // namespace
