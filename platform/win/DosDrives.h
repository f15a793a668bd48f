#pragma once
// DOS drive services: drive letters mapped onto directories of this machine, DOS paths
// ("C:\FOO\BAR", "C:FOO", "\FOO", "FOO\BAR") mapped onto real paths, the remote-drive and
// CD-ROM tests, and the current drive and current directories.
//
// The map is read from <root>/drives.ini (root: platform::StandInRoot()):
//
//   [Drives]
//   C=/srv/dos/c          ; a relative directory is taken from the root
//   F=/mnt/share
//   [Flags]
//   F=remote              ; "remote", "cdrom", or both separated by a comma or a blank
//
// Without the file, or when it maps no drive, drive C is the root itself, so that the
// Windows directory <root>/windows is C:\WINDOWS.
//
// DOS names carry no case: each component of a DOS path is looked up without regard to
// case in the real directory (an exact match first); a component that does not exist keeps
// the spelling given, as do all after it. "." and ".." are resolved within the drive, so no
// path reaches above the drive's directory. Both "\" and "/" separate components.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

struct DriveInfo {
  std::filesystem::path directory;
  bool remote = false;
  bool cdrom = false;
};

class DosDrives {
 public:
  // The map of <root>/drives.ini (see above).
  static DosDrives Load();

  // A map with no drive at all; drives are added with SetDrive.
  DosDrives() = default;
  void SetDrive(char letter, DriveInfo info);

  // The drive of a letter (either case), or nullptr when it is not mapped.
  const DriveInfo* Drive(char letter) const;

  // The remote-drive request for drive number n (1 = A): true when the drive exists and is
  // a network drive.
  bool IsRemoteDrive(int driveNumber) const;
  // The CD-ROM check for drive index i (0 = A).
  bool IsCdRomDrive(int driveIndex) const;

  // The real path of a DOS path, or nullopt when its drive is not mapped or the path is
  // malformed (an empty path, a drive part that is not a letter).
  std::optional<std::filesystem::path> MapPath(std::string_view dosPath) const;
  // The absolute DOS form of a path ("C:\FOO\BAR", components as given), or "" as above.
  std::string FullDosPath(std::string_view dosPath) const;

  // The current drive (upper-case letter), initially C when it is mapped, else the first
  // mapped drive ('\0' when none is).
  char CurrentDrive() const { return currentDrive_; }
  // Makes `letter` the current drive; false when the drive is not mapped or its directory
  // is missing.
  bool SetCurrentDrive(char letter);
  // The current directory of a drive as a DOS path ("C:\FOO"); "" for an unmapped drive.
  std::string CurrentDirectory(char letter) const;
  // Changes the current directory of the path's drive (not the current drive) when the
  // path names an existing directory.
  bool ChangeDirectory(std::string_view dosPath);

  // The DOS path of the Windows directory (platform::WindowsDir()): on the drive whose
  // directory holds it (the most specific one), upper-cased; "C:\WINDOWS" when no drive does.
  std::string WindowsDirectory() const;

 private:
  struct Resolved {
    char drive;
    std::vector<std::string> components;
  };
  std::optional<Resolved> Resolve(std::string_view dosPath) const;

  std::array<std::optional<DriveInfo>, 26> drives_{};
  std::array<std::vector<std::string>, 26> currentDirs_{};
  char currentDrive_ = '\0';
};

}  // namespace platform::win
