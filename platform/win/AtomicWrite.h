#pragma once
// Crash-safe replacement of a whole file: the new content goes to a temporary file beside
// the target, is flushed to disk, and then renamed over the target, so a reader sees
// either the old file or the new one, never a half-written one.
#include <filesystem>
#include <string_view>

namespace platform::win {

// Writes `content` as the new content of `file` (created when missing). A symlink is
// followed, so its target is replaced. The parent directory must exist. Returns false,
// and leaves the old file untouched, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace platform::win
