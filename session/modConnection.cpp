/*
 * Finds connection files along a semicolon-separated directory path, reads them as profile files,
 * and keeps each connection's login identity in the registry under the file's base name. The
 * listing and the search by name both refresh g_strConnectionPath first and walk its directories
 * in order, so an earlier directory wins. Reading a file replaces the shared record g_Connection
 * as a whole and clears its identity fields, so ReadConnectionIdentity has to come after
 * ReadConnectionFile. WriteConnectionIdentity takes both the name and the values from that same
 * record.
 */
#include "modConnection.h"

#include <sys/stat.h>

#include <QStringList>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "Pds.h"
#include "Profile.h"
#include "Registry.h"
#include "UserInteraction.h"

namespace fs = std::filesystem;
namespace win = platform::win;

ConnectionInfo g_Connection;
QList<ClsConnection> g_colConnections;
QString g_strConnectionPath;

namespace {

// Buffers of the profile reads; a value keeps at most two characters less than its buffer.
constexpr std::size_t kTextBuffer = 100;
// Leaves three characters for a number: "-1" fits, but "1234" is read as 123.
constexpr std::size_t kNumberBuffer = 5;
constexpr std::size_t kPortBuffer = 10;
constexpr std::size_t kConnectionPathBuffer = 512;
constexpr std::size_t kIdentityBuffer = 128;

fs::path ToPath(const QString& s) { return fs::path(s.toStdString()); }
QString FromPath(const fs::path& p) { return QString::fromStdString(p.string()); }

QString ReadKey(const char* section, const char* key, std::size_t buffer, const fs::path& file) {
  // One is taken off here and the profile call keeps room for its NUL, so a buffer of 100 yields
  // at most 98 characters.
  return QString::fromStdString(win::GetPrivateProfileString(section, key, "", buffer - 1, file));
}

int ReadNumber(const char* section, const char* key, const fs::path& file) {
  return ConnectionNumber(ReadKey(section, key, kNumberBuffer, file));
}

// A pattern joined to a directory: directly after a trailing separator, else with one
// between them (an empty directory so stands for the root).
QString JoinDir(const QString& dir, const QString& name) {
  if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))) return dir + name;
  return dir + QLatin1Char('/') + name;
}

// The directories of g_strConnectionPath in list order (an empty element is kept).
QStringList ConnectionDirectories() {
  // Splitting an empty string would give one empty element, and that would stand for the root
  // directory.
  if (g_strConnectionPath.isEmpty()) return {};
  return g_strConnectionPath.split(QLatin1Char(';'));
}

bool HasZcfExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // The cast matters: std::tolower is undefined for negative values, which a plain char above 127
  // can have.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".zcf";
}

bool IsReadOnlyFile(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return false;
  // Looks at the owner's write bit alone, not at whether the current user may write. A file that
  // cannot be examined counts as writable.
  return (st.st_mode & S_IWUSR) == 0;
}

bool OpenConnectionKey(const QString& name, win::RegKey& key) {
  // Without a name the path would end at the parent of all connections, so no key is opened.
  if (name.isEmpty()) return false;
  std::string path = std::string(kConnectionsRegistryKey) + "\\" + name.toStdString();
  return win::RegOpenKey(win::Hive::CurrentUser, path, key) == win::RegStatus::Ok;
}

bool CreateConnectionKey(const QString& name, win::RegKey& key) {
  if (name.isEmpty()) return false;
  std::string path = std::string(kConnectionsRegistryKey) + "\\" + name.toStdString();
  return win::RegCreateKey(win::Hive::CurrentUser, path, key) == win::RegStatus::Ok;
}

}  // namespace

// Scans blanks, a sign, digits and a fraction, and stops at the first character that does not fit:
// " -7x" gives -7, "2.5" gives 2 and "3.5" gives 4.
int ConnectionNumber(const QString& text) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  bool negative = false;
  if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) negative = text[i++] == QLatin1Char('-');
  // Summed as a double so that a long row of digits cannot overflow an integer before the range is
  // applied at the end.
  double value = 0.0;
  bool any = false;
  // QChar::isDigit also accepts digits of other scripts; the limit of 128 keeps the subtraction of
  // '0' valid.
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
    value = value * 10.0 + (text[i].unicode() - '0');
    any = true;
    ++i;
  }
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    double scale = 0.1;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
      value += scale * (text[i].unicode() - '0');
      scale /= 10.0;
      any = true;
      ++i;
    }
  }
  // Covers texts such as "-" or "." that have a sign or a point but no digit.
  if (!any) return 0;
  double rounded = std::nearbyint(negative ? -value : value);  // the default mode rounds halves to even
  // Values outside the 16-bit range are held at its ends: "40000" gives 32767.
  if (rounded > 32767.0) return 32767;
  if (rounded < -32768.0) return -32768;
  return static_cast<int>(rounded);
}

