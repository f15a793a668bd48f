#pragma once
// Whether a program of a given name runs beside this one. Programs here share their work
// through one stand-in root (platform/common/StandInRoot.h), so a program counts only when
// it runs under the same root as this process.
#include <string>

namespace platform::win {

// True when another process whose program name equals `name` (without regard to case; a
// trailing ".exe" or ".dll" on either side is ignored) runs under this process's stand-in root.
bool IsModuleLoaded(const std::string& name);

}  // namespace platform::win
