/*
 * Drives one server connection through the installed client interface and keeps its outcome in
 * g_Session. The library is loaded first, since calls answer with failure codes until an interface
 * is installed; identity calls, StartServer and OpenSession follow, with StartServer leaving the
 * server id that OpenSession passes on. Texts go out through ToAnsi and the server id returns
 * through FromAnsi. The resets nest, a response clearing its cursor and a cursor its edge, and
 * they only forget handles, whereas CloseSession frees them.
 */
#include "SessionState.h"

#include <QFile>
#include <algorithm>
#include <memory>

#include "CodePage.h"
#include "DlMdlink.h"
#include "IMdlink.h"
#include "ResStrings.h"
#include "SessionServices.h"
#include "TextLimits.h"
#include "UserInteraction.h"

SessionState g_Session;
void* g_hMdlinkLibrary = nullptr;
intptr_t g_hMainWindow = 0;
bool g_bTaskInitialised = false;
ExecuteState g_Exec;
bool g_bCursorValid = false;
QByteArray g_strLogBuffer(session::kLogBufferLength, '\0');

namespace {

// Room for any directory the directory library reports (a path of this system).
constexpr int kPathBufferLength = 4096;
constexpr int kServerIdBufferLength = 1024;

// Owns the loaded library; SetMdlink gets only a bare pointer to it, so it must be uninstalled
// before this is reset.
std::unique_ptr<DlMdlink> g_loadedMdlink;

void ForgetPassword() { g_Session.strPassword.clear(); }

}  // namespace

