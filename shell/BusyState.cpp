/*
 * Counts nested busy requests in one global and runs the handed-in steps only when the count
 * leaves or returns to 0.
 */
#include "BusyState.h"

#include "AppState.h"

int g_iBusyDepth = 0;

void ApplyBusyMode(int mode, const BusySteps& steps) {
  if (mode == -1) {
    if (g_iBusyDepth > 0) {
      --g_iBusyDepth;
      if (g_iBusyDepth == 0) {
        if (steps.unlock) steps.unlock();
        g_bBusy = 0;
      }
    }
  } else if (mode == 0) {
    // Set before lock runs and cleared after unlock, so both steps see g_bBusy set.
    g_bBusy = -1;
    if (g_iBusyDepth == 0 && steps.lock) steps.lock();
    ++g_iBusyDepth;
  }
  if (g_iBusyDepth < 0) g_iBusyDepth = 0;
}
