// The menu procedures on the real main window: the states they leave, the items without
// their service, and each item reaching its command.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ConnectServices.h"
#include "MainMenus.h"
#include "MenuCommands.h"
#include "MenusFixture.h"
#include "ModalSteps.h"
#include "ShellServices.h"
#include "StartUp.h"
#include "frmLTVCmd.h"
#include "mdiTolvar.h"
#include "modHelp.h"

namespace {

// Runs the installed menu procedures against a real mdiTolvar window over the scripted session. A
// test first wires as many services as it needs, then calls InstallMenuCommands, changes the
// program state and calls a procedure, opens a menu or chooses an item. The outcome is read back
// from three places: the window's own actions and buttons, the texts sent to the server, and the
// names collected in calls. The service tables and mode flags are global, so SetUp and TearDown
// both put them back around the window's life.
class menus_Commands : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    // The start-up hooks are kept as a copy and put back in TearDown, whereas the other hook
    // tables are simply emptied.
    savedStartUp = StartUpHooks();
    Shell() = ShellServices{};
    ResetMenuHooks();
    ResetConnectHooks();
    g_strAppType = "GENERAL";
    g_bConnected = false;
    // The window is built after the tables are emptied, so it starts with no service behind its
    // items; a test adds them afterwards.
    w = std::make_unique<mdiTolvar>();
    w->LoadCaptions();
  }
  void TearDown() override {
    // The window goes first, while the hooks and the scripted session it was built with still
    // exist; only then are they emptied and closed.
    w.reset();
    Shell() = ShellServices{};
    ResetMenuHooks();
    ResetConnectHooks();
    StartUpHooks() = savedStartUp;
    // This list is static and outlives the window, so its entries would otherwise carry over into
    // the next test.
    mdiTolvar::CreatedHooks().clear();
    g_strAppType = "GENERAL";
    // SetUp doesn't set this flag. Tests that switch to the financial mode leave it false, and the
    // next test relies on finding it true again.
    g_bGeneralMode = true;
    g_bConnected = false;
    MenusTest::TearDown();
  }

  // Every service of the menus and the toolbar, counting its calls by name.
  void WireEveryService() {
    ShellServices& s = Shell();
    // The argument is recorded with the name, so a test can tell a LOCAL request from a REMOTE
    // one.
    s.NewDatabase = [this](const QString& where) { calls << "NewDatabase " + where; };
    s.AttachDatabase = Count("AttachDatabase");
    s.ShowDetachDialog = Count("ShowDetachDialog");
    s.SaveAllDatabases = Count("SaveAllDatabases");
    s.RefreshInspector = Count("RefreshInspector");
    // The state lambdas read the fixture's fields when they are called, not when they are wired. A
    // test can therefore change items, level, type or attached after WireEveryService and the next
    // menu opening sees the new value.
    s.BrowserItemCount = [this] { return items; };
    // An empty browser answers "**NONE**" instead of a database name, which is what switches the
    // whole Dictionary menu off.
    s.GetSelectedDatabase = [this] { return items ? QString("SALES") : QString("**NONE**"); };
    MenuServices& m = MenuHooks();
    m.SelectedItemLevel = [this] { return level; };
    m.SelectedItemText = [] { return QString("report1"); };
    m.SelectedObjectType = [this] { return type; };
    m.AttachedDatabaseCount = [this] { return attached; };
    m.ShowDatabaseSetup = Count("ShowDatabaseSetup");
    m.ShowConvertDatabases = Count("ShowConvertDatabases");
    m.ConfirmDisconnect = Count("ConfirmDisconnect");
    m.ExecuteSelectedObject = Count("ExecuteSelectedObject");
    m.DefineNewObject = [this](int kind) { calls << "DefineNewObject " + QString::number(kind); };
    m.EditSelectedObject = Count("EditSelectedObject");
    m.MaintainSelections = Count("MaintainSelections");
    m.MaintainDefaultRelations = Count("MaintainDefaultRelations");
    m.CopySelectedObject = Count("CopySelectedObject");
    m.RenameSelectedObject = Count("RenameSelectedObject");
    m.DeleteSelectedObject = Count("DeleteSelectedObject");
    m.ShowSearchDialog = Count("ShowSearchDialog");
    m.OpenTextLoaderWindow = Count("OpenTextLoaderWindow");
    m.OpenSqlLoaderWindow = Count("OpenSqlLoaderWindow");
    m.ShowJxfImport = Count("ShowJxfImport");
    m.ShowJxfExport = Count("ShowJxfExport");
    m.ShowSqlSetup = Count("ShowSqlSetup");
    m.ViewAllObjects = Count("ViewAllObjects");
    m.ViewUserVisibleObjects = Count("ViewUserVisibleObjects");
    m.ViewSearchResults = Count("ViewSearchResults");
    m.ShowSystemLanguages = Count("ShowSystemLanguages");
    m.SetSystemShutdownProgram = Count("SetSystemShutdownProgram");
  }
  // The closure keeps the bare pointer, so name must be a string literal or live as long as the
  // hook. It also holds this, which is why TearDown has to empty the tables before the fixture
  // goes.
  std::function<void()> Count(const char* name) {
    return [this, name] { calls << QString::fromLatin1(name); };
  }

  // An index of -1 stands for an item that has no index. The result of MenuItem is dereferenced at
  // once, so the name and index must exist in the window. A hidden action also reads as disabled
  // here.
  bool On(const char* name, int index = -1) { return w->MenuItem(QString::fromLatin1(name), index)->isEnabled(); }
  bool Shown(const char* name, int index = -1) { return w->MenuItem(QString::fromLatin1(name), index)->isVisible(); }
  // Gives seven digits for the top menus, a blank, then one digit per toolbar button. The button
  // part therefore starts at position 8, and button 5 is the sixth digit after the blank.
  std::string Tops() {
    std::string s;
    for (const char* t : {"mnuFile", "mnuDictionary", "mnuTools", "mnuView", "mnuSys", "mnuWindow", "mnuHelp"})
      s += On(t) ? '1' : '0';
    s += ' ';
    for (QToolButton* b : w->cmdTool) s += b->isEnabled() ? '1' : '0';
    return s;
  }
  // The digits follow the order of the indexes passed in, not the order of the menu, so an
  // expected string must be read against its own list.
  std::string Items(const char* name, std::initializer_list<int> indexes) {
    std::string s;
    for (int i : indexes) s += On(name, i) ? '1' : '0';
    return s;
  }

  std::unique_ptr<mdiTolvar> w;
  StartUpServices savedStartUp;
  QStringList calls;
  int items = 0, level = 0, attached = 0;
  QString type;
};

