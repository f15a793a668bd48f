#pragma once
// Connection descriptions: the .zcf files of the directories that ZCONNECT.INI lists, the
// one description in use (g_Connection), and the login identity of each connection (user
// id, domain, relational user id; never a password) kept in the current user's registry.
#include <QList>
#include <QString>

// The description last read plus the connection's login identity. Integers hold the
// 16-bit range. The record never holds a password.
struct ConnectionInfo {
  QString strFullFileName;       // full path of the connection file that was read
  int iConnectionType = 0;       // [Tolvar] ConnectionType
  QString strServerDescription;  // [Tolvar] ServerDescription
  int iServerLogin = 0;          // [Tolvar] ServerLogin: 0 none, -1 host login, other domain login
  int iServerVersion = 0;        // [Tolvar] ServerVersion: 0 started with the server string, 1 opened by name
  int iServerType = 0;           // [Tolvar] ServerType: 1 network server, other the personal server
  QString strServerString;       // [Tolvar] ServerString
  QString strSqlServerName;      // [SQL] ServerName
  QString strSqlServerType;      // [SQL] ServerType
  QString strZcaPortNumber;      // [ZCA] PortNumber
  QString strZcaScript;          // [ZCA] Script
  QString strZcaServerName;      // [ZCA] ServerName
  int iManagerConnectionType = 0;  // [Quillon Manager] ConnectionType
  QString strMasterDB;             // [Quillon Manager] MasterDB
  int iPromptForTolvarID = 0;      // [Quillon Manager] PromptForTolvarID
  QString strDomainName;           // registry DomainName of the connection
  QString strUserID;               // registry UserID of the connection
  QString strSQLUserID;            // registry SQLUserID of the connection
};

// One listed connection file.
class ClsConnection {
 public:
  QString m_strServerDescription;
  QString m_strFullFileName;
  QString m_strFileName;  // the file name with its extension, as the directory listing gives it
  bool m_bReadOnly = false;
  int m_iConnectionType = 0;
};

extern ConnectionInfo g_Connection;
// The listed connection files in the order found; the connect dialog refers to an entry by
// its 1-based position.
extern QList<ClsConnection> g_colConnections;
// The ConnectionPath value last read.
extern QString g_strConnectionPath;

// The product code of the connection facility, and its settings file.
inline constexpr const char* kConnectionProductCode = "kvr317";
inline constexpr const char* kConnectIniName = "ZCONNECT.INI";
// The registry key below which each connection's identity lies (HKEY_CURRENT_USER).
inline constexpr const char* kConnectionsRegistryKey = "Software\\Quorvex\\OLAP\\TolvarConnections";

void ClearConnectionRecord();
// Reads every key of the file into g_Connection (cleared first); the identity stays empty.
// A missing or unreadable file gives an empty record with only the path set.
void ReadConnectionFile(const QString& fullFileName);
// Rebuilds g_colConnections; false only when no connection-facility directory is reported.
bool LoadConnectionList();
// The full path of name + ".zcf" in the first ConnectionPath directory that holds it; "".
QString FindConnectionFile(const QString& name);
// Reads ConnectionPath into g_strConnectionPath; false (unchanged) without a directory.
bool ReadConnectionPath();
// The connection-facility directory, "" when none is reported.
QString GetConnectionProductDir();
// The connection name of a connection file: its file name up to the first ".".
QString ConnectionNameOf(const QString& fullFileName);
// Fills the identity fields of connection from the registry; false when its key is missing.
bool ReadConnectionIdentity(ConnectionInfo& connection);
// Writes the identity fields of g_Connection to the registry, creating the key when needed.
bool WriteConnectionIdentity();

// The number rule of connection files: the leading numeric part of the text, rounded to a
// 16-bit integer (halves to even), 0 when there is none.
int ConnectionNumber(const QString& text);
