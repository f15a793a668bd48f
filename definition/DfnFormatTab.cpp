/*
 * Builds and sends the number format of an object or of the default format object.
 * ReadNumberFormat copies the boxes, NumberFormatEntries picks the keys to send, and
 * NumberFormatCommands wraps them in Director commands that SendNumberFormat runs in order. In
 * EDIT mode a marked key is sent at once; in DEFINE mode it is just marked. The hooks and button
 * slots set at the end connect this to the window.
 */
#include "DfnFormatTab.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnNumberFormat.h"
#include "DfnState.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextHelpers.h"
#include "UserInteraction.h"

namespace dfn {

namespace {

QString TrueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// The default object never takes the symbol or the separators: they stay the workstation's.
bool DefaultTakes(const QString& key) { return !IsOneOf(key, {"CURRSYMBOL", "SEPDECIMAL", "SEPTHOUSAND"}); }

}  // namespace

NumberFormatInputs ReadNumberFormat(DfnForm& f) {
  NumberFormatInputs in;
  in.symbol = f.cboDfn(5).text;
  in.digits = f.cboDfn(2).text;
  in.negativeCurrency = f.cboDfn(7).text;
  in.negativeNumber = f.cboDfn(4).text;
  in.positiveCurrency = f.cboDfn(6).text;
  in.positiveNumber = f.cboDfn(3).text;
  in.currency = f.chkDfn(5).value;
  in.leadingZero = f.chkDfn(4).value;
  in.thousands = f.chkDfn(9).value;
  in.decimalSeparator = f.cboDfn(9).text;
  in.thousandsSeparator = f.cboDfn(8).text;
  return in;
}

// The key is a position in NumberFormatKeys, so the cases must follow the order of that list.
QString NumberFormatValue(const NumberFormatInputs& in, int key) {
  // Currency patterns are sent with a neutral sign: with the symbol EUR, the pattern -EUR1 goes
  // out as -$1.
  const auto dollars = [&](const QString& pattern) { return ReplaceAll(pattern, in.symbol, QStringLiteral("$")); };
  switch (key) {
    case 0: return in.symbol;
    case 1: return in.digits;
    case 2: return dollars(in.negativeCurrency);
    case 3: return in.negativeNumber;
    case 4: return dollars(in.positiveCurrency);
    case 5: return in.positiveNumber;
    case 6: return TrueFalse(in.currency);
    // Separators are trimmed, so one that is a single space is sent as an empty value.
    case 7: return in.decimalSeparator.trimmed();
    case 8: return in.thousandsSeparator.trimmed();
    case 9: return TrueFalse(in.leadingZero);
    case 10: return TrueFalse(in.thousands);
    // Derived from the digits, with no box of its own: 2 gives True, while 0 or an empty text
    // gives False.
    case 11: return TrueFalse(!in.digits.isEmpty() && in.digits != QLatin1String("0"));
    default: return QString();
  }
}

QString NumberFormatEntries(const NumberFormatInputs& in, const QVector<bool>& marks, bool defaultObject) {
  QString entries;
  const QStringList& keys = NumberFormatKeys();
  for (int k = 0; k < keys.size(); ++k) {
    // The default object ignores the marks and takes its allowed keys each time. Another object
    // takes its marked keys, and a mark list that is too short counts as unmarked. With just the
    // digits marked at 2, the result is DECIMALDIGITS,2>>>.
    const bool taken = defaultObject ? DefaultTakes(keys[k]) : (k < marks.size() && marks[k]);
    if (taken) entries += keys[k] + QLatin1Char(',') + QuoteNestedString(NumberFormatValue(in, k)) + QStringLiteral(">>>");
  }
  return entries;
}

// The entries are inserted as they stand, already quoted by NumberFormatEntries. The property is
// set before the calculation that follows it, and the default object adds a third command.
QStringList NumberFormatCommands(const QString& object, const QString& entries) {
  const QString name = QuoteNestedString(object);
  QStringList commands{QStringLiteral("Call vdl.SetProperty(na,'") + name + QStringLiteral("','") + entries +
                           QStringLiteral("')"),
                       QStringLiteral("Call TV_MsNumFmtCalc('") + name + QStringLiteral("')")};
  if (object == QLatin1String(kDefaultFormatObject)) commands << QStringLiteral("Call TV_MSNFMTCALCALL");
  return commands;
}

void SendNumberFormat(DfnForm& f, const QString& object) {
  if (g_bDfnLoading) return;
  const QString entries =
      NumberFormatEntries(ReadNumberFormat(f), f.m_abNumFmtChanged, object == QLatin1String(kDefaultFormatObject));
  // Nothing marked means nothing to set, so the recalculation is skipped too.
  if (entries.isEmpty()) return;
  for (const QString& c : NumberFormatCommands(object, entries))
    if (!RunDirector(QString(), c)) return;  // the channel failed, and RunDirector has said so
}

void MarkNumberFormatChanged(DfnForm& f, const QString& key) {
  if (g_bBusy) return;
  const int at = f.m_astrNumFmtKeys.indexOf(key.toUpper());
  // The key list and the mark list are parallel, so the position found in one must also exist in
  // the other.
  if (at < 0 || at >= f.m_abNumFmtChanged.size()) return;
  f.m_abNumFmtChanged[at] = true;
  // The send leaves the marks set, so a later send carries the keys marked earlier as well as the
  // new one.
  if (!g_bDefineMode) SendNumberFormat(f, f.txtDfn(0).text.trimmed().toUpper());
}

void SetDefaultFormat(DfnForm& f) {
  {
    // The inner block ends the hourglass before the message box below opens.
    HourglassGuard hourglass;
    UI().ShowStatus(GetResString(3432));
    SendNumberFormat(f, QString::fromLatin1(kDefaultFormatObject));
    if (!RunDirector(QString(), QStringLiteral("Call vdl.NumFmtWarn"))) return;
  }
  // A log from the warning command is shown as information, not as a refusal.
  if (!g_Session.strLogText.isEmpty())
    UI().MessageBox(g_Session.strLogText, GetResString(3403), MsgIcon::Information, MsgButtons::Ok);
}

void UseDefaultFormat(DfnForm& f) {
  HourglassGuard hourglass;
  UI().ShowStatus(GetResString(3433));
  const bool loading = g_bDfnLoading;
  // SendNumberFormat returns while this is up, so filling the boxes sends nothing.
  g_bDfnLoading = true;
  LoadDefaultNumberFormat(f);
  // Has to come after the load: MarkNumberFormatChanged does not test the loading flag, so filling
  // the boxes could set marks.
  ClearNumberFormatMarks(f);
  g_bDfnLoading = loading;
  if (!g_bDefineMode) {
    const QString name = QuoteNestedString(f.txtDfn(0).text);
    // The object's own NUMFMT properties are deleted first, and the recalculation is sent if that
    // command got through.
    if (RunDirector(QString(), QStringLiteral("Call vdl.DelProperty('") + name + QStringLiteral("','NUMFMT')")))
      RunDirector(QString(), QStringLiteral("Call TV_MsNumFmtCalc('") + name + QStringLiteral("')"));
  }
  UI().ShowStatus(QStringLiteral("OFF"));
}

void InstallFormatTab() {
  DfnHooks& h = Hooks();
  h.MarkNumberFormatChanged = [](DfnForm& f, const QString& key) { MarkNumberFormatChanged(f, key); };
  h.SendNumberFormat = [](DfnForm& f, const QString& object) { SendNumberFormat(f, object); };
  // ButtonClicked reaches these two slots through its default branch.
  h.Buttons[11] = [](DfnForm& f) { SetDefaultFormat(f); };
  h.Buttons[15] = [](DfnForm& f) { UseDefaultFormat(f); };
}

}  // namespace dfn
