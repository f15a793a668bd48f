/*
 * Stateless helpers that search, count, clean up and cut strings, and pick the larger or smaller
 * of two variants.
 */
#include "TextHelpers.h"

int InStrNoCase(const QString& text, const QString& find) {
  if (find.isEmpty() || find.size() > text.size()) return 0;
  const qsizetype at = text.toUpper().indexOf(find.toUpper());
  return at < 0 ? 0 : static_cast<int>(at) + 1;
}

int CountOccurrences(const QString& text, const QString& find) {
  if (find.isEmpty()) return 0;
  int count = 0;
  // Stepping on by one character finds overlaps: "aa" occurs twice in "aaa", at 0 and 1.
  for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + 1)) ++count;
  return count;
}

QString JoinLines(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return out;
}

QString ServerFileBaseName(const QString& path) {
  QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  // The first dot cuts, so "a/b.tar.gz" gives "b".
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  return name;
}

QVariant MaxValue(const QVariant& a, const QVariant& b) {
  // Equal or incomparable values give b, since only a strict Greater picks a.
  return QVariant::compare(a, b) == QPartialOrdering::Greater ? a : b;
}

QVariant MinValue(const QVariant& a, const QVariant& b) {
  return QVariant::compare(a, b) == QPartialOrdering::Less ? a : b;
}
