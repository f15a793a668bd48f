#pragma once
// File-version resources of Windows executable files: the fixed file information
// (VS_FIXEDFILEINFO) of the RT_VERSION resource of a PE file (32- or 64-bit). A file that is
// not a PE file, or a PE file without a readable version resource, has no version.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace platform::win {

struct FixedFileInfo {
  std::uint32_t fileVersionMS = 0;
  std::uint32_t fileVersionLS = 0;
  std::uint32_t productVersionMS = 0;
  std::uint32_t productVersionLS = 0;
};

// The version information of a file; nullopt when it has none (or cannot be read).
std::optional<FixedFileInfo> ReadFixedFileInfo(const std::filesystem::path& file);
// The same for the bytes of a file. Every offset in them is checked before it is used.
std::optional<FixedFileInfo> ParseFixedFileInfo(std::span<const std::uint8_t> image);

}  // namespace platform::win
