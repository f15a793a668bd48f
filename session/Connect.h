#pragma once
// Making one connection from the chosen connection description: a session on the personal
// server of this workstation (started when it does not answer) or on a network server
// (started through the client interface, or opened by name, with an optional login), the
// administration database TVADMIN attached read-only, the session tables reset, the
// browser window created, the application mode prepared and the environment code sent.
#include <QString>
#include <optional>

extern bool g_bConnecting;            // Connect runs; the main window refuses to close meanwhile
extern bool g_bReportConnectFailure;  // message 7407 is shown for a failed attempt only while set
extern bool g_bLoginOk;               // the login dialog opened the session or started the server
extern bool g_bServerStarted;         // this program started the personal server of the session
extern bool g_bTvadminAttached;       // TVADMIN was attached by the last connection

// Connection kinds of Connect.
inline constexpr int kPersonalServer = 0;
inline constexpr int kNetworkServer = 1;

// Shows the connect dialog; after a connection made there, sets up the menus for it.
void ConnectToServer();
// kind 0: the personal server, serverText = the directory of its program; kind 1: a network
// server, serverText = the connection's server string. saveDefault writes ZADMIN.INI
// [Tolvar] ServerDefault after the server connection succeeded. True when connected.
bool Connect(int kind, const QString& serverText, bool saveDefault);
bool ConnectLocalServer(const QString& serverDirectory);
// False only when the user cancels the first-run question.
bool StartLocalServer(const QString& serverDirectory);
bool ConnectRemoteServer(const QString& serverText);
bool OpenNamedServer();
bool StartRemoteServer(const QString& serverString);

// The connect dialog's choice: the connection at that 1-based position of g_colConnections
// read into g_Connection, the login fields of g_Session set for a network server.
struct ConnectChoice {
  int kind = kPersonalServer;
  QString serverText;
};
std::optional<ConnectChoice> PrepareChosenConnection(int position);
// The personal server's directory from the directory library, "" when none is reported.
QString PersonalServerDirectory();
// ZADMIN.INI [Tolvar] ServerPrompt: "-1" shows the connect dialog at the next start, "0"
// connects silently.
bool WriteServerPrompt(bool showDialogOnStartup);

// Command texts.
// "dtb attach <directory>/TVADMIN.DB ro" with every backslash written as a slash;
// "dtb attach TVADMIN.DB ro" for an empty directory. A path that holds anything but
// letters, digits and "/._-:" goes out as a quoted literal.
QString AttachTvadminCommand(const QString& directory);
// "call TV_SETENV ('<code>')".
QString EnvironmentCommand(const QString& code);
// The file choosers' start directory on a drive-letter network server: the first entry of
// its path list (up to the first ";") lower-cased, "c:\\" when there is none.
QString ChooserDirectoryFromPathList(const QString& pathList);
// On a UNIX network server: its home directory, "/" when there is none.
QString ChooserDirectoryFromHome(const QString& home);

// Wires the start-up's connection hooks (finding and reading the default connection,
// Connect, ConnectToServer) to this module.
void InstallStartUpConnectionHooks();
