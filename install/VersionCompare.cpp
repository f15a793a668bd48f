/*
 * Answers version questions about files named by DOS path. Read is the common way in, and a path
 * that cannot be mapped ends there just like a file without version information.
 * GetFileVersionParts cuts the two 32-bit halves into four 16-bit parts, and CompareFileVersions
 * ranks two files by them or by which of them has any.
 */
#include "VersionCompare.h"

#include "FileVersion.h"

#include <new>

namespace install {

using platform::win::FixedFileInfo;

namespace {

std::optional<FixedFileInfo> Read(const platform::win::DosDrives& drives, std::string_view file) {
  std::optional<std::filesystem::path> real = drives.MapPath(file);
  if (!real) return std::nullopt;
  return platform::win::ReadFixedFileInfo(*real);
}

std::uint16_t Hi(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }
std::uint16_t Lo(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }

}  // namespace

int GetFileVersionParts(const platform::win::DosDrives& drives, std::string_view file, bool useFileVersion,
                        VersionParts& parts) {
  try {
    std::optional<FixedFileInfo> info = Read(drives, file);
    if (!info) return kNoVersionInfo;
    const std::uint32_t ms = useFileVersion ? info->fileVersionMS : info->productVersionMS;
    const std::uint32_t ls = useFileVersion ? info->fileVersionLS : info->productVersionLS;
    // For example, 0x00050001 and 0x00021328 give 5, 1, 2 and 4904.
    parts = {Hi(ms), Lo(ms), Hi(ls), Lo(ls)};
    return kPartsRead;
  } catch (const std::bad_alloc&) {
    return kPartsNoMemory;
  }
}

int CompareFileVersions(const platform::win::DosDrives& drives, std::string_view fileA, std::string_view fileB,
                        bool useFileVersion) {
  if (fileA.empty() || fileB.empty()) return kPathMissing;
  VersionParts a{}, b{};
  const int ra = GetFileVersionParts(drives, fileA, useFileVersion, a);
  const int rb = GetFileVersionParts(drives, fileB, useFileVersion, b);
  // Must be tested before the other codes: a memory failure would otherwise fall through to the
  // comparison and rank the file by its zeroed parts.
  if (ra == kPartsNoMemory || rb == kPartsNoMemory) return kNoMemory;
  if (ra == kNoVersionInfo) return rb == kNoVersionInfo ? kVersionsEqual : kFirstIsOlder;
  if (rb == kNoVersionInfo) return kFirstIsNewer;
  // The first part that differs decides, by number and not as text: 4.10 is newer than 4.9,
  // whatever follows.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (b[i] > a[i]) return kFirstIsOlder;
    if (b[i] < a[i]) return kFirstIsNewer;
  }
  return kVersionsEqual;
}

VersionNumbers GetVersionNumbers(const platform::win::DosDrives& drives, std::string_view file) {
  VersionNumbers n;
  std::optional<FixedFileInfo> info = Read(drives, file);
  if (!info) return n;
  n.major = Hi(info->productVersionMS);
  n.minor = Lo(info->productVersionMS);
  n.build = Lo(info->fileVersionLS);
  return n;
}

}  // namespace install
