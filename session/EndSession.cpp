/*
 * Decides at the end of a session whether the server is shut down or left running, and handles the
 * main window's closing. EndServerSession weighs two values fetched from the server against the
 * flags set while connecting, then clears those flags and closes the session.
 * MainWindowQueryUnload comes first and may refuse; MainWindowUnload then releases what is left.
 */
#include "EndSession.h"

#include <QVariant>
#include <optional>

#include "AppState.h"
#include "CommandChannel.h"
#include "Connect.h"
#include "IMdlink.h"
#include "Pds.h"
#include "SessionState.h"
#include "UserInteraction.h"

namespace {

EndSessionServices Defaults() {
  EndSessionServices s;
  s.Disconnect = [] { return false; };
  s.DisableBusyControl = [] {};
  s.UnloadControls = [] {};
  s.ReleaseQla = [] {};
  s.EndProgram = [] {};
  s.WaitForServerEnd = [](int timeoutMs) { return pds::WaitForLTVShutdown(timeoutMs); };
  return s;
}

EndSessionServices& Installed() {
  static EndSessionServices s = Defaults();
  return s;
}

// A fetched Integer: the value, or nothing when the fetch did not go through.
std::optional<int> FetchInteger(const QString& name) {
  const QVariant value = FetchValue(QString(), name);
  // Nothing is returned only for a failed fetch. A text such as "2.7" fails toInt and is cut to 2
  // through the double, and a value that is no number counts as 0.
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const int n = value.toInt(&ok);
  if (ok) return n;
  const double d = value.toDouble(&ok);
  return ok ? static_cast<int>(d) : 0;
}

void EndServer() {
  ServerExecute(QStringLiteral("exit"));
  // Only a personal server of this workstation can be awaited; a network server ends on
  // its own machine.
  if (g_Session.iServerKind == 0 && EndSessionHooks().WaitForServerEnd) {
    EndSessionHooks().WaitForServerEnd(kServerEndWaitMs);
  }
}

}  // namespace

EndSessionServices& EndSessionHooks() { return Installed(); }
void ResetEndSessionHooks() { Installed() = Defaults(); }

void EndServerSession() {
  // Both values are fetched while the session is open, before any command below can end the
  // server.
  const std::optional<int> otherClient = FetchInteger(QStringLiteral("TV_VOZIREVA"));
  const int shutdown = FetchInteger(QStringLiteral("TV_LTVSHUTDOWN")).value_or(0);
  ServerExecute(QStringLiteral("update"));
  // Unknown counts as used by another client: ending a server others use loses their work.
  const bool othersUseIt = !otherClient.has_value() || *otherClient != 0;
  if (g_bTvadminAttached) {
    // With no other client, a server started elsewhere is still ended when shutdown is 1; with
    // shutdown 0 it is left running and only TVADMIN is detached.
    if (othersUseIt || (!g_bServerStarted && shutdown != 1)) {
      if (g_bServerStarted) RunDirector(QString(), QStringLiteral("TV_LTVSHUTDOWN=yes"));
      RunDirector(QStringLiteral("LOCAL"), QStringLiteral("Call vdl.CloseZVDBs"));
      ServerExecute(QStringLiteral("dtb detach noq TVADMIN"));
    } else {
      RunDirector(QStringLiteral("LOCAL"), QStringLiteral("Call vdl.DBOp('DB EXIT')"));
      EndServer();
    }
  } else if (g_bServerStarted && !othersUseIt) {
    EndServer();
  }
  g_bTvadminAttached = false;
  g_bServerStarted = false;
  CloseSession();
}

bool DisconnectServer() {
  EndServerSession();
  return true;
}

bool MainWindowQueryUnload(UnloadMode mode) {
  if (g_bConnecting) return true;
  // The session is closed directly, without the Disconnect hook, so no window can refuse and hold
  // up the system's end.
  if (mode == UnloadMode::WindowsEnding) {
    CloseSession();
    return false;
  }
  bool cancel = false;
  if (g_bConnected && EndSessionHooks().Disconnect) cancel = EndSessionHooks().Disconnect();
  // A cancelled disconnect keeps the client task, which the open session still needs. Clearing the
  // flag stops a second close request from destroying the task twice.
  if (!cancel && g_bTaskInitialised) {
    Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
  }
  return cancel;
}

void MainWindowUnload() {
  EndSessionServices& hooks = EndSessionHooks();
  if (hooks.DisableBusyControl) hooks.DisableBusyControl();
  if (hooks.UnloadControls) hooks.UnloadControls();
  FreeMdlinkLibrary();
  if (hooks.ReleaseQla) hooks.ReleaseQla();
  UI().Yield();
  if (hooks.EndProgram) hooks.EndProgram();
}
