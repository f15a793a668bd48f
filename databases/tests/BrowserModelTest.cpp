// The browser model without a window: the fill, sorted inserts and removals, the table of
// attached databases, the selection queries and the views.
#include "BrowserEvents.h"
#include "BrowserFixture.h"

namespace {

// Two scripted databases, keyed by folder name, whose objects come in mixed letter case and partly
// out of alphabetical order, so a test can tell kept reply order from sorting. Folders left out
// here, such as Formula and Model, come back empty.
class BrowserModel : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"PRODUCT", "Time"}},
                                        {QStringLiteral("Variable"), {"units", "PRICE"}},
                                        {QStringLiteral("Program"), {"report"}}};
    objects[QStringLiteral("BUDGET")] = {{QStringLiteral("Dimension"), {"time"}},
                                         {QStringLiteral("Variable"), {"units"}}};
  }
};

}  // namespace

TEST_F(BrowserModel, AFilledDatabaseShowsItsSevenFoldersCollapsedWithTheObjectsInReplyOrder) {
  AddDatabase(QStringLiteral("  sales "), QStringLiteral("local"));
  // Thirteen rows: one database, seven folders and five objects. Object names are shown in lower
  // case, and units stays ahead of price because the fill keeps the reply's order and does not
  // sort.
  EXPECT_EQ(Texts(), (QStringList{"SALES", "Dimension", "product", "time", "Formula", "Model", "Program", "report",
                                  "Relation", "Valueset", "Variable", "units", "price"}));
  EXPECT_TRUE(items.Expand(0));
  for (const QString& folder : BrowserFolders()) {
    const int f = IndexOf("\\SALES\\" + folder);
    // IndexOf gives -1 for a path that is not in the outline, so the test has to stop here before
    // such an index reaches Expand.
    ASSERT_GE(f, 0) << folder.toStdString();
    EXPECT_FALSE(items.Expand(f)) << folder.toStdString();
  }
  // Every object carries its own folder's picture, the last folder's included.
  EXPECT_EQ(items.Image(IndexOf("\\SALES\\Dimension\\time")), "Dimension");
  EXPECT_EQ(items.Image(IndexOf("\\SALES\\Program\\report")), "Program");
  EXPECT_EQ(items.Image(IndexOf("\\SALES\\Variable\\price")), "Variable");
  EXPECT_EQ(items.Image(IndexOf("\\SALES\\Dimension")), "");
  EXPECT_FALSE(g_bSetItemImages);

  // One db.GetObj per folder in the fixed order, with the view's visibility flag.
  const QStringList getObj = SentMatching("call db.GetObj");
  ASSERT_EQ(getObj.size(), 7);
  // YES goes with the User Visible view; with All Objects checked the same argument is NO, as the
  // next test shows.
  EXPECT_EQ(getObj.first(), "call db.GetObj('SALES', 'Dimension','YES')");
  EXPECT_EQ(getObj.last(), "call db.GetObj('SALES', 'Variable','YES')");
  // The table holds the same canonical name as the outline, the location upper case.
  EXPECT_EQ(g_aAttachedDbs[0].strName, "SALES");
  EXPECT_EQ(g_aAttachedDbs[0].strLocation, "LOCAL");
  EXPECT_EQ(window.lblDB[0], "SALES");
}

TEST_F(BrowserModel, NameFormsByServerSystemAndAnEmptyDatabase) {
  // The server system decides the form of the name while the database is added, so it has to be
  // set first. On UNIX the blanks go but the letter case stays.
  g_Session.strServerSystem = QStringLiteral("UNIX");
  AddDatabase(QStringLiteral(" Empty "));
  EXPECT_EQ(items.List(0), "Empty");
  EXPECT_EQ(g_aAttachedDbs[0].strName, "Empty");
  EXPECT_EQ(items.ListCount(), 8);  // the database and seven empty folders
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::AllObjects, true);
  AddDatabase(QStringLiteral("it's"));
  // The doubled backslash in the literal is one character in the text sent. It escapes the
  // apostrophe, which would otherwise end the quoted argument after "it".
  EXPECT_EQ(SentMatching("call db.GetObj").last(), "call db.GetObj('it\\'s', 'Variable','NO')");
}

