/*
 * Runs a short-lived window whose own messages carry it to its end: creation arms a timer, the
 * timer posts a close, the default handling of that close destroys the window, and destruction
 * ends the loop and sends the broadcast. RunNotifyWindow hands the hook and the message number to
 * the window procedure through file-level variables, so the state serves one window at a time.
 */
#include "NotifyWindow.h"

using namespace platform::win;

namespace install {

namespace {

constexpr const char* kClassName = "PlatformWClass";
constexpr const char* kSpawnMessage = "WM_QUORVEX_SPAWN";
constexpr unsigned kTimerId = 1;
constexpr unsigned kTimerMs = 1000;

Hwnd g_hwndNotify = 0;
unsigned g_msgSpawn = 0;
std::function<void()> g_beforeBroadcast;

}  // namespace

bool RegisterNotifyClass(const ProgramInstance& /*instance*/) {
  return RegisterClass(WndClass{kClassName, MAINWNDPROC});
}

bool CreateNotifyWindow(const ProgramInstance& instance, int showCommand) {
  g_hwndNotify = CreateWindow(kClassName, instance.name, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0);
  if (!g_hwndNotify) return false;
  g_msgSpawn = RegisterWindowMessage(kSpawnMessage);
  ShowWindow(g_hwndNotify, showCommand);
  UpdateWindow(g_hwndNotify);
  return true;
}

LResult MAINWNDPROC(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_CREATE:
      SetTimer(hwnd, kTimerId, kTimerMs);
      return 0;
    case WM_TIMER:
      KillTimer(hwnd, kTimerId);
      PostMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      // The hook comes before the post, so what it writes is complete when a receiver wakes.
      if (g_beforeBroadcast) g_beforeBroadcast();
      PostMessage(kHwndBroadcast, g_msgSpawn, 0, 0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

bool RunNotifyWindow(const ProgramInstance& instance, std::string_view /*commandLine*/, int showCommand,
                     std::function<void()> beforeBroadcast) {
  if (!instance.hasPreviousInstance && !RegisterNotifyClass(instance)) return false;
  // Stored before the window exists, because the window procedure finds the hook only here. Both
  // exits below clear it, so captured references do not outlive the call.
  g_beforeBroadcast = std::move(beforeBroadcast);
  if (!CreateNotifyWindow(instance, showCommand)) {
    g_beforeBroadcast = nullptr;
    return false;
  }
  Msg msg;
  while (GetMessage(msg)) DispatchMessage(msg);
  g_beforeBroadcast = nullptr;
  return true;
}

}  // namespace install
