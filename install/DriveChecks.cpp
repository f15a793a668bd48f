/*
 * Answers questions about drives and directories, partly by asking the drive table and partly by
 * trying the operation itself. Both directory tests first require a usable path, which guarantees
 * a drive letter at index 0 for the steps after it. One then changes directory and drive in the
 * table, the other creates something on disk and removes it again.
 */
#include "DriveChecks.h"

#include "AsciiCase.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::win::AsciiUpper;

namespace install {

bool IsPathOnRemoteDrive(const platform::win::DosDrives& drives, std::string_view path) {
  if (path.empty()) return false;
  const char letter = AsciiUpper(path.front());
  if (letter < 'A' || letter > 'Z') return false;
  // IsRemoteDrive counts drives from 1 and IsCdRomDrive from 0, so "C" is 3 here but 2 in the
  // CD-ROM tests.
  return drives.IsRemoteDrive(letter - 'A' + 1);
}

char FindFirstNetworkDrive(const platform::win::DosDrives& drives) {
  for (int i = 0; i < 26; ++i)
    if (drives.IsRemoteDrive(i + 1) && !drives.IsCdRomDrive(i)) return static_cast<char>('A' + i);
  return '\0';
}

bool IsUsableDirectoryPath(const platform::win::DosDrives& drives, std::string_view path) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  const char letter = AsciiUpper(path[0]);
  if (letter < 'C' || letter > 'Z') return false;
  return !drives.IsCdRomDrive(letter - 'A');
}

bool IsValidDirectory(platform::win::DosDrives& drives, std::string_view path) {
  if (!IsUsableDirectoryPath(drives, path)) return false;
  if (!drives.ChangeDirectory(path)) return false;
  const char letter = AsciiUpper(path[0]);
  const char previous = drives.CurrentDrive();
  // Switching to the drive is the test itself, so the previous drive is made current again
  // afterwards.
  if (letter != previous) {
    if (!drives.SetCurrentDrive(letter)) return false;
    drives.SetCurrentDrive(previous);
  }
  return true;
}

bool IsValidWritableDirectory(const platform::win::DosDrives& drives, std::string_view path) {
  if (!IsUsableDirectoryPath(drives, path)) return false;
  std::optional<fs::path> real = drives.MapPath(path);
  if (!real) return false;
  std::error_code ec;
  // A drive whose directory is missing is not ready: nothing can be made on it.
  if (!fs::is_directory(drives.Drive(path[0])->directory, ec)) return false;
  if (fs::exists(*real, ec)) {
    if (!fs::is_directory(*real, ec)) return false;
    // Writable means a file can be made there, whatever the attributes say.
    const fs::path probe = *real / (".tvsup16-probe-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail if the name already exists, so the unlink below only removes a
    // file created here.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }
  // Only the last directory level is created, so a path whose parent is missing gives false.
  if (::mkdir(real->c_str(), 0755) != 0) return false;
  ::rmdir(real->c_str());
  return true;
}

}  // namespace install