TEST_F(BrowserModel, TheTableGrowsByOneSlotAndADetachedSlotIsReused) {
  for (const char* name : {"A", "B", "C", "D"}) AddDatabase(QString::fromLatin1(name));
  ASSERT_EQ(g_aAttachedDbs.size(), 4);
  AddDatabase(QStringLiteral("a"));  // already recorded under its canonical name
  EXPECT_EQ(g_aAttachedDbs.size(), 4);
  // Detaching empties the name and leaves the slot where it is, so C and D keep indexes 2 and 3.
  // The list of attached databases follows slot order, which is why E, taking over B's slot, is
  // listed second and not last.
  DetachDatabase(QStringLiteral("B"));
  EXPECT_EQ(g_aAttachedDbs[1].strName, "");
  EXPECT_EQ(SentMatching("upd"), (QStringList{"upd B"}));
  EXPECT_EQ(SentMatching("call vdl.DBOp"), (QStringList{"call vdl.DBOp('db close', 'B')"}));
  EXPECT_EQ(IndexOf("\\B"), -1);
  AddDatabase(QStringLiteral("E"));
  EXPECT_EQ(g_aAttachedDbs[1].strName, "E");
  EXPECT_EQ(g_aAttachedDbs.size(), 4);
  QStringList names;
  EXPECT_EQ(GetAttachedDatabases(names), 4);
  EXPECT_EQ(names, (QStringList{"A", "E", "C", "D"}));
}

