/*
 * Keeps window classes, windows, timers and posted messages in one process-wide state and runs a
 * message loop over them. PostMessage fills the queue; a loop takes messages or due timers through
 * GetMessage and hands them to DispatchMessage, which calls the procedure stored with the window.
 * WM_CREATE and WM_DESTROY bypass the queue and call the procedure directly, so a procedure can
 * re-enter these functions while one of them is still running.
 */
#include "MessageLoop.h"

#include "AsciiCase.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace platform::win {

namespace {

using Clock = std::chrono::steady_clock;

struct Window {
  WndProc proc = nullptr;
  std::string title;
  std::uint32_t style = 0;
  // Set before WM_DESTROY is sent, so a nested DestroyWindow on the same handle returns false
  // instead of recursing.
  bool destroying = false;
};

struct Timer {
  Hwnd hwnd;
  unsigned id;
  std::chrono::milliseconds interval;
  Clock::time_point due;
};

struct State {
  std::vector<WndClass> classes;
  std::map<Hwnd, Window> windows;
  Hwnd nextHwnd = 1;
  std::deque<Msg> queue;
  // Empty until PostQuitMessage; GetMessage clears it when it reports WM_QUIT, so a later loop
  // does not end at once.
  std::optional<int> quitCode;
  std::vector<Timer> timers;
};

State& S() {
  static State state;
  return state;
}

const WndClass* FindClass(std::string_view name) {
  for (const WndClass& c : S().classes)
    if (EqualsNoCase(c.className, name)) return &c;
  return nullptr;
}

}  // namespace

bool RegisterClass(const WndClass& cls) {
  if (cls.className.empty() || !cls.windowProc || FindClass(cls.className)) return false;
  S().classes.push_back(cls);
  return true;
}

bool UnregisterClass(std::string_view className) {
  auto& classes = S().classes;
  auto it = std::find_if(classes.begin(), classes.end(), [&](const WndClass& c) { return EqualsNoCase(c.className, className); });
  if (it == classes.end()) return false;
  classes.erase(it);
  return true;
}

Hwnd CreateWindow(std::string_view className, std::string_view title, std::uint32_t style, int /*x*/, int /*y*/,
                  int /*width*/, int /*height*/) {
  const WndClass* cls = FindClass(className);
  if (!cls) return 0;
  State& s = S();
  Hwnd hwnd = s.nextHwnd++;
  // Handles run from 1 to 0xFFFE, because 0 means no window and 0xFFFF is the broadcast address.
  if (s.nextHwnd == kHwndBroadcast) s.nextHwnd = 1;
  // The window keeps its own copy of the procedure, so unregistering the class later does not
  // affect it. The entry must exist before WM_CREATE, whose handler may already set a timer or
  // post to the handle.
  s.windows[hwnd] = Window{cls->windowProc, std::string(title), style, false};
  if (cls->windowProc(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return 0;
  }
  return hwnd;
}

bool IsWindow(Hwnd hwnd) { return S().windows.count(hwnd) != 0; }

std::string GetWindowText(Hwnd hwnd) {
  auto it = S().windows.find(hwnd);
  return it == S().windows.end() ? std::string() : it->second.title;
}

bool ShowWindow(Hwnd hwnd, int /*showCommand*/) { return IsWindow(hwnd); }
bool UpdateWindow(Hwnd hwnd) { return IsWindow(hwnd); }

bool DestroyWindow(Hwnd hwnd) {
  State& s = S();
  auto it = s.windows.find(hwnd);
  if (it == s.windows.end() || it->second.destroying) return false;
  it->second.destroying = true;
  WndProc proc = it->second.proc;
  // The window is still in the map during this call, so its handler can read the title. Timers go
  // afterwards, which also catches one set by the handler.
  proc(hwnd, WM_DESTROY, 0, 0);
  std::erase_if(s.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
  s.windows.erase(hwnd);
  return true;
}

bool SetTimer(Hwnd hwnd, unsigned id, unsigned milliseconds) {
  if (!IsWindow(hwnd)) return false;
  KillTimer(hwnd, id);
  // An interval of 0 is raised to 1 ms, so a timer's next due time lies after the moment it is
  // computed.
  const std::chrono::milliseconds interval(std::max(1u, milliseconds));
  S().timers.push_back(Timer{hwnd, id, interval, Clock::now() + interval});
  return true;
}

bool KillTimer(Hwnd hwnd, unsigned id) {
  return std::erase_if(S().timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) != 0;
}

bool PostMessage(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  State& s = S();
  if (hwnd == kHwndBroadcast) {
    for (const auto& [h, w] : s.windows) s.queue.push_back(Msg{h, message, wParam, lParam});
    std::string name = RegisteredMessageName(message);
    if (!name.empty()) BroadcastRegisteredMessage(name, wParam, lParam);
    return true;
  }
  if (!IsWindow(hwnd)) return false;
  s.queue.push_back(Msg{hwnd, message, wParam, lParam});
  return true;
}

void PostQuitMessage(int exitCode) { S().quitCode = exitCode; }

bool GetMessage(Msg& msg) {
  State& s = S();
  while (true) {
    if (!s.queue.empty()) {
      msg = s.queue.front();
      s.queue.pop_front();
      return true;
    }
    if (s.quitCode || s.timers.empty()) {
      msg = Msg{0, WM_QUIT, static_cast<WParam>(s.quitCode.value_or(0)), 0};
      s.quitCode.reset();
      return false;
    }
    auto next = std::min_element(s.timers.begin(), s.timers.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    const Clock::time_point now = Clock::now();
    if (next->due > now) {
      std::this_thread::sleep_until(next->due);
      continue;
    }
    // Counted from now, not from the old due time, so missed ticks are not made up: a 100 ms timer
    // due at 0 but taken at 250 is next due at 350.
    next->due = now + next->interval;
    msg = Msg{next->hwnd, WM_TIMER, next->id, 0};
    return true;
  }
}

LResult DispatchMessage(const Msg& msg) {
  auto it = S().windows.find(msg.hwnd);
  // Destroying a window leaves its posted messages in the queue; they end here.
  if (it == S().windows.end()) return 0;
  return it->second.proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

LResult DefWindowProc(Hwnd hwnd, unsigned message, WParam /*wParam*/, LParam /*lParam*/) {
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

void ResetWindowSystem() { S() = State{}; }

}  // namespace platform::win
