#pragma once
// Version questions about installed and new files, from the files' version resources.
#include "DosDrives.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace install {

using VersionParts = std::array<std::uint16_t, 4>;

enum VersionCompareCode : int {
  kVersionsEqual = 4,   // or neither file has version information
  kFirstIsOlder = 5,    // or only the second has version information
  kFirstIsNewer = 6,    // or only the first has it
  kPathMissing = 99,    // a path is missing or empty
  kNoMemory = 100,      // memory for the version information could not be had
};

enum VersionPartsCode : int { kPartsRead = 0, kNoVersionInfo = 200, kPartsNoMemory = 201 };

// The four parts (most significant first) of the file version, or of the product version
// when `useFileVersion` is false.
int GetFileVersionParts(const platform::win::DosDrives& drives, std::string_view file, bool useFileVersion,
                        VersionParts& parts);

int CompareFileVersions(const platform::win::DosDrives& drives, std::string_view fileA, std::string_view fileB,
                        bool useFileVersion);

struct VersionNumbers {
  std::uint16_t major = 0;  // of the product version
  std::uint16_t minor = 0;  // of the product version
  std::uint16_t build = 0;  // of the file version
};
// All 0 when the file has no version information.
VersionNumbers GetVersionNumbers(const platform::win::DosDrives& drives, std::string_view file);

}  // namespace install
