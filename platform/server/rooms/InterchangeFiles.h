#pragma once
// The interchange files on disk: read whole, and written so that a crash or a full disk
// never leaves a half-written file in the place of a good one.
#include <cstdint>
#include <filesystem>
#include <string>

namespace divoze {

// The largest interchange file read (1 GiB).
inline constexpr std::uintmax_t kMaxInterchangeFile = std::uintmax_t{1} << 30;

// The file's bytes; refused (naming shownPath) when it is missing, a directory, too large
// or unreadable.
std::string ReadInterchangeFile(const std::filesystem::path& file, const std::string& shownPath);

// Writes text into a new temporary file beside `file`, flushes it to the disk, then puts
// it in place: over an existing file with overwrite, else only when no file has that name
// (refused, leaving the file alone, when one has). The directory must exist.
void WriteInterchangeFile(const std::filesystem::path& file, const std::string& text, bool overwrite,
                          const std::string& shownPath);

}  // namespace divoze
