// The menu-state rules read as tables, without a window: each program state reached by the
// procedures in the order the program runs them, and each menu as it opens.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "MenuState.h"

namespace {

// The menus and buttons as a window would hold them: the design state, then every model
// applied in turn.
struct Board {
  // Besides the top menus, an item has an entry here only once some applied model has given it a
  // state.
  std::map<QString, bool> enabled;
  std::map<QString, bool> visible;
  // At design all the buttons are off, and buttons 3, 6 and 7 are hidden too. Enabled and visible
  // are held apart because a model can set either one alone.
  bool toolEnabled[8] = {false, false, false, false, false, false, false, false};
  bool toolVisible[8] = {true, true, true, false, true, true, false, false};

  // The top menus are entered at once because Tops reads them with at, which throws for a missing
  // key.
  Board() {
    for (const QString& top : TopMenuNames()) enabled[top] = false;  // every menu off at design
  }
  // A flag the model doesn't mention is nullopt and leaves the board as it was; otherwise the
  // later model wins. The order of the steps therefore matters, and the returned reference lets
  // them be chained.
  Board& Apply(const MenuModel& m) {
    for (const QString& key : m.Keys()) {
      if (auto e = m.Enabled(key)) enabled[key] = *e;
      if (auto v = m.Visible(key)) visible[key] = *v;
    }
    for (int i = 0; i < 8; ++i) {
      if (auto e = m.ToolEnabled(i)) toolEnabled[i] = *e;
      if (auto v = m.ToolVisible(i)) toolVisible[i] = *v;
    }
    return *this;
  }
  // "File Dict Tools View Sys Window Help" as 1/0, a blank, then buttons 0-7.
  std::string Tops() const {
    std::string s;
    for (const QString& top : TopMenuNames()) s += enabled.at(top) ? '1' : '0';
    s += ' ';
    for (bool b : toolEnabled) s += b ? '1' : '0';
    return s;
  }
};

// The enabled flags of some items of one model, "-" for an item it leaves alone.
std::string Flags(const MenuModel& m, const char* name, std::initializer_list<int> indexes) {
  // Three answers are possible for an item: "-" when the model says nothing about it, otherwise 1
  // or 0. Keys have the form mnuFileItem(6).
  std::string s;
  for (int i : indexes) {
    auto e = m.Enabled(MenuItemKey(QString::fromLatin1(name), i));
    s += !e ? '-' : *e ? '1' : '0';
  }
  return s;
}

TEST(menus_State, ProgramStatesAsTheProceduresLeaveThem) {
  struct Case {
    const char* state;
    // Models in the order the program would apply them; a state can depend on what an earlier step
    // left behind. For example, full menus show buttons 11111111, and disconnecting clears 0 to 4
    // but doesn't mention 6 and 7, which gives 00000111.
    std::vector<MenuModel> steps;
    const char* tops;
  } cases[] = {
      {"starting, no connection yet", {DisableMainMenusState()}, "0000000 00000000"},
      {"connection failed or cancelled", {DisableMainMenusState(), DisconnectedMenusState(false)}, "1000001 00000100"},
      {"connected through the dialog, empty browser",
       {DisableMainMenusState(), AppTypeMenusState(false), MenusAfterConnectState(false)},
       "1010111 11011100"},
      {"connected through the dialog, four databases",
       {DisableMainMenusState(), AppTypeMenusState(false), MenusAfterConnectState(true)},
       "1111111 11111100"},
      {"silent connection at start-up", {DisableMainMenusState(), MenusAfterConnectState(true)}, "1111111 11111100"},
      {"a long action running",
       {DisableMainMenusState(), MenusAfterConnectState(true), DisableMainMenusState()},
       "0000000 00000000"},
      {"the long action ended, empty browser",
       {DisableMainMenusState(), MenusAfterConnectState(true), DisableMainMenusState(), EnableMainMenusState(false)},
       "1010111 11011111"},
      {"the long action ended, four databases",
       {DisableMainMenusState(), MenusAfterConnectState(true), DisableMainMenusState(), EnableMainMenusState(true)},
       "1111111 11111111"},
      {"disconnected: buttons 6 and 7 keep what they had",
       {DisableMainMenusState(), EnableMainMenusState(true), DisconnectedMenusState(false)},
       "1000001 00000111"},
      {"connected again after a session with a browser",
       {EnableMainMenusState(true), DisconnectedMenusState(false), MenusAfterConnectState(false)},
       "1010111 11011111"},
  };
  for (const Case& c : cases) {
    // A fresh board for each case, so that no flag survives from the case before it.
    Board board;
    for (const MenuModel& m : c.steps) board.Apply(m);
    EXPECT_EQ(board.Tops(), c.tops) << c.state;
  }
}

TEST(menus_State, DisconnectingMovesTheViewMarkOffSearchResults) {
  // The argument says whether Search Results carries the mark. When it does, the mark goes to User
  // Visible.
  MenuModel m = DisconnectedMenusState(true);
  EXPECT_EQ(m.Checked("mnuSearchResults"), std::optional<bool>(false));
  EXPECT_EQ(m.Checked("mnuUserVisible"), std::optional<bool>(true));
  // All Objects gets no value at all, so a mark it already has would stay. With false, the next
  // check shows that User Visible isn't touched either.
  EXPECT_EQ(m.Checked("mnuAllObjects"), std::nullopt);
  EXPECT_EQ(DisconnectedMenusState(false).Checked("mnuUserVisible"), std::nullopt);
}

TEST(menus_State, FileMenuAsItOpens) {
  // Items New 2, Attach 3, Detach 4, Setup 6, Convert 7, Connect 9, Disconnect 10, Save All 12, Exit 14.
  struct Case {
    bool connected, b;
    // The count matters only when connected with the second flag false: 3 still leaves New and
    // Attach on, and 4 or more turns them off.
    int attached;
    const char* items;
  } cases[] = {
      {false, false, 0, "000001001"},  // only Connect and Exit
      {false, true, 4, "000001001"},
      {true, true, 0, "111110111"},    // only Connect off, whatever is attached
      {true, true, 4, "111110111"},
      {true, false, 3, "110010101"},   // empty outline: Detach, Setup, Save All off too
      {true, false, 4, "000010101"},   // and with four databases New and Attach as well
      {true, false, 5, "000010101"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Flags(FileMenuState(c.connected, c.b, c.attached), "mnuFileItem", {2, 3, 4, 6, 7, 9, 10, 12, 14}), c.items)
        << c.connected << c.b << c.attached;
}

TEST(menus_State, ToolsMenuAsItOpens) {
  // Import 0, Export 1, Specify Files 2, Load Data 3, SQL Connections 5, SQL Setup 6,
  // Tolvar Command 8, Quillon Administrator 10; then Import > SQL.
  EXPECT_EQ(Flags(ToolsMenuState(false, false), "mnuToolItem", {0, 1, 2, 3, 5, 6, 8, 10}), "00001110");
  // The first argument turns on items 0 to 3. The second adds only item 10, while 5, 6 and 8 are
  // on in all three calls.
  EXPECT_EQ(Flags(ToolsMenuState(true, false), "mnuToolItem", {0, 1, 2, 3, 5, 6, 8, 10}), "11111110");
  EXPECT_EQ(Flags(ToolsMenuState(true, true), "mnuToolItem", {0, 1, 2, 3, 5, 6, 8, 10}), "11111111");
  // The model speaks only of the SQL entry under Import and turns it on even with the first
  // argument false; the other two entries are left as they are.
  EXPECT_EQ(Flags(ToolsMenuState(false, true), "mnuImport", {0, 1, 2}), "--1");
}

TEST(menus_State, DictionaryMenuByTheBrowsersSelection) {
  struct Case {
    const char* selection;
    QString database;
    bool objectItem;
    QString type;
    // The state between selection and items is checked on its own, so a failure shows whether the
    // choice of state or its table of items is wrong.
    DictionaryMenuState state;
    const char* items;  // Execute 0, Define 4, Edit 5, Copy 10, Rename 11, Delete 12, Search 14
  } cases[] = {
      {"empty browser", "**NONE**", false, "", DictionaryMenuState::None, "0000000"},
      {"database item", "SALES", false, "", DictionaryMenuState::DefineOnly, "0100001"},
      {"folder item", "SALES", false, "", DictionaryMenuState::DefineOnly, "0100001"},
      {"dimension", "SALES", true, "Dimension", DictionaryMenuState::Table, "0111111"},
      {"variable", "SALES", true, "VARIABLE", DictionaryMenuState::Table, "0111111"},
      {"program", "SALES", true, "Program", DictionaryMenuState::Execute, "1111111"},
      {"model", "SALES", true, "model", DictionaryMenuState::Execute, "1111111"},
      {"object whose type could not be asked", "SALES", true, "", DictionaryMenuState::Table, "0111111"},
  };
  for (const Case& c : cases) {
    // The database is looked at first, then whether the selection is an object, and only then its
    // type. Letter case in the type doesn't count: "VARIABLE" and "model" are recognised. An empty
    // type gives Table, so Execute stays off.
    const DictionaryMenuState state = DictionaryStateFor(c.database, c.objectItem, c.type);
    EXPECT_EQ(state, c.state) << c.selection;
    const MenuModel m = DictionaryMenuItems(state);
    EXPECT_EQ(Flags(m, "mnuDictItem", {0, 4, 5, 10, 11, 12, 14}), c.items) << c.selection;
    EXPECT_EQ(Flags(m, "mnuDictItem", {7, 8}), "--") << "Selections and Default Relation are left alone";
  }
}

TEST(menus_State, FinancialApplicationLayout) {
  const MenuModel m = AppTypeMenusState(true);
  std::string fileShown, dictShown;
  // value() throws when the model leaves an item alone, so this also demands that the layout sets
  // the visibility of each item listed. The result reads: 5 and 8 hidden, the other six shown.
  for (int i : {4, 5, 6, 8, 9, 10, 11, 14}) fileShown += m.Visible(MenuItemKey("mnuFileItem", i)).value() ? '1' : '0';
  for (int i = 0; i <= 14; ++i) dictShown += m.Visible(MenuItemKey("mnuDictItem", i)).value() ? '1' : '0';
  EXPECT_EQ(fileShown, "10101111");
  EXPECT_EQ(dictShown, "000001100000001");  // Edit, its separator and Search
  EXPECT_EQ(m.Item(MenuItemKey("mnuFileItem", 14)).caption, std::optional<QString>("&Close"));
  EXPECT_EQ(m.ToolVisible(0), std::optional<bool>(false));
  EXPECT_EQ(m.ToolVisible(1), std::optional<bool>(false));
  // Button 2 isn't mentioned, so it keeps its design state, which the board below confirms as
  // visible.
  EXPECT_EQ(m.ToolVisible(2), std::nullopt);

  Board board;
  // The layout changes what is seen, not what is enabled: buttons 0 and 1 read 1 in Tops although
  // they are hidden.
  board.Apply(DisableMainMenusState()).Apply(m).Apply(MenusAfterConnectState(true));
  EXPECT_EQ(board.Tops(), "1111111 11111100");
  EXPECT_FALSE(board.toolVisible[0]);
  EXPECT_FALSE(board.toolVisible[1]);
  EXPECT_TRUE(board.toolVisible[2]);
}

TEST(menus_State, GeneralLayoutHidesTheMaintainItemsAndGivesTheMenusHelp) {
  const MenuModel m = AppTypeMenusState(false);
  EXPECT_EQ(m.Visible(MenuItemKey("mnuDictItem", 2)), std::optional<bool>(false));
  EXPECT_EQ(m.Visible(MenuItemKey("mnuDictItem", 3)), std::optional<bool>(false));
  // Edit gets no value here, so this layout doesn't bring back items that the financial layout has
  // hidden.
  EXPECT_EQ(m.Visible(MenuItemKey("mnuDictItem", 5)), std::nullopt);
  std::string ids;
  // A menu without a help id would show up as 0 in the list.
  for (const QString& top : TopMenuNames()) ids += std::to_string(m.Item(top).helpContextId.value_or(0)) + " ";
  EXPECT_EQ(ids, "48 32 83 84 80 85 50 ");
  EXPECT_EQ(m.Item(MenuItemKey("mnuFileItem", 14)).caption, std::nullopt);
}

TEST(menus_State, ItemsWithoutTheirServiceStayOff) {
  MenuModel m = FileMenuState(true, true, 1);
  // The predicate receives the full item key, and true forces that item off. The model starts as
  // 111110111, and clearing items 6 and 7 gives 111000111.
  m.KeepOff([](const QString& key) { return key == "mnuFileItem(6)" || key == "mnuFileItem(7)"; });
  EXPECT_EQ(Flags(m, "mnuFileItem", {2, 3, 4, 6, 7, 9, 10, 12, 14}), "111000111");
}

// The object's name is put in upper case and escaped. In the last example the quote comes out
// behind two backslashes and the single backslash becomes four, as if the name had been escaped
// once and its backslashes then doubled again.
TEST(menus_State, CommandTexts) {
  EXPECT_EQ(BrowserViewCommand(true), "vdl.view = 'USER'");
  EXPECT_EQ(BrowserViewCommand(false), "vdl.view = 'ALL'");
  EXPECT_EQ(ObjectTypeQuestion("report1"), "Call Vdl.Obj('TYPE', 'REPORT1')");
  EXPECT_EQ(ObjectTypeQuestion("o'k\\x"), "Call Vdl.Obj('TYPE', 'O\\\\'K\\\\\\\\X')");
}

}  // namespace
