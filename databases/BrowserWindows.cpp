/*
 * Connects the hook tables of the browser, menus, connection, start-up and session end to the real
 * windows and commands. InstallBrowserWindows fills the tables once, and most hooks look up the
 * main window or the browser at the moment they are called, so they can be installed before either
 * window exists. The browser is tracked by two handles that are set and cleared together:
 * g_browser for the form and g_frmBrowser for the state inside it. An event filter on the main
 * window applies the close rules.
 */
#include "BrowserWindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDrag>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QSessionManager>
#include <QToolButton>

#include "AppInit.h"
#include "AppState.h"
#include "BrowserEvents.h"
#include "BrowserServices.h"
#include "BusyControl.h"
#include "ChildWindows.h"
#include "ChildWindowsQt.h"
#include "ChooseFile.h"
#include "ChooseFileRules.h"
#include "Connect.h"
#include "ConnectServices.h"
#include "DatabaseCommands.h"
#include "Disconnect.h"
#include "EndSession.h"
#include "FormPlacement.h"
#include "MainMenus.h"
#include "MenuCommands.h"
#include "NamePrompts.h"
#include "Outline.h"
#include "Pictures.h"
#include "SessionServices.h"
#include "ShellServices.h"
#include "WindowHelpers.h"
#include "frmClose.h"
#include "frmControls.h"
#include "frmDBBrowser.h"
#include "frmDBPassword.h"
#include "mdiTolvar.h"

namespace {

QPointer<frmDBBrowser> g_browser;
// Set when the session manager asks for data to be committed; the close filter reads it to tell a
// session end from a close by the user.
bool g_windowsEnding = false;

const char* ViewItemName(BrowserView view) {
  switch (view) {
    case BrowserView::UserVisible: return "mnuUserVisible";
    case BrowserView::AllObjects: return "mnuAllObjects";
    case BrowserView::SearchResults: return "mnuSearchResults";
  }
  return "mnuUserVisible";
}

// Null while there is no main window, so each caller tests the result before using it.
QAction* Item(const char* name) {
  mdiTolvar* main = mdiTolvar::Instance();
  return main ? main->MenuItem(QString::fromLatin1(name)) : nullptr;
}

// addSubWindow makes the QMdiSubWindow the parent of the form, which is why the frame can be found
// from the form.
QMdiSubWindow* BrowserSubWindow() { return g_browser ? qobject_cast<QMdiSubWindow*>(g_browser->parentWidget()) : nullptr; }

// Safe to call with no browser open. The property is set before close() so that it is already in
// place while the close event is handled.
void UnloadBrowserWindow() {
  if (!g_browser) return;
  g_browser->setProperty("tolvarUnloading", true);
  if (QMdiSubWindow* sub = BrowserSubWindow()) {
    sub->close();
  } else {
    g_browser->close();
    // Without an MDI frame there is no WA_DeleteOnClose set here, so the deletion is asked for
    // explicitly.
    g_browser->deleteLater();
  }
  g_browser = nullptr;
  // This pointer leads into the form's own state and would dangle once the form is deleted, so it
  // is cleared along with g_browser.
  g_frmBrowser = nullptr;
}

void CreateBrowserWindow() {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) return;
  // Must come before the new handles are assigned, since it clears both of them; it also keeps a
  // second connection from leaving two browsers open.
  UnloadBrowserWindow();
  auto* form = new frmDBBrowser;
  QMdiSubWindow* sub = main->mdiArea->addSubWindow(form);
  // Closing the frame then deletes it together with the form it holds, which UnloadBrowserWindow
  // relies on.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(WindowIcon());
  sub->setWindowTitle(form->State().strCaption);
  // Placed at the top left, 4300 twips wide and as high as the visible MDI area.
  sub->setGeometry(0, 0, TwipsToPixels(4300), main->mdiArea->viewport()->height());
  g_browser = form;
  // Both handles are in place before show(), so code that runs during the showing or the focus
  // change already finds the new browser.
  g_frmBrowser = &form->State();
  sub->show();
  // Paints at once instead of waiting for the event loop, which may not run again until the
  // connection work is over.
  sub->repaint();
  form->otlDB->setFocus();
}

// The file the attach opens: the server's file chooser on a network session (listing what
// the mode names), the common Open dialog on the personal server.
QString ChooseDatabaseFile(const QString& fileName, const QString& title, const QString& filter, unsigned flags,
                           const QString& remoteFileMode) {
  // An empty mode leaves the previous value of the global as it is.
  if (!remoteFileMode.isEmpty()) g_strRemoteFileMode = remoteFileMode;
  return ChooseFile(QString(), fileName, title, filter, flags);
}

// The chooser leaves the directory in g_strCurrentDir (Tag "DIR_DUZUZ").
void ChooseSystemDirectory(bool /*network*/, const QString& label) { ChooseDirectory(QStringLiteral("DIR_DUZUZ"), label); }

