/*
 * Keeps the dialog's state and sends the adds for a time dimension. The count of values picks one
 * of two modes: with none, the first period is typed; otherwise that box shows the fetched first
 * value and a number of periods is asked for. A successful add raises the shared list counts,
 * takes the new count back into the state and sets the mode again, so the first add moves the
 * dialog to the second mode.
 */
#include "frmAddTimeRules.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnState.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "ValueListControls.h"

namespace {

// Needs valueCount to be up to date, and asks the server for the first value whenever it is not 0.
void ShowValues(AddTimeDialog& d) {
  if (d.valueCount != 0) {
    d.firstPeriod = FirstDimensionValue(g_HierState.strDimension);
    d.firstEnabled = false;
    d.specEnabled = true;
  } else {
    d.firstPeriod.clear();
    d.firstEnabled = true;
    d.specEnabled = false;
  }
}

// The counts of both lists of the values tab, raised by the values added.
void RaiseCounts(int32_t added) {
  // Checking the higher slot covers both. The picker's count is copied from the grid's, so the two
  // stay equal.
  if (g_aVLists.size() <= dfn::kPickerSlot) return;
  g_aVLists[dfn::kGridSlot].lCount += added;
  g_aVLists[dfn::kPickerSlot].lCount = g_aVLists[dfn::kGridSlot].lCount;
}

}  // namespace

// For a dimension D this fetches Convert(D(D 1),Text). An invalid result becomes an empty string.
QString FirstDimensionValue(const QString& dimension) {
  // The dimension qualified by a position: a name, never a quoted text.
  const QVariant first =
      FetchValue(QString(), QStringLiteral("Convert(") + dimension + QLatin1Char('(') + dimension + QStringLiteral(" 1),Text)"));
  return first.isValid() ? first.toString() : QString();
}

// For D, "3" and before, with nothing to quote, the text is Call
// vdl.HierMntDim('ADD','D','3',TRUE). The last argument stands outside the quotes.
QString AddTimeCommand(const QString& dimension, const QString& spec, bool before) {
  return QStringLiteral("Call vdl.HierMntDim('ADD','") + QuoteNestedString(dimension) + QStringLiteral("','") +
         QuoteNestedString(spec) + QStringLiteral("',") + (before ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
         QLatin1Char(')');
}

void LoadAddTime(AddTimeDialog& d) {
  d = AddTimeDialog{};
  // Without a grid slot the count is 0, which opens the dialog in the first period mode.
  d.valueCount = g_aVLists.size() > dfn::kGridSlot ? g_aVLists[dfn::kGridSlot].lCount : 0;
  g_bDialogCancelled = true;
  ShowValues(d);
  d.focusPeriods = d.valueCount > 0;
}

void AddTimeBoxChanged(AddTimeDialog& d, const QString& text) { d.addEnabled = !text.isEmpty(); }

void AddTimePressed(AddTimeDialog& d) {
  UI().SetBusy(0);
  HourglassGuard hourglass;
  UI().ShowStatus(GetResString(2209));
  const QString spec = d.valueCount != 0 ? d.periods : d.firstPeriod;
  // An empty periods box means that a first period is being added, which is one value; "12" means
  // twelve. The number is read before success empties the box.
  const int32_t added = d.periods.isEmpty() ? 1 : d.periods.toInt();
  const bool ran = RunDirector(QString(), AddTimeCommand(g_HierState.strDimension, spec, d.before));
  // Cleared ahead of the outcome, so a refusal leaves the focus alone.
  d.focusPeriods = false;
  if (ran && !g_Session.strLogText.isEmpty()) {
    UI().MessageBox(GetResString(2208) + QStringLiteral("\r\n\r\n") + JoinLines(g_Session.strLogText), GetResString(2201),
                    MsgIcon::Exclamation, MsgButtons::Ok);
  } else if (ran) {
    g_bDialogCancelled = false;
    g_HierState.bChanged = true;
    RaiseCounts(added);
    // With both lists there, RaiseCounts has already put the new values into the grid's count, and
    // adding them here again would count them twice. Without a grid slot the dialog does its own
    // sum.
    d.valueCount = g_aVLists.size() > dfn::kGridSlot ? g_aVLists[dfn::kGridSlot].lCount : d.valueCount + added;
    // Fetches the first value again, because periods added before it have changed it.
    ShowValues(d);
    d.periods.clear();
    d.addEnabled = false;
    d.focusPeriods = true;
  }
  UI().ShowStatus(QStringLiteral("OFF"));
  UI().SetBusy(-1);
}
