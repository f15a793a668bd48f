/*
 * Composes the texts of the server calls that check, sample and generate a text loader, keeping no
 * state between calls. GenerateLoaderCommand does most of the work: one pass down the records
 * builds the field list, the declarations and the append list side by side, and the call is put
 * together from them at the end. Two rows that load the same dimension are tied together in that
 * pass through a join variable, which the caller also gets back by row.
 */
#include "TextLoaderCommands.h"

#include "CommandText.h"
#include "TextHelpers.h"

namespace {

const QString kContinue = QStringLiteral(" - - -\r\n");
const QString kIndent = QStringLiteral("          ");

QString QuotedPath(const QString& shown) { return QuoteNestedString(ServerPath(shown)); }

// Step 8: the column spec of a row, with the series it starts.
QString ColumnSpec(const TextFieldMapping& r, bool fixedWidth) {
  // A row that starts no series has no ACROSS text to add.
  if (r.bSeriesStart != -1) return r.strColumnSpec;
  if (!fixedWidth) return r.strColumnSpec + QLatin1Char(' ') + r.strAcross;
  // The position counts from 1, with 0 for no match, hence width - 1. The ACROSS text goes in
  // front of Width: in "Column 5 Width 10" the word is at 10, so the result is "Column 5", the
  // ACROSS text, "Width 10" and the spacing. Without a Width it follows the whole spec.
  const int width = InStrNoCase(r.strColumnSpec, QStringLiteral("Width"));
  const QString before = width > 0 ? r.strColumnSpec.left(width - 1) : r.strColumnSpec;
  const QString from = width > 0 ? r.strColumnSpec.mid(width - 1) : QString();
  return before + QLatin1Char(' ') + r.strAcross + QLatin1Char(' ') + from + QLatin1Char(' ') + r.strSpacing;
}

QString Quoted(const QString& escaped) { return QLatin1Char('\'') + escaped + QLatin1Char('\''); }

}  // namespace

QString EscapeDelimiter(const QString& ch) {
  if (ch == QLatin1String("\\")) return QStringLiteral("\\\\\\\\");
  if (ch == QLatin1String("'")) return QStringLiteral("\\\\'");
  return ch;
}

QString DelimiterArgument(const QString& boxText) { return EscapeDelimiter(boxText.left(1)); }

QString ServerPath(const QString& shownPath) { return ReplaceAll(shownPath, QStringLiteral("\\"), QStringLiteral("/")); }

QString FileCheckCommand(const QString& shownPath) {
  return QStringLiteral("Call dl.GetSample('") + QuotedPath(shownPath) + QStringLiteral("')");
}

QString RuledSampleCommand(const QString& shownPath, const QString& record) {
  return QStringLiteral("Call dl.GetSample('") + QuotedPath(shownPath) + QStringLiteral("', '") +
         QuoteNestedString(record) + QStringLiteral("', 'ruled', )");
}

QString StructuredSampleCommand(const QString& shownPath, const QString& record, const QString& start,
                                const QString& end, const QString& general) {
  return QStringLiteral("Call dl.GetSample('") + QuotedPath(shownPath) + QStringLiteral("', '") +
         QuoteNestedString(record) + QStringLiteral("','structured', '") + DelimiterArgument(start) +
         QStringLiteral("', '") + DelimiterArgument(end) + QStringLiteral("', '") + DelimiterArgument(general) +
         QStringLiteral("', 'VT.CHANGEDATA')");
}

int GetDimOccurance(const std::vector<TextFieldMapping>& records, const QString& object, int row, int& first) {
  int count = 0;
  first = 0;
  for (int r = 2; r < static_cast<int>(records.size()); ++r) {
    if (r == row || records[static_cast<std::size_t>(r)].vObject != object) continue;
    if (count++ == 0) first = r;
  }
  return count;
}

