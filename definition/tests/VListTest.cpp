// The paged value lists without a window: a grid or list box and its scroll bar played by a
// fake control, the server by a script that lists positions ("V1", "V2", ...) and counts
// the pages asked for.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "ScriptedSession.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "modVList.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

constexpr int kRowTwips = 240;

// A grid (or list box) with its scroll bar. A value set raises the scroll bar's change,
// which the caller binds to ScrollVList.
class FakeControl : public IVListControl {
 public:
  explicit FakeControl(bool grid, int rowsThatFit) : grid(grid) {
    height = kRowTwips * (rowsThatFit + (grid ? 1 : 0));
  }

  void SetTags(const QString& t) override { tag = t; }
  int Height() const override { return height; }
  int Left() const override { return 60; }
  int Width() const override { return width; }
  void SetWidth(int twips) override { width = twips; }
  int RowHeight() const override { return kRowTwips; }
  bool HorizontalScrollBar() const override { return false; }
  void SetVisibleRows(int rows) override { visibleRows = rows; }
  int VisibleRows() const override { return visibleRows; }
  int RowCount() const override { return rowCount; }
  void SetRowCount(int rows) override { rowCount = rows; }
  int ColCount() const override { return 6; }
  void SetText(int col, int row, const QString& text) override {
    if (text.isEmpty()) texts.erase({col, row});
    else texts[{col, row}] = text;
    ++writes;
  }
  int ActiveRow() const override { return activeRow; }
  int ActiveCol() const override { return activeCol; }
  void SetActiveCell(int col, int row) override {
    activeCol = col;
    activeRow = row;
  }
  int ItemHeight() const override { return kRowTwips; }
  void ClearItems() override { items.clear(); }
  void AddItem(const QString& text) override { items << text; }
  int ListIndex() const override { return listIndex; }
  void SetListIndex(int index) override { listIndex = index; }
  int Value() const override { return value; }
  void SetValue(int v) override {
    v = std::clamp(v, std::min(1, max), std::max(1, max));
    if (v == value) return;
    value = v;
    if (onChange) onChange();
  }
  int Max() const override { return max; }
  void SetMax(int m) override { max = m; }
  void SetSmallChange(int c) override { smallChange = c; }
  void SetLargeChange(int c) override { largeChange = c; }
  bool BarVisible() const override { return barVisible; }
  void SetBarVisible(bool v) override { barVisible = v; }
  int BarLeft() const override { return 4200; }
  int BarWidth() const override { return 240; }

  QString Text(int col, int row) const {
    auto it = texts.find({col, row});
    return it == texts.end() ? QString() : it->second;
  }

  bool grid;
  int height = 0;
  int width = 4380;
  int visibleRows = 0, rowCount = 100, activeRow = 2, activeCol = 1, listIndex = -1, writes = 0;
  int value = 1, max = 1, smallChange = 0, largeChange = 0;
  bool barVisible = false;
  QString tag;
  QStringList items;
  std::map<std::pair<int, int>, QString> texts;
  std::function<void()> onChange;
};

class VList : public ::testing::Test, public ScriptedSession {
 protected:
  void SetUp() override {
    OpenScriptedSession();
    g_aVLists = QVector<VListInfo>(2);
    g_aVListCache.clear();
    g_bVListScrolling = false;
    g_iMaxFetch = 100;
    md.onExecute = [this](const std::string& text) { md.replies.push_back(Answer(Inner(QString::fromStdString(text)))); };
  }
  void TearDown() override {
    g_iMaxFetch = kDefaultMaxFetch;
    CloseScriptedSession();
  }

  ScriptedReply Answer(const QString& command) {
    static const QRegularExpression create(QStringLiteral("^Call VDL\\.CreateVList\\('[^']*', (\\d+)\\)$"));
    static const QRegularExpression page(
        QStringLiteral("^Call vdl\\.GetVList\\('[^']*','([^']*)','[^']*','[^']*',(\\d+),(\\d+)\\)$"));
    if (const auto m = create.match(command); m.hasMatch()) {
      if (refuseCreate) return ScriptedReply::Log("ERROR: no such dimension\n");
      return ScriptedReply::Data(ScriptedBlock::Scalar(
          ScriptedCell::Str("VL" + m.captured(1).toStdString() + "," + std::to_string(count))));
    }
    if (const auto m = page.match(command); m.hasMatch()) {
      const int columns = static_cast<int>(m.captured(1).split(' ').size());
      const int first = m.captured(2).toInt();
      fetched.push_back(first);
      ScriptedBlock b;
      b.edges.push_back(ScriptedEdge{"CITY", {}});
      b.fieldTypes = std::vector<int>(columns, 7);
      for (int i = first; i < first + m.captured(3).toInt() && i <= count; ++i) {
        b.edges[0].values.push_back("V" + std::to_string(i));
        std::vector<ScriptedCell> row;
        for (int k = 1; k <= columns; ++k) row.push_back(ScriptedCell::Str((k == 1 ? "V" : "C" + std::to_string(k) + "-") + std::to_string(i)));
        b.rows.push_back(row);
      }
      return ScriptedReply::Data(b);
    }
    return ScriptedReply{};
  }

