/*
 * Checks how DosDrives reads its drive map, turns DOS paths into real ones and keeps a current
 * drive with a current directory for each drive. The tests build a small tree under a fresh
 * TestRoot, then either load drives.ini through Load or enter drives by hand with SetDrive.
 * Expected values pair a DOS spelling with the real path, so a wrong case, a wrong base directory
 * or a lost current directory shows up as a plain mismatch.
 */
#include "DosDrives.h"

#include "WinTestRoot.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform::win;
using wintest::WriteText;

namespace {

// Covers a relative and an absolute directory, flags in mixed case and two flags on one drive
// separated by a comma and a blank.
TEST(win_DosDrives, TheMapComesFromDrivesIniWithItsFlags) {
  wintest::TestRoot root;
  fs::create_directories(root / "c");
  WriteText(root / "drives.ini",
            "[Drives]\nC=c\nD=" + (root / "cd").string() + "\nF=net\nG=netcd\n1=bad\n"
            "[Flags]\nD=cdrom\nF=Remote\nG=remote, CDROM\n");
  DosDrives d = DosDrives::Load();
  ASSERT_NE(d.Drive('c'), nullptr);
  EXPECT_EQ(d.Drive('C')->directory, root / "c");  // relative to the root
  EXPECT_EQ(d.Drive('D')->directory, root / "cd");
  EXPECT_EQ(d.Drive('E'), nullptr);
  struct Case {
    char letter;
    bool remote, cdrom;
  } cases[] = {{'A', false, false}, {'C', false, false}, {'D', false, true},
               {'E', false, false}, {'F', true, false},  {'G', true, true}};
  for (const Case& c : cases) {
    // The two queries count differently: IsRemoteDrive takes A as 1, IsCdRomDrive takes A as 0.
    // Drive F is thus 6 for the first and 5 for the second.
    EXPECT_EQ(d.IsRemoteDrive(c.letter - 'A' + 1), c.remote) << c.letter;
    EXPECT_EQ(d.IsCdRomDrive(c.letter - 'A'), c.cdrom) << c.letter;
  }
  // Numbers just outside the alphabet, 0 and 27 in the one count and -1 in the other, must give
  // false and not index anything.
  EXPECT_FALSE(d.IsRemoteDrive(0));
  EXPECT_FALSE(d.IsRemoteDrive(27));
  EXPECT_FALSE(d.IsCdRomDrive(-1));
  EXPECT_EQ(d.CurrentDrive(), 'C');
}

// The root has no drives.ini here, so Load has to fall back to its default map. TVSETUP.INI does
// not exist either, which shows that mapping a path does not need the file.
TEST(win_DosDrives, WithoutAMapDriveCIsTheRoot) {
  wintest::TestRoot root;
  DosDrives d = DosDrives::Load();
  ASSERT_NE(d.Drive('C'), nullptr);
  EXPECT_EQ(d.Drive('C')->directory, root.Path());
  EXPECT_EQ(d.WindowsDirectory(), "C:\\WINDOWS");
  EXPECT_EQ(d.MapPath("C:\\TVSETUP.INI"), root / "TVSETUP.INI");
}

// Real names are in mixed case and the DOS paths in other cases, so each existing part must be
// looked up on disk. Drive E is mapped to a missing directory and still gives a path; an unmapped
// letter, a digit or an empty text gives nullopt.
TEST(win_DosDrives, DosPathsMapOntoRealNamesWithoutRegardToCase) {
  wintest::TestRoot root;
  fs::create_directories(root / "c/Quorvex/olap/kvr317r");
  WriteText(root / "c/Quorvex/olap/kvr317r/TvddData.db", "");
  DosDrives d;
  d.SetDrive('C', DriveInfo{root / "c", false, false});
  d.SetDrive('E', DriveInfo{root / "missing", false, false});
  const fs::path c = root / "c";
  struct Case {
    const char* dos;
    std::optional<fs::path> real;
  } cases[] = {
      {"C:\\QUORVEX\\OLAP\\KVR317R\\TVDDDATA.DB", c / "Quorvex/olap/kvr317r/TvddData.db"},
      {"c:/quorvex/OLAP/", c / "Quorvex/olap"},
      {"C:\\QUORVEX\\NEW\\Sub", c / "Quorvex/NEW/Sub"},  // missing parts keep their spelling
      {"C:\\..\\..\\QUORVEX", c / "Quorvex"},           // never above the drive
      {"C:\\QUORVEX\\.\\OLAP\\..\\OLAP", c / "Quorvex/olap"},
      {"C:\\", c},
      {"\\QUORVEX", c / "Quorvex"},  // the current drive
      {"E:\\X", root / "missing/X"},
      {"Z:\\X", std::nullopt},  // not mapped
      {"1:\\X", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& k : cases) EXPECT_EQ(d.MapPath(k.dos), k.real) << k.dos;
}

TEST(win_DosDrives, CurrentDriveAndDirectories) {
  wintest::TestRoot root;
  fs::create_directories(root / "c/Apps/Sub");
  fs::create_directories(root / "d/Data");
  DosDrives d;
  d.SetDrive('C', DriveInfo{root / "c", false, false});
  d.SetDrive('D', DriveInfo{root / "d", false, false});
  d.SetDrive('E', DriveInfo{root / "missing", false, false});
  EXPECT_EQ(d.CurrentDirectory('C'), "C:\\");
  ASSERT_TRUE(d.ChangeDirectory("C:\\APPS"));
  // The directory is reported in its DOS form, not with the spelling "Apps" found on disk.
  EXPECT_EQ(d.CurrentDirectory('C'), "C:\\APPS");
  EXPECT_EQ(d.MapPath("SUB"), root / "c/Apps/Sub");  // relative to the current directory
  // A drive letter without a "\" after it starts from that drive's current directory: C:\APPS and
  // ".." give the top of C.
  EXPECT_EQ(d.MapPath("C:.."), root / "c");
  ASSERT_TRUE(d.ChangeDirectory("D:\\DATA"));  // another drive's directory; the drive stays
  EXPECT_EQ(d.CurrentDrive(), 'C');
  EXPECT_EQ(d.MapPath("D:X"), root / "d/Data/X");
  EXPECT_FALSE(d.ChangeDirectory("C:\\NOWHERE"));
  // A refused change leaves the earlier directory in force.
  EXPECT_EQ(d.CurrentDirectory('C'), "C:\\APPS");
  EXPECT_FALSE(d.SetCurrentDrive('E'));  // its directory is missing
  EXPECT_FALSE(d.SetCurrentDrive('Q'));
  ASSERT_TRUE(d.SetCurrentDrive('d'));
  EXPECT_EQ(d.CurrentDrive(), 'D');
  // The path is built from the new current drive and the directory set for D above; X\Y itself
  // does not exist.
  EXPECT_EQ(d.FullDosPath("X\\Y"), "D:\\DATA\\X\\Y");
  EXPECT_EQ(d.CurrentDirectory('Q'), "");
}

TEST(win_DosDrives, TheWindowsDirectoryIsSeenOnTheMostSpecificDrive) {
  wintest::TestRoot root;
  fs::create_directories(root / "windows/system");
  DosDrives d;
  d.SetDrive('C', DriveInfo{root / "elsewhere", false, false});
  EXPECT_EQ(d.WindowsDirectory(), "C:\\WINDOWS");  // no drive holds it
  d.SetDrive('D', DriveInfo{root.Path(), false, false});
  EXPECT_EQ(d.WindowsDirectory(), "D:\\WINDOWS");
  d.SetDrive('F', DriveInfo{root / "windows", false, false});
  EXPECT_EQ(d.WindowsDirectory(), "F:\\");
}

}  // namespace
