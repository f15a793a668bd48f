#pragma once
// TVSUP16, the install-support command program: one keyword with up to five arguments per
// run, answers in the answer file TVSETUP.INI at the root of the Windows drive (for
// SYSFILEVER in the version list file), the notify window, then the final state and the
// keyword's exit code.
#include "DosDrives.h"

#include <functional>
#include <string>
#include <string_view>

namespace install {

struct Tvsup16Services {
  platform::win::DosDrives drives;
  // Shows the notify window until it ends; `beforeBroadcast` is called just before the end
  // of the run is broadcast (not at all when the window could not be shown).
  std::function<void(const std::function<void()>& beforeBroadcast)> runNotifyWindow;
  // The version message box: text and title.
  std::function<void(std::string_view text, std::string_view title)> showMessage;
};

// The DOS path of the answer file: the Windows directory's drive root and "TVSETUP.INI".
std::string AnswerFileDosPath(const platform::win::DosDrives& drives);

// One run: the exit code.
int RunTvsup16(std::string_view commandLine, Tvsup16Services& services);

}  // namespace install
