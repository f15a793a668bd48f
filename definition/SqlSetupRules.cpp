/*
 * Reads and writes two server settings, the NA value and the maximum of records, as text in
 * SqlSetupForm. LoadSqlSetup fetches both in one command and takes each from its own data block.
 * On OK, AcceptSqlSetup checks the texts before building the assignment, since they go into the
 * command just as typed.
 */
#include "SqlSetupRules.h"

#include <charconv>
#include <cmath>

#include "CommandChannel.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"

namespace dfn {

namespace {

const QString kContinuation = QStringLiteral("-\r\n");

bool IsWholeNumber(const QString& text, bool negativeAllowed) {
  const QString digits = negativeAllowed && text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
  // Catches a lone minus sign as well as empty text.
  if (digits.isEmpty()) return false;
  for (const QChar c : digits)
    if (!c.isDigit()) return false;
  return true;
}

// The current value of the reply as a number's shortest text, "NA" for NA.
QString CurrentNumberText() {
  if (g_Session.bNA) return QStringLiteral("NA");
  double value = g_Session.dblValue;
  switch (g_Session.iValueType) {
    case 4: value = g_Session.lValue; break;
    case 5: value = g_Session.sngValue; break;
    case 7: return g_Session.strValue;
    default: break;
  }
  // An infinite or not-a-number value reads as NA, like one the reply itself flags.
  if (!std::isfinite(value)) return QStringLiteral("NA");
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? QString::fromLatin1(buffer, static_cast<int>(end - buffer)) : QString();
}

}  // namespace

QString SqlSetupFetchCommand() {
  return QStringLiteral("Fetch TV_NULL") + kContinuation + QStringLiteral("Fetch TV_SQLCAT(TV_SQLPROP 'MAXFETCH')");
}

// An empty field adds no assignment, so that setting stays untouched on the server. The
// continuation is placed only between two parts, never after the last.
QString SqlSetupAssignCommand(const SqlSetupForm& f) {
  QStringList parts;
  if (!f.naValue.isEmpty()) parts << QStringLiteral("TV_NULL=") + f.naValue;
  if (!f.maxRecords.isEmpty()) parts << QStringLiteral("TV_SQLCAT(TV_SQLPROP 'MAXFETCH') = ") + f.maxRecords;
  return parts.join(kContinuation);
}

QString SqlSetupProblem(const SqlSetupForm& f) {
  if (!f.naValue.isEmpty() && f.naValue.toUpper() != QLatin1String("NA") && !IsWholeNumber(f.naValue, true))
    return QStringLiteral("The NA value must be NA or a whole number: \"") + f.naValue + QStringLiteral("\".");
  // toLongLong gives 0 for a number too large for it, so such a number is refused just as 0 is.
  if (!f.maxRecords.isEmpty() && (!IsWholeNumber(f.maxRecords, false) || f.maxRecords.toLongLong() < 1))
    return QStringLiteral("The maximum of records to select must be a whole number above 0: \"") + f.maxRecords +
           QStringLiteral("\".");
  if (f.naValue.isEmpty() && f.maxRecords.isEmpty()) return QStringLiteral("There is no setting to send.");
  return QString();
}

void LoadSqlSetup(SqlSetupForm& f) {
  f = SqlSetupForm{};
  if (!RunDirector(QString(), SqlSetupFetchCommand())) return;
  // The block numbers follow the order of the Fetch statements in SqlSetupFetchCommand; changing
  // one means changing the other. A field whose block cannot be selected stays empty.
  if (SelectDataBlock(1)) f.naValue = CurrentNumberText();
  if (SelectDataBlock(2)) f.maxRecords = CurrentNumberText();
}

// Judges single keys only, so a mixture such as "A-1" can still be typed; SqlSetupProblem rejects
// it on OK.
KeyFilterResult SqlNaValueKey(int key) {
  const bool letter = key == 'N' || key == 'n' || key == 'A' || key == 'a';
  if (letter || key == '-' || (key >= '0' && key <= '9') || key == kBackspace) return {key, false};
  return {0, true};
}

KeyFilterResult SqlMaxRecordsKey(int key) { return DigitKeyFilter(key); }

void SqlSetupChanged(SqlSetupForm& f, int box, const QString& text) {
  (box == 1 ? f.naValue : f.maxRecords) = text;
  f.okEnabled = !text.isEmpty();
}

// Returns true only when the command ran and the server logged nothing. Otherwise the form keeps
// its texts for another try.
bool AcceptSqlSetup(SqlSetupForm& f) {
  if (const QString problem = SqlSetupProblem(f); !problem.isEmpty()) {
    UI().MessageBox(problem, GetResString(6607), MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (!RunDirector(QString(), SqlSetupAssignCommand(f))) return false;
  if (g_Session.strLogText.isEmpty()) return true;
  UI().MessageBox(g_Session.strLogText, GetResString(6607), MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

}  // namespace dfn