// Gives 0 when there is no browser, no outline or no current item, so callers need no separate
// test for a selection.
int SelectedItemLevel() {
  const controls::OutlineItems* o = g_frmBrowser ? g_frmBrowser->otlDB : nullptr;
  return o && o->ListIndex() >= 0 ? o->Level(o->ListIndex()) : 0;
}

// Replaces members one by one; a hook not named here, such as EditSelectedObject, keeps what was
// installed before.
void WireBrowserHooks() {
  BrowserServices& b = BrowserHooks();
  // A copy, not a reference: the lambdas below capture it, and through a reference the fallback
  // would end up calling itself. The view marks fall back to it as long as the menu item cannot be
  // found.
  const BrowserServices defaults = b;
  b.IsViewChecked = [defaults](BrowserView v) {
    QAction* a = Item(ViewItemName(v));
    return a ? a->isChecked() : defaults.IsViewChecked(v);
  };
  b.SetViewChecked = [defaults](BrowserView v, bool on) {
    if (QAction* a = Item(ViewItemName(v))) a->setChecked(on);
    else defaults.SetViewChecked(v, on);
  };
  b.IsSearchResultsEnabled = [defaults] {
    QAction* a = Item("mnuSearchResults");
    return a ? a->isEnabled() : defaults.IsSearchResultsEnabled();
  };
  b.SetSearchResultsEnabled = [defaults](bool on) {
    if (QAction* a = Item("mnuSearchResults")) a->setEnabled(on);
    else defaults.SetSearchResultsEnabled(on);
  };
  b.SetMenuEnabled = [](const QString& menu, bool on) {
    if (mdiTolvar* main = mdiTolvar::Instance()) {
      if (QAction* a = main->MenuItem(menu)) a->setEnabled(on);
    }
  };
  b.SetToolButtonEnabled = [](int index, bool on) {
    mdiTolvar* main = mdiTolvar::Instance();
    // Accepts 0 to 7; an index of 8 or -1 is ignored instead of reaching past the buttons.
    if (main && index >= 0 && index < 8) main->cmdTool[index]->setEnabled(on);
  };
  b.DisableMainMenus = [] { DisableMainMenus(); };
  b.EnableMainMenus = [] { EnableMainMenus(); };
  b.ShowHourglass = [] { ShowHourglass(); };
  b.RestorePointer = [] { RestorePointer(); };
  b.RefreshInspector = [] {
    if (Shell().RefreshInspector) Shell().RefreshInspector();
  };
  b.PopupDictionaryMenu = [] {
    mdiTolvar* main = mdiTolvar::Instance();
    if (!main) return;
    // The items must be set for the current selection before the menu is shown. popup() returns at
    // once, so the chosen command runs later from the event loop.
    UpdateDictionaryMenu();
    if (QMenu* menu = main->Menus().Menu(QStringLiteral("mnuDictionary"))) menu->popup(QCursor::pos());
  };
  b.IsInspectorChecked = [] {
    QAction* a = Item("mnuWinInspect");
    return a && a->isChecked();
  };
  b.SetInspectorChecked = [](bool on) {
    if (QAction* a = Item("mnuWinInspect")) a->setChecked(on);
  };
  b.SetDisconnectedMenus = [] { SetDisconnectedMenus(); };
  b.UnloadBrowser = UnloadBrowserWindow;
  b.EndProgram = [] { QCoreApplication::exit(0); };
  b.ChooseFile = ChooseDatabaseFile;
  b.ShowPasswordDialog = [] { frmDBPassword::ShowModal(MainWindow()); };
  b.ShowDetachDialog = [](const QStringList& names, const QList<int>& selected) {
    frmClose::ShowModal(MainWindow(), names, selected);
  };
  b.FocusBrowser = [] {
    if (QMdiSubWindow* sub = BrowserSubWindow()) {
      // The frame is activated first, so that the focus set next lands in the active subwindow.
      if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
      g_browser->otlDB->setFocus();
    }
  };
  b.ConnectToServer = [] { ConnectToServer(); };
}

// The main window's close rules, without touching its class: a filter on its close event.
class MainWindowCloseFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Asks MainWindowQueryUnload first, where true means that the close is cancelled. The event is
  // then ignored and swallowed, so the window never sees it. Otherwise MainWindowUnload runs and
  // false lets the window handle its close as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || watched != mdiTolvar::Instance()) return false;
    const UnloadMode mode = g_windowsEnding ? UnloadMode::WindowsEnding : UnloadMode::ControlMenu;
    if (MainWindowQueryUnload(mode)) {
      event->ignore();
      return true;
    }
    MainWindowUnload();
    return false;
  }
};

void WireMainWindowClose(mdiTolvar& main) {
  // The property marks a window that is already wired. A second filter would put the close
  // question twice and run the unload twice.
  if (main.property("tolvarCloseRules").toBool()) return;
  main.setProperty("tolvarCloseRules", true);
  // The window is the parent of the filter, so the filter is deleted with it.
  main.installEventFilter(new MainWindowCloseFilter(&main));
  InstallMdiChildWindowHost(main.mdiArea);
}

}  // namespace

frmDBBrowser* BrowserForm() { return g_browser; }

