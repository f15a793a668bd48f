/*
 * Checks the text, key-filter and Intl helpers by calling them directly and comparing each result
 * with a literal, mostly from small tables of cases. No window is created. Only the Intl test uses
 * shared state: it installs a scripted user interaction to collect messages and must remove it
 * before that object goes out of scope.
 */
#include <QVariant>
#include <gtest/gtest.h>

#include "KeyFilters.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "modIntl.h"

namespace {

// Positions count from 1, which leaves 0 to mean not found, and an empty search text gives 0 as
// well. In "aXbxc" the X at 2 is followed by b, so "XC" matches at 4.
TEST(TextHelpers, InStrNoCase) {
  const struct {
    const char* text;
    const char* find;
    int at;
  } cases[] = {
      {"Database", "BASE", 5}, {"Database", "data", 1}, {"abc", "abcd", 0}, {"abc", "", 0},
      {"", "", 0},             {"abc", "x", 0},         {"aXbxc", "XC", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(InStrNoCase(c.text, c.find), c.at) << c.text << " / " << c.find;
}

// Matches may share characters: "aaa" holds "aa" at its first and at its second character, giving
// 2. An empty search text counts as 0.
TEST(TextHelpers, CountOccurrencesCountsOverlappingAndExactCase) {
  const struct {
    const char* text;
    const char* find;
    int count;
  } cases[] = {
      {"\\DB\\DIMENSION\\SALES", "\\", 3}, {"aaa", "aa", 2}, {"aAa", "a", 2}, {"abc", "", 0}, {"", "x", 0},
      {"DB", "\\", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CountOccurrences(c.text, c.find), c.count) << c.text << " / " << c.find;
}

TEST(TextHelpers, JoinLinesAndServerFileBaseName) {
  // Only the pair CR LF becomes a space, so two pairs in a row leave two spaces, while a lone LF
  // or CR stays in the text.
  EXPECT_EQ(JoinLines("a\r\nb\r\n\r\nc\nd\re"), "a b  c\nd\re");
  // The name is cut at the first dot after the last slash. "a.b.c" therefore gives "a", the dot in
  // "/a.b/c" is ignored because it belongs to the directory, and ".hidden" leaves nothing.
  const struct {
    const char* path;
    const char* base;
  } cases[] = {
      {"/u/db/sales.db", "sales"}, {"/home/olap/demo", "demo"}, {"demo.db", "demo"}, {"/a.b/c", "c"},
      {"a.b.c", "a"},              {"/dir/", ""},               {"", ""},          {".hidden", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ServerFileBaseName(c.path), c.base) << c.path;
}

TEST(TextHelpers, MaxAndMinValue) {
  EXPECT_EQ(MaxValue(3, 7).toInt(), 7);
  // An int and a double are compared by value, and the winner keeps its fraction.
  EXPECT_EQ(MaxValue(7.5, 3).toDouble(), 7.5);
  EXPECT_EQ(MinValue(3, 7).toInt(), 3);
  EXPECT_EQ(MinValue(QString("b"), QString("a")).toString(), "a");
  EXPECT_EQ(MaxValue(2, 2).toInt(), 2);
}

TEST(KeyFilters, WhatEachFilterLetThrough) {
  // A result pairs the key to keep, 0 when it is swallowed, with a flag for the beep. Code 8 is
  // Backspace, which must pass or the user could not correct a typo.
  const KeyFilterResult pass8{8, false};
  // Digits.
  EXPECT_EQ(DigitKeyFilter('5'), (KeyFilterResult{'5', false}));
  EXPECT_EQ(DigitKeyFilter(8), pass8);
  // The characters are cast because a braced list in a range-for needs one element type, and 13
  // and 0x00E9 are already ints.
  for (int k : {int('a'), int('-'), int('.'), int(' '), 13, 0x00E9}) EXPECT_EQ(DigitKeyFilter(k), (KeyFilterResult{0, true})) << k;
  // File names: refused keys go without a beep.
  for (int k : {'a', 'Z', '7', '_', '^', '$', '~', '!', '#', '%', '&', '-', '{', '}', '@', '`', '\'', '(', ')', '.'})
    EXPECT_EQ(FileNameKeyFilter(k), (KeyFilterResult{k, false})) << char(k);
  for (int k : std::initializer_list<int>{' ', '*', '/', '\\', ':', '?', '"', '<', '>', '|', 0x00E9})
    EXPECT_EQ(FileNameKeyFilter(k), (KeyFilterResult{0, false})) << k;
  EXPECT_EQ(FileNameKeyFilter(8), pass8);
  // Object names: nothing turned to upper case; a digit may not start a name.
  EXPECT_EQ(ObjectNameKeyFilter('a', true), (KeyFilterResult{'a', false}));
  EXPECT_EQ(ObjectNameKeyFilter('7', true), (KeyFilterResult{0, true}));
  EXPECT_EQ(ObjectNameKeyFilter('7', false), (KeyFilterResult{'7', false}));
  EXPECT_EQ(ObjectNameKeyFilter('_', true), (KeyFilterResult{'_', false}));
  EXPECT_EQ(ObjectNameKeyFilter('.', false), (KeyFilterResult{'.', false}));
  EXPECT_EQ(ObjectNameKeyFilter(8, true), pass8);
  // A filter that upper-cased before testing for A to Z would wrongly accept the dotless i.
  for (int k : std::initializer_list<int>{' ', '-', '$', '\'', 0x0131 /* dotless i: upper-cases to I */, 0x00E9})
    EXPECT_EQ(ObjectNameKeyFilter(k, false), (KeyFilterResult{0, true})) << k;
}

TEST(Intl, CountsCharactersAndFallsBackWithItsMessage) {
  ScriptedUserInteraction ui;
  SetUserInteraction(&ui);
  EXPECT_EQ(IntlLenB("ABCDEF"), 6);
  // The three letters take six bytes in UTF-8, so a result of 3 shows that characters are counted.
  EXPECT_EQ(IntlLenB(QString::fromUtf8("äöü")), 3);
  // A length of -1 means up to the end of the text; other negative lengths are errors, as the -2
  // below shows.
  EXPECT_EQ(IntlMidB("ABCDEF", 3, -1), "CDEF");
  EXPECT_EQ(IntlMidB("ABCDEF", 2, 2), "BC");
  // A start past the end is no error: the result is empty and no message appears.
  EXPECT_EQ(IntlMidB("ABCDEF", 9, 2), "");
  EXPECT_EQ(IntlLeftB("ABCDEF", 2), "AB");
  EXPECT_EQ(IntlLeftB("AB", 9), "AB");
  EXPECT_EQ(IntlRightB("ABCDEF", 2), "EF");
  EXPECT_TRUE(ui.messages.isEmpty());

  // A negative length, or a start of 0, gives an empty result and one message naming the function.
  EXPECT_EQ(IntlLeftB("ABC", -1), "");
  EXPECT_EQ(IntlRightB("ABC", -1), "");
  EXPECT_EQ(IntlMidB("ABC", 0, 1), "");
  EXPECT_EQ(IntlMidB("ABC", 1, -2), "");
  QStringList texts;
  for (const auto& m : ui.messages) {
    texts << m.text;
    EXPECT_TRUE(m.title.isEmpty());
  }
  EXPECT_EQ(texts, QStringList({"Error : IntlLeftB", "Error : IntlRightB", "Error : IntlMidB", "Error : IntlMidB"}));
  SetUserInteraction(nullptr);
}

}  // namespace