void ClearConnectionRecord() { g_Connection = ConnectionInfo{}; }

void ReadConnectionFile(const QString& fullFileName) {
  // Clearing comes first, so fullFileName must not be a reference to g_Connection's own path,
  // which would be emptied here.
  ClearConnectionRecord();
  g_Connection.strFullFileName = fullFileName;
  const fs::path file = ToPath(fullFileName);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  ConnectionInfo& c = g_Connection;
  c.strServerDescription = ReadKey("Tolvar", "ServerDescription", kTextBuffer, file);
  c.iConnectionType = ReadNumber("Tolvar", "ConnectionType", file);
  c.iServerLogin = ReadNumber("Tolvar", "ServerLogin", file);
  c.iServerVersion = ReadNumber("Tolvar", "ServerVersion", file);
  c.iServerType = ReadNumber("Tolvar", "ServerType", file);
  c.strServerString = ReadKey("Tolvar", "ServerString", kTextBuffer, file);
  c.strSqlServerName = ReadKey("SQL", "ServerName", kTextBuffer, file);
  c.strSqlServerType = ReadKey("SQL", "ServerType", kTextBuffer, file);
  c.strZcaPortNumber = ReadKey("ZCA", "PortNumber", kPortBuffer, file);
  c.strZcaScript = ReadKey("ZCA", "Script", kTextBuffer, file);
  c.strZcaServerName = ReadKey("ZCA", "ServerName", kTextBuffer, file);
  c.iManagerConnectionType = ReadNumber("Quillon Manager", "ConnectionType", file);
  c.iPromptForTolvarID = ReadNumber("Quillon Manager", "PromptForTolvarID", file);
  c.strMasterDB = ReadKey("Quillon Manager", "MasterDB", kTextBuffer, file);
}

QString GetConnectionProductDir() {
  std::string buffer(128, ' ');
  int n = pds::QP_GetQuorvex16ProductDir(kConnectionProductCode, buffer.data(), static_cast<int>(buffer.size()));
  if (n <= 0) return QString();
  // The returned count is the length of the text; the rest of the buffer is still the blanks it
  // was filled with.
  return QString::fromStdString(buffer.substr(0, static_cast<std::size_t>(n))).trimmed();
}

bool ReadConnectionPath() {
  QString dir = GetConnectionProductDir();
  // Leaves the earlier path in place, and FindConnectionFile, which ignores this result, then
  // searches that one.
  if (dir.isEmpty()) return false;
  fs::path ini = ToPath(JoinDir(dir, QString::fromLatin1(kConnectIniName)));
  g_strConnectionPath = ReadKey("General", "ConnectionPath", kConnectionPathBuffer, ini);
  return true;
}

bool LoadConnectionList() {
  // Cleared before the path is read, so a failure leaves an empty list rather than a stale one.
  g_colConnections.clear();
  if (!ReadConnectionPath()) return false;
  for (const QString& dir : ConnectionDirectories()) {
    std::error_code ec;
    // The first look-up in a directory may fail (missing, unreadable, malformed): it then
    // simply yields no file.
    fs::path base = ToPath(dir.isEmpty() ? QStringLiteral("/") : dir);
    fs::directory_iterator it(base, ec);
    if (ec) continue;
    // On an error, increment sets ec and makes the iterator equal to end, so the loop stops and
    // the test after it sees the error.
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
      // A separate code keeps a failed type query for one entry from looking like a failed walk.
      std::error_code entryEc;
      const fs::directory_entry& entry = *it;
      std::string fileName = entry.path().filename().string();
      if (!HasZcfExtension(fileName) || entry.is_directory(entryEc)) continue;
      QString qFileName = QString::fromStdString(fileName);
      bool known = false;
      for (const ClsConnection& c : g_colConnections) {
        // The comparison respects case, so "A.zcf" and "a.zcf" are both listed. A file left out
        // for want of a description does not hide one of the same name in a later directory.
        if (c.m_strFileName == qFileName) {
          known = true;
          break;
        }
      }
      if (known) continue;
      QString full = JoinDir(dir, qFileName);
      fs::path file = ToPath(full);
      QString description = ReadKey("Tolvar", "ServerDescription", kTextBuffer, file);
      // Such a file is missing from the list, yet FindConnectionFile can still return it.
      if (description.isEmpty()) continue;
      ClsConnection c;
      c.m_strServerDescription = description;
      c.m_iConnectionType = ReadNumber("Tolvar", "ConnectionType", file);
      c.m_strFullFileName = full;
      c.m_strFileName = qFileName;
      c.m_bReadOnly = IsReadOnlyFile(file);
      g_colConnections.append(c);
    }
    if (ec) {
      // A failure while walking a directory that could be opened: say so, keep what was found.
      ShowMessage(QString::fromStdString(ec.message()), QString(), MsgIcon::Exclamation);
      // Leaves the loop over the directories, so later ones are not visited; the function still
      // returns true.
      break;
    }
  }
  return true;
}

