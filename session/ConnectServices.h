#pragma once
// What connecting needs from the layers above the session, as replaceable hooks: the menus
// of the main window, the mouse pointer, the connect and login dialogs, the file dialog of
// the first run, the browser window and the application initialisation, the relational
// connections, and the personal server's start and readiness. The windows wire the real
// ones once at start-up; tests replace them. Every default does nothing (or, for the
// personal server, uses the directory library).
#include <QString>
#include <QStringList>
#include <functional>

enum class MousePointer { Hourglass, Arrow };

struct ConnectServices {
  // Main-window menus.
  std::function<void()> DisableMainMenus;
  std::function<void()> SetDisconnectedMenus;
  std::function<void()> ConfigureMenusForAppType;
  std::function<void()> EnableMenusAfterConnect;

  // Shows a pointer until the matching PopPointer (calls nest).
  std::function<void(MousePointer)> PushPointer;
  std::function<void()> PopPointer;

  // The connect dialog (TolConn) and the login dialog (FrmLogin), shown modally; each
  // returns when its dialog has closed.
  std::function<void()> ShowConnectDialog;
  std::function<void()> ShowLoginDialog;

  // The Open dialog of the first run: the chosen file's full path, "" when cancelled.
  std::function<QString(const QString& title, const QString& filter, unsigned flags, int maxFileSize)>
      ChooseFile;

  // Creates the browser window (empty, 4300 twips wide, at the top left, as high as the
  // main window's inner area), shows and repaints it.
  std::function<void()> CreateBrowser;
  // The browser's status panel and the menus that follow it.
  std::function<void()> UpdateBrowserStatus;
  // Prepares the application mode and fills the browser; may disconnect again. Returns
  // whether the client products' system databases were attached (the browser's outline is
  // then made visible through ShowBrowserOutline).
  std::function<bool()> InitApplication;
  std::function<void()> ShowBrowserOutline;

  // The relational data-source tables with one free slot and no current source.
  std::function<void()> ResetSqlConnections;

  // Starts the personal server's program with its arguments (0 = started), looks whether it
  // answers, and sleeps between looks.
  std::function<int(const QString& program, const QStringList& arguments)> SpawnServer;
  std::function<bool()> PersonalServerAnswers;
  std::function<void(int ms)> Sleep;
};

// The installed hooks (the defaults until replaced).
ConnectServices& ConnectHooks();
// Puts the default hooks back.
void ResetConnectHooks();

// Shows a pointer for the lifetime of the guard.
class PointerGuard {
 public:
  explicit PointerGuard(MousePointer pointer);
  ~PointerGuard();
  PointerGuard(const PointerGuard&) = delete;
  PointerGuard& operator=(const PointerGuard&) = delete;
};
