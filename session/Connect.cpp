#include "Connect.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <chrono>
#include <exception>
#include <string>

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "ConnectServices.h"
#include "Mdlink.h"
#include "Pds.h"
#include "Profile.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "StartUp.h"
#include "UserInteraction.h"
#include "modConnection.h"

bool g_bConnecting = false;
bool g_bReportConnectFailure = false;
bool g_bLoginOk = false;
bool g_bServerStarted = false;
bool g_bTvadminAttached = false;

namespace {

// A started personal server is awaited until it answers its readiness check, looking
// again this often, for at most as long as eleven looks 800 ms apart and a settling time of
// 300 ms once took. It answers within milliseconds of its start, and an answer means it
// takes sessions, so nothing more is waited for after it.
constexpr int kReadinessPollMs = 5;
constexpr int kReadinessLimitMs = 10 * 800 + 300;
// How long the end of a personal server started by a failed attempt is awaited.
constexpr int kShutdownWaitMs = 10000;

bool WriteTolvarSetting(const char* key, const QString& value) {
  return platform::win::WritePrivateProfileString("Tolvar", key, value.toStdString(),
                                                  ZadminIniPath().toStdString());
}

// Whether a chosen file is the personal server's program.
bool IsPersonalServerProgram(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.compare(QString::fromLatin1(pds::kPersonalServerProgram), Qt::CaseInsensitive) == 0;
}

// Whether the last StartLocalServer started a process (as opposed to finding no program,
// failing to start one, or being cancelled).
bool g_bSpawnedThisAttempt = false;

// A connection that opened its session but cannot go on: the session is closed so that no
// server is left orphaned, and a personal server this attempt started is ended again.
void AbandonSession(bool endStartedServer) {
  if (endStartedServer) {
    ServerExecute(QStringLiteral("exit"));
    pds::WaitForLTVShutdown(kShutdownWaitMs);
  }
  CloseSession();
}

}  // namespace

QString AttachTvadminCommand(const QString& directory) {
  if (directory.isEmpty()) return QStringLiteral("dtb attach TVADMIN.DB ro");
  QString path = directory;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  path += QStringLiteral("/TVADMIN.DB");
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._:-]+$"));
  if (!plain.match(path).hasMatch()) path = QLatin1Char('\'') + QuoteLiteral(path) + QLatin1Char('\'');
  return QStringLiteral("dtb attach ") + path + QStringLiteral(" ro");
}

QString EnvironmentCommand(const QString& code) {
  return QStringLiteral("call TV_SETENV ('") + code + QStringLiteral("')");
}

QString ChooserDirectoryFromPathList(const QString& pathList) {
  QString dir = pathList;
  const int semicolon = static_cast<int>(dir.indexOf(QLatin1Char(';')));
  if (semicolon >= 0) dir = dir.left(semicolon);
  if (dir.isEmpty()) dir = QStringLiteral("c:\\");
  return dir.toLower();
}

QString ChooserDirectoryFromHome(const QString& home) { return home.isEmpty() ? QStringLiteral("/") : home; }

QString PersonalServerDirectory() {
  std::string buffer(128, ' ');
  const int n = pds::QP_GetPersonalTolvarPath(buffer.data(), static_cast<int>(buffer.size()));
  if (n <= 0) return QString();
  return QString::fromStdString(buffer.substr(0, static_cast<std::size_t>(n))).trimmed();
}

bool WriteServerPrompt(bool showDialogOnStartup) {
  return WriteTolvarSetting("ServerPrompt", showDialogOnStartup ? QStringLiteral("-1") : QStringLiteral("0"));
}

void ConnectToServer() {
  ConnectHooks().ShowConnectDialog();
  if (g_bConnected) {
    ConnectHooks().ConfigureMenusForAppType();
    ConnectHooks().EnableMenusAfterConnect();
  }
}

std::optional<ConnectChoice> PrepareChosenConnection(int position) {
  if (position < 1 || position > g_colConnections.size()) return std::nullopt;
  ReadConnectionFile(g_colConnections[position - 1].m_strFullFileName);
  ConnectChoice choice;
  if (g_Connection.iServerType == 1) {
    choice.kind = kNetworkServer;
    choice.serverText = g_Connection.strServerString;
    g_Session.iLoginMode = g_Connection.iServerLogin;
    g_Session.iServerVersion = g_Connection.iServerVersion;
    // A server started through the client interface has no domain login.
    if (g_Session.iServerVersion == 0 && g_Session.iLoginMode != -1) g_Session.iLoginMode = 0;
    ReadConnectionIdentity(g_Connection);
    g_Session.strUser = g_Connection.strUserID;
    g_Session.strDomain = g_Connection.strDomainName;
  } else {
    choice.kind = kPersonalServer;
    choice.serverText = PersonalServerDirectory();
  }
  return choice;
}