TEST_F(BrowserModel, SortedInsertsKeepFolderOrderAndTheCurrentItem) {
  AddDatabase(QStringLiteral("SALES"));
  AddDatabase(QStringLiteral("BUDGET"));
  const int current = IndexOf("\\BUDGET\\Variable\\units");
  // This item lies below every row the loop adds to SALES, so its index has to move with each of
  // them. Five of the six cases add a row; PRODUCT is already listed and adds none.
  items.SetListIndex(current);
  struct Case {
    const char* type;
    const char* name;
    const char* folder;
    QStringList expected;  // the folder's objects afterwards
  };
  // All cases work on one outline, so each expected list builds on the earlier ones and their
  // order matters. Promo sorts after product because d comes before m in the fourth letter. The
  // row for zz has to land above BUDGET, which directly follows the last folder of SALES, and the
  // object called formula must not be mistaken for the Formula folder.
  const Case cases[] = {
      {"DIMENSION", "Promo", "Dimension", {"product", "promo", "time"}},   // between two
      {"dimension", "AAA", "Dimension", {"aaa", "product", "promo", "time"}},  // first
      {"Dimension", "PRODUCT", "Dimension", {"aaa", "product", "promo", "time"}},  // listed: nothing
      {"VARIABLE", "zz", "Variable", {"units", "price", "zz"}},           // last of the database's last folder
      {"FORMULA", "margin", "Formula", {"margin"}},                        // an empty folder
      {"DIMENSION", "formula", "Dimension", {"aaa", "formula", "product", "promo", "time"}},  // a folder's name
  };
  for (const Case& c : cases) {
    // A fresh variable for each round, because the call can write a resolved database name back
    // into it, as it does for ACTIVE in the next test.
    QString db = QStringLiteral("SALES");
    EXPECT_TRUE(InsertObjectInBrowser(db, c.type, c.name)) << c.name;
    QStringList folder;
    GetFolderObjects(QStringLiteral("SALES"), c.folder, folder);
    EXPECT_EQ(folder, c.expected) << c.name;
  }
  // Collapsed folders stay collapsed, the new objects carry their folder's picture, and the
  // item that was current before stays current.
  EXPECT_FALSE(items.Expand(IndexOf("\\SALES\\Dimension")));
  EXPECT_EQ(items.Image(IndexOf("\\SALES\\Dimension\\promo")), "Dimension");
  EXPECT_EQ(items.Image(IndexOf("\\SALES\\Formula\\margin")), "Formula");
  // Compared by path, since the old index in current belongs to a different row after the inserts.
  EXPECT_EQ(items.FullPath(items.ListIndex()), "\\BUDGET\\Variable\\units");
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(BrowserModel, InsertIntoTheSelectedDatabaseAndIntoOneThatIsNotShown) {
  AddDatabase(QStringLiteral("SALES"));
  AddDatabase(QStringLiteral("BUDGET"));
  items.SetListIndex(IndexOf("\\BUDGET\\Dimension"));
  // ACTIVE is a placeholder for the database of the selected item. A folder of BUDGET is selected,
  // so the object goes there and the variable comes back holding the real name.
  QString active = QStringLiteral("ACTIVE");
  EXPECT_TRUE(InsertObjectInBrowser(active, QStringLiteral("DIMENSION"), QStringLiteral("geo")));
  EXPECT_EQ(active, "BUDGET");
  EXPECT_GE(IndexOf("\\BUDGET\\Dimension\\geo"), 0);
  QString missing = QStringLiteral("NOWHERE");
  // The result is true although nothing could be inserted; the unknown database is reported by a
  // message instead. A caller therefore can't take true as proof that the object is now in the
  // outline.
  EXPECT_TRUE(InsertObjectInBrowser(missing, QStringLiteral("DIMENSION"), QStringLiteral("x")));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
}

TEST_F(BrowserModel, RemovalStaysInsideTheObjectsOwnDatabase) {
  AddDatabase(QStringLiteral("SALES"));
  AddDatabase(QStringLiteral("BUDGET"));
  items.SetListIndex(IndexOf("\\BUDGET\\Variable\\units"));
  QString name = QStringLiteral("units");
  // Without a database argument the removal works in the selected item's database, here BUDGET.
  // SALES has a units of its own higher up in the outline, so a search by name from the top would
  // take out the wrong row. The name is handed back in upper case.
  EXPECT_TRUE(RemoveObjectFromBrowser(name));
  EXPECT_EQ(name, "UNITS");
  EXPECT_EQ(IndexOf("\\BUDGET\\Variable\\units"), -1);
  EXPECT_GE(IndexOf("\\SALES\\Variable\\units"), 0);  // the other database's object stays
  name = QStringLiteral("Units");
  EXPECT_TRUE(RemoveObjectFromBrowser(name, QStringLiteral("SALES")));
  EXPECT_EQ(IndexOf("\\SALES\\Variable\\units"), -1);
}

TEST_F(BrowserModel, TheSearchResultsViewRefusesEditsAndIsFilledFromTheSearch) {
  AddDatabase(QStringLiteral("SALES"));
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::SearchResults, true);
  const QStringList before = Texts();
  QString db = QStringLiteral("SALES");
  QString name = QStringLiteral("units");
  // False means that this view takes no edits at all, unlike the true that comes back for a
  // database that is not shown.
  EXPECT_FALSE(InsertObjectInBrowser(db, QStringLiteral("DIMENSION"), QStringLiteral("new")));
  EXPECT_FALSE(RemoveObjectFromBrowser(name));
  EXPECT_EQ(Texts(), before);

  // Installed objects in this view run the search again instead.
  On(QStringLiteral("Call sch.Build"), List({"SALES,1", "Dimension,2", "Product,3", "Variable,2", "units,3"}));
  md.replies.clear();
  // AddInstalledObjects works from the reply that the last command left. The automatic answers are
  // therefore switched off while that reply is queued by hand, and switched on again before the
  // call, whose own commands need them.
  md.onExecute = nullptr;
  md.replies.push_back(List({"newdim,DIMENSION"}));  // the reply the installer left
  ASSERT_TRUE(ServerExecute(QStringLiteral("x")));
  md.onExecute = [this](const std::string& text) { md.replies.push_back(Answer(QString::fromStdString(text))); };
  QString installedIn;
  AddInstalledObjects(installedIn);
  EXPECT_EQ(SentMatching("vdl.view"), (QStringList{"vdl.view = 'SEARCH'"}));
  EXPECT_EQ(SentMatching("Call sch.Build"), (QStringList{"Call sch.Build(NA, 'EXECUTE')"}));
  // The search replaces the whole outline: five rows in the order and letter case of its reply,
  // without the folders it did not name. The installed newdim does not appear, because the search
  // result alone decides what is shown.
  EXPECT_EQ(Texts(), (QStringList{"SALES", "Dimension", "Product", "Variable", "units"}));
  EXPECT_EQ(items.FullPath(2), "\\SALES\\Dimension\\Product");
  EXPECT_EQ(items.Image(2), "Dimension");
  EXPECT_EQ(items.Image(4), "Variable");
  EXPECT_EQ(items.ListIndex(), 0);
  EXPECT_EQ(window.strCaption, "Database Browser (Search Results)");
}

