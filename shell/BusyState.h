#pragma once
// The nesting busy state: levels are entered and left in pairs; only the outermost enter
// locks the windows, and leaving the last level unlocks them.
//
// The lock and unlock steps are handed in, so the counting works without windows.
#include <functional>

// Number of open busy levels, never below 0.
extern int g_iBusyDepth;

struct BusySteps {
  // The outermost enter: empty the busy control's list, add every loaded window, enable it.
  std::function<void()> lock;
  // The last leave: disable the busy control and empty its list.
  std::function<void()> unlock;
};

// mode 0 enters a level, -1 leaves one (at depth 0 leaving changes nothing). Keeps g_bBusy
// of the program state in step: set on every enter, cleared when the last level is left.
void ApplyBusyMode(int mode, const BusySteps& steps);
