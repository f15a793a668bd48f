#pragma once
// A small window system for console programs that follow the 16-bit message model: window
// classes, windows without a screen, timers, a posted-message queue, the message loop and
// the broadcast of registered messages (Broadcast.h). One thread; all state is the
// program's own (each program registers its own classes).
//
// GetMessage takes, in this order: the oldest posted message; WM_QUIT once PostQuitMessage
// was called; WM_TIMER of the first timer that is due (it sleeps until one is). When the
// queue is empty and no timer runs, no message can ever arrive, and it ends the loop as
// WM_QUIT with code 0 would, so a program never hangs in its loop.
//
// PostMessage to kHwndBroadcast posts to every window of this program and, for a registered
// message, broadcasts it to the receivers of the machine.
#include "Broadcast.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::win {

using Hwnd = std::uint32_t;  // 0: no window
using LResult = std::intptr_t;
constexpr Hwnd kHwndBroadcast = 0xFFFF;

enum : unsigned {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_TIMER = 0x0113,
};

constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

using WndProc = LResult (*)(Hwnd, unsigned, WParam, LParam);

struct WndClass {
  std::string className;
  WndProc windowProc = nullptr;
};

struct Msg {
  Hwnd hwnd = 0;
  unsigned message = WM_NULL;
  WParam wParam = 0;
  LParam lParam = 0;
};

// Registers a class; false when the name is empty, the procedure missing, or a class of
// that name (without regard to case) is registered already.
bool RegisterClass(const WndClass& cls);
bool UnregisterClass(std::string_view className);

// Creates a window of a registered class and sends it WM_CREATE; 0 when the class is
// unknown or WM_CREATE answers -1.
Hwnd CreateWindow(std::string_view className, std::string_view title, std::uint32_t style, int x, int y, int width,
                  int height);
bool IsWindow(Hwnd hwnd);
std::string GetWindowText(Hwnd hwnd);
// Windows are never drawn: these only check the handle.
bool ShowWindow(Hwnd hwnd, int showCommand);
bool UpdateWindow(Hwnd hwnd);
// Sends WM_DESTROY, ends the window's timers and frees the handle.
bool DestroyWindow(Hwnd hwnd);

bool SetTimer(Hwnd hwnd, unsigned id, unsigned milliseconds);
bool KillTimer(Hwnd hwnd, unsigned id);

bool PostMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);
void PostQuitMessage(int exitCode);

// The next message; false for WM_QUIT (its code in wParam).
bool GetMessage(Msg& msg);
// Calls the window procedure of the message's window; 0 when that window has gone.
LResult DispatchMessage(const Msg& msg);
// WM_CLOSE destroys the window; every other message answers 0.
LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam);

// Forgets every class, window, timer and queued message (for tests that run several
// programs' loops in one process).
void ResetWindowSystem();

}  // namespace platform::win
