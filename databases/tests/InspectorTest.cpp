// The inspector's logic over its grids and tabs against a scripted server: loading a group
// from the reply rows, the locks, the write-back with its refusal and the USERDATA rule.
#include "BrowserFixture.h"
#include "DictionaryDialogs.h"
#include "DictionaryWindows.h"
#include "Inspector.h"

namespace {

using controls::CellKind;

// Tabs, two grids and a window record live in the fixture itself; SetUp links them by pointer and
// publishes the record through g_frmInspector. A test selects a browser item, calls
// RefreshInspector, then reads the cells that the scripted rows produced.
class Inspector : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("DEMO")] = {{QStringLiteral("Variable"), {"price", "units"}}};
    AddDatabase(QStringLiteral("DEMO"));
    tabs.SetCaptions(QStringLiteral("&Properties|&Advanced"));
    tabs.onClick = [] { InspectorTabClick(); };
    for (auto& g : grids) g.SetMaxCols(2);
    window.tabProp = &tabs;
    window.ssProp[0] = &grids[0];
    window.ssProp[1] = &grids[1];
    window.onShow = [this] { window.visible = true; };
    g_frmInspector = &window;
    BrowserHooks().IsInspectorChecked = [this] { return ticked; };
    // Clearing the global here is what lets a test see that the window is gone, while the count
    // shows it was asked to go once.
    DictionaryDialogs().UnloadInspector = [this] {
      ++unloads;
      g_frmInspector = nullptr;
    };
    DictionaryWindows().OpenDefinition = [](const QString&, const QString&) {};
    // The first row is a header and the others are properties, with fields split at ">>>": a kind,
    // a lock flag, the key, the label, the value and, for kinds 8 and 7, an extra field. Here 8
    // ends up as a combo box, whose choices are split at the TAB, and 7 as a button.
    On("Call vdl.GetProperty('units', 'ALL','STANDARD')",
       List({"-1>>>1", "1>>>FALSE>>>NAME>>>Name>>>units>>>", "1>>>FALSE>>>DATABASE>>>Database>>>DEMO>>>",
             "1>>>FALSE>>>DESCRIPTION>>>Description>>>Units\tsold>>>",
             "8>>>false>>>USERDATA>>>User Visible>>>YES>>>YES\tNO", "7>>>True>>>LINK>>>Link>>>x>>>Go"}));
    // Both header fields are 0 here, against -1 and 1 in the other group. The value itself ends in
    // ">", so four of them meet before the row ends.
    On("Call vdl.GetProperty('units', 'ALL','ADVANCED')",
       List({"0>>>0", "1>>>TRUE>>>DEFINITION>>>Definition>>>DECIMAL <product>>>>"}));
  }
  // The pointer goes first because the window it names is a member of this fixture, and the dialog
  // services are reset because UnloadInspector captured this fixture.
  void TearDown() override {
    g_frmInspector = nullptr;
    ResetDictionaryDialogs();
    DictionaryWindows() = DictionaryWindowServices{};
    BrowserTest::TearDown();
  }
  void Select(const QString& path) { items.SetListIndex(IndexOf(path)); }
  // The user types a value into row r of the Properties grid.
  void Type(int r, const QString& value) {
    // The cell must hold the new text before the change is reported, since InspectorCellChanged is
    // given just the grid, column and row.
    grids[0].SetText(2, r, value);
    InspectorCellChanged(0, 2, r);
  }

  controls::IndexTabItems tabs;
  controls::GridCells grids[2];
  InspectorWindow window;
  bool ticked = true;
  int unloads = 0;
};

TEST_F(Inspector, AnObjectsPropertiesFillTheGridAsTheServerDescribesThem) {
  Select("\\DEMO\\Variable\\units");
  RefreshInspector();
  // One request in all: the Advanced group is not fetched until its tab is picked.
  EXPECT_EQ(SentMatching("Call vdl.GetProperty"), QStringList{"Call vdl.GetProperty('units', 'ALL','STANDARD')"});
  const controls::GridCells& g = grids[0];
  // Six reply rows less the header.
  ASSERT_EQ(g.MaxRows(), 5);
  EXPECT_EQ(g.Text(1, 3), "Description");
  EXPECT_EQ(g.Text(2, 3), "Units,sold") << "a TAB shows as a comma";
  EXPECT_EQ(g.Kind(2, 4), CellKind::ComboBox);
  EXPECT_EQ(g.ComboItems(2, 4), (QStringList{"YES", "NO"}));
  EXPECT_EQ(g.Kind(2, 5), CellKind::Button);
  // Row 1 is always read-only, labels too, and "true" in any case locks a value.
  EXPECT_FALSE(g.IsEditable(2, 1)) << "the first property row, though not locked by the server";
  EXPECT_TRUE(g.IsEditable(2, 2));
  EXPECT_TRUE(g.IsEditable(2, 3));
  EXPECT_FALSE(g.IsEditable(1, 3));
  EXPECT_FALSE(g.IsEditable(2, 5));
  EXPECT_EQ(g.Look(2, 3).editLength, kInspectorValueLength);
  EXPECT_TRUE(tabs.TabEnabled(1));
  EXPECT_TRUE(window.openVisible);
  EXPECT_TRUE(window.gridVisible[0]);
  EXPECT_TRUE(window.visible);
  // Grid row r is entry r + 1 of g_aInspectorRows, so DESCRIPTION in row 3 is entry 4.
  EXPECT_EQ(g_aInspectorRows.at(4).strKey, "DESCRIPTION");
  EXPECT_EQ(window.tag, "units");

  // The Advanced tab: its header enables nothing.
  tabs.UserPick(1);
  EXPECT_EQ(grids[1].MaxRows(), 1);
  EXPECT_FALSE(window.gridVisible[0]);
  EXPECT_FALSE(tabs.TabEnabled(1));
  EXPECT_FALSE(window.openVisible);
  // A refresh comes back on the Properties tab.
  RefreshInspector();
  EXPECT_EQ(tabs.Tab(), 0);
  EXPECT_TRUE(window.gridVisible[0]);
  // Zero again means that each raise of the busy state was matched by a release.
  EXPECT_EQ(ui.busyLevel, 0);
}

