/*
 * Turns the run dialog's values into a loader call and the loader's saved settings back into such
 * values, without touching a control. Both directions go through RunDirector and read the reply
 * from the shared g_Session, so a reply must be used before the next command is sent. The boxes
 * show words such as "Last record" where the call carries -1, and these functions translate
 * between the two. The key, enabling and range checks work on the values alone.
 */
#include "frmRunDlRules.h"

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "KeyFilters.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextLoaderCommands.h"

namespace {

// The same resource text is both shown in the boxes and compared with their content, so the two
// cannot drift apart when the wording changes.
QString LastRecord() { return GetResString(8214); }
QString NoLimit() { return GetResString(8215); }

// Accepts ASCII 0 to 9 only, so digits of other scripts, signs and spaces fail, as does an empty
// text.
bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// A number argument: the digits as they are; anything else goes as a quoted text, which
// the loader refuses, so that no typed text can change the call.
QString NumberArgument(const QString& text) {
  // -1 passes unquoted because RunCall puts it in place of "Last record" and "No limit".
  if (AllDigits(text) || text == QLatin1String("-1")) return text;
  return QuoteNestedArgument(text);
}

// An option that is off still fills its place in the call, as the quoted text '-1', so later
// arguments keep their positions.
QString FileArgument(bool on, const QString& file) {
  return QuoteNestedArgument(on ? ServerPath(file) : QStringLiteral("-1"));
}

}  // namespace

RunDialogValues DefaultRunValues() {
  RunDialogValues v;
  v.end = LastRecord();
  return v;
}

QStringList RecordBoxItems(int box) {
  switch (box) {
    case 0: return {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")};
    case 1: return {LastRecord(), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")};
    case 2: return {QStringLiteral("10000"), QStringLiteral("1000"), QStringLiteral("100"), LastRecord()};
    default: return {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"), NoLimit()};
  }
}

QString RefilledRecordBox(int box) {
  if (box == 1) return LastRecord();
  if (box == 2) return QStringLiteral("1000");
  return QStringLiteral("1");
}

void ApplyRunSetting(RunDialogValues& v, const QString& key, const QString& value) {
  if (key == QLatin1String("DLFILE")) {
    v.file = value;
  } else if (key == QLatin1String("DLERRFILE")) {
    // Mirrors FileArgument: a saved -1 means the option is off, and the name is emptied so that
    // the marker never shows as a file name.
    v.logOn = value != QLatin1String("-1");
    v.logFile = v.logOn ? value : QString();
  } else if (key == QLatin1String("DLREJECTFILE")) {
    v.rejectOn = value != QLatin1String("-1");
    v.rejectFile = v.rejectOn ? value : QString();
  } else if (key == QLatin1String("DLSTART")) {
    v.start = value;
  } else if (key == QLatin1String("DLEND")) {
    v.end = value == QLatin1String("EOF") ? LastRecord() : value;
  } else if (key == QLatin1String("DLUPDATE")) {
    v.every = value == QLatin1String("EOF") ? LastRecord() : value;
  } else if (key == QLatin1String("DLERRORCOUNT")) {
    v.errors = value == QLatin1String("Never stop") ? NoLimit() : value;
  }
}

void LoadRunSettings(const QString& loader, RunDialogValues& values) {
  // Unsent, the session still holds the last reply: another loader's settings, perhaps.
  if (!RunDirector(QString(), GetPropsCommand(loader))) return;
  // A reply without a data block leaves the values untouched.
  if (g_Session.iDataBlocks < 1 || !SelectDataBlock(1)) return;
  const int rows = static_cast<int>(g_Session.lEdgeValues);
  for (int row = 1; row <= rows; ++row) {
    MoveToRow(row);
    // Each row carries the setting's key as its edge value and the setting itself in field 1.
    const QString key = g_Session.strEdgeValue;
    SelectField(1);
    ApplyRunSetting(values, key, g_Session.strValue);
  }
}

bool ExecuteEnabled(const RunDialogValues& v) {
  return !v.file.isEmpty() && (!v.logFile.isEmpty() || !v.logOn) && (!v.rejectFile.isEmpty() || !v.rejectOn);
}

bool RecordBoxTakesKey(const QString& text, bool wholeTextSelected, int key, bool& beep) {
  beep = false;
  // A digit added to the words would give a mixture such as "Last record5", which no longer
  // matches the fixed text and is no number either. Such keys are refused without a beep.
  if ((text == LastRecord() || text == NoLimit()) && !wholeTextSelected) return false;
  const KeyFilterResult r = DigitKeyFilter(key);
  beep = r.beep;
  return r.key != 0;
}

std::optional<QString> RunRangeRefusal(const RunDialogValues& v) {
  // The last record has no number to compare with, so any start is accepted.
  if (v.end == LastRecord()) return std::nullopt;
  bool startOk = false, endOk = false;
  const qlonglong start = v.start.toLongLong(&startOk), end = v.end.toLongLong(&endOk);
  // Start 100 with end 10 is refused; 10 with 10 passes. Text that is not a number passes here and
  // goes into the call quoted by NumberArgument.
  if (startOk && endOk && start > end) return GetResString(8216);
  return std::nullopt;
}

QString RunCall(const QString& loader, const RunDialogValues& v) {
  const QString end = v.end == LastRecord() ? QStringLiteral("-1") : v.end;
  const QString errors = v.errors == NoLimit() ? QStringLiteral("-1") : v.errors;
  const QString every = v.every == LastRecord() ? QStringLiteral("-1") : v.every;
  // The argument order differs from the order of the boxes: errors precedes the two logs and the
  // save interval follows them. With the starting numbers, end at the last record, both logs off
  // and settings saved, the arguments after the file are 1,-1,1,'-1','-1',1000,-1.
  return QStringLiteral("call ") + loader + QLatin1Char('(') + FileArgument(true, v.file) + QLatin1Char(',') +
         NumberArgument(v.start) + QLatin1Char(',') + NumberArgument(end) + QLatin1Char(',') + NumberArgument(errors) +
         QLatin1Char(',') + FileArgument(v.logOn, v.logFile) + QLatin1Char(',') +
         FileArgument(v.rejectOn, v.rejectFile) + QLatin1Char(',') + NumberArgument(every) + QLatin1Char(',') +
         (v.saveSettings ? QStringLiteral("-1") : QStringLiteral("0")) + QLatin1Char(')');
}

QString RunLoader(const QString& loader, const RunDialogValues& values) {
  g_strCommand = RunCall(loader, values);
  RunDirector(QString(), g_strCommand);
  QString log = g_Session.strLogText;
  // Line ends are first reduced to LF, or an existing CR LF would become CR CR LF in the last
  // step. "a\r\nb\n" becomes "a\nb" and then "a\r\nb"; just one final line end is dropped.
  log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (log.endsWith(QLatin1Char('\n'))) log.chop(1);
  return log.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}