TEST_F(menus_Commands, ItemsWithoutTheirServiceArePresentAndOff) {
  // Nothing has been wired, so an item that depends on a service must stay off even though the
  // state below would turn it on.
  InstallMenuCommands();
  g_bConnected = true;
  EnableMenusAfterConnect();
  UpdateFileMenu();
  // New, Attach, Detach, Setup, Convert, Connect, Disconnect, Save All, Exit.
  EXPECT_EQ(Items("mnuFileItem", {2, 3, 4, 6, 7, 9, 10, 12, 14}), "000000001");
  UpdateToolsMenu();
  // Import, Export, SQL Connections, SQL Setup, Tolvar Command.
  EXPECT_EQ(Items("mnuToolItem", {0, 1, 5, 6, 8}), "00101");
  EXPECT_EQ(Items("mnuSysItem", {0, 1}), "00");
  EXPECT_FALSE(On("mnuWinInspect"));
  EXPECT_TRUE(On("mnuWinItem", 0));
  EXPECT_TRUE(On("mnuHelpItem", 0));
  EXPECT_EQ(Tops().substr(8), "00000100") << "only the Help button has its command";
  // An item without its service is switched off but not removed; looking it up must still succeed.
  EXPECT_NE(w->MenuItem("mnuFileItem", 6), nullptr);

  // The whole-menu procedures (the attach and the open of an object end with
  // EnableMainMenus) keep to the same rule: a button without its command stays off.
  Shell().AttachDatabase = [] {};
  Shell().BrowserItemCount = [] { return 3; };
  EnableMainMenus();
  // Attaching now has a service, so button 1 joins Help, button 5. The top menus don't depend on
  // these services: three items in the browser are enough to turn on Dictionary and View as well.
  EXPECT_EQ(Tops(), "1111111 01000100") << "New Database and Inspector have nothing behind them";
  SetDisconnectedMenus();
  EXPECT_EQ(Tops(), "1000001 00000100");
}

