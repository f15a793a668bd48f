/*
 * Turns the command line, the environment and ZADMIN.INI into the first connection of the session.
 * StartSession needs the client task first. PlanSilentConnection then decides, without connecting,
 * whether the stored default is enough, and StartSession copies that plan into g_Session before it
 * calls the connect hook. A hook may be unset, so it is tested before use. Whether a connection
 * came about is read from g_bConnected, not from a hook's result.
 */
#include "StartUp.h"

#include <QDir>

#include "AppState.h"
#include "Broadcast.h"
#include "IMdlink.h"
#include "ModuleLookup.h"
#include "Profile.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "StandInRoot.h"
#include "UserInteraction.h"

QString ProgramDirectory() {
  // A variable that is set but empty counts as unset, so the paths built from this never start at
  // "/" by accident.
  const QByteArray dir = qgetenv("TOLVAR_ZADMIN_DIR");
  if (!dir.isEmpty()) return QString::fromLocal8Bit(dir);
  return QString::fromStdString(platform::BinDir().string());
}

QString ZadminIniPath() { return ProgramDirectory() + QStringLiteral("/ZADMIN.INI"); }
QString ProgramHelpFile() { return ProgramDirectory() + QStringLiteral("/zadmin.hlp"); }

QString ReadTolvarSetting(const QString& key, int bufferSize) {
  return QString::fromStdString(platform::win::GetPrivateProfileString(
      "Tolvar", key.toStdString(), "", static_cast<std::size_t>(bufferSize), ZadminIniPath().toStdString()));
}

QString ReadLanguageCode() {
  return QString::fromStdString(platform::win::GetProfileString("Intl", "sLanguage", "", 10));
}

unsigned g_lPeerMessage = 0;

unsigned RegisterPeerMessage() { return platform::win::RegisterWindowMessage("VendelVOzireva"); }

bool SiblingClientRunning() { return platform::win::IsModuleLoaded(kSiblingClientModule); }

AppMode AppModeFromCommandLine(const QString& commandLine) {
  // The whole line must match: " orv " gives ORV, while "ORV x" falls through to the general mode.
  if (commandLine.trimmed().toUpper() == QStringLiteral("ORV")) return {QStringLiteral("ORV"), false};
  return {QStringLiteral("GENERAL"), true};
}

QString MdlinkLoadFailureMessage(int status) {
  return GetResString(5894) + QString::number(status) + QLatin1Char(' ') + GetResString(5895);
}

bool InitialiseClientTask() {
  const int result = Mdlink().MdTaskInit("ZAdmin", g_hMainWindow, 0, 0, 0);
  // Only the result 1 is success; 0 and other codes end the start.
  g_bTaskInitialised = result == 1;
  if (!g_bTaskInitialised) ShowMessage(GetResString(7411), QString(), MsgIcon::Exclamation);
  return g_bTaskInitialised;
}

StartUpServices& StartUpHooks() {
  static StartUpServices services;
  return services;
}

std::optional<SilentConnection> PlanSilentConnection(const StartUpServices& services) {
  // Any text other than exactly "0", such as "1" or a missing key, leads to the dialog.
  if (ReadTolvarSetting(QStringLiteral("ServerPrompt"), 10) != QStringLiteral("0")) return std::nullopt;
  const QString serverDefault = ReadTolvarSetting(QStringLiteral("ServerDefault"), 100);
  // Stored before the file is looked up, so the session keeps the name even when no plan results.
  g_Session.strServerDefault = serverDefault;
  if (serverDefault.isEmpty() || !services.findConnectionFile) return std::nullopt;
  const QString path = services.findConnectionFile(serverDefault);
  if (path.isEmpty() || !services.readDefaultConnection) return std::nullopt;
  const std::optional<DefaultConnection> c = services.readDefaultConnection(path);
  if (!c) return std::nullopt;

  SilentConnection plan;
  switch (c->serverType) {
    case 1:
      plan.kind = 1;
      plan.serverText = c->serverString;
      plan.network = true;
      // With version 0, a login of 1 becomes 0 below while -1 stays; with version 1 the value is
      // kept as read.
      plan.loginMode = c->serverLogin;
      plan.serverVersion = c->serverVersion;
      // A server started through the client interface has no login of its own, unless the
      // connection asks for the host login.
      if (plan.serverVersion == 0 && plan.loginMode != -1) plan.loginMode = 0;
      plan.user = c->userId;
      plan.domain = c->domainName;
      break;
    case 0:
      plan.kind = 0;
      // The personal server's text comes from ZADMIN.INI, not from the connection file.
      plan.serverText = ReadTolvarSetting(QStringLiteral("TolvarPath"), 100);
      if (plan.serverText.isEmpty()) return std::nullopt;
      break;
    default:
      plan.kind = 0;
      break;
  }
  return plan;
}

bool StartSession() {
  if (!InitialiseClientTask()) return false;
  StartUpServices& services = StartUpHooks();
  if (const std::optional<SilentConnection> plan = PlanSilentConnection(services); plan && services.connect) {
    g_Session.iLoginMode = plan->loginMode;
    // Without a network server the session's version, user and domain stay as they were.
    if (plan->network) {
      g_Session.iServerVersion = plan->serverVersion;
      g_Session.strUser = plan->user;
      g_Session.strDomain = plan->domain;
    }
    services.connect(plan->kind, plan->serverText, false);
  } else if (services.connectToServer) {
    services.connectToServer();
  }
  if (g_bConnected && services.enableMenusAfterConnect) services.enableMenusAfterConnect();
  if (services.closeSplash) services.closeSplash();
  // True even when no connection was made.
  return true;
}
