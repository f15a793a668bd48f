#pragma once
// What the browser model and the database commands need from the windows around them, as
// replaceable hooks: the View menu's check marks, the menus and toolbar button the browser
// enables, the mouse pointer, and the commands of other areas they start (opening an
// object, the property inspector, the Dictionary menu). The main window wires the real
// ones at start-up; tests replace them. The defaults keep the view marks in memory (User
// Visible Objects checked, Search Results disabled) and do nothing else.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The three view items of the View menu.
enum class BrowserView { UserVisible, AllObjects, SearchResults };

struct BrowserServices {
  // The View menu's check marks (mnuUserVisible, mnuAllObjects, mnuSearchResults) and
  // whether Search Results is enabled.
  std::function<bool(BrowserView)> IsViewChecked;
  std::function<void(BrowserView, bool)> SetViewChecked;
  std::function<bool()> IsSearchResultsEnabled;
  std::function<void(bool)> SetSearchResultsEnabled;

  // Enables or disables a main-window menu by name: "mnuDictionary", "mnuView", "mnuTools".
  std::function<void(const QString& menu, bool enabled)> SetMenuEnabled;
  // Enables or disables toolbar button cmdTool(index).
  std::function<void(int index, bool enabled)> SetToolButtonEnabled;
  std::function<void()> DisableMainMenus;
  std::function<void()> EnableMainMenus;

  // The hourglass until the matching RestorePointer (calls nest).
  std::function<void()> ShowHourglass;
  std::function<void()> RestorePointer;

  // Opens the selected object by its type (the dictionary's Edit).
  std::function<void()> EditSelectedObject;
  // Refreshes the property inspector for the browser's selection.
  std::function<void()> RefreshInspector;
  // Sets the Dictionary menu's items for the selection, then pops the menu up at the mouse.
  std::function<void()> PopupDictionaryMenu;

  // The end of a session: the Window menu's Inspector check mark, the menus of the
  // disconnected state, the browser window hidden and unloaded (g_frmBrowser then null),
  // and the end of the program (the financial-application mode ends it at a disconnect).
  std::function<bool()> IsInspectorChecked;
  std::function<void(bool)> SetInspectorChecked;
  std::function<void()> SetDisconnectedMenus;
  std::function<void()> UnloadBrowser;
  std::function<void()> EndProgram;

  // The attach command's dialogs: the file to attach (the common Open dialog on a personal
  // server, the server file chooser on a network server; "" when cancelled), the password
  // dialog (modal; it answers through g_strDbPassword), the detach dialog (modal, filled
  // with the names and the preselected entries; its OK runs DetachSelectedDatabases), the
  // focus back to the browser window, and the connect dialog.
  // remoteFileMode is what the server file chooser lists ("OPEN_DATABASE_FILE"); "" for
  // the common dialog.
  std::function<QString(const QString& fileName, const QString& title, const QString& filter, unsigned flags,
                        const QString& remoteFileMode)>
      ChooseFile;
  std::function<void()> ShowPasswordDialog;
  std::function<void(const QStringList& names, const QList<int>& selected)> ShowDetachDialog;
  std::function<void()> FocusBrowser;
  std::function<void()> ConnectToServer;
};

// The installed hooks (the defaults until replaced).
BrowserServices& BrowserHooks();
// Puts the default hooks back (and the default view marks).
void ResetBrowserHooks();

// The hourglass for the lifetime of the guard.
class HourglassGuard {
 public:
  HourglassGuard();
  ~HourglassGuard();
  HourglassGuard(const HourglassGuard&) = delete;
  HourglassGuard& operator=(const HourglassGuard&) = delete;
};

// Shorthands over the hooks.
bool IsViewChecked(BrowserView view);
void SetViewChecked(BrowserView view, bool checked);
