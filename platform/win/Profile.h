#pragma once
// Private profile files (INI files) with the behaviour Windows programs rely on:
// - section and key names compare without regard to case;
// - a missing file, section or key reads as the given default;
// - a value is read with its surrounding blanks removed, and one pair of matching quotes
//   around it is taken off;
// - a read through a buffer of N characters keeps at most N - 1 of them (the buffer holds
//   the terminating NUL), and that cut applies to the default too;
// - a write creates the file when it is missing (its directory must exist), changes only
//   the line it concerns and keeps everything else of the file as it was (other sections,
//   comments, blank lines, order, line ends), and replaces the file crash-safe;
// - a file named without a directory lies in the Windows directory (platform::WindowsDir()).
//
// Writes refuse names and values that would change the file's structure: a section name
// holding "]" or a line break, a key holding "=" or a line break, a value holding a line
// break, or an empty section or key name.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::win {

// The file a profile call acts on: `file` itself, or for a bare file name the file of that
// name (found without regard to case) in the Windows directory.
std::filesystem::path ResolveProfilePath(const std::filesystem::path& file);

// The whole value of `key` in `section`, or `def` when there is none.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::filesystem::path& file);
// The same, cut to `bufferSize` - 1 characters ("" for a buffer of 0).
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    std::size_t bufferSize, const std::filesystem::path& file);
// Every key and value of `section`, in file order (the first of repeated keys only).
std::vector<std::pair<std::string, std::string>> GetPrivateProfileSection(std::string_view section,
                                                                          const std::filesystem::path& file);

// Sets `key` of `section` to `value` (an empty value keeps the key with nothing after "=").
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::filesystem::path& file);
// Removes the key's line (true also when there was none).
bool DeletePrivateProfileKey(std::string_view section, std::string_view key, const std::filesystem::path& file);
// Removes the section's header and every line up to the next section (true also when there was none).
bool DeletePrivateProfileSection(std::string_view section, const std::filesystem::path& file);

// The same on WIN.INI in the Windows directory.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def);
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def,
                             std::size_t bufferSize);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

}  // namespace platform::win
