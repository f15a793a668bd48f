/*
 * Drives the installer helper through whole command lines and checks what a run leaves behind. A
 * test lays out files, drive mappings or registry entries under root_, calls Run, compares its
 * result with the expected exit code and then compares the answers from Result(), as a rule the
 * complete set, so an extra answer fails as well as a missing one. Runs within one test share
 * root_ and services_, so later steps can depend on what earlier ones wrote.
 */
#include "InstallFixture.h"

#include "PeFixture.h"
#include "Registry.h"

#include <unistd.h>

namespace fs = std::filesystem;
using installtest::Answers;
using wintest::WriteText;
using namespace platform::win;

namespace {

// Adds nothing to the fixture but the suite name. gtest builds a new fixture object for every
// TEST_F, so a callback replaced in services_ does not reach the next test.
class install_Tvsup16 : public installtest::Tvsup16Fixture {};

// Exit code and final state are separate results: "-" ends with 1 yet writes State "1" and runs
// the notify window once, whereas a line without a leading dash also ends with 1 but leaves State
// "0".
TEST_F(install_Tvsup16, TheCommandLineDecidesWhetherTheRunCompletes) {
  struct Case {
    const char* line;
    int exit;
    Answers answers;
    int notifyRuns;
  } cases[] = {
      // A bad command line is no success: Error "1", no notify window, State stays "0".
      {"", 1, {{"Done.State", "0"}, {"VOZIREVA.Error", "1"}}, 0},
      {"   ", 1, {{"Done.State", "0"}, {"VOZIREVA.Error", "1"}}, 0},
      {"V", 1, {{"Done.State", "0"}, {"VOZIREVA.Error", "1"}}, 0},
      {"RESETTEMP -RESETTEMP", 1, {{"Done.State", "0"}, {"VOZIREVA.Error", "1"}}, 0},
      // The version box: upper-cased keyword, no window, no final state.
      {"-v", 0, {{"Done.State", "0"}}, 0},
      {"-V extra", 0, {{"Done.State", "0"}}, 0},
      // Unknown keywords, "-" alone included, complete with exit code 1 and no answer.
      {"-", 1, {{"Done.State", "1"}}, 1},
      {"-NOSUCH A B", 1, {{"Done.State", "1"}}, 1},
      {"-ISZCONREGISTERED\tX", 1, {{"Done.State", "1"}}, 1},  // only blanks separate
      {"-SETREGX 1 2 3", 1, {{"Done.State", "1"}}, 1},        // exact keyword match only
      {"-resettemp", 0, {{"Done.State", "1"}}, 1},
      {"   -RESETTEMP    A  ", 0, {{"Done.State", "1"}}, 1},
  };
  for (const Case& c : cases) {
    WriteText(AnswerFile(), "[Old]\r\nLeft=over\r\n");  // every run starts from a new file
    // The fixture keeps both records between runs, so without this reset a row would be judged by
    // the runs before it.
    notifyRuns_ = 0;
    shown_.clear();
    EXPECT_EQ(Run(c.line), c.exit) << c.line;
    EXPECT_EQ(Result(), c.answers) << c.line;
    EXPECT_EQ(notifyRuns_, c.notifyRuns) << c.line;
    EXPECT_EQ(platform::win::GetPrivateProfileString("Old", "Left", "", AnswerFile()), "") << c.line;
    EXPECT_EQ(!shown_.empty(), std::string(c.line).find("-v") == 0 || std::string(c.line).find("-V") == 0) << c.line;
  }
  Run("-v");
  EXPECT_EQ(shown_, "Version: Version 1.7 (16-bit)");
}

// The replaced callback reads the answer file at the moment the broadcast would go out. A program
// woken by the broadcast can read the file at once, so State must be "1" when beforeBroadcast
// returns.
TEST_F(install_Tvsup16, TheFinalStateIsWrittenBeforeTheBroadcast) {
  std::string stateAtBroadcast;
  services_.runNotifyWindow = [&](const std::function<void()>& beforeBroadcast) {
    beforeBroadcast();
    stateAtBroadcast = Result()["Done.State"];
  };
  EXPECT_EQ(Run("-RESETTEMP"), 0);
  EXPECT_EQ(stateAtBroadcast, "1");
  // A notify window that could not be shown: the state is written all the same.
  services_.runNotifyWindow = [](const std::function<void()>&) {};
  // This callback does not call beforeBroadcast, so the "1" must be written outside it.
  EXPECT_EQ(Run("-RESETTEMP"), 0);
  EXPECT_EQ(Result()["Done.State"], "1");
}

TEST_F(install_Tvsup16, IsRemDriveAnswersTheDriveAndTheFirstNetworkDrive) {
  struct Case {
    const char* line;
    int exit;
    Answers answers;
  } cases[] = {
      {"-ISREMDRIVE F:\\APPS", 0, {{"VOZIREVA.RetCode", "1"}, {"VOZIREVA.RetCode2", "F"}}},
      {"-ISREMDRIVE e:", 0, {{"VOZIREVA.RetCode", "1"}, {"VOZIREVA.RetCode2", "F"}}},  // E: a CD-ROM
      {"-ISREMDRIVE C:\\", 0, {{"VOZIREVA.RetCode", "0"}, {"VOZIREVA.RetCode2", "F"}}},
      {"-ISREMDRIVE \\\\SERVER\\SHARE", 0, {{"VOZIREVA.RetCode", "0"}, {"VOZIREVA.RetCode2", "F"}}},
      {"-ISREMDRIVE", 1, {{"VOZIREVA.Error", "2"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.exit) << c.line;
    EXPECT_EQ(Result(), Finished(c.answers)) << c.line;
  }
  // With C: alone in a new drive table there is no network drive, and RetCode2 reads "0" in place
  // of a letter.
  services_.drives = DosDrives();
  services_.drives.SetDrive('C', DriveInfo{root_.Path(), false, false});
  EXPECT_EQ(Run("-ISREMDRIVE C:\\"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "0"}, {"VOZIREVA.RetCode2", "0"}}));
}

// -ISVALIDDIR asks whether the directory exists, -ISVALIDWDIR whether it can be written to, which
// includes one that can still be made. C:\NEWDIR is therefore "0" and then "1", while C:\NEW\SUB
// is "0" twice because its parent is missing too.
TEST_F(install_Tvsup16, DirectoryTestsRefuseFloppiesCdRomsAndMalformedPaths) {
  fs::create_directories(root_ / "Apps/Old");
  fs::create_directories(root_ / "net/Data");
  WriteText(root_ / "plain.txt", "x");
  services_.drives.SetDrive('G', DriveInfo{root_ / "missing", false, false});
  struct Case {
    const char* path;
    const char* valid;
    const char* writable;
  } cases[] = {
      {"A:\\", "0", "0"},         {"B:\\X", "0", "0"},       {"C:APPS", "0", "0"},      {"C:", "0", "0"},
      {"D:\\", "0", "0"},         {"E:\\", "0", "0"},        {"Q:\\", "0", "0"},        {"G:\\", "0", "0"},
      {"1:\\", "0", "0"},         {"", "0", "0"},            {"C:\\", "1", "1"},        {"c:\\apps\\old", "1", "1"},
      {"F:\\DATA", "1", "1"},     {"C:\\NEWDIR", "0", "1"},  {"C:\\NEW\\SUB", "0", "0"},
      {"C:\\PLAIN.TXT", "0", "0"},  // a file is no directory, whatever its attributes
  };
  for (const Case& c : cases) {
    // The blank is added only when there is a path, so the empty row runs the bare keyword, which
    // answers "0" without an Error.
    const std::string arg = *c.path ? std::string(" ") + c.path : std::string();
    EXPECT_EQ(Run("-ISVALIDDIR" + arg), 0) << c.path;
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", c.valid}})) << "ISVALIDDIR " << c.path;
    EXPECT_EQ(Run("-ISVALIDWDIR" + arg), 0) << c.path;
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", c.writable}})) << "ISVALIDWDIR " << c.path;
  }
  EXPECT_FALSE(fs::exists(root_ / "NEWDIR"));  // made and removed again
  // ISVALIDDIR leaves the path as its drive's current directory, and the current drive as it was.
  EXPECT_EQ(services_.drives.CurrentDrive(), 'C');
  EXPECT_EQ(services_.drives.CurrentDirectory('F'), "F:\\DATA");
  // No probe file is left in a directory found writable.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "Apps/Old"), fs::directory_iterator()), 0);

  if (::geteuid() != 0) {  // permissions do not bind root
    // Read and search permission without write: the directory still exists but can take no file.
    // The same path answered "1" above, so the permission is all that differs.
    fs::permissions(root_ / "Apps/Old", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Run("-ISVALIDWDIR C:\\APPS\\OLD"), 0);
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "0"}}));
    fs::permissions(root_ / "Apps/Old", fs::perms::owner_all);
  }
}

