/*
 * Moves dialog answers into field records and clears or copies records without disturbing the
 * column spec of their row. The two Store functions turn grid rows into the compact form the
 * records hold, and spellings pass through EscapeDescriptionText on the way.
 */
#include "TextFieldMapping.h"

#include "CommandText.h"

void ClearFieldMapping(TextFieldMapping& r) {
  const QString spec = r.strColumnSpec;
  r = TextFieldMapping{};
  r.strColumnSpec = spec;
}

void CopyFieldMapping(const TextFieldMapping& from, TextFieldMapping& to) {
  const QString spec = to.strColumnSpec;
  to = from;
  to.strColumnSpec = spec;
}

void StoreFieldModifications(TextFieldMapping& r, const FieldModifications& d) {
  r.strPrefix = d.prefix;
  r.strSuffix = d.suffix;
  r.iCase = d.upperCase ? 1 : d.lowerCase ? 2 : 0;
  int n = 0;
  // Pairs are packed without gaps: if only rows 1 and 4 are filled, they land in slots 0 and 1 and
  // the count is 2. Slots from the count on may hold older texts and must not be read.
  for (std::size_t row = 0; row < d.rows.size() && row < static_cast<std::size_t>(kMaxReplacePairs); ++row) {
    const FieldModifications::Pair& p = d.rows[row];
    if (p.replace.isEmpty()) continue;
    r.astrReplaceFrom[static_cast<std::size_t>(n)] = p.replace;
    r.astrReplaceWith[static_cast<std::size_t>(n)] = p.with;
    r.abMatchCase[static_cast<std::size_t>(n)] = p.matchCase ? -1 : 0;
    ++n;
  }
  r.iReplaceCount = n;
}

void StoreFieldSpellings(TextFieldMapping& r, const FieldSpellings& d) {
  r.strNASpell.clear();
  r.strYesSpell.clear();
  r.strNoSpell.clear();
  r.strZeroSpell.clear();
  auto target = [&](int row) -> QString* {
    if (row == 0) return &r.strNASpell;
    if (row == 1) return r.iDataMode == 0 ? &r.strZeroSpell : r.iDataMode == 1 ? &r.strYesSpell : nullptr;
    return r.iDataMode == 1 ? &r.strNoSpell : nullptr;
  };
  for (int row = 0; row < 3; ++row) {
    QString* field = target(row);
    if (!field) continue;
    const QStringList& cells = d.rows[static_cast<std::size_t>(row)];
    for (int col = 0; col < cells.size() && col < kSpellingColumns; ++col) {
      if (cells[col].isEmpty()) continue;
      if (!field->isEmpty()) *field += QStringLiteral("\\n");
      *field += EscapeDescriptionText(cells[col]);
    }
  }
}

QString EscapeDescriptionText(const QString& text) {
  // Backslashes go first. Done the other way round, the backslash put before a quote would itself
  // be doubled, and the quote would end the text.
  return ReplaceAll(ReplaceAll(text, QStringLiteral("\\"), QStringLiteral("\\\\")), QStringLiteral("'"),
                    QStringLiteral("\\'"));
}
