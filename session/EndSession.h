#pragma once
// The end of a session: whether the server keeps running for other client programs or is
// shut down, and the main window's close rules (refused while connecting; the connection
// torn down in order; the client task destroyed, the client-interface library freed and
// the program ended).
//
// What the end needs from the layers above the session arrives through EndSessionHooks(),
// wired once at start-up.
#include <functional>

struct EndSessionServices {
  // Part of the database area: detaches every database, closes the relational connections,
  // ends the server session and unloads the browser. True = cancelled (a window refused to
  // close; the session is still open).
  std::function<bool()> Disconnect;
  // The busy control disabled and its list of windows cleared; the hidden controls window
  // unloaded; the relational-access tool's settings released; the program's end.
  std::function<void()> DisableBusyControl;
  std::function<void()> UnloadControls;
  std::function<void()> ReleaseQla;
  std::function<void()> EndProgram;
  // Waits for the personal server this program knows to end (at most timeoutMs); true when
  // it ended or none is known. Default: the directory library's WaitForLTVShutdown.
  std::function<bool(int timeoutMs)> WaitForServerEnd;
};

EndSessionServices& EndSessionHooks();
void ResetEndSessionHooks();

// How long the end of a session waits for the personal server to end.
inline constexpr int kServerEndWaitMs = 10000;

// Ends the server side of the session: fetches TV_VOZIREVA and TV_LTVSHUTDOWN, sends
// "update", then either leaves the server running (closing the client products' system
// databases and detaching TVADMIN; a server this program started is marked to be shut
// down by the next session's end) or ends it (DB EXIT, exit, the wait), and closes the
// session. A server whose TV_VOZIREVA cannot be read is left running: another client may
// use it.
void EndServerSession();
// Runs EndServerSession; always true.
bool DisconnectServer();

// Why the main window is asked to close.
enum class UnloadMode {
  ControlMenu = 0,  // the user closed it
  Code = 1,
  WindowsEnding = 2,
  TaskManager = 3,
  MdiForm = 4,
};

// The main window's close request; true = refused (the window stays open).
bool MainWindowQueryUnload(UnloadMode mode);
// The main window's unload: the busy control off, the controls window unloaded, the
// client-interface library freed, the tool settings released, one yield, the program's end.
void MainWindowUnload();