TEST_F(install_Tvsup16, IsLtvVerOkWantsVersionFiveBuild4904OrLater) {
  struct Case {
    // Signedness decides two rows: build 60000 read as a signed 16-bit number would be -5536 and
    // fall below 4904, while minor 0x8000 is expected to count as -32768 and fail.
    wintest::VersionParts product, file;
    const char* expected;
  } cases[] = {
      {{5, 0, 0, 0}, {1, 0, 0, 4904}, "1"}, {{5, 0, 0, 0}, {1, 0, 0, 4903}, "0"}, {{6, 0, 0, 0}, {0, 0, 0, 0}, "1"},
      {{5, 1, 0, 0}, {0, 0, 0, 60000}, "1"},  // the build is an unsigned number
      {{5, 0x8000, 0, 0}, {0, 0, 0, 9999}, "0"},  // a minor number negative as a 16-bit number
      {{4, 9, 0, 0}, {0, 0, 0, 9999}, "0"},
  };
  for (const Case& c : cases) {
    // WritePe takes the file version before the product version, the reverse of the order in the
    // table.
    wintest::WritePe(root_ / "ltv.exe", c.file, c.product);
    EXPECT_EQ(Run("-ISLTVVEROK C:\\LTV.EXE"), 0);
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", c.expected}})) << c.product[0] << "." << c.product[1];
  }
  WriteText(root_ / "text.exe", "not an executable");
  for (const char* line : {"-ISLTVVEROK C:\\TEXT.EXE", "-ISLTVVEROK C:\\MISSING.EXE", "-ISLTVVEROK"}) {
    EXPECT_EQ(Run(line), 0);
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "0"}})) << line;
  }
}

