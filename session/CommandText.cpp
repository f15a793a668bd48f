/*
 * Builds the escaped text of server commands by plain substitution through ReplaceAll. The quoting
 * functions treat backslashes before quotes, so that the backslashes added for quotes are not
 * escaped again. AppendCallArgument grows an argument list from call to call, taking its own
 * previous result as the list.
 */
#include "CommandText.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kContinuedLine = QStringLiteral("--\r\n");
const QString kTabBlanks = QStringLiteral("     ");

// A text inside a quoted argument of a Director command (two levels).
QString NestedLine(QString text) {
  text = ReplaceAll(text, QStringLiteral("\t"), kTabBlanks);
  return QuoteNestedString(text);
}

}  // namespace

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement) {
  // An empty find would match without moving start on, and the loop would never end.
  if (find.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype start = 0;
  while (true) {
    qsizetype at = text.indexOf(find, start, Qt::CaseSensitive);
    if (at < 0) break;
    out += QStringView(text).mid(start, at - start);
    out += replacement;
    // Continues behind the match in the source, so a replacement that contains find is not
    // replaced again.
    start = at + find.size();
  }
  out += QStringView(text).mid(start);
  return out;
}

QString QuoteNestedString(const QString& value) {
  // it's becomes it\\'s here and it\\\'s in DirectorArgument; the outer literal reduces that to
  // it\'s, the inner one to it's.
  QString out = ReplaceAll(value, QStringLiteral("\\"), QStringLiteral("\\\\\\\\"));
  return ReplaceAll(out, QStringLiteral("'"), QStringLiteral("\\\\'"));
}

QString QuoteNestedArgument(const QString& value) {
  return QLatin1Char('\'') + QuoteNestedString(value) + QLatin1Char('\'');
}

QString QuoteTextBlock(const QString& text) {
  QString out = ReplaceAll(text, QStringLiteral("\t"), kTabBlanks);
  // A lone LF gets no continuation mark.
  out = ReplaceAll(out, QStringLiteral("\r"), QStringLiteral("--\r"));
  return QuoteLiteral(out);
}

QString QuoteLiteral(const QString& value) {
  QString out = ReplaceAll(value, QStringLiteral("\\"), QStringLiteral("\\\\"));
  return ReplaceAll(out, QStringLiteral("'"), QStringLiteral("\\'"));
}

QString AppendCallArgument(const QString& list, const QString& value, const QStringList* lines,
                           const QString& typeName) {
  QString out = list;
  if (!out.startsWith(QLatin1Char('('))) out.prepend(QLatin1Char('('));
  // Reopens the list: "" with 5 gives "( 5--" CR LF ")", and the next argument goes in before that
  // parenthesis.
  if (out.endsWith(QLatin1Char(')'))) out.chop(1);
  if (typeName.toUpper() != QLatin1String("TEXT")) {
    out += QLatin1Char(' ') + value + kContinuedLine;
  } else if (!value.isEmpty()) {
    QString text = ReplaceAll(value, kCrLf, kContinuedLine);
    out += QStringLiteral(" '") + NestedLine(text) + QLatin1Char('\'') + kContinuedLine;
  } else {
    out += QStringLiteral(" '");
    if (lines) {
      for (qsizetype i = 0; i < lines->size(); ++i) {
        out += NestedLine(lines->at(i));
        if (i + 1 < lines->size()) out += kContinuedLine;
      }
    }
    // Ends in a blank instead of a continued line, so a following argument stays on this line.
    out += QStringLiteral("' ");
  }
  out += QLatin1Char(')');
  return out;
}
