#include "ConnectServices.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Pds.h"

namespace {

ConnectServices Defaults() {
  ConnectServices s;
  auto nothing = [] {};
  s.DisableMainMenus = nothing;
  s.SetDisconnectedMenus = nothing;
  s.ConfigureMenusForAppType = nothing;
  s.EnableMenusAfterConnect = nothing;
  s.PushPointer = [](MousePointer) {};
  s.PopPointer = nothing;
  s.ShowConnectDialog = nothing;
  s.ShowLoginDialog = nothing;
  s.ChooseFile = [](const QString&, const QString&, unsigned, int) { return QString(); };
  s.CreateBrowser = nothing;
  s.UpdateBrowserStatus = nothing;
  s.InitApplication = [] { return false; };
  s.ShowBrowserOutline = nothing;
  s.ResetSqlConnections = nothing;
  s.SpawnServer = [](const QString& program, const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    return pds::SpawnLTVProcess(program.toStdString(), args);
  };
  s.PersonalServerAnswers = [] { return pds::PersonalServerAnswers(); };
  s.Sleep = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  return s;
}

ConnectServices& Installed() {
  // Built on first use, so hooks can be set during static initialisation too.
  static ConnectServices s = Defaults();
  return s;
}

}  // namespace

ConnectServices& ConnectHooks() { return Installed(); }

void ResetConnectHooks() { Installed() = Defaults(); }

PointerGuard::PointerGuard(MousePointer pointer) { ConnectHooks().PushPointer(pointer); }

// Looks the hook up again, so hooks replaced during the guard's life receive this pop without its
// push.
PointerGuard::~PointerGuard() { ConnectHooks().PopPointer(); }