QByteArray ToAnsi(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  std::string ansi = platform::Utf8ToAnsi(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  return QByteArray(ansi.data(), static_cast<qsizetype>(ansi.size()));
}

QString FromAnsi(const QByteArray& text) {
  std::string utf8 = platform::AnsiToUtf8(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

int LoadMdlinkLibrary() {
  QByteArray buffer(kPathBufferLength, ' ');
  const auto& hook = Services().QP_GetMdlinkPath;
  int n = hook ? hook(buffer.data(), static_cast<int>(buffer.size())) : 0;
  if (n <= 0) return 0;
  QByteArray dir = buffer.left(std::min<qsizetype>(n, buffer.size()));
  if (qsizetype nul = dir.indexOf('\0'); nul >= 0) dir.truncate(nul);
  // The earlier library is unloaded only once a directory is known: a return of 0 above leaves it
  // in use, while a failed load below leaves none.
  FreeMdlinkLibrary();
  QString dirName = QFile::decodeName(dir);
  std::unique_ptr<DlMdlink> lib = DlMdlink::Load(dirName + QLatin1Char('/') + QLatin1String(kMdlinkLibraryName));
  if (!lib) return 1000;
  g_hMdlinkLibrary = lib->Handle();
  g_loadedMdlink = std::move(lib);
  SetMdlink(g_loadedMdlink.get());
  g_Session.strMdlinkDir = dirName;
  return -1;
}

void FreeMdlinkLibrary() {
  if (!g_loadedMdlink) return;
  // A different interface installed since, such as a scripted one, stays in place. Ours is
  // uninstalled before it is destroyed, so that Mdlink() does not refer to a dead object.
  if (&Mdlink() == g_loadedMdlink.get()) SetMdlink(nullptr);
  g_loadedMdlink.reset();
  g_hMdlinkLibrary = nullptr;
}

void ResetIdentity() {
  g_Session.strUser.clear();
  g_Session.strPassword.clear();
  g_Session.strDomain.clear();
  g_Session.iLoginMode = 0;
  g_Session.strServerSystem.clear();
  g_Session.iServerKind = -1;
  g_Session.iServerVersion = 0;
  g_Session.iLastError = 0;
}

// The ToAnsi temporaries live until the full expression ends, so their pointers hold for the whole
// call. Only code 3 counts as failure, and the password is cleared either way, so a later step
// that needs it must have it set again.
bool SetHostIdentity() {
  int rc = Mdlink().MdSetHostIdentity(ToAnsi(g_Session.strUser).constData(), ToAnsi(g_Session.strDomain).constData(),
                                      ToAnsi(g_Session.strPassword).constData());
  ForgetPassword();
  return rc != 3;
}

bool SetDomainIdentity() {
  int rc = Mdlink().MdSetDomainIdentity(ToAnsi(g_Session.strUser).constData(),
                                        ToAnsi(g_Session.strDomain).constData(),
                                        ToAnsi(g_Session.strPassword).constData());
  ForgetPassword();
  return rc != 3;
}

int StartServer() {
  QByteArray buffer(kServerIdBufferLength, '\0');
  QByteArray server = ToAnsi(g_Session.strServerString);
  int rc;
  if (g_Session.iLoginMode != 0) {
    rc = Mdlink().MdStartServer(server.constData(), ToAnsi(g_Session.strUser).constData(),
                                ToAnsi(g_Session.strPassword).constData(), buffer.data(), kServerIdBufferLength);
  } else {
    rc = Mdlink().MdStartServer(server.constData(), "", "", buffer.data(), kServerIdBufferLength);
  }
  ForgetPassword();
  if (rc == 1 || rc == 3 || rc == 4) {
    ShowMessage(GetResString(7804), QString(), MsgIcon::Exclamation);
  } else if (rc == 5) {
    ShowMessage(GetResString(7803), QString(), MsgIcon::Exclamation);
  }
  if (rc == 0) {
    // Guarantees a NUL within the buffer even when the id filled it; CutAtNul then drops what
    // follows the first one.
    buffer[kServerIdBufferLength - 1] = '\0';
    CutAtNul(buffer);
    g_Session.strServerId = FromAnsi(buffer);
  }
  return rc;
}

bool OpenSession(const QString& openText) {
  QString text = openText.isEmpty() ? QString() : g_Session.strServerId;
  // A negative mode, the host login, is passed as 0 and a positive one unchanged: -1 gives 0, 2
  // gives 2.
  int loginMode = g_Session.iLoginMode >= 1 ? g_Session.iLoginMode : 0;
  int h = Mdlink().MdOpen(ToAnsi(text).constData(), 0, g_hMainWindow, loginMode);
  if (h != 0) {
    g_Session.hSession = h;
    g_Exec.bConnectionLost = false;  // a loss found before belonged to the connection before
    g_Session.iRemote = text.isEmpty() ? 0 : 1;
    return true;
  }
  g_Session.iLastError = Mdlink().MdGetLastError();
  return false;
}

bool CloseSession() {
  // Released from the inside out, data block, then response, then session, and zeroed afterwards
  // so that a second close does not pass the old handles again.
  Mdlink().MdFree(g_Session.hData);
  Mdlink().MdFree(g_Session.hResponse);
  Mdlink().MdClose(g_Session.hSession);
  g_Session.hData = 0;
  g_Session.hResponse = 0;
  g_Session.hSession = 0;
  g_Session.iRemote = 0;
  g_Session.strServerId.clear();
  return true;
}

void ResetResponseState() {
  g_Session.hResponse = 0;
  g_Session.strLogText.clear();
  g_Session.iDataBlocks = 0;
  g_Session.iDataBlock = 0;
  ResetCursorState();
  ResetCurrentValue();
}

void ResetCursorState() {
  g_Session.hData = 0;
  g_Session.iEdges = 0;
  g_Session.iFields = 0;
  g_Session.lField = 0;
  // Row 0 makes the next MoveToRow rewind with MdDataReset before it steps.
  g_Session.iRow = 0;
  ResetEdgeState();
}

void ResetEdgeState() {
  g_Session.lEdge = 0;
  g_Session.strEdgeName.clear();
  g_Session.lEdgeValues = 0;
  g_Session.lEdgeValue = 0;
  g_Session.strEdgeValue.clear();
}

void ResetCurrentValue() {
  g_Session.bNA = false;
  g_Session.dblValue = 0.0;
  g_Session.lValue = 0;
  g_Session.sngValue = 0.0f;
  g_Session.bValue = 0;
  g_Session.strValue.clear();
}

bool AnsiToOem(QByteArray& text) {
  std::string oem = platform::AnsiToOem(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  text = QByteArray(oem.data(), static_cast<qsizetype>(oem.size()));
  return true;
}

bool OemToAnsi(QByteArray& text) {
  std::string ansi = platform::OemToAnsi(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  text = QByteArray(ansi.data(), static_cast<qsizetype>(ansi.size()));
  return true;
}

namespace {
void RightTrim(QByteArray& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  text.truncate(n);
}
}  // namespace

bool CutAtNul(QByteArray& text) {
  if (text.isEmpty()) return true;
  // The first trim stops at a NUL, so blanks in front of it need the second: "ab \0 " becomes "ab
  // \0", then "ab ", then "ab".
  RightTrim(text);
  if (qsizetype nul = text.indexOf('\0'); nul >= 0) text.truncate(nul);
  RightTrim(text);
  return true;
}

// Date joins Long and ID joins String because each pair shares a field, lValue or strValue. The
// results map to themselves, so a second pass changes nothing.
bool NormalizeFieldType(int& code) {
  switch (code) {
    case 0: code = 3; break;
    case 1: code = 4; break;
    case 2: code = 7; break;
    case -1: code = -2; break;
    default: break;
  }
  return true;
}
