#pragma once
// What the main window's menu items do and when they are enabled, visible or checked.
//
// Every item reaches its command: those of this layer directly, those of the database
// tools, the definition window and the loaders through MenuHooks() (and the toolbar's
// hooks of ShellServices.h), which those areas set once at start-up. An item whose command
// is not there yet stays in the menu, disabled, whatever state the procedures give it.
//
// The state rules themselves are MenuState.h's; the procedures here read the program's
// state, ask MenuState for the changes and apply them to the main window through the one
// applier of MainMenus.h.
#include <QString>
#include <functional>

class MenuModel;

struct MenuServices {
  // The browser's selection, beyond ShellServices' queries.
  std::function<int()> SelectedItemLevel;        // 1 database, 2 type folder, 3 object; 0 none
  std::function<QString()> SelectedItemText;     // the selected item's text
  std::function<QString()> SelectedObjectType;   // the selected object's folder name ("Dimension")
  std::function<int()> AttachedDatabaseCount;    // databases attached now

  // File.
  std::function<void()> ShowDatabaseSetup;
  std::function<void()> ShowConvertDatabases;    // frmConvert, modal
  std::function<void()> ConfirmDisconnect;
  // Dictionary.
  std::function<void()> ExecuteSelectedObject;
  std::function<void(int kind)> DefineNewObject;  // 0 Dimension ... 6 Variable
  std::function<void()> EditSelectedObject;
  std::function<void()> MaintainSelections;
  std::function<void()> MaintainDefaultRelations;
  std::function<void()> CopySelectedObject;
  std::function<void()> RenameSelectedObject;
  std::function<void()> DeleteSelectedObject;
  std::function<void()> ShowSearchDialog;
  // Whether Execute (0), Define (4) or Edit (5) of the Dictionary menu would open a window
  // for the selection now; unset: whenever its command is there.
  std::function<bool(int item)> DictionaryItemAvailable;
  // Tools.
  std::function<void()> OpenTextLoaderWindow;
  std::function<void()> OpenSqlLoaderWindow;
  std::function<void()> ShowJxfImport;           // frmImportJXF, modal
  std::function<void()> ShowJxfExport;           // frmExportJXF, modeless
  std::function<void()> ShowSqlSetup;            // frmSQLSetup, modal
  // View.
  std::function<void()> ViewAllObjects;
  std::function<void()> ViewUserVisibleObjects;
  std::function<void()> ViewSearchResults;
  // System.
  std::function<void()> ShowSystemLanguages;
  std::function<void()> SetSystemShutdownProgram;
};
MenuServices& MenuHooks();
void ResetMenuHooks();

// The forwarders: each does nothing but its call or its Show.
void ShowAsciiLoader();
void ShowSqlLoader();
void ShowJxfExport();
void ShowJxfImport();
void ShowConvertDatabases();
void ShowSqlConnections();
void ShowSqlSetup();
void ShowCommandWindow();

// The menu-state procedures (DisableMainMenus, EnableMainMenus and SetDisconnectedMenus
// are MainMenus.h's).
void ConfigureMenusForAppType();
void EnableMenusAfterConnect();
void UpdateFileMenu();
void UpdateToolsMenu();
void UpdateDictionaryMenu();

// Whether the command of a menu item ("mnuFileItem(6)") or toolbar button can run now: the
// rule InstallMenuCommands gives the applier of MainMenus.h.
bool MenuItemAvailable(const QString& key);
bool ToolButtonAvailable(int index);
// Switches off every item and button whose command cannot run.
void KeepUnavailableItemsOff();

// An item chosen (name and index as the menu tree names them), and a menu about to open.
void RunMenuCommand(const QString& name, int index);
void MenuOpening(const QString& menu);

// Wires the main window's menus to these commands (the window there now and every one made
// later), the connection's menu steps to these procedures, and the name prompts to their
// windows. Call once at start-up, after the other areas installed their own hooks.
void InstallMenuCommands();
