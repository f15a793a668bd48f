/*
 * Holds the state behind the dialog for single values and sends each value with its names to the
 * server. Loading sets the length limit and which name boxes are in use, typing copies the value
 * into those names, and Add sends all three and empties them on success. The pending flag is set
 * by a change of the value and cleared by a successful add, and closing depends on it.
 */
#include "frmAddValRules.h"

#include "AppState.h"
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

constexpr int kIdLength = 8;
// A continued line inside the Director's command (RunDirector keeps its hyphens for the
// command's own line end).
const QString kContinued = QStringLiteral("--\n");

}  // namespace

// The type is compared in any case: "id" limits the value to 8 characters, and "text" with a width
// of " 12 " to 12. Other types, or a text without a width, keep 0. A name box is enabled when its
// label variable has a name.
void LoadAddVal(AddValDialog& d, const QString& dataType, const QString& width) {
  d = AddValDialog{};
  g_bDialogCancelled = true;
  const QString type = dataType.toUpper();
  if (type == QLatin1String("ID")) d.valueMaxLength = kIdLength;
  else if (type == QLatin1String("TEXT") && !width.trimmed().isEmpty()) d.valueMaxLength = width.trimmed().toInt();
  d.longEnabled = !g_HierState.strLongLabelVar.isEmpty();
  d.shortEnabled = !g_HierState.strShortLabelVar.isEmpty();
}

// Each change of the value overwrites the enabled names, including one edited by hand, so the
// names have to be adjusted after the value is complete.
void AddValValueChanged(AddValDialog& d, const QString& text) {
  d.value = text;
  d.pending = true;
  if (d.longEnabled) d.longName = text;
  if (d.shortEnabled) d.shortName = text;
  d.addEnabled = !text.isEmpty();
}

// The short name goes before the long one. Each argument after the dimension starts on a line of
// its own, behind a kContinued mark.
QString AddValCommand(const QString& dimension, const QString& value, const QString& shortName,
                      const QString& longName) {
  return QStringLiteral("Call vdl.HierMntDim('ADD','") + QuoteNestedString(dimension) + QStringLiteral("',") + kContinued +
         QLatin1Char('\'') + QuoteNestedString(value) + QStringLiteral("',") + kContinued + QLatin1Char('\'') +
         QuoteNestedString(shortName) + QStringLiteral("',") + kContinued + QLatin1Char('\'') +
         QuoteNestedString(longName) + QStringLiteral("')");
}

bool AddValPressed(AddValDialog& d, const QString& dimension) {
  UI().SetBusy(0);
  // Upper-casing affects just the value: "east" is sent as EAST, while its names keep the case
  // they were typed in.
  const QString value = d.upcase ? d.value.toUpper() : d.value;
  const bool ran = RunDirector(QString(), AddValCommand(dimension, value, d.shortName, d.longName));
  bool added = false;
  if (ran && !g_Session.strLogText.isEmpty()) {
    UI().MessageBox(GetResString(2306) + QStringLiteral("\r\n\r\n") + JoinLines(g_Session.strLogText), GetResString(2301),
                    MsgIcon::Exclamation, MsgButtons::Ok);
  } else if (ran) {
    g_bDialogCancelled = false;
    g_HierState.bChanged = true;
    // Empties the value and turns Add off, but also sets pending and passes over disabled names.
    // That is why both names and the flag are cleared after this call and not before it.
    AddValValueChanged(d, QString());
    d.longName.clear();
    d.shortName.clear();
    d.pending = false;
    if (g_aVLists.size() > dfn::kPickerSlot) {
      g_aVLists[dfn::kGridSlot].lCount += 1;
      g_aVLists[dfn::kPickerSlot].lCount = g_aVLists[dfn::kGridSlot].lCount;
    }
    added = true;
  }
  UI().SetBusy(-1);
  return added;
}

// Yes means going on with the value, so that answer alone keeps the dialog open. Nothing is asked
// when no value is pending.
bool AddValMayClose(const AddValDialog& d) {
  if (!d.pending) return true;
  return UI().MessageBox(GetResString(2307), GetResString(2308), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes;
}