TEST_F(Inspector, NoObjectSelectedSendsNothing) {
  for (const char* item : {"\\DEMO", "\\DEMO\\Variable"}) {
    // Emptied on each pass, so that the check below speaks for this item alone.
    md.sent.clear();
    Select(item);
    RefreshInspector();
    EXPECT_TRUE(md.sent.empty()) << item;
    EXPECT_EQ(grids[0].MaxRows(), 0) << item;
    EXPECT_FALSE(tabs.TabEnabled(1)) << item;
    EXPECT_FALSE(window.openVisible) << item;
  }
  // Unticked, the window goes.
  ticked = false;
  RefreshInspector();
  EXPECT_EQ(unloads, 1);
  EXPECT_EQ(g_frmInspector, nullptr);
}

TEST_F(Inspector, ARefusedLoadOrWriteShowsTheServersText) {
  // The rule names just the start of the command, so it answers whatever group is asked for.
  On("Call vdl.GetProperty('price'", ScriptedReply::Log("price is not an object of any attached database\n"));
  Select("\\DEMO\\Variable\\price");
  RefreshInspector();
  EXPECT_EQ(ui.messages.at(0).title, "Inspector Error");
  EXPECT_EQ(ui.messages.at(0).text, "price is not an object of any attached database");

  Select("\\DEMO\\Variable\\units");
  RefreshInspector();
  On("Call vdl.SetProperty", ScriptedReply::Log("the property DESCRIPTION cannot be set\n"));
  Type(3, "It's new");
  EXPECT_EQ(ui.messages.last().title, "Property Error");
  EXPECT_EQ(grids[0].Text(2, 3), "Units,sold") << "the shown value comes back";
  // The row's remembered value stays at the old text too, not just the cell.
  EXPECT_EQ(g_aInspectorRows.at(4).strShownValue, "Units,sold");
  EXPECT_TRUE(window.enabled);
}

TEST_F(Inspector, AWriteGoesIntoTheObjectsDatabaseAndUserDataNoTakesItOutOfTheView) {
  Select("\\DEMO\\Variable\\units");
  RefreshInspector();
  Type(3, R"(It's C:\new)");
  // (As the Director takes it: one level of quoting off.)
  EXPECT_EQ(SentMatching("Call vdl.SetProperty").last().toStdString(),
            R"(Call vdl.SetProperty('DEMO','units','DESCRIPTION,It\'s C:\\new'))");
  // The remembered value is the text as typed, without the escapes that were sent: a later refusal
  // would have this to put back.
  EXPECT_EQ(g_aInspectorRows.at(4).strShownValue, R"(It's C:\new)");

  // All Objects: nothing more; User Visible: the object leaves; Search Results: the search runs again.
  On("Call vdl.SetProperty('DEMO','units','USERDATA,NO')", ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("NO"))));
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::AllObjects, true);
  // Row 4 is USERDATA, the fifth entry after the reply's header is counted.
  Type(4, "NO");
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"price", "units"}));
  SetViewChecked(BrowserView::AllObjects, false);
  SetViewChecked(BrowserView::UserVisible, true);
  Type(4, "NO");
  EXPECT_EQ(Folder("DEMO", "Variable"), QStringList{"price"});
  EXPECT_EQ(items.List(items.ListIndex()), "price") << "the selection moved to the item above";
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::SearchResults, true);
  Type(4, "NO");
  // A count of one also shows that the two earlier writes, made in the other views, started no
  // search.
  EXPECT_EQ(SentMatching("Call sch.Build(NA, 'EXECUTE')").size(), 1);
}

TEST_F(Inspector, ResizingKeepsTheSmallestSizeExceptWhenMaximised) {
  // With the first flag set, no layout is applied, even at a large size.
  EXPECT_FALSE(InspectorResizeLayout(true, false, 5000, 5000).apply);
  const InspectorLayout small = InspectorResizeLayout(false, false, 1500, 2000);
  // A window of 1500 by 2000 is raised to 2000 by 3000.
  EXPECT_EQ(small, (InspectorLayout{true, 2000, 3000, 1750, 2000, 1200, 1100, 460, 760}));
  // With the second flag set the same 1500 is kept, although it is below the minimum of 2000.
  EXPECT_EQ(InspectorResizeLayout(false, true, 1500, 2000).windowWidth, 1500);
}

}  // namespace
