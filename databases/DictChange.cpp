/*
 * Copies, renames and deletes the object selected in the browser by sending commands to the server
 * and then adjusting the outline. Rename and delete first ask the server whether the change is
 * allowed; copy goes straight to the dialog. For copy and rename the dialog's OK comes back into
 * DictChangeOk, which makes the change, while a delete is confirmed and carried out in one method.
 * After each command an empty log in g_Session means success and a filled one is shown as the
 * refusal.
 */
#include "DictChange.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DictionaryCommands.h"
#include "DictionaryDialogs.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace {

QString S(int id) { return GetResString(id); }

void ShowDialog(const DictChangeForm& form) {
  if (DictionaryDialogs().ShowDictChangeDialog) DictionaryDialogs().ShowDictChangeDialog(form);
}

// After an object left the browser or came into it: the view is rebuilt where the
// outline could not be changed in place.
void AfterBrowserChange(bool changedInPlace) {
  if (!changedInPlace) RefreshBrowserView();
  UpdateBrowserStatus();
}

// The server's check of a rename or delete; a refusal is shown under the title. True when
// the change may go on.
bool CheckAllowed(const QString& op, const QString& database, const QString& name, int titleId) {
  // A false result from the channel also stops the change, but without a message from here; the
  // log is looked at just when the command ran.
  if (!RunDirector(QString(), DictCheckCommand(op, database, name))) return false;
  if (g_Session.strLogText.isEmpty()) return true;
  ShowMessage(ShownLogText(), S(titleId), MsgIcon::Exclamation);
  return false;
}

}  // namespace

int DictChangeHelpContext(const QString& tag) { return tag.toUpper() == QLatin1String("COPY") ? 12 : 64; }

QString DictCheckCommand(const QString& op, const QString& database, const QString& name) {
  // op goes in unquoted, so callers must pass a plain word such as RENAME or DELETE; the database
  // and object names are quoted.
  return QStringLiteral("Call vdl.DictCheck('") + op + QStringLiteral("','") + QuoteNestedString(database) +
         QStringLiteral("','") + QuoteNestedString(name) + QStringLiteral("')");
}

QString DictChangeCommand(const QString& op, const QString& database, const QString& name, const QString& newName) {
  QString text = QStringLiteral("Call vdl.DictChange('") + QuoteNestedString(op) + QStringLiteral("','") +
                 QuoteNestedString(database) + QStringLiteral("','") + QuoteNestedString(name) + QLatin1Char('\'');
  // DELETE, in any letter case, takes three arguments and newName is ignored. With plain values,
  // DELETE gives Call vdl.DictChange('DELETE','DB','units'), and RENAME to sales ends in
  // ,'units','sales') instead.
  if (op.toUpper() != QLatin1String("DELETE")) text += QStringLiteral(",'") + QuoteNestedString(newName) + QLatin1Char('\'');
  return text + QLatin1Char(')');
}

void CopySelectedObject() {
  const QString name = GetSelectedItemText();
  g_bDialogCancelled = false;
  // The fields are filled by position: caption, lblFrom, lblTo, txtTo, tag. The tag comes back to
  // DictChangeOk and decides there between copy and rename.
  ShowDialog(DictChangeForm{S(5507), S(5508) + name + QStringLiteral("..."), S(5509), S(5510), QStringLiteral("COPY")});
}

void RenameSelectedObject() {
  const QString name = GetSelectedItemText();
  const QString database = GetSelectedDatabase();
  {
    // The inner block ends the hourglass before the modal dialog opens.
    HourglassGuard hourglass;
    if (!CheckAllowed(QStringLiteral("RENAME"), database, name, 7738)) return;
  }
  // Cleared before the dialog, since DictChangeCancel only ever sets it; a flag left from an
  // earlier cancel would suppress the inspector refresh below.
  g_bDialogCancelled = false;
  ShowDialog(DictChangeForm{S(5511), S(5512) + name + QStringLiteral("..."), S(5513), S(5514), QStringLiteral("RENAME")});
  if (!g_bDialogCancelled && BrowserHooks().RefreshInspector) BrowserHooks().RefreshInspector();
}

bool DictChangeOk(const QString& tag, const QString& newName) {
  // The old name is read from the selection before the outline is changed, as it is needed later
  // to remove the entry.
  const QString name = GetSelectedItemText();
  QString database = GetSelectedDatabase();
  const bool copy = tag.toUpper() == QLatin1String("COPY");
  HourglassGuard hourglass;
  UI().ShowStatus(copy ? S(5516) + name + S(5517) + newName + QStringLiteral("...")
                       : S(5518) + name + S(5519) + newName + QStringLiteral("..."));
  bool done = false;
  if (RunDirector(QString(), DictChangeCommand(tag, database, name, newName))) {
    if (!g_Session.strLogText.isEmpty()) {
      ShowMessage(ShownLogText(), (copy ? QStringLiteral("Copy") : QStringLiteral("Rename")) + S(5515), MsgIcon::Exclamation);
    } else {
      // The type is asked under the new name, which exists on the server now that the change has
      // been made; the outline needs it to place the entry.
      const QString type = FetchValue(QString(), TypeQuestion(newName)).toString().toUpper();
      // The outline shows names in lower case: a new spelling of the same name changes nothing.
      bool inPlace = true;
      // Renaming units to UNITS compares as equal, so the outline is left alone and inPlace stays
      // true. Renaming units to sales inserts sales and then removes units; a copy just inserts.
      if (copy || name.compare(newName, Qt::CaseInsensitive) != 0) {
        inPlace = InsertObjectInBrowser(database, type, newName);
        if (!copy) {
          QString old = name;
          // The removal stands left of && so that it runs even when the insertion returned false.
          // If either could not be done in place, the whole view is rebuilt.
          inPlace = RemoveObjectFromBrowser(old, database) && inPlace;
        }
      }
      AfterBrowserChange(inPlace);
      done = true;
    }
  }
  UI().ShowStatus(QString());
  return done;
}

void DictChangeCancel() { g_bDialogCancelled = true; }

void DeleteSelectedObject() {
  const QString database = GetSelectedDatabase();
  const QString name = GetSelectedItemText();
  HourglassGuard hourglass;
  if (!CheckAllowed(QStringLiteral("DELETE"), database, name, 7729)) return;
  // An object with the FORMATFOR property gets a differently worded question; the deletion itself
  // is the same.
  const bool formatting = IsNonZeroAnswer(FetchValue(QStringLiteral("LOCAL"), FormatForQuestion(name)));
  const QString question = (formatting ? S(7730) : S(7731)) + name + QStringLiteral("?");
  // Any answer but Yes leaves before a change command has been sent.
  if (UI().MessageBox(question, S(7732) + name.toUpper(), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) return;
  UI().ShowStatus(S(7758) + name + QStringLiteral("..."));
  if (RunDirector(QString(), DictChangeCommand(QStringLiteral("DELETE"), database, name))) {
    if (!g_Session.strLogText.isEmpty()) {
      ShowMessage(ShownLogText(), S(7733), MsgIcon::Exclamation);
    } else {
      QString removed = name;
      // The outline is touched only after the server has accepted the deletion, so a refused one
      // keeps its entry.
      AfterBrowserChange(RemoveObjectFromBrowser(removed, database));
      if (BrowserHooks().RefreshInspector) BrowserHooks().RefreshInspector();
    }
  }
  UI().ShowStatus(S(7759));
}
