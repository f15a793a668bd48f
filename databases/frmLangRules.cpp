/*
 * Builds the vdl.LangMnt calls and keeps the language list, the selection and the current entry in
 * step with the server's answers. Each action sends one command through RunDirector and then looks
 * at g_Session.strLogText, where any text means a refusal or a warning. Answers are read from the
 * session's current reply, so they must be taken before another command is sent.
 */
#include "frmLangRules.h"

#include "CommandChannel.h"
#include "CommandText.h"
#include "NamePrompts.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SetupCommands.h"
#include "UserInteraction.h"

namespace {

// `middle` is inserted as it stands and must hold three arguments, the action and two more, with
// names already quoted by the caller. Listing gives the scope, then 'LIST', NA, NA, then the
// database.
QString LangCall(const QString& scope, const QString& middle, const QString& database) {
  return QStringLiteral("Call vdl.LangMnt(") + QuoteNestedArgument(scope) + QLatin1Char(',') + middle +
         QStringLiteral(", ") + QuoteNestedArgument(database) + QLatin1Char(')');
}

}  // namespace

QString LanguageListCommand(const QString& scope, const QString& database) {
  return LangCall(scope, QStringLiteral("'LIST', NA, NA"), database);
}

// Here the language is the third of the middle arguments; for adding and deleting it is the
// second.
QString CurrentLanguageCommand(const QString& scope, const QString& language, const QString& database) {
  return LangCall(
      scope,
      QStringLiteral("'CURLANG', na,") + (language.isEmpty() ? QStringLiteral("NA") : QuoteNestedArgument(language)),
      database);
}

QString DeleteLanguageCommand(const QString& scope, const QString& language, const QString& database) {
  return LangCall(scope, QStringLiteral("'DELETE',") + QuoteNestedArgument(language) + QStringLiteral(", NA"),
                  database);
}

QString AddLanguageCommand(const QString& scope, const QString& language, const QString& database) {
  return LangCall(scope, QStringLiteral("'ADD',") + QuoteNestedArgument(language.toUpper()) + QStringLiteral(",NA"),
                  database);
}

QString LanguageSetup::Caption() const { return GetResString(SystemScope() ? 6913 : 6912); }

int LanguageSetup::HelpContextId() const { return SystemScope() ? 79 : 18; }

QStringList LanguageSetup::Entries() const { return QStringList{QString::fromLatin1(kWindowsDefault)} + m_languages; }

// The combo has one entry more at its top, so list position 0 gives 1, and the -1 of a missing
// language gives 0.
int LanguageSetup::EntryOf(const QString& language) const {
  const qsizetype i = m_languages.indexOf(language);
  return i < 0 ? 0 : static_cast<int>(i) + 1;
}

// Everything is reset first, so a failed call or a logged message leaves no languages, no
// selection and entry 0.
void LanguageSetup::Load() {
  BusyLevel busy;
  m_dimension.clear();
  m_languages.clear();
  m_selected = -1;
  m_current = 0;
  if (!RunDirector(QString(), LanguageListCommand(m_scope, m_database))) return;
  if (!g_Session.strLogText.isEmpty()) {
    ShowMessage(g_Session.strLogText.trimmed(), Caption(), MsgIcon::Exclamation);
    return;
  }
  if (SelectDataBlock(1)) {
    m_dimension = g_Session.strEdgeName;
    m_languages = ReplyEdgeTexts();
  }
  if (!m_languages.isEmpty()) m_selected = 0;
  // Needs m_languages filled, since EntryOf searches it. If any step of the chain fails, the
  // current entry stays 0.
  if (SelectDataBlock(2) && MoveToRow(1) && SelectField(1)) m_current = EntryOf(FieldText());
}

void LanguageSetup::SelectLanguage(int row) { m_selected = row >= 0 && row < m_languages.size() ? row : -1; }

void LanguageSetup::PickCurrent(int entry) {
  // The upper bound is included because of the extra first entry: two languages allow 0 to 2.
  if (entry < 0 || entry > m_languages.size()) return;
  m_current = entry;
  BusyLevel busy;
  const QString language = entry == 0 ? QString() : m_languages[entry - 1];
  if (!RunDirector(QString(), CurrentLanguageCommand(m_scope, language, m_database))) return;
  if (!g_Session.strLogText.isEmpty())
    ShowMessage(g_Session.strLogText.trimmed(), GetResString(6909), MsgIcon::Information);
}

void LanguageSetup::Delete() {
  if (m_selected < 0) return;
  // Copied, because the list entry is removed further down.
  const QString name = m_languages[m_selected];
  if (UI().MessageBox(GetResString(6910) + name + QLatin1Char('?'), GetResString(6911), MsgIcon::Question,
                      MsgButtons::YesNo) != MsgAnswer::Yes)
    return;
  BusyLevel busy;
  if (RunDirector(QString(), DeleteLanguageCommand(m_scope, name, m_database)) && g_Session.strLogText.isEmpty()) {
    // The reply to the delete names the language now current; without a data block the text is
    // empty. The entry is looked up again after the removal because positions shift: with the
    // first language gone, entry 3 becomes 2.
    const QString current = g_Session.iDataBlocks > 0 ? FieldText() : QString();
    m_languages.removeAt(m_selected);
    m_selected = -1;
    m_current = EntryOf(current);
  }
  // Only a successful delete has set the selection to -1; the first remaining language is then
  // selected. After a failure the old selection stands.
  if (m_selected < 0 && !m_languages.isEmpty()) m_selected = 0;
}

void LanguageSetup::Add() {
  // Each installed database has its own language dimension: the check asks the one being set up.
  const QString typed = PromptDimensionValue(GetResString(3608), GetResString(3612), m_dimension, -1, QString(), 0, 61,
                                             SystemScope() ? QString() : m_database);
  if (typed.isEmpty()) return;
  const QString name = typed.toUpper();
  BusyLevel busy;
  if (!RunDirector(QString(), AddLanguageCommand(m_scope, name, m_database)) || !g_Session.strLogText.isEmpty())
    return;
  // Appending at the end leaves the earlier positions alone, so m_selected and m_current stay
  // valid.
  m_languages << name;
  if (m_selected < 0) m_selected = 0;
}
