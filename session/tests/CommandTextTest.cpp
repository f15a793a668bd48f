/*
 * Checks the helpers that turn values into server command text by comparing their results with
 * exact expected strings. Plain replacement comes first, then the quoting levels, which differ in
 * how many backslashes a quote or backslash receives. The last test builds an argument list step
 * by step, feeding the result of one call into the next. No server or shared state is involved, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "CommandText.h"

namespace {

TEST(session_Text, ReplaceAll) {
  struct Case {
    QString text, find, replacement, expected;
  } cases[] = {
      {"a'b'c", "'", "\\'", "a\\'b\\'c"},
      {"no quotes", "'", "\\'", "no quotes"},
      {"abc", "", "X", "abc"},
      {"", "a", "b", ""},
      {"aaa", "aa", "b", "ba"},
      {"AbAb", "b", "bb", "AbbAbb"},
      {"Case", "c", "k", "Case"},
  };
  // The search runs left to right without overlap, so "aaa" with "aa" gives "ba", and inserted
  // text is not searched again. An empty search text leaves the input unchanged, and case matters.
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected) << c.text.toStdString();

  // Beyond the 16-bit range nothing is lost.
  QString big = QString(40000, QLatin1Char('x')) + QStringLiteral("'") + QString(40000, QLatin1Char('y')) +
                QStringLiteral("'");
  QString out = ReplaceAll(big, QStringLiteral("'"), QStringLiteral("\\'"));
  // Two quotes gain one backslash each, so 80002 characters become 80004.
  EXPECT_EQ(out.size(), big.size() + 2);
  EXPECT_TRUE(out.endsWith(QStringLiteral("y\\'")));
  // The first quote follows 40000 x characters, so its escape starts at index 40000.
  EXPECT_EQ(out.mid(40000, 2), QStringLiteral("\\'"));
}

TEST(session_Text, QuotingLevels) {
  struct Case {
    const char* what;
    QString got, expected;
  } cases[] = {
      {"nested value", QuoteNestedString(QStringLiteral("it's a\\b")), QStringLiteral("it\\\\'s a\\\\\\\\b")},
      {"nested plain", QuoteNestedString(QStringLiteral("SALES")), QStringLiteral("SALES")},
      {"nested argument", QuoteNestedArgument(QStringLiteral("it's")), QStringLiteral("'it\\\\'s'")},
      {"block", QuoteTextBlock(QStringLiteral("it's\r\na\\b")), QStringLiteral("it\\'s--\r\na\\\\b")},
      {"block tab", QuoteTextBlock(QStringLiteral("\tx")), QStringLiteral("     x")},
      {"block lone CR", QuoteTextBlock(QStringLiteral("a\rb\nc")), QStringLiteral("a--\rb\nc")},
      {"literal", QuoteLiteral(QStringLiteral("O'NEIL \\ x")), QStringLiteral("O\\'NEIL \\\\ x")},
  };
  // The nested forms put two backslashes before a quote and turn one backslash into four; the
  // block and literal forms use one and two. A block also marks a line end with "--" and widens a
  // tab to five blanks.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(session_Text, AppendCallArgument) {
  const QString nl = QStringLiteral("--\r\n");
  // The worked example: an ID argument, then a TEXT one.
  QString list = AppendCallArgument(QString(), QStringLiteral("abc"), nullptr, QStringLiteral("ID"));
  // The second call moves the closing parenthesis behind its own argument, so the list is complete
  // after every step.
  list = AppendCallArgument(list, QStringLiteral("it's"), nullptr, QStringLiteral("TEXT"));
  EXPECT_EQ(list, QStringLiteral("( abc") + nl + QStringLiteral(" 'it\\\\'s'") + nl + QStringLiteral(")"));

  struct Case {
    const char* what;
    QString list, value;
    const QStringList* lines;
    QString type, expected;
  };
  const QStringList lines = {QStringLiteral("a'b"), QStringLiteral("\tc\\d")};
  const QStringList noLines;
  const Case cases[] = {
      {"(a) keeps its ) last", "(a)", "b", nullptr, "id", "(a b" + nl + ")"},
      {"type compared upper-cased", "", "x\r\ny\tz\\'", nullptr, "text",
       "( 'x" + nl + "y     z\\\\\\\\\\\\''" + nl + ")"},
      {"lines of an empty TEXT", "", "", &lines, "TEXT", "( 'a\\\\'b" + nl + "     c\\\\\\\\d' )"},
      {"no lines", "", "", nullptr, "TEXT", "( '' )"},
      {"empty array", "(", "", &noLines, "TEXT", "( '' )"},
  };
  for (const Case& c : cases) {
    // In the upper-cased type case, the six backslashes are four for the backslash and two for the
    // quote.
    EXPECT_EQ(AppendCallArgument(c.list, c.value, c.lines, c.type), c.expected) << c.what;
  }
  EXPECT_EQ(lines.front(), QStringLiteral("a'b")) << "the caller's lines are left as they were";
}

}  // namespace