bool Connect(int kind, const QString& serverText, bool saveDefault) {
  g_bConnecting = true;
  ConnectServices& hooks = ConnectHooks();
  hooks.PushPointer(MousePointer::Hourglass);
  bool busy = false;
  bool result = false;
  try {
    hooks.DisableMainMenus();
    UI().Yield();
    UI().SetBusy(0);
    busy = true;
    g_bReportConnectFailure = true;

    const QString baseName = ConnectionNameOf(g_Connection.strFullFileName);
    QString environment;
    if (kind == kNetworkServer) {
      UI().ShowStatus(GetResString(7420));
      result = ConnectRemoteServer(serverText);
      environment = g_Session.iServerVersion != 0 ? QStringLiteral("TS6") : QStringLiteral("TS5");
    } else {
      UI().ShowStatus(GetResString(7419));
      result = ConnectLocalServer(serverText);
      environment = QStringLiteral("LT5");
    }
    if (result && saveDefault) WriteTolvarSetting("ServerDefault", baseName);
    g_bConnected = result;

    if (g_bConnected) {
      UI().ShowStatus(GetResString(7421));
      ResetConnectionTables();
      hooks.ResetSqlConnections();
      g_iMaxFetch = MaxFetchFrom(FetchValue(QStringLiteral("LOCAL"), QStringLiteral("vdl.MaxFetch")));
      ResetVListTables();
      UI().Yield();
      hooks.CreateBrowser();
      UI().Yield();
      hooks.UpdateBrowserStatus();
      if (hooks.InitApplication()) hooks.ShowBrowserOutline();
    }

    if (result && g_bConnected) {
      RunDirector(QString(), EnvironmentCommand(environment));
      g_Session.strServerSystem = FetchValue(QString(), QStringLiteral("system")).toString();
    } else {
      if (g_bReportConnectFailure) ShowMessage(GetResString(7407), QString(), MsgIcon::Exclamation);
      hooks.SetDisconnectedMenus();
      result = false;
    }
    hooks.PopPointer();
    UI().ShowStatus(QString());
    UI().SetBusy(-1);
  } catch (const std::exception& e) {
    if (busy) UI().SetBusy(-1);
    ShowMessage(QString::fromLocal8Bit(e.what()), QString(), MsgIcon::Exclamation);
    hooks.PopPointer();
    result = false;
  }
  g_bConnecting = false;
  return result;
}

bool ConnectLocalServer(const QString& serverDirectory) {
  PointerGuard hourglass(MousePointer::Hourglass);
  bool started = false;
  bool ok = OpenSession(QString());
  if (!ok) {
    UI().ShowStatus(GetResString(7425));
    if (StartLocalServer(serverDirectory)) {
      ok = OpenSession(QString());
      started = ok && g_bSpawnedThisAttempt;
    }
    UI().ShowStatus(QString());
  }
  if (ok) {
    // Only a start that led to a session counts as this program's server.
    if (started) g_bServerStarted = true;
    g_Session.strServerSystem = FetchValue(QString(), QStringLiteral("system")).toString();
    g_Session.iServerKind = 0;
    ok = ServerExecute(AttachTvadminCommand(ProgramDirectory()));
    if (!ok) {
      // The server's words name the file (a program directory without TVADMIN.DB).
      if (!g_Session.strLogText.isEmpty()) ShowMessage(g_Session.strLogText, QString(), MsgIcon::Exclamation);
      AbandonSession(started);
      if (started) g_bServerStarted = false;
    }
  }
  g_bTvadminAttached = ok;
  g_strCurrentDir = QDir::currentPath();
  return ok;
}

bool StartLocalServer(const QString& serverDirectory) {
  g_bSpawnedThisAttempt = false;
  QString programFile = serverDirectory + QLatin1Char('/') + QString::fromLatin1(pds::kPersonalServerProgram);

  if (!QFileInfo::exists(ZadminIniPath())) {
    // The first run: ask where the personal server's program is.
    QString chosen;
    for (;;) {
      const MsgAnswer answer = UI().MessageBox(GetResString(7414) + QStringLiteral("\n\n") + GetResString(7415),
                                               QString(), MsgIcon::Information, MsgButtons::OkCancel);
      if (answer == MsgAnswer::Cancel) {
        g_bReportConnectFailure = false;
        return false;
      }
      chosen = ConnectHooks().ChooseFile(GetResString(7431), QStringLiteral("Tolvar (divoze)|divoze"), 0x5004, 768);
      if (!chosen.isEmpty() && IsPersonalServerProgram(chosen)) break;
      ShowMessage(GetResString(7416), GetResString(7417), MsgIcon::Critical);
    }
    programFile = chosen;
    WriteTolvarSetting("TolvarPath", QFileInfo(chosen).absolutePath());
  }

  if (QFileInfo(programFile).isFile()) {
    const int spawned = ConnectHooks().SpawnServer(programFile, {QStringLiteral("NOL")});
    if (spawned == 0) {
      g_bSpawnedThisAttempt = true;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadinessLimitMs);
      while (!ConnectHooks().PersonalServerAnswers() && std::chrono::steady_clock::now() < deadline) {
        ConnectHooks().Sleep(kReadinessPollMs);
      }
    }
    UI().Yield();
  }
  return true;
}

