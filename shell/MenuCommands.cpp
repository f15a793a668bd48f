/*
 * Connects the menu items to their commands and decides which of them can run. A chosen item
 * reaches RunMenuCommand, which picks by name and index either a function of this layer or a hook,
 * and an unset hook does nothing. The state procedures read the session and the browser, build a
 * model and hand it to ApplyMenuModel, which asks MenuItemAvailable and ToolButtonAvailable in
 * turn. InstallMenuCommands ties these together and has to run after the hooks are set, since
 * setting a hook later does not by itself enable an item that was switched off.
 */
#include "MenuCommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>

#include "AppState.h"
#include "CommandChannel.h"
#include "Connect.h"
#include "ConnectServices.h"
#include "HelpCommands.h"
#include "MainMenus.h"
#include "MenuState.h"
#include "SessionState.h"
#include "ShellServices.h"
#include "StartUp.h"
#include "WindowHelpers.h"
#include "clsQLA.h"
#include "frmLTVCmd.h"
#include "frmNewObj.h"
#include "frmSQLCnct.h"
#include "mdiTolvar.h"
#include "modHelp.h"

namespace {

// Calls a hook only when it is set, because calling an empty std::function throws.
template <class F>
void Run(const F& f) {
  if (f) f();
}

bool BrowserHasItems() { return BrowserItemCount() > 0; }

// A missing window or item counts as unchecked.
bool Checked(const char* name) {
  mdiTolvar* w = mdiTolvar::Instance();
  const QAction* a = w ? w->MenuItem(QString::fromLatin1(name)) : nullptr;
  return a && a->isChecked();
}

// Child windows side by side (vertical) or one above the other, minimised ones left alone.
void TileChildWindows(QMdiArea* area, bool sideBySide) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows << w;
  // Also keeps the divisions by n below from dividing by zero.
  if (windows.isEmpty()) return;
  const QRect room = area->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // Leaves the maximised state first, so that the geometry set next applies to an ordinary
    // window.
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    if (sideBySide) {
      // The last window takes the rounding remainder: in a room 1000 wide, three windows get 333,
      // 333 and 334.
      const int w = room.width() / n;
      windows[i]->setGeometry(i * w, 0, i == n - 1 ? room.width() - i * w : w, room.height());
    } else {
      const int h = room.height() / n;
      windows[i]->setGeometry(0, i * h, room.width(), i == n - 1 ? room.height() - i * h : h);
    }
  }
}

// The minimised child windows in a row along the bottom of the client area.
void ArrangeIcons(QMdiArea* area) {
  int x = 0;
  for (QMdiSubWindow* w : area->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    // Each window is placed by its own height, so all of them rest on the bottom edge. The row
    // does not wrap; with enough windows it runs past the right edge.
    w->move(x, area->viewport()->height() - size.height());
    x += size.width();
  }
}

void WindowCommand(int index) {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) return;
  switch (index) {
    case 0: main->mdiArea->cascadeSubWindows(); break;
    case 1: TileChildWindows(main->mdiArea, true); break;
    case 2: TileChildWindows(main->mdiArea, false); break;
    case 3: ArrangeIcons(main->mdiArea); break;
    default: break;
  }
}

// The index is the item's place in the mnuFileItem array. Numbers without a case are ignored, so a
// new item needs its case here and, if it depends on a hook, its entry in MenuItemAvailable.
void FileCommand(int index) {
  ShellServices& s = Shell();
  MenuServices& m = MenuHooks();
  switch (index) {
    case 2:
      // REMOTE is passed only when iRemote is exactly 1; every other value gives LOCAL.
      if (s.NewDatabase) s.NewDatabase(g_Session.iRemote == 1 ? QStringLiteral("REMOTE") : QStringLiteral("LOCAL"));
      break;
    case 3: Run(s.AttachDatabase); break;
    case 4: Run(s.ShowDetachDialog); break;
    case 6: Run(m.ShowDatabaseSetup); break;
    case 7: ShowConvertDatabases(); break;
    case 9: ConnectToServer(); break;
    case 10: Run(m.ConfirmDisconnect); break;
    case 12: Run(s.SaveAllDatabases); break;
    case 14:
      // close() goes through the window's close event, so the window can still refuse to close.
      if (mdiTolvar* main = mdiTolvar::Instance()) main->close();
      break;
    default: break;
  }
}