// Entries are grouped by letter and numbered from 00, and a group is read up to its first absent
// or empty number: A02 is absent, so A03 stays untouched. An entry survives only when the
// installed file is absent or older. One emptied by the run itself does not end its group, since
// B01 to B04 are still handled after B00.
TEST_F(install_Tvsup16, SysFileVerEmptiesTheEntriesOfFilesNotToInstall) {
  wintest::WritePe(root_ / "sys/old.dll", {1, 0, 0, 1}, {1, 0, 0, 0});
  wintest::WritePe(root_ / "sys/newer.dll", {2, 0, 0, 0}, {1, 0, 0, 0});
  wintest::WritePe(root_ / "sys/same.dll", {1, 0, 0, 1}, {1, 0, 0, 0});
  wintest::WritePe(root_ / "new/old.dll", {1, 0, 0, 2}, {1, 0, 0, 0});
  wintest::WritePe(root_ / "new/newer.dll", {1, 9, 9, 9}, {1, 0, 0, 0});
  wintest::WritePe(root_ / "new/same.dll", {1, 0, 0, 1}, {1, 0, 0, 0});
  WriteText(root_ / "sys/plain.txt", "no version");
  WriteText(root_ / "new/plain.txt", "no version");
  WriteText(root_ / "Setup/ver.lst",
            "; files of the product\r\n"
            "[Ver]\r\n"
            "A00=C:\\SYS\\ABSENT.DLL C:\\NEW\\OLD.DLL\r\n"    // not installed: kept
            "A01=C:\\SYS\\OLD.DLL    C:\\NEW\\OLD.DLL\r\n"    // older: kept
            "A03=C:\\SYS\\NEWER.DLL C:\\NEW\\NEWER.DLL\r\n"  // after the gap: not read
            "B00=C:\\SYS\\NEWER.DLL C:\\NEW\\NEWER.DLL\r\n"  // newer: emptied
            "B01=C:\\SYS\\OLD.DLL C:\\NEW\\GONE.DLL\r\n"      // no new file: emptied
            "B02=C:\\SYS\\SAME.DLL C:\\NEW\\SAME.DLL\r\n"     // as new: emptied
            "B03=C:\\SYS\\PLAIN.TXT C:\\NEW\\PLAIN.TXT\r\n"   // neither has a version: emptied
            "B04=C:\\SYS\\OLD.DLL\r\n"                        // no new file named: emptied
            "C00=\r\n"
            "C01=C:\\SYS\\NEWER.DLL C:\\NEW\\NEWER.DLL\r\n");  // C ends at its empty first entry
  EXPECT_EQ(Run("-SYSFILEVER c:\\setup\\VER.LST"), 0);
  const fs::path list = root_ / "Setup/ver.lst";
  auto value = [&](const char* key) { return GetPrivateProfileString("Ver", key, "<none>", list); };
  EXPECT_EQ(value("A00"), "C:\\SYS\\ABSENT.DLL C:\\NEW\\OLD.DLL");
  // All four blanks between the paths must survive, so a kept entry may not be rewritten in a
  // tidier form.
  EXPECT_EQ(value("A01"), "C:\\SYS\\OLD.DLL    C:\\NEW\\OLD.DLL");
  EXPECT_EQ(value("A03"), "C:\\SYS\\NEWER.DLL C:\\NEW\\NEWER.DLL");
  for (const char* emptied : {"B00", "B01", "B02", "B03", "B04"}) EXPECT_EQ(value(emptied), "") << emptied;
  EXPECT_EQ(value("C01"), "C:\\SYS\\NEWER.DLL C:\\NEW\\NEWER.DLL");
  EXPECT_EQ(GetPrivateProfileString("Done", "State", "", list), "1");
  EXPECT_EQ(wintest::ReadText(list).rfind("; files of the product\r\n[Ver]\r\n", 0), 0u);
  // The answer file at the drive root keeps State "0".
  EXPECT_EQ(Result(), (Answers{{"Done.State", "0"}}));

  EXPECT_EQ(Run("-SYSFILEVER"), 1);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.Error", "2"}}));
}

