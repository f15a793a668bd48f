#pragma once
// The notify window of TVSUP16 and TVSUPWT: a zero-size window of class "PlatformWClass",
// titled with the program's name, that lives for about one second and, when it is
// destroyed, broadcasts the registered message "WM_QUORVEX_SPAWN" (wParam 0, lParam 0) to
// every receiver of the machine (see Broadcast.h for how receivers register).
#include "MessageLoop.h"

#include <functional>
#include <string>
#include <string_view>

namespace install {

// The program that shows the window. Each program here registers its own class, so there
// is never a previous instance whose class could be used.
struct ProgramInstance {
  std::string name;  // "TVSUP16", "TVSUPWT": the window's title
  bool hasPreviousInstance = false;
};

bool RegisterNotifyClass(const ProgramInstance& instance);
// Creates the window, registers "WM_QUORVEX_SPAWN" and shows the window.
bool CreateNotifyWindow(const ProgramInstance& instance, int showCommand);
// WM_CREATE starts timer 1 (1000 ms); WM_TIMER stops it and posts WM_CLOSE; WM_DESTROY
// posts the quit message and broadcasts "WM_QUORVEX_SPAWN".
platform::win::LResult MAINWNDPROC(platform::win::Hwnd hwnd, unsigned message, platform::win::WParam wParam,
                                   platform::win::LParam lParam);

// Registers the class (unless a previous instance has), creates the window and runs the
// message loop until the window has gone. `beforeBroadcast` runs as the window is destroyed,
// just before the broadcast. False, at once and without broadcast, when the class cannot be
// registered or the window not created. The command line is not used.
bool RunNotifyWindow(const ProgramInstance& instance, std::string_view commandLine, int showCommand,
                     std::function<void()> beforeBroadcast = {});

}  // namespace install
