/*
 * Tests the reading and writing of ini files on real files below a TestRoot. A test writes exact
 * bytes with WriteText, calls the profile functions, and compares either the value returned or the
 * whole text from ReadText, so that a change outside the intended line shows up. Case tables cover
 * the lookup rules, buffer sizes and refused input. The last test covers names without a
 * directory, which are looked up in the windows directory below the root.
 */
#include "Profile.h"

#include "WinTestRoot.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform::win;
using wintest::ReadText;
using wintest::WriteText;

namespace {

// Shared by the read test and the write test. The order matters: [Tolvar] stands before [tolvar],
// so a lookup that took the later section would return "second section" for ServerPrompt.
constexpr const char* kSample =
    "; settings of the sample\r\n"
    "[Tolvar]\r\n"
    "ServerDefault = Local\r\n"
    "ServerPrompt=0\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    ";Hidden=1\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key=other\r\n"
    "[tolvar]\r\n"
    "ServerPrompt=second section\r\n";

TEST(win_Profile, ReadsWithoutRegardToCaseAndFallsBackToTheDefault) {
  wintest::TestRoot root;
  const fs::path ini = root / "a.ini";
  WriteText(ini, kSample);
  // The default "dflt" occurs nowhere in the sample, so a fallback cannot be mistaken for a stored
  // value.
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Tolvar", "ServerDefault", "Local"},  // blanks around "=" and the value removed
      {"TOLVAR", "serverdefault", "Local"},
      {"tolvar", "ServerPrompt", "0"},  // the first of two sections of one name
      {"Tolvar", "Quoted", "  spaced  "},  // one pair of quotes taken off
      {"Tolvar", "Single", "x"},
      {"Tolvar", ";Hidden", "dflt"},  // a comment line is no key
      {"Tolvar", "Key", "dflt"},      // keys of another section do not count
      {"Other", "KEY", "other"},
      {"Missing", "Key", "dflt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "dflt", ini), c.expected) << c.section << "/" << c.key;
  // A missing file is treated like a missing key and gives the default.
  EXPECT_EQ(GetPrivateProfileString("Tolvar", "ServerDefault", "dflt", root / "missing.ini"), "dflt");
  EXPECT_EQ(GetPrivateProfileString("Tolvar", "Nothing", "", ini), "");
}

TEST(win_Profile, ABufferKeepsOneCharacterLessThanItsSize) {
  wintest::TestRoot root;
  const fs::path ini = root / "b.ini";
  WriteText(ini, "[S]\nK=abcdef\n");
  // The size includes room for a terminating zero: 4 keeps "abc", 7 just fits the six characters
  // of "abcdef", and 0 and 1 leave nothing.
  struct Case {
    std::size_t size;
    const char* key;
    const char* expected;
  } cases[] = {
      {0, "K", ""}, {1, "K", ""}, {4, "K", "abc"}, {7, "K", "abcdef"}, {100, "K", "abcdef"},
      {3, "Missing", "de"},  // the default is cut the same way
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileString("S", c.key, "default", c.size, ini), c.expected) << c.size;
}

TEST(win_Profile, WritesChangeOnlyTheirLineAndKeepTheRestOfTheFile) {
  wintest::TestRoot root;
  const fs::path ini = root / "c.ini";
  WriteText(ini, kSample);
  // Section and key are found without regard to case, and the blanks around "=" survive with the
  // spelling.
  ASSERT_TRUE(WritePrivateProfileString("TOLVAR", "serverdefault", "Remote", ini));  // key spelling kept
  // The new line goes before the blank line that closes the first [Tolvar] section, not into the
  // later [tolvar].
  ASSERT_TRUE(WritePrivateProfileString("Tolvar", "NewKey", "n", ini));   // after the section's last line
  ASSERT_TRUE(WritePrivateProfileString("Other", "Key", "", ini));        // an empty value keeps the key
  ASSERT_TRUE(WritePrivateProfileString("Fresh", "A", "1", ini));         // a new section at the end
  EXPECT_EQ(ReadText(ini),
            "; settings of the sample\r\n"
            "[Tolvar]\r\n"
            "ServerDefault = Remote\r\n"
            "ServerPrompt=0\r\n"
            "Quoted=\"  spaced  \"\r\n"
            "Single='x'\r\n"
            ";Hidden=1\r\n"
            "NewKey=n\r\n"
            "\r\n"
            "[Other]\r\n"
            "Key=\r\n"
            "[tolvar]\r\n"
            "ServerPrompt=second section\r\n"
            "[Fresh]\r\n"
            "A=1\r\n");
  // A key with an empty value counts as present, so the default is not used.
  EXPECT_EQ(GetPrivateProfileString("Other", "Key", "dflt", ini), "");

  ASSERT_TRUE(DeletePrivateProfileKey("tolvar", "QUOTED", ini));
  // Removing [Other] takes its header and key but must stop at the next header, which the search
  // for [tolvar] below confirms.
  ASSERT_TRUE(DeletePrivateProfileSection("other", ini));
  // Deleting from a section that does not exist counts as success, since nothing is left to
  // remove.
  ASSERT_TRUE(DeletePrivateProfileKey("NoSuch", "Key", ini));
  std::string text = ReadText(ini);
  EXPECT_EQ(text.find("Quoted"), std::string::npos);
  EXPECT_EQ(text.find("[Other]"), std::string::npos);
  EXPECT_NE(text.find("[tolvar]\r\nServerPrompt=second section"), std::string::npos);
  // No temporary file is left beside the file.
  int files = 0;
  for (const auto& e : fs::directory_iterator(root.Path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST(win_Profile, LineEndsOfTheFileAreKeptAndANewFileIsCreated) {
  wintest::TestRoot root;
  const fs::path unixIni = root / "lf.ini";
  WriteText(unixIni, "[S]\nA=1");  // no line end after the last line
  ASSERT_TRUE(WritePrivateProfileString("S", "B", "2", unixIni));
  // The unfinished last line gets its line end before the new key is added, and both use the "\n"
  // already found in the file.
  EXPECT_EQ(ReadText(unixIni), "[S]\nA=1\nB=2\n");

  const fs::path fresh = root / "new.ini";
  ASSERT_TRUE(WritePrivateProfileString("Done", "State", "0", fresh));
  // With no existing line ends to follow, a new file gets "\r\n".
  EXPECT_EQ(ReadText(fresh), "[Done]\r\nState=0\r\n");
  // Missing parent directories are not created; the write fails instead.
  EXPECT_FALSE(WritePrivateProfileString("Done", "State", "0", root / "no" / "such" / "dir.ini"));
  EXPECT_FALSE(WritePrivateProfileString("Done", "State", "0", root.Path()));  // a directory
}

TEST(win_Profile, NamesAndValuesThatWouldChangeTheFileStructureAreRefused) {
  wintest::TestRoot root;
  const fs::path ini = root / "d.ini";
  WriteText(ini, "[S]\nK=v\n");
  // These inputs would be read back as something else. A line break in a value would make "[Evil]"
  // a section of its own, "]" would end a section name early, "=" would move the split between key
  // and value, and a leading "[" or ";" would turn the key line into a header or a comment.
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "K", "v\r\n[Evil]"}, {"S", "K", "line\nbreak"}, {"S]x", "K", "v"}, {"S\n", "K", "v"},
      {"", "K", "v"},           {"S", "", "v"},             {"S", "A=B", "v"}, {"S", "[K", "v"},
      {"S", ";K", "v"},          {"S", " K", "v"},
  };
  for (const Case& c : cases) EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini)) << c.key;
  // A refusal must come before the file is touched, so its text is compared after all the cases.
  EXPECT_EQ(ReadText(ini), "[S]\nK=v\n");
}

TEST(win_Profile, ABareFileNameLiesInTheWindowsDirectory) {
  wintest::TestRoot root;
  WriteText(root / "windows" / "win.ini", "[Intl]\r\nsLanguage=enu\r\n");
  EXPECT_EQ(GetProfileString("intl", "SLANGUAGE", ""), "enu");
  // Size 3 leaves two characters of "enu".
  EXPECT_EQ(GetProfileString("Intl", "sLanguage", "", 3), "en");
  ASSERT_TRUE(WriteProfileString("Intl", "sCurrency", "$"));
  EXPECT_EQ(ReadText(root / "windows" / "win.ini"), "[Intl]\r\nsLanguage=enu\r\nsCurrency=$\r\n");
  ASSERT_TRUE(WritePrivateProfileString("Tolvar", "X", "1", fs::path("ZADMIN.INI")));
  // Reading through the full path shows where the bare name was written.
  EXPECT_EQ(GetPrivateProfileString("Tolvar", "X", "", (root / "windows" / "ZADMIN.INI")), "1");
}

}  // namespace
