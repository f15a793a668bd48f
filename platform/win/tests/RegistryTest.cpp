/*
 * Tests the registry functions, which keep hives and keys as directories below registry in the
 * temporary root. The tests go through the API for most checks and look at the directories where
 * the stored form matters, such as the spelling of a key or names that must not lead elsewhere. A
 * RegKey has to be opened or created before values can be set through it. The last test has two
 * threads write through one key at the same time.
 */
#include "Registry.h"

#include "WinTestRoot.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace platform::win;

namespace {

TEST(win_Registry, KeysAndValuesRoundTripWithoutRegardToCase) {
  wintest::TestRoot root;
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarObjects\\2.0.2", key), RegStatus::Ok);
  // With a name, RegSetValue sets the default value of the sub-key ExePath and creates that
  // sub-key, which is why ExePath is a directory further down.
  ASSERT_EQ(RegSetValue(key, "ExePath", "C:\\QUORVEX\\OLAP\\KVN317"), RegStatus::Ok);
  ASSERT_EQ(RegSetValue(key, "ExePath", "C:\\OTHER"), RegStatus::Ok);  // replaces

  RegKey again;
  ASSERT_EQ(RegOpenKey(Hive::ClassesRoot, "QUORVEX\\olap\\tolvarobjects\\2.0.2", again), RegStatus::Ok);
  std::string data;
  ASSERT_EQ(RegQueryValue(again, "EXEPATH", data), RegStatus::Ok);
  EXPECT_EQ(data, "C:\\OTHER");
  // The created spelling stays on disk.
  EXPECT_TRUE(fs::is_directory(root / "registry/HKEY_CLASSES_ROOT/Quorvex/OLAP/TolvarObjects/2.0.2/ExePath"));

  // A key whose default value was never set reads as "", a missing sub-key is not found.
  data = "unchanged";
  ASSERT_EQ(RegQueryValue(again, "", data), RegStatus::Ok);
  EXPECT_EQ(data, "");
  data = "unchanged";
  EXPECT_EQ(RegQueryValue(again, "IniPath", data), RegStatus::NotFound);
  // A failed query leaves the caller's string as it was.
  EXPECT_EQ(data, "unchanged");
  RegKey none;
  EXPECT_EQ(RegOpenKey(Hive::ClassesRoot, "Quorvex\\Nothing", none), RegStatus::NotFound);
  EXPECT_EQ(RegOpenKey(Hive::CurrentUser, "Quorvex", none), RegStatus::NotFound);  // hives are apart

  // Named values beside the default value.
  RegKey user;
  ASSERT_EQ(RegCreateKey(Hive::CurrentUser, "Software\\Quorvex\\OLAP\\TolvarConnections\\Local", user), RegStatus::Ok);
  ASSERT_EQ(RegSetValueEx(user, "UserID", "scott"), RegStatus::Ok);
  // The empty name stands for the default value, so RegQueryValue reads back below what is set
  // here.
  ASSERT_EQ(RegSetValueEx(user, "", "default"), RegStatus::Ok);
  ASSERT_EQ(RegQueryValueEx(user, "userid", data), RegStatus::Ok);
  EXPECT_EQ(data, "scott");
  ASSERT_EQ(RegQueryValue(user, "", data), RegStatus::Ok);
  EXPECT_EQ(data, "default");
  EXPECT_EQ(RegQueryValueEx(user, "Domain", data), RegStatus::NotFound);
}

TEST(win_Registry, AnyNameAndTextIsStoredAndNoNameReachesOutsideItsKey) {
  wintest::TestRoot root;
  RegKey base;
  ASSERT_EQ(RegCreateKey(Hive::ClassesRoot, "Base", base), RegStatus::Ok);
  // Taken as plain file names, ".." and "a/b" would lead to other directories, and "%" would clash
  // with an escape sign if it were not escaped itself.
  const char* names[] = {"..", ".", "a/b", "100%", ".txt", "with blank"};
  for (const char* name : names) {
    RegKey k;
    ASSERT_EQ(RegCreateKey(base, name, k), RegStatus::Ok) << name;
    // Holds "=", "%", a line break, a tab and a control character, so a text form that does not
    // escape them would change the value.
    const std::string text = std::string("value of ") + name + " = 50%\nsecond line\t\x01";
    ASSERT_EQ(RegSetValueEx(k, "odd=name%\n", text), RegStatus::Ok);
    RegKey back;
    ASSERT_EQ(RegOpenKey(base, name, back), RegStatus::Ok) << name;
    std::string data;
    ASSERT_EQ(RegQueryValueEx(back, "ODD=NAME%\n", data), RegStatus::Ok);
    EXPECT_EQ(data, text);
  }
  // Everything stays below the key: the hive holds Base alone, the registry the hive alone.
  int inRegistry = 0;
  for (const auto& e : fs::directory_iterator(root / "registry")) inRegistry += e.path().filename() == "HKEY_CLASSES_ROOT";
  EXPECT_EQ(inRegistry, 1);
  // The distance from a directory iterator to the default one, which marks the end, is the number
  // of entries.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "registry/HKEY_CLASSES_ROOT"), fs::directory_iterator()), 1);
  // Six entries for six names show that none merged with another or landed in a parent directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "registry/HKEY_CLASSES_ROOT/Base"), fs::directory_iterator()),
            6);
}

