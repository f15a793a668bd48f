#pragma once
// One replaceable hook of each type for the whole program: tests put their own in place of
// a dialog or of a drag, and put the previous one back.
#include <utility>

namespace controls {

template <typename Hook>
Hook& HookSlot() {
  static Hook hook;
  return hook;
}

// Puts `hook` in place and answers the one it replaces.
template <typename Hook>
Hook ReplaceHook(Hook hook) {
  Hook previous = std::move(HookSlot<Hook>());
  HookSlot<Hook>() = std::move(hook);
  return previous;
}

}  // namespace controls