TEST_F(BrowserModel, InstalledObjectsGoToTheirSortedPlaces) {
  AddDatabase(QStringLiteral("SALES"));
  // The installer's lines give a name and a type but no database, so the selection has to supply
  // it. The name found is handed back through db.
  items.SetListIndex(IndexOf("\\SALES\\Dimension"));
  md.onExecute = nullptr;
  md.replies.push_back(List({"geo,DIMENSION", "margin,FORMULA"}));
  ASSERT_TRUE(ServerExecute(QStringLiteral("x")));
  QString db;
  AddInstalledObjects(db);
  EXPECT_EQ(db, "SALES");
  EXPECT_GE(IndexOf("\\SALES\\Dimension\\geo"), 0);
  EXPECT_GE(IndexOf("\\SALES\\Formula\\margin"), 0);
  EXPECT_TRUE(items.Visible());
}

TEST_F(BrowserModel, SelectionQueries) {
  EXPECT_EQ(GetSelectedDatabase(), "**NONE**");
  EXPECT_EQ(GetSelectedObjectType(), "");
  // The entry already in the list shows that a query without a result returns 0 and neither clears
  // nor fills the list. Callers have to go by the count.
  QStringList untouched{"keep"};
  EXPECT_EQ(GetFolderObjects(QStringLiteral("SALES"), QStringLiteral("Dimension"), untouched), 0);
  AddDatabase(QStringLiteral("SALES"));
  AddDatabase(QStringLiteral("BUDGET"), QStringLiteral("remote"));
  // With no current item the query falls back to slot 0, not to the database added last.
  items.SetListIndex(-1);
  EXPECT_EQ(GetSelectedDatabase(), "SALES");  // slot 0
  // An empty slot 0 gives an empty string even though BUDGET is still attached in slot 1. That
  // differs from the **NONE** returned before anything was attached, so a caller has to expect
  // both.
  g_aAttachedDbs[0].strName.clear();
  EXPECT_EQ(GetSelectedDatabase(), "");
  g_aAttachedDbs[0].strName = QStringLiteral("SALES");

  items.SetListIndex(0);
  EXPECT_EQ(GetSelectedObjectType(), "");
  items.SetListIndex(IndexOf("\\BUDGET\\Dimension\\time"));
  EXPECT_EQ(GetSelectedDatabase(), "BUDGET");
  EXPECT_EQ(GetSelectedObjectType(), "Dimension");
  // Only the row of an object has a type. A folder row gives an empty string, just as the database
  // row did above, although its own text is a type name.
  items.SetListIndex(IndexOf("\\BUDGET\\Dimension"));
  EXPECT_EQ(GetSelectedObjectType(), "");
  EXPECT_EQ(GetSelectedContext(), "LOCAL");
  EXPECT_EQ(GetDatabaseLocation(QStringLiteral("BUDGET")), "REMOTE");
  // The lookup compares names exactly, so it needs the canonical form that the table holds.
  EXPECT_EQ(GetDatabaseLocation(QStringLiteral("budget")), "");

  EXPECT_EQ(GetFolderObjects(QStringLiteral("SALES"), QStringLiteral("Model"), untouched), 0);
  EXPECT_EQ(untouched, (QStringList{"keep"}));
  EXPECT_EQ(GetFolderObjects(QStringLiteral("SALES"), QStringLiteral("DIMENSION"), untouched), 0);  // exact
  QVector<ObjectEntry> all;
  // Two dimensions, one program and two variables, taken folder by folder. Each entry pairs the
  // displayed name with the text of its folder.
  EXPECT_EQ(ListDatabaseObjects(QStringLiteral("SALES"), all), 5);
  EXPECT_EQ(all.first(), (ObjectEntry{"product", "Dimension"}));
  EXPECT_EQ(all.last(), (ObjectEntry{"price", "Variable"}));
}

TEST_F(BrowserModel, StatusPanelAndMenusFollowTheSelection) {
  UpdateBrowserStatus();
  EXPECT_FALSE(menus["mnuDictionary"]);
  EXPECT_FALSE(menus["mnuView"]);
  AddDatabase(QStringLiteral("SALES"));
  items.SetListIndex(IndexOf("\\SALES\\Variable\\units"));
  UpdateBrowserStatus();
  EXPECT_EQ(window.lblDB[0], "SALES");
  EXPECT_EQ(window.lblDB[1], "units");
  EXPECT_TRUE(menus["mnuDictionary"]);
  EXPECT_TRUE(menus["mnuTools"]);
  // Without a current item the first label still names the database in slot 0, while the object
  // label is cleared and the Dictionary menu goes off although a database is attached.
  items.SetListIndex(-1);
  UpdateBrowserStatus();
  EXPECT_EQ(window.lblDB[0], "SALES");
  EXPECT_EQ(window.lblDB[1], "");
  EXPECT_FALSE(menus["mnuDictionary"]);
}

