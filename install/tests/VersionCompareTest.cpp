/*
 * Checks how two files are ordered by version, then the two functions that read a single file's
 * version. The files are written under a temporary root mapped as C:, and one table of path pairs
 * covers ordinary versions, files without one, files that do not exist and empty paths.
 */
#include "VersionCompare.h"

#include "PeFixture.h"
#include "WinTestRoot.h"

#include <gtest/gtest.h>

using namespace platform::win;

namespace {

TEST(install_VersionCompare, CodesForEveryPairOfFiles) {
  wintest::TestRoot root;
  DosDrives drives;
  drives.SetDrive('C', DriveInfo{root.Path(), false, false});
  wintest::WritePe(root / "v1001.exe", {1, 0, 0, 1}, {9, 0, 0, 0});
  wintest::WritePe(root / "v1002.exe", {1, 0, 0, 2}, {1, 0, 0, 0});
  wintest::WritePe(root / "copy1001.exe", {1, 0, 0, 1}, {1, 0, 0, 0});
  // 0x8000 exceeds 0x7FFF only when unsigned. The lower parts of low.exe are at their maximum, so
  // the first part alone must decide.
  wintest::WritePe(root / "high.exe", {0x8000, 0, 0, 0}, {1, 0, 0, 0});
  wintest::WritePe(root / "low.exe", {0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF}, {1, 0, 0, 0});
  wintest::WriteText(root / "plain.txt", "no version");
  wintest::WriteText(root / "plain2.txt", "no version either");
  struct Case {
    const char* a;
    const char* b;
    bool fileVersion;
    int expected;
  } cases[] = {
      {"C:\\V1001.EXE", "C:\\V1002.EXE", true, install::kFirstIsOlder},
      {"C:\\V1002.EXE", "C:\\V1001.EXE", true, install::kFirstIsNewer},
      {"C:\\V1001.EXE", "C:\\COPY1001.EXE", true, install::kVersionsEqual},
      {"C:\\V1001.EXE", "C:\\V1002.EXE", false, install::kFirstIsNewer},  // product versions
      {"C:\\HIGH.EXE", "C:\\LOW.EXE", true, install::kFirstIsNewer},      // parts are unsigned
      {"C:\\PLAIN.TXT", "C:\\PLAIN2.TXT", true, install::kVersionsEqual},
      {"C:\\PLAIN.TXT", "C:\\V1001.EXE", true, install::kFirstIsOlder},
      {"C:\\V1001.EXE", "C:\\PLAIN.TXT", true, install::kFirstIsNewer},
      {"C:\\MISSING.EXE", "C:\\V1001.EXE", true, install::kFirstIsOlder},
      {"Z:\\UNMAPPED.EXE", "C:\\V1001.EXE", true, install::kFirstIsOlder},
      {"", "C:\\V1001.EXE", true, install::kPathMissing},
      {"C:\\V1001.EXE", "", true, install::kPathMissing},
  };
  for (const Case& c : cases)
    EXPECT_EQ(install::CompareFileVersions(drives, c.a, c.b, c.fileVersion), c.expected) << c.a << " " << c.b;

  install::VersionParts parts{};
  EXPECT_EQ(install::GetFileVersionParts(drives, "C:\\LOW.EXE", true, parts), install::kPartsRead);
  EXPECT_EQ(parts, (install::VersionParts{0x7FFF, 0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(install::GetFileVersionParts(drives, "C:\\PLAIN.TXT", true, parts), install::kNoVersionInfo);

  install::VersionNumbers n = install::GetVersionNumbers(drives, "C:\\V1002.EXE");
  EXPECT_EQ(n.major, 1);
  EXPECT_EQ(n.minor, 0);
  EXPECT_EQ(n.build, 2);
  n = install::GetVersionNumbers(drives, "C:\\PLAIN.TXT");
  EXPECT_EQ(n.major + n.minor + n.build, 0);
}

}  // namespace