GeneratedLoader GenerateLoaderCommand(const QString& name, const LoaderLayout& layout,
                                      const std::vector<TextFieldMapping>& records) {
  GeneratedLoader out;
  // One entry per record, so that a row number indexes both vectors alike.
  out.joinVariables.assign(records.size(), QString());
  QString fields, decls, appends;
  int joins = 0;
  for (int row = 2; row < static_cast<int>(records.size()); ++row) {
    const TextFieldMapping& r = records[static_cast<std::size_t>(row)];
    if (!r.Mapped() || r.ContinuesSeries()) continue;
    QString attrs, expr = QStringLiteral("value"), target = r.vObject;
    const bool dimension = r.strObjectType == QLatin1String("DIMENSION");
    const bool variable = r.strObjectType == QLatin1String("VARIABLE");
    int first = 0;
    const int others = dimension ? GetDimOccurance(records, r.vObject, row, first) : 0;
    if (dimension) {
      // The upper row of a pair loads a text variable in place of the dimension. With PRODUCT on
      // rows 3 and 5, row 3 finds first = 5 and targets _joinvar1; row 5 finds first = 3, keeps
      // PRODUCT as its target and gets the joinchars expression below.
      if (others == 1 && row < first) {
        target = QStringLiteral("_joinvar") + QString::number(++joins);
        out.joinVariables[static_cast<std::size_t>(row)] = target;
        decls += QStringLiteral("vrb ") + target + QStringLiteral("   text   - -\r\n");
      } else if (r.bAppend == -1) {
        attrs = QStringLiteral("APPEND ");
        // The names are parted by a backslash and an n, two characters, not by a line break.
        if (!appends.isEmpty()) appends += QStringLiteral("\\n");
        appends += r.vObject;
      }
    }
    if (dimension || (variable && r.iDataMode == 2)) {
      // The case change is innermost, so the replacements below search text that is already
      // converted.
      if (r.iCase == 1) expr = QStringLiteral("upcase(value)");
      if (r.iCase == 2) expr = QStringLiteral("lowcase(value)");
      // Each pass wraps the expression so far, so pair 0 works first and later pairs see its
      // result: with a to b and then b to c, a value a ends as c.
      for (int j = 0; j < r.iReplaceCount && j < kMaxReplacePairs; ++j) {
        const std::size_t k = static_cast<std::size_t>(j);
        expr = kContinue + kIndent + QStringLiteral("changechars( ") + expr + QStringLiteral(", ") + kContinue + kIndent +
               Quoted(EscapeDescriptionText(r.astrReplaceFrom[k])) + QStringLiteral(", ") +
               Quoted(EscapeDescriptionText(r.astrReplaceWith[k])) +
               (r.abMatchCase[k] == -1 ? QString() : QStringLiteral(", UPCASE")) + QStringLiteral(" )");
      }
      if (!r.strPrefix.isEmpty()) attrs += QStringLiteral(" LSET ") + Quoted(EscapeDescriptionText(r.strPrefix));
      if (!r.strSuffix.isEmpty()) attrs += QStringLiteral(" RSET ") + Quoted(EscapeDescriptionText(r.strSuffix));
    }
    if (variable) {
      auto spell = [&](const char* word, const QString& list) {
        if (!list.isEmpty()) attrs += QLatin1Char(' ') + QLatin1String(word) + QLatin1Char(' ') + Quoted(list);
      };
      if (r.iDataMode == 2) {
        if (r.bStrip == -1) attrs += QStringLiteral(" STRIP");
        spell("NASPELL", r.strNASpell);
      } else if (r.iDataMode == 0) {
        spell("NASPELL", r.strNASpell);
        spell("ZSPELL", r.strZeroSpell);
        if (!r.strValueExpr.isEmpty()) expr = r.strValueExpr;
      } else if (r.iDataMode == 1) {
        spell("NASPELL", r.strNASpell);
        spell("YESSPELL", r.strYesSpell);
        spell("NOSPELL", r.strNoSpell);
      }
    }
    // Quoting the whole comes after the inner texts are escaped, so that the quotes put round
    // prefixes and spellings are covered too. The joinchars wrapper added afterwards holds no
    // quotes.
    attrs = QuoteNestedString(attrs);
    expr = QuoteNestedString(expr);
    if (dimension && others == 1 && first < row) {
      // Filled when the loop passed the upper row, so the rows must be walked from top to bottom.
      const QString& j = out.joinVariables[static_cast<std::size_t>(first)];
      // A bJoinOrder of -1 puts this lower row's value in front, as in joinchars(value,
      // _joinvar1); otherwise the upper row's text leads.
      expr = r.bJoinOrder == -1 ? QStringLiteral("joinchars(") + expr + QStringLiteral(", ") + j + QLatin1Char(')')
                                : QStringLiteral("joinchars(") + j + QStringLiteral(", ") + expr + QLatin1Char(')');
    }
    if (!fields.isEmpty()) fields += kContinue;
    // The column spec is not quoted here because StoreVariable has already quoted the values
    // inside strAcross.
    fields += QLatin1Char(' ') + ColumnSpec(r, layout.fixedWidth) + QLatin1Char(' ') + attrs + QLatin1Char(' ') + target +
              QStringLiteral("= ") + expr;
  }
  appends = QuoteNestedString(appends);
  const QString sep = QStringLiteral("', '"), loose = QStringLiteral("' ,'");
  // A fixed-width loader still passes the three delimiter arguments, empty, so that the last
  // argument keeps its place.
  auto delimiter = [&](const QString& box) { return layout.fixedWidth ? QString() : DelimiterArgument(box); };
  out.command = QStringLiteral("Call dl.genload('") + QuoteNestedString(name) + sep +
                QuoteNestedString(layout.strDatabase) + sep +
                (layout.fixedWidth ? QStringLiteral("RULED") : QStringLiteral("STRUCTURED")) + sep +
                QuotedPath(layout.strFile) + loose + fields + loose + decls + sep + appends + sep +
                delimiter(layout.startDelimiter) + sep + delimiter(layout.endDelimiter) + sep +
                delimiter(layout.fieldDelimiter) + QStringLiteral("', 'VT.CHANGEDATA')");
  return out;
}

QString ValidObjCommand(const QString& name) {
  return QStringLiteral("call vdl.ValidObj('") + QuoteNestedString(name) + QStringLiteral("','PROGRAM')");
}

QString GetPropsCommand(const QString& loader) {
  return QStringLiteral("call DL.GETPROPS ('") + QuoteNestedString(loader) + QStringLiteral("')");
}