QString FindConnectionFile(const QString& name) {
  ReadConnectionPath();
  if (g_strConnectionPath.isEmpty() || name.isEmpty()) return QString();
  // A connection name is a file name, never a path.
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
    return QString();
  const QString wanted = name + QStringLiteral(".zcf");
  // Both the exact and the case-blind look-up finish in one directory before the next is tried, so
  // "SALES.ZCF" in the first beats "sales.zcf" in the second.
  for (const QString& dir : ConnectionDirectories()) {
    QString candidate = JoinDir(dir, wanted);
    std::error_code ec;
    if (fs::is_regular_file(ToPath(candidate), ec)) return candidate;
    // File names compare without regard to case, as the connection files' home systems do.
    fs::path base = ToPath(dir.isEmpty() ? QStringLiteral("/") : dir);
    fs::directory_iterator it(base, ec);
    if (ec) continue;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
      QString fileName = QString::fromStdString(it->path().filename().string());
      std::error_code typeEc;
      // The path is built from the name found on disk, not the one asked for, so it opens on a
      // case-sensitive file system.
      if (fileName.compare(wanted, Qt::CaseInsensitive) == 0 && it->is_regular_file(typeEc))
        return JoinDir(dir, fileName);
    }
  }
  return QString();
}

QString ConnectionNameOf(const QString& fullFileName) {
  QString fileName = FromPath(ToPath(fullFileName).filename());
  int dot = static_cast<int>(fileName.indexOf(QLatin1Char('.')));
  // Cuts at the first dot, not the last: "sales.eu.zcf" gives "sales". The result also names the
  // registry key.
  return dot < 0 ? fileName : fileName.left(dot);
}

bool ReadConnectionIdentity(ConnectionInfo& connection) {
  win::RegKey key;
  if (!OpenConnectionKey(ConnectionNameOf(connection.strFullFileName), key)) return false;
  struct Field {
    const char* subKey;
    QString* value;
  } fields[] = {{"UserID", &connection.strUserID},
                {"DomainName", &connection.strDomainName},
                {"SQLUserID", &connection.strSQLUserID}};
  for (const Field& f : fields) {
    std::string data;
    // A missing value leaves its field as it was; the function still returns true because the key
    // exists.
    if (win::RegQueryValue(key, f.subKey, data) != win::RegStatus::Ok) continue;
    // Registry text may carry its terminating NUL in the data, so it is cut there before the limit
    // of 127 bytes applies.
    if (auto nul = data.find('\0'); nul != std::string::npos) data.resize(nul);
    if (data.size() > kIdentityBuffer - 1) data.resize(kIdentityBuffer - 1);
    *f.value = QString::fromStdString(data);
  }
  return true;
}

bool WriteConnectionIdentity() {
  const QString name = ConnectionNameOf(g_Connection.strFullFileName);
  win::RegKey key;
  // Creation is tried after opening has failed, so an existing key is reused.
  if (!OpenConnectionKey(name, key) && !CreateConnectionKey(name, key)) return false;
  const std::pair<const char*, const QString*> fields[] = {{"DomainName", &g_Connection.strDomainName},
                                                            {"SQLUserID", &g_Connection.strSQLUserID},
                                                            {"UserID", &g_Connection.strUserID}};
  for (const auto& [subKey, value] : fields) {
    // Stops at the first failure; values written before it remain.
    if (win::RegSetValue(key, subKey, value->toStdString()) != win::RegStatus::Ok) return false;
  }
  return true;
}