TEST_F(menus_Commands, ConnectingThroughTheDialogInBothModes) {
  WireEveryService();
  InstallMenuCommands();
  g_bConnected = true;
  // Everything is switched off first, so each 1 below was set by the two procedures that follow.
  // They are reached through the connect hooks, as a connection would reach them.
  DisableMainMenus();
  ConnectHooks().ConfigureMenusForAppType();
  ConnectHooks().EnableMenusAfterConnect();
  // The browser is still empty, so Dictionary and View, the second and fourth digits, stay off,
  // and so does button 2.
  EXPECT_EQ(Tops(), "1010111 11011100");
  EXPECT_FALSE(Shown("mnuDictItem", 2));
  EXPECT_FALSE(Shown("mnuDictItem", 3));
  EXPECT_EQ(HelpContextId(w->Menus().Menu("mnuTools")), 83);
  EXPECT_EQ(HelpContextId(w->Menus().Menu("mnuHelp")), 50);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Call VDL.Director('LOCAL', 'vdl.view = \\'USER\\'')"});

  // The financial-application mode, four databases in the browser.
  items = 4;
  g_strAppType = "ORV";
  g_bGeneralMode = false;
  // The check mark moves from User Visible to All Objects, and the view text sent on connecting
  // follows it: 'USER' above, 'ALL' below.
  w->MenuItem("mnuUserVisible")->setChecked(false);
  w->MenuItem("mnuAllObjects")->setChecked(true);
  ConfigureMenusForAppType();
  EnableMenusAfterConnect();
  EXPECT_EQ(Tops(), "1111111 11111100");
  EXPECT_EQ(w->MenuItem("mnuFileItem", 14)->text(), "&Close");
  EXPECT_TRUE(Shown("mnuFileItem", 14));
  // isVisibleTo asks whether the button would show if the window did, so the answer doesn't depend
  // on the window being on screen.
  EXPECT_FALSE(w->cmdTool[0]->isVisibleTo(w.get()));
  EXPECT_FALSE(w->cmdTool[1]->isVisibleTo(w.get()));
  EXPECT_TRUE(w->cmdTool[2]->isVisibleTo(w.get()));
  std::string dict;
  for (int i = 0; i <= 14; ++i) dict += Shown("mnuDictItem", i) ? '1' : '0';
  // The ones stand at positions 5, 6 and 14; the rest of the Dictionary menu is hidden in this
  // mode.
  EXPECT_EQ(dict, "000001100000001");
  EXPECT_EQ(Sent().back(), "Call VDL.Director('LOCAL', 'vdl.view = \\'ALL\\'')");

  // The silent connection at start-up lays the menus out as well.
  w->MenuItem("mnuFileItem", 14)->setText("E&xit");
  StartUpHooks().enableMenusAfterConnect();
  EXPECT_EQ(w->MenuItem("mnuFileItem", 14)->text(), "&Close");
}

TEST_F(menus_Commands, MenusRefineTheirItemsAsTheyOpen) {
  WireEveryService();
  InstallMenuCommands();
  g_bConnected = true;
  attached = 4;
  w->MenuOpening("mnuFile");
  // (Save All, 12, is hidden: a hidden item reads as disabled.)
  EXPECT_EQ(Items("mnuFileItem", {2, 3, 4, 6, 7, 9, 10, 14}), "00001011") << "empty outline, four databases";
  items = 2;
  w->MenuOpening("mnuFile");
  // With something in the browser, four attached databases no longer hold back New and Attach; of
  // these items only Connect, 9, stays off.
  EXPECT_EQ(Items("mnuFileItem", {2, 3, 4, 6, 7, 9, 10, 14}), "11111011");

  struct Case {
    int level;
    QString type;
    const char* items;  // Execute, Define, Edit, Copy, Rename, Delete, Search
  } cases[] = {{1, "", "0100001"}, {2, "", "0100001"}, {3, "Dimension", "0111111"}, {3, "Program", "1111111"}};
  for (const Case& c : cases) {
    // The wired lambdas pick up both values when the menu opens. Levels 1 and 2 give Define and
    // Search only, level 3 adds the object items, and Execute also needs a type that can run.
    level = c.level;
    type = c.type;
    w->MenuOpening("mnuDictionary");
    EXPECT_EQ(Items("mnuDictItem", {0, 4, 5, 10, 11, 12, 14}), c.items) << c.level << " " << c.type.toStdString();
  }
  // The level and type still describe a program from the last case, yet no item is on: the missing
  // database outweighs them.
  items = 0;
  w->MenuOpening("mnuDictionary");
  EXPECT_EQ(Items("mnuDictItem", {0, 4, 5, 10, 11, 12, 14}), "0000000");
  EXPECT_TRUE(Sent().empty()) << "the general mode asks no type";

  // The financial-application mode asks the server for the object's type.
  items = 2;
  level = 3;
  g_strAppType = "ORV";
  g_bGeneralMode = false;
  // One reply is queued for the one question the opening asks. The object's name goes out in upper
  // case, so report1 becomes REPORT1.
  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("model"))));
  w->MenuOpening("mnuDictionary");
  EXPECT_EQ(Sent(), std::vector<std::string>{"Call VDL.Director('LOCAL', 'Call Vdl.Obj(\\'TYPE\\', \\'REPORT1\\')')"});
  EXPECT_EQ(Items("mnuDictItem", {0, 4, 5, 10, 11, 12, 14}), "1111111");

  // With the browser empty again Import, item 0, is off, although its own SQL entry, mnuImport 2,
  // stays on.
  items = 0;
  w->MenuOpening("mnuTools");
  EXPECT_EQ(Items("mnuToolItem", {0, 1, 2, 3, 5, 6, 8}), "0000111");
  EXPECT_TRUE(On("mnuImport", 2));
}

