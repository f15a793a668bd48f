#include "CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
      had_ = true;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

struct Case {
  const char* what;
  const char* ansiPage;  // nullptr = the default
  const char* oemPage;
  std::string ansi;
  std::string oem;  // AnsiToOem of ansi
};

TEST(win_CodePage, AnsiToOemTable) {
  const Case cases[] = {
      {"ASCII passes", nullptr, nullptr, "show 'it' \\ x\r\n\t", "show 'it' \\ x\r\n\t"},
      {"empty", nullptr, nullptr, "", ""},
      {"UTF-8 e acute to CP850", nullptr, nullptr, "caf\xC3\xA9", "caf\x82"},
      {"euro lacking in CP850", nullptr, nullptr, "5 \xE2\x82\xAC", "5 ?"},
      {"one ? per character", nullptr, nullptr, "\xE6\x97\xA5\xE6\x9C\xAC.", "??."},
      {"invalid UTF-8 byte", nullptr, nullptr, "a\xFF" "b", "a?b"},
      {"truncated sequence at end", nullptr, nullptr, "ab\xC3", "ab?"},
      {"CP1252 to CP437", "CP1252", "CP437", "\xE9t\xE9", "\x82t\x82"},
      {"same page untouched", "CP850", "CP850", "\x82\xFF", "\x82\xFF"},
      {"unknown page untouched", "NO-SUCH-PAGE", nullptr, "caf\xC3\xA9", "caf\xC3\xA9"},
      {"ASCII into a page that does not share it", nullptr, "UTF-16LE", "a b", std::string("a\0 \0b\0", 6)},
      {"ASCII bytes that mean another character in their page", "UTF-16LE", nullptr, "ab", "?"},
  };
  for (const Case& c : cases) {
    ScopedEnv a("TOLVAR_ANSI_CODEPAGE", c.ansiPage);
    ScopedEnv o("TOLVAR_OEM_CODEPAGE", c.oemPage);
    EXPECT_EQ(platform::AnsiToOem(c.ansi), c.oem) << c.what;
  }
}

TEST(win_CodePage, OemToAnsiRoundTripsEveryOemByte) {
  ScopedEnv a("TOLVAR_ANSI_CODEPAGE", nullptr);
  ScopedEnv o("TOLVAR_OEM_CODEPAGE", nullptr);
  EXPECT_EQ(platform::AnsiCodePage(), "UTF-8");
  EXPECT_EQ(platform::OemCodePage(), "CP850");
  EXPECT_EQ(platform::OemToAnsi("caf\x82"), "caf\xC3\xA9");
  // Every byte of CP850 has a Unicode counterpart, so the way back gives the same bytes.
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(platform::AnsiToOem(platform::OemToAnsi(all)), all);
}

TEST(win_CodePage, Utf8AndAnsiOfAnotherPage) {
  ScopedEnv a("TOLVAR_ANSI_CODEPAGE", "CP1252");
  EXPECT_EQ(platform::Utf8ToAnsi("\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5"), "\xE9\x80?");
  EXPECT_EQ(platform::AnsiToUtf8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
}

// What lets a caller skip the conversion of an ASCII text agrees with the conversion.
TEST(win_CodePage, SharesAsciiOnlyWherePagesGiveAsciiBack) {
  EXPECT_TRUE(platform::SharesAscii("CP850", "UTF-8"));
  EXPECT_TRUE(platform::SharesAscii("cp1252", "CP1252"));
  EXPECT_FALSE(platform::SharesAscii("UTF-8", "UTF-16LE"));
  EXPECT_FALSE(platform::SharesAscii("ISO-2022-JP", "UTF-8"));  // ESC starts a shift
  EXPECT_TRUE(platform::IsAscii("plain text ~"));
  EXPECT_FALSE(platform::IsAscii("caf\xC3\xA9"));
  EXPECT_FALSE(platform::IsAscii(std::string("a\0b", 3)));
}

// The converters are kept between calls: a stateful page's shift state must not carry over
// from one text into the next, in either direction, and a text cut in the shifted state
// still ends with its return to the initial state.
TEST(win_CodePage, StatefulPageStartsEveryTextInItsInitialState) {
  ScopedEnv a("TOLVAR_ANSI_CODEPAGE", nullptr);
  ScopedEnv o("TOLVAR_OEM_CODEPAGE", "ISO-2022-JP");
  const std::string kanji = "\xE4\xBA\x9C";             // U+4E9C in UTF-8
  const std::string shifted = "\x1B$B0!";               // the same, left in the shifted state
  const std::string closed = shifted + "\x1B(B";        // and back to ASCII
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(platform::OemToAnsi(shifted), kanji);
    EXPECT_EQ(platform::OemToAnsi("0!"), "0!");         // ASCII again, not a second kanji
    EXPECT_EQ(platform::AnsiToOem(kanji), closed);
    EXPECT_EQ(platform::AnsiToOem("0!"), "0!");
  }
  // Another page is another pair of converters; the kept ones do not answer for it.
  ScopedEnv o2("TOLVAR_OEM_CODEPAGE", "CP850");
  EXPECT_EQ(platform::OemToAnsi("caf\x82"), "caf\xC3\xA9");
}

}  // namespace
