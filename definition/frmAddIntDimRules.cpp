/*
 * Decides which keys and numbers are accepted, builds the command that adds values to an integer
 * dimension and runs it. Success clears the cancelled flag set at loading, marks the hierarchy as
 * changed and raises the counts of both lists. The dimension comes from the shared g_HierState,
 * which must be set before OK.
 */
#include "frmAddIntDimRules.h"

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

void LoadAddIntDim() { g_bDialogCancelled = true; }

// "10" can be typed, but "05" cannot, because its 0 would come first.
KeyFilterResult AddIntDimKey(const QString& text, int key) {
  if (key == '0' && text.isEmpty()) return {0, true};  // no leading zero
  return DigitKeyFilter(key);
}

// The key rule does not make the test for "0" needless: deleting the 1 of "10" leaves "0" in the
// box.
bool AddIntDimOkEnabled(const QString& text) { return !text.isEmpty() && text != QLatin1String("0"); }

// For dimension D and " 5 ", with nothing to quote, the text is Call
// vdl.HierMntDim('ADD','D','5').
QString AddIntDimCommand(const QString& dimension, const QString& count) {
  return QStringLiteral("Call vdl.HierMntDim('ADD','") + QuoteNestedString(dimension) + QStringLiteral("','") +
         QuoteNestedString(count.trimmed()) + QStringLiteral("')");
}

bool AddIntDimOk(const QString& text) {
  UI().SetBusy(0);
  HourglassGuard hourglass;
  UI().ShowStatus(GetResString(2104));
  const bool ran = RunDirector(QString(), AddIntDimCommand(g_HierState.strDimension, text));
  bool added = false;
  // A command that ran but left log text counts as refused: the text is shown and no count
  // changes.
  if (ran && !g_Session.strLogText.isEmpty()) {
    UI().MessageBox(GetResString(2103) + QStringLiteral("\r\n\r\n") + JoinLines(g_Session.strLogText), GetResString(2101),
                    MsgIcon::Exclamation, MsgButtons::Ok);
  } else if (ran) {
    g_bDialogCancelled = false;
    g_HierState.bChanged = true;
    if (g_aVLists.size() > dfn::kPickerSlot) {
      // The counts are raised here without asking the server: a grid count of 10 and "5" make 15
      // in both lists.
      g_aVLists[dfn::kGridSlot].lCount += text.trimmed().toInt();
      g_aVLists[dfn::kPickerSlot].lCount = g_aVLists[dfn::kGridSlot].lCount;
    }
    added = true;
  }
  UI().ShowStatus(QStringLiteral("OFF"));
  UI().SetBusy(-1);
  return added;
}