// The steps build on each other: -ISZCONREGISTERED answers "0" at first and "1" once
// -SETZCONFILEREG has run. The last block removes the whole store, so a check that needs the
// earlier keys must come before it.
TEST_F(install_Tvsup16, RegistryKeywordsWriteTheirKeysAndReportFailures) {
  RegKey key;
  std::string data;
  EXPECT_EQ(Run("-ISZCONREGISTERED"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "0"}}));

  EXPECT_EQ(Run("-SETREG 2.0.2 c:\\quorvex\\olap\\kvn317 C:\\Windows"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "1"}}));
  ASSERT_EQ(RegOpenKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarObjects\\2.0.2", key), RegStatus::Ok);
  ASSERT_EQ(RegQueryValue(key, "ExePath", data), RegStatus::Ok);
  EXPECT_EQ(data, "C:\\QUORVEX\\OLAP\\KVN317");  // arguments are upper-cased
  ASSERT_EQ(RegQueryValue(key, "IniPath", data), RegStatus::Ok);
  EXPECT_EQ(data, "C:\\WINDOWS");

  // Here the path comes first and the version second, the other way round from -SETREG.
  EXPECT_EQ(Run("-SETCEREG C:\\QV\\ZCONEDIT.EXE 1.0"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "1"}}));
  ASSERT_EQ(RegOpenKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarConnection Editor\\1.0", key), RegStatus::Ok);
  ASSERT_EQ(RegQueryValue(key, "ExePath", data), RegStatus::Ok);
  EXPECT_EQ(data, "C:\\QV\\ZCONEDIT.EXE");

  EXPECT_EQ(Run("-SETZCONFILEREG C:\\QV\\CONN"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "1"}}));
  ASSERT_EQ(RegOpenKey(Hive::ClassesRoot, "Quorvex\\OLAP", key), RegStatus::Ok);
  ASSERT_EQ(RegQueryValue(key, "TolvarConnections", data), RegStatus::Ok);
  EXPECT_EQ(data, "C:\\QV\\CONN");
  EXPECT_EQ(Run("-ISZCONREGISTERED"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode", "1"}}));

  // Missing arguments write nothing.
  for (const char* line : {"-SETREG 2.0.1 C:\\X", "-SETCEREG C:\\X", "-SETZCONFILEREG"}) {
    EXPECT_EQ(Run(line), 1) << line;
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.Error", "2"}})) << line;
  }
  EXPECT_EQ(RegOpenKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarObjects\\2.0.1", key), RegStatus::NotFound);

  // A registry that cannot be written: Error "3", and RetCode does not claim success.
  fs::remove_all(root_ / "registry");
  // A plain file in place of the store makes the writes below fail without relying on permissions,
  // so no check for root is needed.
  WriteText(root_ / "registry", "in the way");
  for (const char* line : {"-SETREG 2.0.2 C:\\A C:\\B", "-SETCEREG C:\\A 1.0", "-SETZCONFILEREG C:\\A"}) {
    EXPECT_EQ(Run(line), 1) << line;
    EXPECT_EQ(Result(), Finished({{"VOZIREVA.Error", "3"}, {"VOZIREVA.RetCode", "0"}})) << line;
  }
}

// The arguments are the base directory, the product and two directory names, which match as
// prefixes: KVR317 finds KVR317R2. RetCode6 and RetCode7 come from Type and RemPath in the
// product's Install.ini, and RetCode4 and RetCode5 tell where tvdddata.db was found, though KVN315
// is not named on the line.
TEST_F(install_Tvsup16, GetBaseDataAnswersInstallInformationDirectoriesAndDictionary) {
  fs::create_directories(root_ / "qv/OLAP/KVR317R2");
  fs::create_directories(root_ / "qv/OLAP/kvt317");
  WriteText(root_ / "qv/OLAP/QVOBJ/Install.ini", "[QVO]\r\nType=ABCDEF\r\nRemPath=F:\\SHARED\\QV\r\n");
  WriteText(root_ / "qv/OLAP/KVN315/tvdddata.db", "");
  EXPECT_EQ(Run("-GETBASEDATA C:\\QV QVOBJ KVR317 KVT317"), 0);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.RetCode6", "ABCD"},  // at most four characters
                                {"VOZIREVA.RetCode7", "F:\\SHARED\\QV"},
                                {"VOZIREVA.RetCode", "F"},
                                {"VOZIREVA.RetCode2", "C:\\QV\\OLAP\\KVR317R2"},
                                {"VOZIREVA.RetCode3", "C:\\QV\\OLAP\\KVT317"},
                                {"VOZIREVA.RetCode4", "C:\\QV\\OLAP\\KVN315"},
                                {"VOZIREVA.RetCode5", "C:\\QV\\OLAP\\KVN315"}}));

  EXPECT_EQ(Run("-GETBASEDATA"), 1);
  EXPECT_EQ(Result(), Finished({{"VOZIREVA.Error", "2"}}));

  // Without the install-time dictionary: the products' registry entries, in product order.
  fs::remove_all(root_ / "qv/OLAP/KVN315");
  WriteText(root_ / "objects/TVDDDATA.DB", "");
  // The first directory does not exist, the second entry is empty and the third holds the
  // dictionary. RetCode4 is that third directory, while RetCode5 keeps the whole list less its
  // final backslash.
  WriteText(root_ / "ana/ini/ZANALYZE.INI", "[Options]\r\nDatabasePath=C:\\NONE;;C:\\ANA\\DD\\\r\n");
  WriteText(root_ / "ana/dd/tvdddata.db", "");
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarObjects\\2.0.1", key), RegStatus::Ok);
  ASSERT_EQ(RegSetValue(key, "ExePath", "C:\\OBJECTS\\"), RegStatus::Ok);
  ASSERT_EQ(RegCreateKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarAnalyzer\\2.0.2", key), RegStatus::Ok);
  // No dictionary is placed in ExePath, so the analyzer's can only be found through the ini file
  // in IniPath.
  ASSERT_EQ(RegSetValue(key, "ExePath", "C:\\ANA\\NODICT"), RegStatus::Ok);
  ASSERT_EQ(RegSetValue(key, "IniPath", "C:\\ANA\\INI\\"), RegStatus::Ok);
  struct Case {
    const char* product;
    const char* directory;
    const char* database;
  } cases[] = {
      {"QVOBJ", "C:\\OBJECTS", "C:\\OBJECTS"},      // objects first
      {"", "C:\\OBJECTS", "C:\\OBJECTS"},           // no product: objects first
      {"QVANA", "C:\\ANA\\DD", "C:\\NONE;;C:\\ANA\\DD"},  // third letter A: analyzer first
      {"XVOBJ", "C:\\ANA\\DD", "C:\\NONE;;C:\\ANA\\DD"},  // not an installer code: analyzer first
  };
  for (const Case& c : cases) {
    const std::string product = *c.product ? std::string(" ") + c.product : std::string();
    EXPECT_EQ(Run("-GETBASEDATA C:\\QV" + product), 0) << c.product;
    Answers a = Result();
    EXPECT_EQ(a["VOZIREVA.RetCode4"], c.directory) << c.product;
    EXPECT_EQ(a["VOZIREVA.RetCode5"], c.database) << c.product;
    EXPECT_EQ(a["VOZIREVA.RetCode2"], "") << c.product;
  }
  // The registry entries stay while the directories they name are deleted: a registered path
  // without a dictionary gives empty answers, still with exit code 0.
  fs::remove_all(root_ / "ana");
  fs::remove_all(root_ / "objects");
  EXPECT_EQ(Run("-GETBASEDATA C:\\QV QVANA"), 0);
  EXPECT_EQ(Result()["VOZIREVA.RetCode4"], "");
  EXPECT_EQ(Result()["VOZIREVA.RetCode5"], "");
}

