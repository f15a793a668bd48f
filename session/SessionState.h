#pragma once
// The one record of the server session and the thin wrappers of the client interface:
// loading the library, login identity, starting a server, opening and closing the session,
// the resets of the reply state and the code-page conversions.
//
// Flags (results and fields) are bool; Integer fields are int (they hold at least the
// 16-bit range), Long fields int32_t.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct SessionState {
  QString strUser;                // user id of the login
  QString strPassword;            // the typed login password: in memory only, cleared once used
  QString strDomain;              // domain of a domain login
  int iLoginMode = 0;             // 0 no login, -1 host login, other values a domain login
  int iRemote = 0;                // 1 while a session opened with a non-empty open text is open
  int iServerKind = -1;           // -1 no server, 0 personal server, 1 network server
  int iServerVersion = 0;         // 0: started through MdStartServer, texts converted; 1: opened by name
  QString strServerSystem;        // the server's `system` value ("UNIX", ...)
  QString strServerString;        // handed to MdStartServer
  QString strServerId;            // what OpenSession opens on a network server
  int hSession = 0;               // session handle
  int hResponse = 0;              // response of the last command
  int hData = 0;                  // selected data block of that response
  QString strLogText;             // reply log of the last command; "" = no message
  bool bNA = false;               // the current value is NA
  double dblValue = 0.0;          // current value, type Double
  int32_t lValue = 0;             // current value, type Long or Date
  float sngValue = 0.0f;          // current value, type Single
  int16_t bValue = 0;             // current value, type Boolean (1 = true)
  QString strValue;               // current value, type String or ID
  int iValueType = -2;            // 3 Boolean, 4 Long/Date, 5 Single, 6 Double, 7 String/ID, -2 none
  int iDataBlocks = 0;            // data blocks of the last response
  int iEdges = 0;                 // edges of the selected block
  int32_t lEdgeValues = 0;        // values on the selected edge (the row count of list replies)
  int iFields = 0;                // fields of the selected block
  int iDataBlock = 0;             // number (from 1) of the selected block
  int32_t lEdge = 0;              // number of the selected edge
  int32_t lEdgeValue = 0;         // number of the edge value last read
  int32_t lField = 0;             // number of the selected field
  int iRow = 0;                   // current row; 0 = before the first row
  QString strEdgeName;            // name of the selected edge
  QString strEdgeValue;           // text of the edge value last read
  int iFieldTypeAny = -2;         // declared type of the selected field, normalised
  int iFieldLength = 0;           // length of the current value as reported (-1 = none)
  QString strServerDefault;       // ServerDefault connection name of ZADMIN.INI
  QString strMdlinkDir;           // directory the client-interface library was loaded from
  int iLastError = 0;             // MdGetLastError after a failed MdOpen
};

// The execute state of the command channel.
struct ExecuteState {
  bool bBusy = false;          // a ServerExecute is running
  bool bConnectionLost = false;  // this user action found the connection gone
  int iLostLoopLevel = 0;        // the event-loop level at which it was found
  QByteArray strStringBuffer;  // buffer of String values (8,192 characters, grown for longer ones)
  QByteArray strIdBuffer;      // buffer of ID values (9 characters)
};

extern SessionState g_Session;
extern void* g_hMdlinkLibrary;    // module handle of the loaded client-interface library
extern intptr_t g_hMainWindow;    // handle of the main window, handed to MdTaskInit and MdOpen
extern bool g_bTaskInitialised;   // MdTaskInit succeeded
extern ExecuteState g_Exec;
extern QByteArray g_strLogBuffer; // buffer of reply logs (32,767 characters, grown for longer ones)
extern bool g_bCursorValid;       // the selected data block is ready; field values are read only then

// The file name of the client-interface library in its directory.
inline constexpr const char* kMdlinkLibraryName = "libzwmdlr32.so";

// -1 loaded; 0 the client interface is not installed (no directory reported);
// 1000 the library failed to load (or lacks a routine).
int LoadMdlinkLibrary();
// Unbinds and unloads the library loaded by LoadMdlinkLibrary (nothing when none is loaded).
void FreeMdlinkLibrary();

void ResetIdentity();
bool SetHostIdentity();
bool SetDomainIdentity();
// MdStartServer's own result (0 = started; strServerId then holds the server id).
int StartServer();
// "" opens the personal server; any other text opens strServerId.
bool OpenSession(const QString& openText);
bool CloseSession();

void ResetResponseState();
void ResetCursorState();
void ResetEdgeState();
void ResetCurrentValue();

// In-place conversions of 8-bit texts between the workstation's ANSI and OEM code pages.
bool AnsiToOem(QByteArray& text);
bool OemToAnsi(QByteArray& text);
// Right-trims, cuts before the first NUL and right-trims again (an empty text stays).
bool CutAtNul(QByteArray& text);
// 0 -> 3 (Boolean), 1 -> 4 (Date as Long), 2 -> 7 (ID as text), -1 -> -2 (none); others stay.
bool NormalizeFieldType(int& code);

// Texts as the client interface takes and gives them: 8-bit, in the ANSI code page.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& text);
