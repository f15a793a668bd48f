// TVSUP16: answers one question of the installer (see Tvsup16.h and README.md).
#include "CommandLine.h"
#include "NotifyWindow.h"
#include "Tvsup16.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string commandLine = install::JoinArguments(argc, argv);
  install::Tvsup16Services services;
  services.drives = platform::win::DosDrives::Load();
  // Captures commandLine by reference, which holds because services is used only while main is
  // still running.
  services.runNotifyWindow = [&](const std::function<void()>& beforeBroadcast) {
    install::RunNotifyWindow(install::ProgramInstance{"TVSUP16"}, commandLine, platform::win::SW_SHOWNORMAL,
                             beforeBroadcast);
  };
  services.showMessage = [](std::string_view text, std::string_view title) {
    // A string_view need not end in a null character, so the lengths are passed along, cast to the
    // int that "%.*s" requires.
    std::printf("%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
                text.data());
    std::fflush(stdout);
  };
  return install::RunTvsup16(commandLine, services);
}