TEST_F(BrowserModel, RebuildAndViewRefresh) {
  AddDatabase(QStringLiteral("SALES"));
  AddDatabase(QStringLiteral("BUDGET"));
  const auto table = g_aAttachedDbs;
  md.sent.clear();
  RefreshBrowserView();  // User Visible
  EXPECT_EQ(SentMatching("vdl.view"), (QStringList{"vdl.view = 'USER'"}));
  EXPECT_EQ(SentMatching("call db.GetObj").size(), 14);
  // Two databases with seven folders each, then five objects for SALES and two for BUDGET: 23
  // rows. The table must come through the rebuild with the same slots.
  EXPECT_EQ(items.ListCount(), 2 + 14 + 7);
  EXPECT_EQ(g_aAttachedDbs.size(), table.size());
  EXPECT_EQ(g_aAttachedDbs[1].strName, table[1].strName);
  EXPECT_EQ(window.strCaption, "Database Browser (User Visible)");

  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::AllObjects, true);
  md.sent.clear();
  // A refresh sends nothing while All Objects is checked. Switching to that view with
  // ViewAllObjects does send the fill commands.
  RefreshBrowserView();
  EXPECT_TRUE(md.sent.empty());
}

TEST_F(BrowserModel, TheViewCommandsDoNothingForTheCheckedViewOrADisabledSearch) {
  AddDatabase(QStringLiteral("SALES"));
  md.sent.clear();
  ViewUserVisibleObjects();
  ViewSearchResults();  // no search applied yet: the item is disabled
  EXPECT_TRUE(md.sent.empty());
  ViewAllObjects();
  EXPECT_EQ(SentMatching("vdl.view"), (QStringList{"vdl.view = 'ALL'"}));
  EXPECT_EQ(SentMatching("call db.GetObj").first(), "call db.GetObj('SALES', 'Dimension','NO')");
  EXPECT_TRUE(IsViewChecked(BrowserView::AllObjects));
  EXPECT_FALSE(IsViewChecked(BrowserView::UserVisible));
  EXPECT_EQ(window.strCaption, "Database Browser (All Objects)");
}

TEST_F(BrowserModel, DetachStopsWhenAWindowRefusesOrTheUpdateFailsAndTheUserKeepsTheDatabase) {
  AddDatabase(QStringLiteral("SALES"));
  // One editor window is open, and its "1" leads to slot 1 of g_aEditorSlots, which belongs to
  // SALES. Unloading it raises g_bDialogCancelled, the way a window refuses to close, and the
  // detach has to notice that before it sends the update.
  ChildWindowHooks().Count = [] { return 1; };
  ChildWindowHooks().Info = [](int) { return ChildWindowInfo{true, "1", "EDITOR"}; };
  ChildWindowHooks().Unload = [](int) { g_bDialogCancelled = true; };
  g_aEditorSlots[1] = EditorSlot{"SALES", "REPORT", -1, "LOCAL"};
  md.sent.clear();
  DetachDatabase(QStringLiteral("SALES"));
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_TRUE(md.sent.empty());
  EXPECT_GE(IndexOf("\\SALES"), 0);

  ResetChildWindowHooks();
  // With no window in the way, the update now fails. Answering No sends no close, keeps the slot
  // and raises the cancel flag; answering Yes closes the database despite the error. The flag is
  // still true when that last call starts, so the detach itself has to clear it.
  On(QStringLiteral("upd"), ScriptedReply::Log("ERROR: database SALES cannot be written"));
  ui.answers = {MsgAnswer::No};
  DetachDatabase(QStringLiteral("SALES"));
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_TRUE(SentMatching("call vdl.DBOp").isEmpty());
  EXPECT_EQ(g_aAttachedDbs[0].strName, "SALES");
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.startsWith("ERROR: database SALES cannot be written"));

  ui.answers = {MsgAnswer::Yes};
  DetachDatabase(QStringLiteral("SALES"));
  EXPECT_FALSE(g_bDialogCancelled);
  EXPECT_EQ(SentMatching("call vdl.DBOp"), (QStringList{"call vdl.DBOp('db close', 'SALES')"}));
  EXPECT_EQ(items.ListCount(), 0);
  EXPECT_EQ(g_aAttachedDbs[0].strName, "");
}