// The exit code is the number of directories found, not a success flag. In the long row KVR317 and
// KVO317 are found, which makes 2; counting the repeated KVO317 at the end would make 3. For a
// name not found -GETPRODDIRS writes an empty answer, whereas -GETOBJANALDIRS leaves the answer
// out.
TEST_F(install_Tvsup16, ProductDirectoryKeywordsCountWhatTheyFind) {
  fs::create_directories(root_ / "QV/OLAP/KVR317B");
  fs::create_directories(root_ / "QV/OLAP/KVR317R");
  fs::create_directories(root_ / "QV/OLAP/KVO317");
  struct Case {
    const char* line;
    int exit;
    Answers answers;
  } cases[] = {
      {"-GETPRODDIRS C:\\QV KVR317", 1, {{"VOZIREVA.RetCode", "C:\\QV\\OLAP\\KVR317R"}}},
      {"-GETPRODDIRS C:\\QV\\ KVX317", 0, {{"VOZIREVA.RetCode", ""}}},
      {"-GETPRODDIRS C:\\QV KVX317 KVR317 KVO317 KVY317 KVO317",  // a sixth argument is ignored
       2,
       {{"VOZIREVA.RetCode", ""},
        {"VOZIREVA.RetCode2", "C:\\QV\\OLAP\\KVR317R"},
        {"VOZIREVA.RetCode3", "C:\\QV\\OLAP\\KVO317"},
        {"VOZIREVA.RetCode4", ""}}},
      {"-GETPRODDIRS C:\\QV", 0, {}},
      {"-GETOBJANALDIRS C:\\QV KVX317 KVO317", 1, {{"VOZIREVA.RetCode2", "C:\\QV\\OLAP\\KVO317"}}},
      {"-GETOBJANALDIRS C:\\QV KVR317 KVO317",
       2,
       {{"VOZIREVA.RetCode", "C:\\QV\\OLAP\\KVR317R"}, {"VOZIREVA.RetCode2", "C:\\QV\\OLAP\\KVO317"}}},
      {"-GETOBJANALDIRS C:\\NOWHERE KVR317", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.line), c.exit) << c.line;
    EXPECT_EQ(Result(), Finished(c.answers)) << c.line;
  }
}

}  // namespace