bool ConnectRemoteServer(const QString& serverText) {
  PointerGuard hourglass(MousePointer::Hourglass);
  bool ok = false;
  // A network connection needs a server to name: an empty one would reach the personal
  // server instead.
  const bool named = !serverText.trimmed().isEmpty();
  if (g_Session.iServerVersion == 1) {
    g_Session.strServerId = serverText;
    ok = named && OpenNamedServer();
  } else {
    g_Session.strServerId.clear();
    UI().ShowStatus(GetResString(7424));
    ok = named && StartRemoteServer(serverText);
    if (ok) {
      // A server started without an id cannot be opened: never open the personal one instead.
      ok = !g_Session.strServerId.isEmpty() && OpenSession(QStringLiteral("remote"));
      g_Session.iServerVersion = 0;
    }
  }
  g_Session.strPassword.clear();
  UI().ShowStatus(QString());

  if (ok) {
    g_Session.iServerKind = 1;
    g_Session.strServerSystem = FetchValue(QString(), QStringLiteral("system")).toString();
    const QString analyzerPath = ReadTolvarSetting(QStringLiteral("TolvarServerAnalyzerPath"), 100);
    ok = ServerExecute(AttachTvadminCommand(analyzerPath));
    if (!ok) {
      if (!g_Session.strLogText.isEmpty()) ShowMessage(g_Session.strLogText, QString(), MsgIcon::Exclamation);
      AbandonSession(false);
    }
  }
  if (ok) {
    if (g_Session.strServerSystem != QStringLiteral("UNIX")) {
      g_strCurrentDir =
          ChooserDirectoryFromPathList(FetchValue(QString(), QStringLiteral("sysinfo(pathname)")).toString());
    } else {
      g_strCurrentDir = ChooserDirectoryFromHome(FetchValue(QString(), QStringLiteral("sysvar('HOME')")).toString());
    }
  }
  g_bTvadminAttached = ok;
  return ok;
}

bool OpenNamedServer() {
  if (g_Session.iLoginMode != 0) {
    g_bLoginOk = false;
    {
      PointerGuard arrow(MousePointer::Arrow);
      ConnectHooks().ShowLoginDialog();
    }
    return g_bLoginOk;
  }
  return OpenSession(QStringLiteral("remote"));
}

bool StartRemoteServer(const QString& serverString) {
  // A sibling client program of the family would be asked here for the id of the server it
  // uses; no answer is ever taken over, so the server is started as without one.
  g_Session.strServerId.clear();
  g_Session.strServerString = serverString;
  g_Session.strPassword.clear();
  if (g_Session.iLoginMode != 0) {
    g_Session.iLoginMode = -1;
    g_bLoginOk = false;
    {
      PointerGuard arrow(MousePointer::Arrow);
      ConnectHooks().ShowLoginDialog();
    }
    return g_bLoginOk;
  }
  const int code = StartServer();
  if (code == MD_OK) return true;
  if (code == MD_ERR_AUTH) {
    ShowMessage(GetResString(7413), QString(), MsgIcon::Exclamation);
    g_bReportConnectFailure = false;
  }
  return false;
}

void InstallStartUpConnectionHooks() {
  StartUpServices& s = StartUpHooks();
  s.findConnectionFile = [](const QString& baseName) { return FindConnectionFile(baseName); };
  s.readDefaultConnection = [](const QString& path) -> std::optional<DefaultConnection> {
    ReadConnectionFile(path);
    DefaultConnection c;
    c.serverType = g_Connection.iServerType;
    c.serverString = g_Connection.strServerString;
    c.serverLogin = g_Connection.iServerLogin;
    c.serverVersion = g_Connection.iServerVersion;
    if (g_Connection.iServerType == 1) {
      ReadConnectionIdentity(g_Connection);
      c.userId = g_Connection.strUserID;
      c.domainName = g_Connection.strDomainName;
    }
    return c;
  };
  s.connect = [](int kind, const QString& serverText, bool saveDefault) {
    return Connect(kind, serverText, saveDefault);
  };
  s.connectToServer = [] { ConnectToServer(); };
}