  // A list of `count` values in a grid (or list box) that shows `rows` of them; the scroll
  // bar's change bound to ScrollVList as the window binds it.
  int Create(FakeControl& c, const QString& kind = QStringLiteral("LIST"), int columns = 1) {
    c.onChange = [&c, this] { ScrollVList(slotOf(c), c, false); };
    const int slot = CreateVList(kind, columns == 1 ? QStringLiteral("CITY") : QStringLiteral("CITY A B C D"),
                                 QStringLiteral("CITY"), c, c.grid ? QStringLiteral("SPREAD") : QStringLiteral("LISTBOX"),
                                 columns);
    return slot;
  }
  int slotOf(const FakeControl& c) const { return c.tag.toInt(); }

  int count = 0;
  bool refuseCreate = false;
  std::vector<int> fetched;
};

TEST_F(VList, PagesAreFetchedOnlyOutsideTheCacheAndTheShownRowsBeginWithTheTopRow) {
  struct Step {
    const char* what;
    int value;     // the scroll bar moved there, or a key when below 0
    int top;       // the list position shown first
    int fetch;     // the first position of the page fetched, 0 for none
    int pageRow;   // the page row shown first
  };
  struct Case {
    const char* name;
    int count, rows, pageSize;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"100,000 values", 100000, 10, 100,
       {{"the thumb at its end shows the last rows", 29998, 99991, 99901, 91},
        {"one arrow up moves one row, inside the page", 29997, 99990, 0, 90},
        {"Home shows the first page again", 1, 1, 1, 1},
        {"one arrow down moves one row", 2, 2, 0, 2},
        {"a jump fetches a page centred on the new top row", 15000, 49980, 49930, 51}}},
      {"an odd page size", 50, 3, 7,
       {{"a jump: a centred page", 20, 20, 17, 4},
        {"the end: the last page", 48, 48, 44, 5},
        {"the start: the first page", 1, 1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    count = c.count;
    g_iMaxFetch = c.pageSize;
    g_aVLists = QVector<VListInfo>(2);
    g_aVListCache.clear();
    fetched.clear();
    FakeControl grid(true, c.rows);
    const int slot = Create(grid);
    EXPECT_EQ(fetched, std::vector<int>{1}) << "the first page at creation";
    EXPECT_LE(grid.max, kVListMaxPositions);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.what);
      fetched.clear();
      const int writesBefore = grid.writes;
      grid.SetValue(s.value);
      const VListInfo& v = g_aVLists[slot];
      EXPECT_EQ(v.lTopIndex, s.top);
      EXPECT_EQ(fetched, s.fetch ? std::vector<int>{s.fetch} : std::vector<int>{});
      EXPECT_EQ(v.lTopIndex - v.lCacheStart + 1, s.pageRow);
      EXPECT_EQ(grid.Text(1, 2), "V" + QString::number(s.top));
      EXPECT_EQ(grid.Text(1, c.rows + 1), "V" + QString::number(s.top + c.rows - 1));
      // Only the shown rows are written (and the old ones cleared): no more than the grid holds.
      EXPECT_LE(grid.writes - writesBefore, grid.rowCount * grid.ColCount() + c.rows);
      EXPECT_NE(v.iLastScroll == 1, s.top != 1) << "the thumb sits on 1 only with the first row on top";
    }
  }
}

TEST_F(VList, AnEmptyListAndOneThatFitsShowNoScrollBar) {
  count = 0;
  FakeControl empty(true, 10);
  Create(empty);
  EXPECT_EQ(empty.max, 0);
  EXPECT_EQ(empty.largeChange, 1);
  EXPECT_EQ(empty.rowCount, 1) << "the header row alone";
  EXPECT_TRUE(empty.texts.empty());
  EXPECT_TRUE(fetched.empty()) << "an empty list has no page to fetch";

  count = 5;
  FakeControl fits(true, 10);
  fits.barVisible = true;
  fits.width = 4140;
  Create(fits);
  EXPECT_FALSE(fits.barVisible);
  EXPECT_EQ(fits.width, 4380) << "widened by the scroll bar";
  EXPECT_EQ(fits.rowCount, 6);
  EXPECT_EQ(fits.Text(1, 6), "V5");

  // Values added until they no longer fit: the grid narrows to the scroll bar's left edge.
  g_aVLists[1].lCount = 25;
  UpdateVListScrollBar(1, fits);
  EXPECT_TRUE(fits.barVisible);
  EXPECT_EQ(fits.width, 4200 - 60);
  EXPECT_EQ(fits.rowCount, 11);
  EXPECT_EQ(fits.max, 16);
}

