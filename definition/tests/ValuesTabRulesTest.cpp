// The values tab's rules without a window, on a scripted session: the command texts of the
// cell edits with their quoting, what is sent for nothing, the keys that page the grid, the
// parent picker's place and keys, and the small rules of the tab's dialogs.
#include "DfnFixture.h"
#include "DfnValueEdits.h"
#include "DfnValuesTab.h"
#include "frmAddIntDimRules.h"
#include "frmCalcRules.h"
#include "frmSortRules.h"
#include "modVList.h"

namespace dfn {
namespace {

// Drives the form's cell commit, key and picker handlers directly and compares the command text
// that reaches the scripted session, or the message shown instead. SetUp lays out a form and fills
// the global hierarchy state, which supplies the variable names the expected commands are built
// from. Row 2 of the grid holds the value most tests edit, and a commit reads both that row and
// the old text kept in the form. Because the state is global, it is rebuilt before each test and
// cleared after it.
class dfn_ValuesTab : public DfnTest {
 protected:
  void SetUp() override {
    DfnTest::SetUp();
    f = Laid("DIMENSION", false);
    f->SetText(f->txtDfn(0), QStringLiteral("city"));
    DimHierarchyState& h = g_HierState;
    h = DimHierarchyState{};
    h.strDimension = "CITY";
    h.strParentRel = "city.parent";
    h.strOrderVar = "city.order";
    h.strHierDim = "city.hier";
    h.strLongLabelVar = "city.long";
    h.strShortLabelVar = "city.short";
    h.strHierarchy = "STANDARD";
    // Layout 4 puts the parent in column 2, the order in 4 and the labels in 5 and 6; layout 3 has
    // the labels in columns 2 and 3.
    h.iLayout = 4;
    f->AddItem(f->Combo("cboHier"), "STANDARD");
    f->Combo("cboHier").listIndex = 0;
    f->Combo("cboHier").text = "STANDARD";
    g_aVLists = QVector<VListInfo>(2);
    cells().SetMaxCols(6);
    // Row 2 is the first value row and row 11 the last, which fits the ten visible rows of the
    // paging test.
    cells().SetMaxRows(11);
    // The name holds both a quote and a backslash, so a command that names this value shows both
    // escapes.
    cells().SetText(1, 2, "O'Brien \\ Co");
    md.sent.clear();  // what the window's load sent
  }
  void TearDown() override {
    g_HierState = DimHierarchyState{};
    DfnTest::TearDown();
  }
  controls::GridCells& cells() { return f->Grid("ssHier").cells; }
  // Types `text` over a cell whose edit began with `old`, and leaves it.
  void Edit(int col, int row, const QString& old, const QString& text) {
    // The old text must be in place before the commit, which compares it with the cell and
    // restores it when the edit is refused.
    f->m_vOldCellText = old;
    cells().SetText(col, row, text);
    CommitValueCell(*f, col, row);
  }
  std::unique_ptr<DfnForm> f;
};

TEST_F(dfn_ValuesTab, EachCellEditSendsItsCommandWithEveryTextQuoted) {
  const struct {
    int layout, col;
    const char* old;
    const char* typed;
    const char* sent;  // as the Director's command reads it
  } cases[] = {
      {4, 1, "O'Brien \\ Co", " Its ' \\ name ", "Call vdl.HierMntDim('RENAME','CITY','O\\'Brien \\\\ Co','Its \\' \\\\ name')"},
      {4, 2, "", "Mc'Coy", "city.parent(CITY 'O\\'Brien \\\\ Co', city.hier 'STANDARD') = 'Mc\\'Coy'"},
      {4, 2, "Oslo", "", "city.parent(CITY 'O\\'Brien \\\\ Co', city.hier 'STANDARD') = NA"},
      {4, 4, "", "2.5", "city.order(CITY 'O\\'Brien \\\\ Co', city.hier 'STANDARD') = CONVERT('2.5', DECIMAL)"},
      {4, 4, "3", "", "city.order(CITY 'O\\'Brien \\\\ Co', city.hier 'STANDARD') = CONVERT(NA, DECIMAL)"},
      {4, 5, "", "Long \\ 'name'", "city.long(CITY 'O\\'Brien \\\\ Co') = 'Long \\\\ \\'name\\''"},
      {4, 6, "x", "", "city.short(CITY 'O\\'Brien \\\\ Co') = NA"},
      {3, 2, "", "L", "city.long(CITY 'O\\'Brien \\\\ Co') = 'L'"},
      {3, 3, "", "S", "city.short(CITY 'O\\'Brien \\\\ Co') = 'S'"},
  };
  for (const auto& c : cases) {
    g_HierState.iLayout = c.layout;
    // The rename case leaves its new name in column 1, from which the later commands take the
    // value's name, so it is put back each time.
    cells().SetText(1, 2, "O'Brien \\ Co");
    md.sent.clear();
    Edit(c.col, 2, c.old, c.typed);
    EXPECT_EQ(Sent().join('|'), c.sent) << c.layout << "/" << c.col;
  }
  EXPECT_TRUE(busyUi.messages.isEmpty());
}

TEST_F(dfn_ValuesTab, NothingIsSentForACellLeftAsItWasAnEmptyNameOrAnOrderThatIsNoNumber) {
  // Blanks around the text are trimmed before the comparison, so " Same " counts as unchanged.
  Edit(5, 2, "Same", " Same ");
  Edit(1, 2, "O'Brien \\ Co", "  ");
  EXPECT_EQ(cells().Text(1, 2), "O'Brien \\ Co") << "the old name back";
  EXPECT_EQ(busyUi.messages.last().text, "A dimension value cannot be empty.");
  Edit(4, 2, "1", "soon");
  EXPECT_EQ(cells().Text(4, 2), "1");
  EXPECT_EQ(busyUi.messages.last().title, "Error Setting Order");
  EXPECT_TRUE(Sent().isEmpty()) << Sent().join('|').toStdString();
  // A refusal puts the old text back.
  answers = {{"city.long(", ScriptedReply::Log("ERROR: no\n")}};
  // This edit does send a command, so it has to come after the check that nothing was sent.
  Edit(5, 2, "Old", "New");
  EXPECT_EQ(cells().Text(5, 2), "Old");
  EXPECT_EQ(busyUi.messages.last().title, "Error Setting Long Label");
}

TEST_F(dfn_ValuesTab, OnlyTheFirstAndLastRowsPageTheGridAndHomeAndEndOnlyWithCtrl) {
  VListInfo& v = g_aVLists[0];
  v.strDimension = "CITY";
  v.strControlKind = "SPREAD";
  v.lCount = 1000;
  v.iVisibleRows = 10;
  v.iFitRows = 10;
  v.lTopIndex = 50;
  v.lCacheStart = 1;
  v.iLastScroll = 100;
  ScrollBar& bar = f->vsbHier(0);
  // The last top position for 1000 values with 10 visible: 1000 - 10 + 1 = 991.
  bar.max = 991;
  // Keys 38 and 33 page from row 2, and 40 and 34 from row 11, while 40 in row 5 only moves within
  // the grid. Keys 36 and 35 page only when shift is 2.
  const struct {
    int row, key, shift;
    bool pages;
  } cases[] = {{2, 38, 0, true},  {11, 40, 0, true},  {5, 40, 0, false}, {2, 33, 0, true},   {11, 34, 0, true},
               {2, 36, 0, false}, {11, 35, 0, false}, {2, 36, 2, true},  {11, 35, 2, true},  {2, 88, 0, false}};
  for (const auto& c : cases) {
    // A paging key moves the bar, so each case starts again from 100, with room to move either
    // way.
    bar.value = 100;
    v.iLastScroll = 100;
    cells().SetActiveCell(1, c.row);
    int key = c.key;
    f->UserKeyDown(f->Get("ssHier"), key, c.shift);
    EXPECT_EQ(bar.value != 100, c.pages) << "row " << c.row << " key " << c.key << " shift " << c.shift;
  }
}

TEST_F(dfn_ValuesTab, ThePickerOpensUnderItsRowOrAboveItAndCommitsOnlyAChosenEntry) {
  Control& list = f->Get("lstHier");
  list.height = 1800;
  f->tabDfn().height = 5220;
  PositionParentPicker(*f, 3);
  const int rowTwips = static_cast<int>(controls::GridCells::RowHeightToTwips(cells().RowHeight(1)));
  EXPECT_EQ(list.top, 3 * rowTwips + f->Get("ssHier").top);
  EXPECT_TRUE(list.visible && f->vsbHier(1).visible);
  PositionParentPicker(*f, 14);
  // The list's bottom edge lands 13 row heights below the grid's top, where row 14 begins.
  EXPECT_EQ(list.top, 14 * rowTwips + f->Get("ssHier").top - rowTwips - 1800) << "near the bottom: above the row";

  ListBox& picker = f->List("lstHier");
  f->AddItem(picker, "Bergen");
  cells().SetActiveCell(2, 2);
  int enter = 13;
  f->UserKeyDown(picker, enter, 0);
  EXPECT_TRUE(Sent().isEmpty()) << "Enter with nothing chosen";
  EXPECT_FALSE(list.visible);
  // A choice moved by the keys commits nothing; a click does.
  int down = 40;
  f->UserKeyDown(picker, down, 0);
  f->UserPicked(picker, 0);
  EXPECT_TRUE(Sent().isEmpty());
  // The same call as before now commits, so the key press holds back just one pick.
  f->UserPicked(picker, 0);
  EXPECT_EQ(Sent().join('|'), "call vdl.HierMnt(0, 'CITY','STANDARD','O\\'Brien \\\\ Co','Bergen')");
  EXPECT_EQ(cells().Text(2, 2), "Bergen");
  EXPECT_TRUE(g_HierState.bChanged);
}

TEST_F(dfn_ValuesTab, TheDialogsSmallRules) {
  EXPECT_EQ(AddIntDimKey("", '0'), (KeyFilterResult{0, true})) << "no leading zero";
  // A zero is refused in an empty box but kept after "1", so 10 can be typed and 01 cannot.
  EXPECT_EQ(AddIntDimKey("1", '0'), (KeyFilterResult{'0', false}));
  EXPECT_EQ(AddIntDimKey("1", 'x').key, 0);
  EXPECT_FALSE(AddIntDimOkEnabled("0"));
  EXPECT_FALSE(AddIntDimOkEnabled(""));
  EXPECT_TRUE(AddIntDimOkEnabled("12"));
  EXPECT_EQ(SortFieldsFor(1), (QStringList{"Database Order", "Dimension Value"}));
  EXPECT_EQ(SortFieldsFor(3), (QStringList{"Database Order", "Dimension Value", "Short Name", "Long Name"}));
  // The argument n gives n + 1 fields here, because the database order is listed in front.
  EXPECT_EQ(SortFieldsFor(2).size(), 3);
  g_bRecalcAllHierarchies = true;
  CalcDialog d = LoadCalc();
  EXPECT_TRUE(d.allChosen);
  EXPECT_FALSE(d.currentEnabled);
  // Although passed false, this leaves the all-hierarchies flag true, and the next LoadCalc no
  // longer forces that choice.
  CalcOk(false);
  EXPECT_TRUE(g_bCalcAllHierarchies);
  d = LoadCalc();
  EXPECT_FALSE(d.allChosen);
  EXPECT_TRUE(d.currentEnabled) << "after that calculation both are offered again";
  // The recalculation question is a hierarchy's only.
  g_HierState.iLayout = 3;
  // With a change pending, only the layout can account for the missing question.
  g_HierState.bChanged = true;
  PromptRecalcHierarchy(*f);
  EXPECT_TRUE(busyUi.messages.isEmpty());
}

}  // namespace
}  // namespace dfn