// Needs the application object to exist already, because the session signal is connected only if
// one is found. The main window may be made before or after this call.
void InstallBrowserWindows() {
  WireBrowserHooks();
  // A drag from the browser shows the drop and no-drop icons of the controls window.
  controls::Outline::SetDragStarter([](controls::Outline& outline) {
    // The outline is the parent of the drag. Data and icons must be set before exec(), which does
    // not return until the drag has ended.
    auto* drag = new QDrag(&outline);
    drag->setMimeData(outline.DragData());
    frmControls::Instance().SetDragIcons(drag, false);
    drag->exec(Qt::CopyAction);
  });

  Services().GetSelectedContext = [] { return GetSelectedContext(); };
  ChildWindowHooks().SelectedDatabase = [] { return GetSelectedDatabase(); };
  ChildWindowHooks().SelectedContext = [] { return GetSelectedContext(); };

  ShellServices& shell = Shell();
  shell.GetSelectedDatabase = [] { return GetSelectedDatabase(); };
  shell.BrowserItemCount = [] { return g_frmBrowser && g_frmBrowser->otlDB ? g_frmBrowser->otlDB->ListCount() : 0; };
  shell.AttachDatabase = [] { AttachDatabase(); };
  shell.ShowDetachDialog = [] { ShowDetachDialog(); };
  shell.SaveAllDatabases = [] { SaveAllDatabases(); };

  MenuServices& menus = MenuHooks();
  menus.SelectedItemLevel = SelectedItemLevel;
  menus.SelectedItemText = [] { return GetSelectedItemText(); };
  menus.SelectedObjectType = [] { return GetSelectedObjectType(); };
  // Only the count is wanted here; the list is filled because GetAttachedDatabases takes it as an
  // argument.
  menus.AttachedDatabaseCount = [] {
    QStringList names;
    return GetAttachedDatabases(names);
  };
  menus.ConfirmDisconnect = [] { ConfirmDisconnect(); };
  menus.ViewAllObjects = [] { ViewAllObjects(); };
  menus.ViewUserVisibleObjects = [] { ViewUserVisibleObjects(); };
  menus.ViewSearchResults = [] { ViewSearchResults(); };
  // The name prompts offer the attached databases, in the table's order.
  NamePromptHooks().AttachedDatabases = [] {
    QStringList names;
    GetAttachedDatabases(names);
    return names;
  };

  ConnectServices& connect = ConnectHooks();
  connect.CreateBrowser = [] { CreateBrowserWindow(); };
  connect.UpdateBrowserStatus = [] { UpdateBrowserStatus(); };
  // The flags are read after InitApplication has returned, so the answer reflects what it did.
  connect.InitApplication = [] {
    InitApplication();
    // The financial-application mode attaches no system databases; its outline shows too.
    return g_bSystemDbsAttached || (g_bConnected && g_strAppType == QLatin1String("ORV"));
  };
  connect.ShowBrowserOutline = [] {
    if (g_frmBrowser && g_frmBrowser->otlDB) g_frmBrowser->otlDB->SetVisible(true);
  };

  AppInitServices& init = AppInitHooks();
  init.AddDatabaseToBrowser = [](const QString& name, const QString& location) {
    // The local copy takes up a change that AddDatabaseToBrowser may make to its argument; the
    // hook's caller does not see it.
    QString loc = location;
    AddDatabaseToBrowser(name, loc);
  };
  init.BrowserOutline = [] { return g_frmBrowser ? g_frmBrowser->otlDB : nullptr; };
  init.Disconnect = [] { return Disconnect(); };
  init.ChooseSystemDatabaseDirectory = ChooseSystemDirectory;
  // Qt keeps override cursors on a stack, so each ShowArrow needs one RestorePointer to bring the
  // earlier pointer back.
  init.ShowArrow = [] { QApplication::setOverrideCursor(Qt::ArrowCursor); };
  init.RestorePointer = [] { QApplication::restoreOverrideCursor(); };

  EndSessionServices& end = EndSessionHooks();
  end.Disconnect = [] { return Disconnect(); };
  end.DisableBusyControl = [] {
    // Leaves early when the controls window is not loaded, so that ending a session does not call
    // Instance() just to switch something off.
    if (!frmControls::Loaded()) return;
    frmControls::Instance().appBusy->SetEnabled(false);
    frmControls::Instance().appBusy->Clear();
  };
  end.UnloadControls = [] {
    // The window is only hidden; the instance stays available to code that runs later in the
    // shutdown.
    if (frmControls::Loaded()) frmControls::Instance().hide();
  };
  end.EndProgram = [] { QCoreApplication::exit(0); };

  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) { g_windowsEnding = true; });
  }
  // The close rules come with the main window, whenever it is made.
  mdiTolvar::CreatedHooks()[QStringLiteral("close rules")] = WireMainWindowClose;
  // The hook above serves windows made later, and this call serves one that already exists.
  if (mdiTolvar* main = mdiTolvar::Instance()) WireMainWindowClose(*main);
}