TEST_F(BrowserModel, OpeningTheSelectedObjectByItsType) {
  AddDatabase(QStringLiteral("SALES"));
  items.SetListIndex(IndexOf("\\SALES\\Dimension\\product"));
  On(QStringLiteral("call vdl.Obj"), ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("DIMENSION"))));
  OpenSelectedObject();
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(SentMatching("call vdl.Obj"), (QStringList{"call vdl.Obj('TYPE','product')"}));

  g_strAppType = QStringLiteral("ORV");
  On(QStringLiteral("call vdl.Obj"), ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("FORMULA"))));
  int enabled = 0;
  // Even when nothing is opened, the main menus have to be enabled again and the busy count
  // brought back to 0, or the program would stay in its busy state.
  BrowserHooks().EnableMainMenus = [&] { ++enabled; };
  OpenSelectedObject();
  EXPECT_EQ(edits, 1);  // a formula opens nothing in the financial-application mode
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(ui.busyLevel, 0);

  On(QStringLiteral("call vdl.Obj"), ScriptedReply::Log("ERROR: no object product"));
  OpenSelectedObject();
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(Messages().last(), "Error: Invalid object product");
}

TEST_F(BrowserModel, ADragStartsOnlyPastFiftyTwipsFromAnObjectAndOncePerPress) {
  AddDatabase(QStringLiteral("SALES"));
  items.SetListIndex(IndexOf("\\SALES\\Dimension\\product"));
  BrowserOutlineMouseDown(window, Qt::LeftButton, 300, 200);
  // Each axis is measured alone and has to exceed 50. From (300, 200) to (350, 250) is 50 both
  // ways, about 71 in a straight line, and starts nothing; 351 is 51 across and does.
  EXPECT_FALSE(BrowserOutlineMouseMove(window, Qt::LeftButton, 350, 250));  // exactly 50
  EXPECT_FALSE(BrowserOutlineMouseMove(window, Qt::NoButton, 400, 200));    // no button held
  EXPECT_TRUE(BrowserOutlineMouseMove(window, Qt::LeftButton, 351, 200));
  EXPECT_FALSE(BrowserOutlineMouseMove(window, Qt::LeftButton, 500, 500));  // the same press
  items.SetListIndex(IndexOf("\\SALES\\Dimension"));
  // A new press allows a new drag, so the refusal that follows comes from the folder row and not
  // from the drag before it. The 200 twips down are well past the limit.
  BrowserOutlineMouseDown(window, Qt::LeftButton, 300, 200);
  EXPECT_FALSE(BrowserOutlineMouseMove(window, Qt::LeftButton, 300, 400));  // folders never drag

  int popups = 0;
  BrowserHooks().PopupDictionaryMenu = [&] { ++popups; };
  g_bConnected = false;
  BrowserOutlineMouseDown(window, Qt::RightButton, 10, 10);
  EXPECT_EQ(popups, 0);
  g_bConnected = true;
  BrowserOutlineMouseDown(window, Qt::RightButton, 10, 10);
  EXPECT_EQ(popups, 1);
}

// After width and height, both expected rows fit the same sums: width - 96, height - 680, then
// half the width - 20, + 20 and - 140. A normal window of 1500 by 800 is first raised to 2000 by
// 1000, giving 1904, 320, 980, 1020 and 860. A maximised one is worked out from its real size, and
// a minimised one gets no layout.
TEST(BrowserLayoutRules, MinimumsApplyOnlyInTheNormalState) {
  EXPECT_EQ(BrowserResizeLayout(BrowserShowState::Normal, 1500, 800),
            (BrowserLayout{true, 2000, 1000, 1904, 320, 980, 1020, 860}));
  EXPECT_EQ(BrowserResizeLayout(BrowserShowState::Maximised, 1500, 800),
            (BrowserLayout{true, 1500, 800, 1404, 120, 730, 770, 610}));
  EXPECT_FALSE(BrowserResizeLayout(BrowserShowState::Minimised, 1500, 800).apply);
}