TEST_F(VList, KeysPageTheListOnlyFromItsFirstAndLastRows) {
  count = 1000;
  FakeControl grid(true, 10);
  const int slot = Create(grid);
  // Down on a middle row is left to the grid.
  grid.activeRow = 5;
  PageVListByKey(40, slot, grid);
  EXPECT_EQ(g_aVLists[slot].lTopIndex, 1);
  // Down on the last row moves the list by one row and keeps the last row active.
  grid.activeRow = 11;
  PageVListByKey(40, slot, grid);
  EXPECT_EQ(g_aVLists[slot].lTopIndex, 2);
  EXPECT_EQ(grid.activeRow, 11);
  // Up on row 2 moves it back; Page Down pages by the shown rows.
  grid.activeRow = 2;
  PageVListByKey(38, slot, grid);
  EXPECT_EQ(g_aVLists[slot].lTopIndex, 1);
  PageVListByKey(34, slot, grid);
  EXPECT_EQ(grid.activeRow, 11);
  EXPECT_GT(g_aVLists[slot].lTopIndex, 10);
  PageVListByKey(35, slot, grid);
  EXPECT_EQ(g_aVLists[slot].lTopIndex, 991);
  PageVListByKey(36, slot, grid);
  EXPECT_EQ(g_aVLists[slot].lTopIndex, 1);

  // A list box with nothing selected ignores the keys; Page Down selects the last shown entry.
  FakeControl list(false, 8);
  const int picker = Create(list, QStringLiteral("PULLDOWN"));
  EXPECT_FALSE(list.barVisible) << "a PULLDOWN list never shows its scroll bar";
  EXPECT_EQ(list.items.size(), 8);
  PageVListByKey(34, picker, list);
  EXPECT_EQ(g_aVLists[picker].lTopIndex, 1);
  list.listIndex = 3;
  PageVListByKey(34, picker, list);
  EXPECT_EQ(list.listIndex, 7);
  EXPECT_EQ(list.items.front(), "V" + QString::number(g_aVLists[picker].lTopIndex));
  const int top = g_aVLists[picker].lTopIndex;
  PageVListByKey(40, picker, list);
  EXPECT_EQ(g_aVLists[picker].lTopIndex, top + 1);
}

TEST_F(VList, SlotsCacheWritesReEntryAndKill) {
  count = 300;
  FakeControl grid(true, 10), list(false, 8), third(true, 10);
  EXPECT_EQ(Create(grid, QStringLiteral("HIERARCHY"), 5), 0);
  EXPECT_EQ(Create(list, QStringLiteral("PULLDOWN")), 1);
  EXPECT_EQ(grid.tag, "0");
  EXPECT_EQ(list.tag, "1");
  EXPECT_EQ(Create(third), 2) << "a third list grows the table";
  EXPECT_EQ(g_aVLists.size(), 4);
  // A hierarchy leaves grid column 3 to the buttons.
  EXPECT_EQ(grid.Text(2, 2), "C2-1");
  EXPECT_EQ(grid.Text(3, 2), "");
  EXPECT_EQ(grid.Text(4, 2), "C3-1");
  EXPECT_EQ(grid.Text(6, 2), "C5-1");

  // An edited text stays in the page: the next repaint shows it, with nothing fetched.
  grid.SetValue(2);
  fetched.clear();
  WriteVListCell(0, 3, 2, QStringLiteral("O'Neil"));
  grid.SetValue(3);
  EXPECT_TRUE(fetched.empty());
  EXPECT_EQ(grid.Text(2, 2), "O'Neil");

  // The scroll bar moved by the scroll itself (its thumb) does not scroll again.
  fetched.clear();
  grid.SetValue(150);
  EXPECT_EQ(fetched.size(), 1u);

  KillVList(0);
  EXPECT_EQ(SentMatching("Call VDL.KillVList").join('|'), "Call VDL.KillVList('VL0')");
  EXPECT_TRUE(g_aVLists[0].strDimension.isEmpty());
  EXPECT_EQ(Create(grid), 0) << "the freed slot is taken again";

  refuseCreate = true;
  FakeControl refused(true, 10);
  const int slot = Create(refused);
  EXPECT_TRUE(g_aVLists[slot].strDimension.isEmpty()) << "a refused creation leaves the slot free";
  EXPECT_EQ(refused.tag, QString::number(slot));
  ASSERT_FALSE(ui.messages.isEmpty());
  EXPECT_EQ(ui.messages.back().title, "Virtual List Box Error");
}

}  // namespace
