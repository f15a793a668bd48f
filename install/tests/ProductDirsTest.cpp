/*
 * Checks the choice of a product directory against real directories made under a temporary root
 * that serves as drive C. A table covers the suffix and revision rules with one fresh root per
 * case, a second test uses many candidates and bases that lead nowhere, and the last covers the
 * path helpers.
 */
#include "ProductDirs.h"

#include "WinTestRoot.h"

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;
using namespace platform::win;

namespace {

TEST(install_ProductDirs, TheSuffixPreferenceChoosesTheNewestDirectory) {
  struct Case {
    std::vector<const char*> dirs;
    const char* expected;  // "" when none is found
    // A plain file put beside the directories. In the first case it has the name without suffix,
    // which would win if files counted.
    const char* file = nullptr;
  } cases[] = {
      {{"KVR317R"}, "KVR317R", "KVR317"},  // a file is no product directory
      {{"KVR317", "KVR317R1", "KVR317R2"}, "KVR317"},  // no suffix first
      {{"KVR317B", "KVR317R"}, "KVR317R"},
      {{"KVR317R", "KVR317R3"}, "KVR317R3"},  // no revision counts lowest
      {{"KVR317B2", "KVR317I", "KVR317Q"}, "KVR317B2"},
      {{"KVR317I9", "KVR317Q9", "KVR317B1"}, "KVR317B1"},
      {{"kvr317r2", "KVR317R1"}, "KVR317R2"},  // names as DOS shows them
      {{"KVR317RA", "KVR317R9"}, "KVR317RA"},  // revisions compare as character codes
      {{"KVR317X1", "KVR3170"}, ""},           // no preferred suffix
      {{"KVR317R.OLD", "KVR317R10", "KVR31"}, ""},  // not names the search finds
      {{"KVO317"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    wintest::TestRoot root;
    DosDrives drives;
    drives.SetDrive('C', DriveInfo{root.Path(), false, false});
    // The real names are in mixed case while the search asks for "C:\BASE", so the mapping has to
    // ignore case as well.
    for (const char* d : c.dirs) fs::create_directories(root / "Base/Olap" / d);
    if (c.file) wintest::WriteText(root / "Base/Olap" / c.file, "");
    std::optional<std::string> found = install::FindProductDir(drives, "C:\\BASE", "KVR317");
    const std::string expected = *c.expected ? std::string("C:\\BASE\\OLAP\\") + c.expected : std::string();
    EXPECT_EQ(found.value_or(""), expected) << (c.dirs.empty() ? "none" : c.dirs[0]);
    // Checked separately, because value_or above makes "nothing found" look the same as an empty
    // path.
    EXPECT_EQ(found.has_value(), *c.expected != '\0');
  }
}

TEST(install_ProductDirs, ManyDirectoriesAreAllConsidered) {
  wintest::TestRoot root;
  DosDrives drives;
  drives.SetDrive('C', DriveInfo{root.Path(), false, false});
  // 60 matching directories, more than the 50 a fixed table would hold; the winner sorts last.
  const std::string revisions = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char rev : revisions) fs::create_directories(root / "QV/OLAP" / (std::string("KVN317R") + rev));
  // 36 names with "R" and 24 with "B" make the 60. "R" is tried first, so the "B" names never
  // compete, and 'Z' has the greatest code among the "R" revisions.
  for (char rev : revisions.substr(0, 24)) fs::create_directories(root / "QV/OLAP" / (std::string("KVN317B") + rev));
  // The base ends with a backslash here, and the result must not double it.
  EXPECT_EQ(install::FindProductDir(drives, "C:\\QV\\", "KVN317").value_or(""), "C:\\QV\\OLAP\\KVN317RZ");
  EXPECT_FALSE(install::FindProductDir(drives, "C:\\QV", ""));
  // Drive Q was never set up, so the path cannot be mapped.
  EXPECT_FALSE(install::FindProductDir(drives, "Q:\\QV", "KVN317"));
}

TEST(install_ProductDirs, PathHelpers) {
  EXPECT_EQ(install::JoinBase("C:\\QV", "OLAP"), "C:\\QV\\OLAP");
  EXPECT_EQ(install::JoinBase("C:\\", "OLAP"), "C:\\OLAP");
  EXPECT_EQ(install::StripTrailingBackslash("C:\\QV\\"), "C:\\QV");
  // At three characters the backslash belongs to the drive root and has to stay.
  EXPECT_EQ(install::StripTrailingBackslash("C:\\"), "C:\\");
  EXPECT_EQ(install::StripTrailingBackslash("C:\\QV"), "C:\\QV");
  EXPECT_EQ(install::StripTrailingBackslash(""), "");
}

}  // namespace
