/*
 * Keeps one shared hook table, created on first use and emptied in place.
 */
#include "DfnHooks.h"

namespace dfn {

DfnHooks& Hooks() {
  static DfnHooks hooks;
  return hooks;
}

void ResetDfnHooks() { Hooks() = DfnHooks{}; }

}  // namespace dfn