// Define (4) has no case of its own, because its kinds arrive as mnuDfn items and are run by
// RunMenuCommand.
void DictionaryCommand(int index) {
  MenuServices& m = MenuHooks();
  switch (index) {
    case 0: Run(m.ExecuteSelectedObject); break;
    case 5: Run(m.EditSelectedObject); break;
    case 7: Run(m.MaintainSelections); break;
    case 8: Run(m.MaintainDefaultRelations); break;
    case 10: Run(m.CopySelectedObject); break;
    case 11: Run(m.RenameSelectedObject); break;
    case 12: Run(m.DeleteSelectedObject); break;
    case 14: Run(m.ShowSearchDialog); break;
    default: break;  // Maintain Dimension and Maintain Measure do nothing
  }
}

// Item 0 is the Import submenu, whose entries arrive as mnuImport. Item 2 opens the same text
// loader as mnuImport(0), so both depend on one hook.
void ToolCommand(int index) {
  switch (index) {
    case 1: ShowJxfExport(); break;
    case 2: ShowAsciiLoader(); break;
    case 5: ShowSqlConnections(); break;
    case 6: ShowSqlSetup(); break;
    case 8: ShowCommandWindow(); break;
    case 10: StartQlaTool(); break;
    default: break;
  }
}

}  // namespace

// The hooks are created at the first call, so an area can set its own whatever the order of static
// initialisation. Every caller gets a reference to the same object.
MenuServices& MenuHooks() {
  static MenuServices hooks;
  return hooks;
}

// Empties the hooks in place, so references already handed out stay valid. The menus are not
// refreshed; an item enabled before stays enabled until a model is applied or
// KeepUnavailableItemsOff runs.
void ResetMenuHooks() { MenuHooks() = MenuServices{}; }

void ShowAsciiLoader() { Run(MenuHooks().OpenTextLoaderWindow); }
void ShowSqlLoader() { Run(MenuHooks().OpenSqlLoaderWindow); }
void ShowJxfExport() { Run(MenuHooks().ShowJxfExport); }
void ShowJxfImport() { Run(MenuHooks().ShowJxfImport); }
void ShowConvertDatabases() { Run(MenuHooks().ShowConvertDatabases); }
// This dialog and the command window are opened directly, without a hook, which is why
// mnuToolItem(5) and mnuToolItem(8) have no entry in the table of MenuItemAvailable.
void ShowSqlConnections() { ShowSqlConnectionsDialog(MainWindow()); }
void ShowSqlSetup() { Run(MenuHooks().ShowSqlSetup); }
void ShowCommandWindow() { frmLTVCmd::ShowModal(MainWindow()); }

// Looks the key up in a table of tests, after the Dictionary and Import items have had their
// special handling. The tests read the hooks when they are called, so the table can be built once
// and still follow hooks that are set or reset later. The keys must match the text MenuItemKey
// makes, or the item silently counts as available.
bool MenuItemAvailable(const QString& key) {
  static const QHash<QString, std::function<bool()>> needs = {
      {"mnuFileItem(2)", [] { return bool(Shell().NewDatabase); }},
      {"mnuFileItem(3)", [] { return bool(Shell().AttachDatabase); }},
      {"mnuFileItem(4)", [] { return bool(Shell().ShowDetachDialog); }},
      {"mnuFileItem(6)", [] { return bool(MenuHooks().ShowDatabaseSetup); }},
      {"mnuFileItem(7)", [] { return bool(MenuHooks().ShowConvertDatabases); }},
      {"mnuFileItem(10)", [] { return bool(MenuHooks().ConfirmDisconnect); }},
      {"mnuFileItem(12)", [] { return bool(Shell().SaveAllDatabases); }},
      {"mnuDictItem(0)", [] { return bool(MenuHooks().ExecuteSelectedObject); }},
      {"mnuDictItem(4)", [] { return bool(MenuHooks().DefineNewObject); }},
      {"mnuDictItem(5)", [] { return bool(MenuHooks().EditSelectedObject); }},
      {"mnuDictItem(7)", [] { return bool(MenuHooks().MaintainSelections); }},
      {"mnuDictItem(8)", [] { return bool(MenuHooks().MaintainDefaultRelations); }},
      {"mnuDictItem(10)", [] { return bool(MenuHooks().CopySelectedObject); }},
      {"mnuDictItem(11)", [] { return bool(MenuHooks().RenameSelectedObject); }},
      {"mnuDictItem(12)", [] { return bool(MenuHooks().DeleteSelectedObject); }},
      {"mnuDictItem(14)", [] { return bool(MenuHooks().ShowSearchDialog); }},
      {"mnuImport(0)", [] { return bool(MenuHooks().OpenTextLoaderWindow); }},
      {"mnuImport(1)", [] { return bool(MenuHooks().ShowJxfImport); }},
      {"mnuImport(2)", [] { return bool(MenuHooks().OpenSqlLoaderWindow); }},
      {"mnuToolItem(1)", [] { return bool(MenuHooks().ShowJxfExport); }},
      {"mnuToolItem(2)", [] { return bool(MenuHooks().OpenTextLoaderWindow); }},
      {"mnuToolItem(6)", [] { return bool(MenuHooks().ShowSqlSetup); }},
      {"mnuAllObjects", [] { return bool(MenuHooks().ViewAllObjects); }},
      {"mnuUserVisible", [] { return bool(MenuHooks().ViewUserVisibleObjects); }},
      {"mnuSearchResults", [] { return bool(MenuHooks().ViewSearchResults); }},
      {"mnuSysItem(0)", [] { return bool(MenuHooks().ShowSystemLanguages); }},
      {"mnuSysItem(1)", [] { return bool(MenuHooks().SetSystemShutdownProgram); }},
      {"mnuWinInspect", [] { return bool(Shell().RefreshInspector); }},
  };
  const auto dictionaryItem = [](int item) {
    return !MenuHooks().DictionaryItemAvailable || MenuHooks().DictionaryItemAvailable(item);
  };
  // The Define kinds share one hook and follow the Define item itself: mnuDfn(3) can run only when
  // DefineNewObject is set and item 4 is allowed for the selection.
  if (key.startsWith(QLatin1String("mnuDfn("))) return bool(MenuHooks().DefineNewObject) && dictionaryItem(4);
  // These three depend on the selection as well as on their hook. A refusal ends here; otherwise
  // the table below still has to find the hook.
  for (const int item : {0, 4, 5}) {
    if (key == QStringLiteral("mnuDictItem(%1)").arg(item) && !dictionaryItem(item)) return false;
  }
  if (key == QLatin1String("mnuToolItem(0)"))  // the Import submenu: while any of its items can run
    return MenuItemAvailable("mnuImport(0)") || MenuItemAvailable("mnuImport(1)") || MenuItemAvailable("mnuImport(2)");
  const auto it = needs.constFind(key);
  // A key without an entry has no condition and counts as available, as the menus of the bar and
  // mnuFileItem(9) do.
  return it == needs.constEnd() || (*it)();
}