TEST_F(menus_Commands, EveryItemReachesItsCommand) {
  WireEveryService();
  InstallMenuCommands();
  // An empty call means that choosing the item must reach none of the counted services.
  struct Case {
    const char* name;
    int index;
    const char* call;
  } cases[] = {
      {"mnuFileItem", 2, "NewDatabase LOCAL"},
      {"mnuFileItem", 3, "AttachDatabase"},
      {"mnuFileItem", 4, "ShowDetachDialog"},
      {"mnuFileItem", 6, "ShowDatabaseSetup"},
      {"mnuFileItem", 7, "ShowConvertDatabases"},
      {"mnuFileItem", 10, "ConfirmDisconnect"},
      {"mnuFileItem", 12, "SaveAllDatabases"},
      {"mnuDictItem", 0, "ExecuteSelectedObject"},
      {"mnuDictItem", 2, ""},
      {"mnuDictItem", 3, ""},
      {"mnuDfn", 0, "DefineNewObject 0"},
      {"mnuDfn", 6, "DefineNewObject 6"},
      {"mnuDictItem", 5, "EditSelectedObject"},
      {"mnuDictItem", 7, "MaintainSelections"},
      {"mnuDictItem", 8, "MaintainDefaultRelations"},
      {"mnuDictItem", 10, "CopySelectedObject"},
      {"mnuDictItem", 11, "RenameSelectedObject"},
      {"mnuDictItem", 12, "DeleteSelectedObject"},
      {"mnuDictItem", 14, "ShowSearchDialog"},
      {"mnuImport", 0, "OpenTextLoaderWindow"},
      {"mnuImport", 1, "ShowJxfImport"},
      {"mnuImport", 2, "OpenSqlLoaderWindow"},
      {"mnuToolItem", 1, "ShowJxfExport"},
      {"mnuToolItem", 2, "OpenTextLoaderWindow"},
      {"mnuToolItem", 3, ""},
      {"mnuToolItem", 6, "ShowSqlSetup"},
      {"mnuAllObjects", -1, "ViewAllObjects"},
      {"mnuUserVisible", -1, "ViewUserVisibleObjects"},
      {"mnuSearchResults", -1, "ViewSearchResults"},
      {"mnuSysItem", 0, "ShowSystemLanguages"},
      {"mnuSysItem", 1, "SetSystemShutdownProgram"},
      {"mnuWinItem", 0, ""},
      {"mnuWinItem", 1, ""},
      {"mnuWinItem", 2, ""},
      {"mnuWinItem", 3, ""},
      {"mnuHelpItem", 3, ""},
  };
  for (const Case& c : cases) {
    // Cleared on each pass, so the comparison demands exactly one recorded call, not just that the
    // expected one is among them.
    calls.clear();
    w->ChooseMenuItem(c.name, c.index);
    EXPECT_EQ(calls, c.call[0] ? QStringList{c.call} : QStringList{}) << c.name << "(" << c.index << ")";
  }
  // The same item now passes REMOTE: the session record decides the argument when the item is
  // chosen.
  g_Session.iRemote = 1;
  calls.clear();
  w->ChooseMenuItem("mnuFileItem", 2);
  EXPECT_EQ(calls, QStringList{"NewDatabase REMOTE"});

  // Window > Inspector shows and then closes the inspector.
  calls.clear();
  // Each trigger flips the check mark, and both showing and closing refresh the inspector, hence
  // two calls.
  w->MenuItem("mnuWinInspect")->trigger();
  EXPECT_TRUE(w->MenuItem("mnuWinInspect")->isChecked());
  w->MenuItem("mnuWinInspect")->trigger();
  EXPECT_FALSE(w->MenuItem("mnuWinInspect")->isChecked());
  EXPECT_EQ(calls, (QStringList{"RefreshInspector", "RefreshInspector"}));

  // Tools > Tolvar Command opens the command window.
  bool opened = false;
  // The watch has to be set before the item is chosen, because the modal window keeps control
  // until it closes. If it never appears, opened stays false and the last check fails.
  WhenModal<frmLTVCmd>([&opened](frmLTVCmd& f) {
    opened = true;
    f.cmdClose->click();
  });
  w->ChooseMenuItem("mnuToolItem", 8);
  EXPECT_TRUE(opened);
}

}  // namespace