TEST(win_Registry, FailuresAreReported) {
  wintest::TestRoot root;
  RegKey key;
  // The first three contain an empty part, from a doubled, leading or trailing backslash. The last
  // is one character longer than the 255 that common Linux file systems allow in a name.
  const std::string invalid[] = {"A\\\\B", "\\A", "A\\", std::string(256, 'x')};
  for (const std::string& path : invalid)
    EXPECT_EQ(RegCreateKey(Hive::ClassesRoot, path, key), RegStatus::InvalidName) << path;
  EXPECT_EQ(RegSetValue(RegKey(), "X", "v"), RegStatus::Failed);  // a key that is not open

  // A key removed behind an open handle cannot take values.
  ASSERT_EQ(RegCreateKey(Hive::ClassesRoot, "Gone", key), RegStatus::Ok);
  // The handle still holds its path, so the later calls have to notice that the directory is gone
  // and must not make it again.
  fs::remove_all(key.Directory());
  EXPECT_EQ(RegSetValueEx(key, "V", "v"), RegStatus::Failed);
  EXPECT_EQ(RegSetValue(key, "Sub", "v"), RegStatus::Failed);

  // The registry directory cannot be made: nothing can be created.
  fs::remove_all(root / "registry");
  // A plain file in place of the directory makes creation fail whatever rights the user has.
  wintest::WriteText(root / "registry", "not a directory");
  EXPECT_EQ(RegCreateKey(Hive::ClassesRoot, "Quorvex\\OLAP", key), RegStatus::Failed);
  // Opening reports the same as for an absent key; only creating tells that storage failed.
  EXPECT_EQ(RegOpenKey(Hive::ClassesRoot, "Quorvex\\OLAP", key), RegStatus::NotFound);
}

TEST(win_Registry, ConcurrentWritersToOneKeyLoseNoValue) {
  wintest::TestRoot root;
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::CurrentUser, "Shared", key), RegStatus::Ok);
  // The prefixes keep the names apart, so all 80 values must exist afterwards. If a writer saved
  // an older state over the other's work, some would be missing.
  auto writer = [&key](char prefix) {
    for (int i = 0; i < 40; ++i) RegSetValueEx(key, std::string(1, prefix) + std::to_string(i), "v");
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  // Both threads must be finished before reading, or a value not yet written would look lost.
  a.join();
  b.join();
  std::string data;
  for (char prefix : {'a', 'b'})
    for (int i = 0; i < 40; ++i)
      EXPECT_EQ(RegQueryValueEx(key, std::string(1, prefix) + std::to_string(i), data), RegStatus::Ok) << prefix << i;
}

}  // namespace
