/*
 * Tests the table parser and the literal writer on small texts in memory, without a table file or
 * Qt. One test reads a sound table that gathers the format's special cases, one feeds single
 * faults and checks line number and message, and one compares generated literals and their
 * lengths.
 */
#include <gtest/gtest.h>

#include <string>

#include "StringTableFile.h"

using strtable::ParseStringTable;

namespace {

TEST(resources_TableFile, ReadsEntriesKeepingBlanksAndDecodingEscapes) {
  const std::string file =
      "# comment\n"
      "\n"
      "1001\tOK\n"
      "2813\t  S&ave Settings\r\n"
      "5716\t before closing?\n"
      "6000\ta\\tb\\nc\\\\d\n"
      "7000\t\n"
      "7001\t# not a comment\n"
      "8502\tlast without line end";
  const auto result = ParseStringTable(file);
  ASSERT_TRUE(result.ok()) << result.errorLine << ": " << result.error;
  const std::vector<std::pair<int, std::string>> expected = {
      {1001, "OK"},
      {2813, "  S&ave Settings"},
      {5716, " before closing?"},
      {6000, "a\tb\nc\\d"},
      {7000, ""},
      {7001, "# not a comment"},
      {8502, "last without line end"},
  };
  // Fatal on failure, since the loop indexes both lists by the same position.
  ASSERT_EQ(result.entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.entries[i].id, expected[i].first);
    EXPECT_EQ(result.entries[i].text, expected[i].second);
  }
}

// Each case holds one fault, so the message shows which check caught it. The sound or skipped
// lines placed before some faults show that line numbers count from the top of the file.
TEST(resources_TableFile, RefusesAFaultyLineWithItsNumber) {
  struct Case {
    const char* name;
    std::string file;
    int line;
    const char* fault;  // a part of the message
  };
  // A leading blank or sign counts as part of the id, so " 1001" and "+1001" fail as five
  // characters, while "10a1" passes the length check and fails on its letter. ED A0 80 decodes to
  // U+D800, a surrogate.
  const Case cases[] = {
      {"no tab", "1001\tOK\n1002 Cancel\n", 2, "no tab"},
      {"blank before id", "# x\n 1001\tOK\n", 2, "4 digits"},
      {"signed id", "+1001\tOK\n", 1, "4 digits"},
      {"id with letter", "10a1\tOK\n", 1, "4 digits"},
      {"empty id", "\tOK\n", 1, "4 digits"},
      {"five digits", "10010\tOK\n", 1, "4 digits"},
      {"below range", "1000\tOK\n", 1, "outside"},
      {"above range", "1001\tOK\n8503\tX\n", 2, "outside"},
      {"duplicate", "1001\tOK\n1001\tCancel\n", 2, "twice"},
      {"descending", "1002\tCancel\n1001\tOK\n", 2, "ascend"},
      {"unknown escape", "1001\tC:\\dir\n", 1, "unknown escape"},
      {"backslash at end", "1001\tOK\\\n", 1, "backslash ends"},
      {"raw tab", "1001\tO\tK\n", 1, "tab inside"},
      {"control character", "1001\tO\x01K\n", 1, "control character"},
      {"invalid UTF-8", "1001\tO\xC3K\n", 1, "UTF-8"},
      {"overlong UTF-8", "1001\t\xC0\xAF\n", 1, "UTF-8"},
      {"UTF-8 surrogate", "1001\t\xED\xA0\x80\n", 1, "UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = ParseStringTable(c.file);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.errorLine, c.line);
    EXPECT_NE(result.error.find(c.fault), std::string::npos) << result.error;
    // Holds also where a sound entry came before the fault, as in the duplicate case.
    EXPECT_TRUE(result.entries.empty());
  }
}

TEST(resources_TableFile, LiteralsEscapeWhatCppWouldReadOtherwise) {
  struct Case {
    std::string text;
    const char* literal;
    std::size_t units;
  };
  const Case cases[] = {
      {"OK", R"(u"OK")", 2},
      {"", R"(u"")", 0},
      {"say \"hi\" \\ now", R"(u"say \"hi\" \\ now")", 14},
      {"What\?\?!", R"(u"What\?\?!")", 7},
      {"a\tb\nc", R"(u"a\011b\012c")", 5},
      {"\xC3\xA9\xE2\x82\xAC", R"(u"\u00E9\u20AC")", 2},
      {"\xF0\x9D\x84\x9E", R"(u"\U0001D11E")", 2},  // one character, a surrogate pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    // Starts at a value no case expects, so a length that is never written shows up, even for the
    // empty text.
    std::size_t units = 99;
    EXPECT_EQ(strtable::Utf16Literal(c.text, &units), c.literal);
    EXPECT_EQ(units, c.units);
  }
}

}  // namespace