// Button 5 and any number outside the cases depend on no hook and count as available. The numbers
// are positions in cmdTool.
bool ToolButtonAvailable(int index) {
  const ShellServices& s = Shell();
  switch (index) {
    case 0: return bool(s.NewDatabase);
    case 1: return bool(s.AttachDatabase);
    case 2: return bool(s.ShowDetachDialog);
    case 3: return bool(s.SaveAllDatabases);
    case 4: return bool(s.RefreshInspector);
    case 6: return bool(MenuHooks().ViewUserVisibleObjects);
    case 7: return bool(MenuHooks().ShowSearchDialog);
    default: return true;
  }
}

// Works on the window directly rather than through a model, and only switches off: an item whose
// command has since appeared is not enabled here.
void KeepUnavailableItemsOff() {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) return;
  for (QAction* a : main->findChildren<QAction*>()) {
    // Actions that the menu tree does not know have an empty key and are left alone.
    const QString key = main->Menus().KeyOf(a);
    if (!key.isEmpty() && !MenuItemAvailable(key)) a->setEnabled(false);
  }
  for (int i = 0; i < 8; ++i)
    if (!ToolButtonAvailable(i)) main->cmdTool[i]->setEnabled(false);
}

void ConfigureMenusForAppType() { ApplyMenuModel(AppTypeMenusState(g_strAppType == QLatin1String("ORV"))); }

void EnableMenusAfterConnect() {
  ApplyMenuModel(MenusAfterConnectState(BrowserHasItems()));
  // The server's view has to match the check mark in the View menu. Without a main window the mark
  // counts as unchecked and the view is 'ALL'.
  RunDirector(QString(), BrowserViewCommand(Checked("mnuUserVisible")));
}

void UpdateFileMenu() {
  // With the hook unset the count is 0, so the limit on attached databases in FileMenuState does
  // not apply.
  const int attached = MenuHooks().AttachedDatabaseCount ? MenuHooks().AttachedDatabaseCount() : 0;
  ApplyMenuModel(FileMenuState(g_bConnected, BrowserHasItems(), attached));
}

void UpdateToolsMenu() { ApplyMenuModel(ToolsMenuState(BrowserHasItems(), QLA().m_bInUse)); }

