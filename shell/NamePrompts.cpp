/*
 * Runs the prompts for an object name and for a dimension value, leaving the windows themselves to
 * hooks. A Prompt function puts its settings into a prompt record and g_NameDialog and calls the
 * hook; AcceptObjectName or AcceptDimensionValue, or the matching Cancel function, leaves the
 * result in g_NameDialog, where the Prompt function reads it. The hook must therefore not return
 * before the prompt is answered, and two prompts must not overlap.
 */
#include "NamePrompts.h"

#include <QVariant>

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"

// Shared by both prompts: strName is the result of the object prompt but the dimension asked about
// in the value prompt.
NameDialogResult g_NameDialog;

namespace {

enum class CheckAnswer { No, Yes, Failed };

// An invalid answer means the question failed, which callers must not take for No. Text that is
// not a number converts to 0 and counts as No.
CheckAnswer Ask(const QString& query) {
  const QVariant answer = FetchValue(QString(), query);
  if (!answer.isValid()) return CheckAnswer::Failed;
  return answer.toDouble() != 0.0 ? CheckAnswer::Yes : CheckAnswer::No;
}

// A check that could not be made: the server's own message, else the channel's.
void ShowCheckFailed() {
  const QString log = g_Session.strLogText.trimmed();
  ShowMessage(log.isEmpty() ? GetResString(7412) : log, QString(), MsgIcon::Exclamation);
}

}  // namespace

NamePromptServices& NamePromptHooks() {
  static NamePromptServices hooks;
  return hooks;
}

void ResetNamePromptHooks() { NamePromptHooks() = NamePromptServices{}; }

QString ObjectExistsQuery(const QString& name) {
  return QStringLiteral("exists('") + QuoteLiteral(name) + QStringLiteral("')");
}

// For GEO, east and SALES this gives isvalue(GEO, 'EAST', 'SALES'); without a database the third
// argument is dropped.
QString DimensionValueQuery(const QString& dimension, const QString& value, const QString& database) {
  QString query = QStringLiteral("isvalue(") + dimension + QStringLiteral(", '") + QuoteLiteral(value.toUpper()) +
                  QLatin1Char('\'');
  if (!database.isEmpty()) query += QStringLiteral(", '") + QuoteLiteral(database) + QLatin1Char('\'');
  return query + QLatin1Char(')');
}

bool IsPlainName(const QString& name) {
  if (name.isEmpty() || name[0].isDigit() || name[0] == QLatin1Char('.')) return false;
  for (const QChar c : name) {
    // Needed because isLetterOrNumber also accepts letters and digits outside ASCII.
    const bool ascii = c.unicode() < 128;
    if (!(ascii && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.')))) return false;
  }
  return true;
}

QString PromptObjectName(const QString& caption, const QString& prompt, int checkExists, const QString& defaultName,
                         int maxLength, int allowEmpty, bool withDatabase, QString& database, int filterKeys,
                         int helpContextId) {
  ObjectNamePrompt p;
  p.caption = caption;
  p.prompt = prompt;
  p.defaultName = defaultName;
  p.maxLength = maxLength;
  p.allowEmpty = allowEmpty;
  p.filterKeys = filterKeys;
  p.helpContextId = helpContextId;
  // Only -1 turns the check on; AcceptObjectName compares with exactly that value.
  g_NameDialog.bCheckExists = checkExists;
  if (withDatabase) {
    p.withDatabase = true;
    p.databases = NamePromptHooks().AttachedDatabases ? NamePromptHooks().AttachedDatabases() : QStringList();
    // A database that is not in the list gives -1, which becomes 0, the first entry.
    p.databaseIndex = qMax(0, static_cast<int>(p.databases.indexOf(database)));
  }
  // Cleared so that an earlier cancellation is not taken for this prompt's.
  g_bDialogCancelled = false;
  if (NamePromptHooks().ShowObjectName) {
    NamePromptHooks().ShowObjectName(p);
  } else {
    // Without a window the prompt ends as cancelled, with an empty name.
    CancelObjectName();
  }
  // A cancelled prompt leaves the caller's database as it was.
  if (withDatabase && !g_bDialogCancelled) database = g_NameDialog.strDatabase;
  return g_NameDialog.strName;
}

QString PromptDimensionValue(const QString& caption, const QString& prompt, const QString& dimension,
                             int checkExists, const QString& defaultValue, int maxLength, int helpContextId,
                             const QString& database) {
  DimensionValuePrompt p;
  p.caption = caption;
  p.prompt = prompt;
  p.defaultValue = defaultValue;
  p.maxLength = maxLength;
  p.helpContextId = helpContextId;
  // Hands the dimension to AcceptDimensionValue and overwrites the name left by an earlier object
  // prompt.
  g_NameDialog.strName = dimension;
  g_NameDialog.strValueDatabase = database;
  g_NameDialog.bCheckExists = checkExists;
  if (NamePromptHooks().ShowDimensionValue) {
    NamePromptHooks().ShowDimensionValue(p);
  } else {
    // Clears strValue, so that the value of an earlier prompt is not returned.
    CancelDimensionValue();
  }
  return g_NameDialog.strValue;
}

// Returns false after a message when the name is taken or the check failed. The result is written
// only once the check has passed, so a refusal leaves g_NameDialog as it was.
bool AcceptObjectName(const QString& name, const QString& databaseText) {
  if (g_NameDialog.bCheckExists == -1) {
    switch (Ask(ObjectExistsQuery(name))) {
      case CheckAnswer::Yes:
        ShowMessage(GetResString(4806) + name + GetResString(4807), GetResString(4808), MsgIcon::Exclamation);
        return false;
      case CheckAnswer::Failed: ShowCheckFailed(); return false;
      case CheckAnswer::No: break;
    }
  }
  g_NameDialog.strName = name;
  g_NameDialog.strDatabase = databaseText;
  g_bDialogCancelled = false;
  return true;
}

void CancelObjectName() {
  g_bDialogCancelled = true;
  g_NameDialog.strName.clear();
}

// Asks first whether the dimension exists, whatever bCheckExists says; that setting governs only
// the second question, whether the value is already there.
bool AcceptDimensionValue(const QString& value) {
  const QString dimension = g_NameDialog.strName;
  switch (Ask(ObjectExistsQuery(dimension))) {
    // A dimension that does not exist has no values to clash with; the prompt is accepted with an
    // empty value, which the caller sees just as after a cancel.
    case CheckAnswer::No: g_NameDialog.strValue.clear(); return true;
    case CheckAnswer::Failed: ShowCheckFailed(); return false;
    case CheckAnswer::Yes: break;
  }
  if (g_NameDialog.bCheckExists == -1) {
    // The dimension stands unquoted in the question, so only a plain name is sent.
    if (!IsPlainName(dimension)) {
      ShowMessage(QStringLiteral("The values of '") + dimension + QStringLiteral("' cannot be checked."), QString(),
                  MsgIcon::Exclamation);
      return false;
    }
    switch (Ask(DimensionValueQuery(dimension, value, g_NameDialog.strValueDatabase))) {
      case CheckAnswer::Yes:
        g_NameDialog.strValue.clear();
        ShowMessage(QLatin1Char('\'') + value + GetResString(3605), GetResString(3606), MsgIcon::Exclamation);
        return false;
      case CheckAnswer::Failed: ShowCheckFailed(); return false;
      case CheckAnswer::No: break;
    }
  }
  g_NameDialog.strValue = value;
  return true;
}

// Unlike CancelObjectName this leaves g_bDialogCancelled alone, so the empty value is the only
// sign of a cancel.
void CancelDimensionValue() { g_NameDialog.strValue.clear(); }
