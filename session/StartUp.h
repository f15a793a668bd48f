#pragma once
// The start-up decisions of the administrator, apart from its windows: where the program's
// files lie, the language code, the application mode from the command line, the messages
// that end the start, the client task, and StartSession's choice between a silent
// connection to the default connection and the connect dialog.
//
// What start-up calls of the connection code (finding and reading connection files,
// connecting, the connect dialog, the menus after a connection) arrives through the hooks
// of StartUpHooks(), wired once by the program's Main.
#include <QString>
#include <functional>
#include <optional>

// The program's directory, which holds ZADMIN.INI, zadmin.hlp and TVADMIN.DB:
// TOLVAR_ZADMIN_DIR when set, else the directory of the programs (platform::BinDir()).
QString ProgramDirectory();
QString ZadminIniPath();
QString ProgramHelpFile();

// A key of ZADMIN.INI [Tolvar], read through a buffer of `bufferSize` characters (the
// value is cut to bufferSize - 1); "" when the file, section or key is missing.
QString ReadTolvarSetting(const QString& key, int bufferSize);

// WIN.INI [Intl] sLanguage (at most 9 characters).
QString ReadLanguageCode();

// The number of the registered window message "VendelVOzireva" with which a sibling client
// program is asked for its server id; set when the main window loads.
extern unsigned g_lPeerMessage;
unsigned RegisterPeerMessage();

// The module whose presence means that a sibling client program holds the server.
inline constexpr const char* kSiblingClientModule = "DUZUZ";
// Whether that sibling client program runs (under this stand-in root).
bool SiblingClientRunning();

struct AppMode {
  QString appType;   // "ORV" or "GENERAL"
  bool generalMode;  // every command is sent with the context "LOCAL"
  bool operator==(const AppMode&) const = default;
};
// "ORV" when the trimmed, upper-cased command line is "ORV"; else the general mode.
AppMode AppModeFromCommandLine(const QString& commandLine);

// "Error#" + status + " " + "Could Not Load Tolvar MDLINK DLLs" (strings 5894, 5895).
QString MdlinkLoadFailureMessage(int status);

// MdTaskInit("ZAdmin", main window, 0, 0, 0): sets g_bTaskInitialised; on failure shows
// 7411 "Could not load Tolvar DLLs" with the exclamation icon. Returns whether it worked.
bool InitialiseClientTask();

// What start-up needs to know of the default connection file (read by the connection code:
// the connection file read into the connection record, and for a network server its login
// identity from the registry).
struct DefaultConnection {
  int serverType = 0;  // 0 personal server, 1 network server, other values unknown
  QString serverString;
  int serverLogin = 0;
  int serverVersion = 0;
  QString userId;      // the connection's login identity (network server only)
  QString domainName;
};

// The silent start-up connection: Connect(kind, serverText, 0) after the login fields of
// the session record were set.
struct SilentConnection {
  int kind = 0;  // 0 personal server, 1 network server
  QString serverText;
  int loginMode = 0;
  bool network = false;  // the login fields below apply
  int serverVersion = 0;
  QString user;
  QString domain;
  bool operator==(const SilentConnection&) const = default;
};

struct StartUpServices {
  // The path of the connection file of that base name in the connection directories; "".
  std::function<QString(const QString& baseName)> findConnectionFile;
  // Reads the connection file at that path (into the connection record) and, for a network
  // server, the connection's login identity; nothing when it cannot be read.
  std::function<std::optional<DefaultConnection>(const QString& path)> readDefaultConnection;
  // Connect(kind, server text, save flag); sets g_bConnected.
  std::function<bool(int kind, const QString& serverText, bool saveDefault)> connect;
  // ConnectToServer: the connect dialog.
  std::function<void()> connectToServer;
  std::function<void()> enableMenusAfterConnect;
  std::function<void()> closeSplash;
};
StartUpServices& StartUpHooks();

// Decides the first connection from ZADMIN.INI [Tolvar] and the connection files: a silent
// connection when ServerPrompt is "0", ServerDefault names a connection file that is found
// and read, and (for a personal server) TolvarPath is set; nothing = show the connect dialog.
// Stores ServerDefault in g_Session.strServerDefault when it is read.
std::optional<SilentConnection> PlanSilentConnection(const StartUpServices& services);

// Initialises the client task and makes the first connection (silent or through the
// connect dialog); false only when the client task could not be initialised.
bool StartSession();
