#pragma once
// Drive questions: network drives and the directory tests of ISVALIDDIR and ISVALIDWDIR.
#include "DosDrives.h"

#include <string_view>

namespace install {

// The drive of the path's first character is a network drive.
bool IsPathOnRemoteDrive(const platform::win::DosDrives& drives, std::string_view path);
// The first drive, A to Z, that is a network drive and not a CD-ROM drive; '\0' when none is.
char FindFirstNetworkDrive(const platform::win::DosDrives& drives);

// A path of at least three characters, "<letter>:\", on a drive from C to Z that is not a
// CD-ROM drive.
bool IsUsableDirectoryPath(const platform::win::DosDrives& drives, std::string_view path);
// ISVALIDDIR: a usable path that can be made the current directory of its drive, on a drive
// that can be made current (the current drive itself is left as it was).
bool IsValidDirectory(platform::win::DosDrives& drives, std::string_view path);
// ISVALIDWDIR: a usable path that is a directory in which a file can really be created, or
// that does not exist and can be created (it is removed again at once).
bool IsValidWritableDirectory(const platform::win::DosDrives& drives, std::string_view path);

}  // namespace install