// Finds out what is selected, lets DictionaryStateFor turn that into a state and applies the items
// of that state. It runs at each opening of the menu, and in the ORV mode with an object selected
// that includes a question to the Director.
void UpdateDictionaryMenu() {
  const MenuServices& m = MenuHooks();
  const QString database = SelectedDatabase();
  const bool objectItem = m.SelectedItemLevel && m.SelectedItemLevel() == 3;
  // Stays empty when no object is selected or SelectedObjectType is unset. For a selected object
  // an empty type leads to the Table state, with Execute off.
  QString type;
  if (objectItem && database != QLatin1String("**NONE**")) {
    if (g_strAppType == QLatin1String("ORV")) {
      RunDirector(QString(), ObjectTypeQuestion(m.SelectedItemText ? m.SelectedItemText() : QString()));
      // The answer is taken from the session's shared strValue, so no other command may run
      // between the question and this line.
      type = g_Session.strValue;
    } else if (m.SelectedObjectType) {
      type = m.SelectedObjectType();
    }
  }
  ApplyMenuModel(DictionaryMenuItems(DictionaryStateFor(database, objectItem, type)));
}

// Does not test whether the item is enabled; an unset hook, an unknown name or an unknown index
// simply does nothing. The names must be those of the menu tree.
void RunMenuCommand(const QString& name, int index) {
  MenuServices& m = MenuHooks();
  if (name == QLatin1String("mnuFileItem")) {
    FileCommand(index);
  } else if (name == QLatin1String("mnuDictItem")) {
    DictionaryCommand(index);
  } else if (name == QLatin1String("mnuDfn")) {
    // The kind is passed on as given, so it is held to the seven known ones, 0 to 6.
    if (m.DefineNewObject && index >= 0 && index <= 6) m.DefineNewObject(index);
  } else if (name == QLatin1String("mnuImport")) {
    if (index == 0) ShowAsciiLoader();
    else if (index == 1) ShowJxfImport();
    else if (index == 2) ShowSqlLoader();
  } else if (name == QLatin1String("mnuToolItem")) {
    ToolCommand(index);
  } else if (name == QLatin1String("mnuAllObjects")) {
    Run(m.ViewAllObjects);
  } else if (name == QLatin1String("mnuUserVisible")) {
    Run(m.ViewUserVisibleObjects);
  } else if (name == QLatin1String("mnuSearchResults")) {
    Run(m.ViewSearchResults);
  } else if (name == QLatin1String("mnuSysItem")) {
    if (index == 0) Run(m.ShowSystemLanguages);
    else if (index == 1) Run(m.SetSystemShutdownProgram);
  } else if (name == QLatin1String("mnuWinItem")) {
    WindowCommand(index);
  } else if (name == QLatin1String("mnuWinInspect")) {
    mdiTolvar* main = mdiTolvar::Instance();
    // The mark is flipped before the refresh, so that a refresh reading it finds the new state.
    if (QAction* a = main ? main->MenuItem(name) : nullptr) a->setChecked(!a->isChecked());
    Run(Shell().RefreshInspector);
  } else if (name == QLatin1String("mnuHelpItem")) {
    RunHelpCommand(index);
  }
}

// These three menus are worked out afresh each time they open, so a change of session or selection
// need not update their items at once. The other menus keep the state last applied.
void MenuOpening(const QString& menu) {
  if (menu == QLatin1String("mnuFile")) UpdateFileMenu();
  else if (menu == QLatin1String("mnuDictionary")) UpdateDictionaryMenu();
  else if (menu == QLatin1String("mnuTools")) UpdateToolsMenu();
}

void InstallMenuCommands() {
  // Set first, so that every model applied from here on is filtered by it.
  SetMenuAvailability(MenuAvailability{MenuItemAvailable, ToolButtonAvailable});
  ConnectHooks().ConfigureMenusForAppType = ConfigureMenusForAppType;
  ConnectHooks().EnableMenusAfterConnect = EnableMenusAfterConnect;
  // The silent connection at start-up lays the menus out for the application mode too, so
  // that both ways of connecting leave the same menus.
  StartUpHooks().enableMenusAfterConnect = [] {
    // The order matters: outside the ORV mode the first call ends with all seven menus disabled,
    // and the second switches on those that belong to a connection.
    ConfigureMenusForAppType();
    EnableMenusAfterConnect();
  };
  InstallNamePromptWindows();
  const auto wire = [](mdiTolvar& main) {
    main.MenuCommand = RunMenuCommand;
    main.MenuOpening = MenuOpening;
    // Looks the window up through Instance() and not through the parameter, so Instance() must
    // already answer this window when the hook runs.
    KeepUnavailableItemsOff();
  };
  // Stored under a fixed key, so installing again replaces this entry instead of adding a second
  // one.
  mdiTolvar::CreatedHooks()[QStringLiteral("menus")] = wire;
  // A window that already exists has missed its creation hook and is wired here.
  if (mdiTolvar* main = mdiTolvar::Instance()) wire(*main);
}
