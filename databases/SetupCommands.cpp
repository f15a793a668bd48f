/*
 * Carries out the setup menu commands by sending commands through RunDirector and reading the
 * outcome from the shared g_Session. The maintenance commands first ask the server for a count and
 * then open their window through the hooks in SetupWindows(). The reply helpers walk the rows of
 * the last reply, so they have to be called before another command is sent.
 */
#include "SetupCommands.h"

#include <QVariant>

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "NamePrompts.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextHelpers.h"
#include "clsQLA.h"

QString g_strLanguageScope;

namespace {

template <class F>
void Run(const F& f) {
  if (f) f();
}

// INIT of the selections and of the default relations: the server's count of installed
// dimensions opens the window, none gives the warning.
void OpenWhenInstalled(const QString& command, int warningId, int titleId, const std::function<void()>& show) {
  const bool sent = RunDirector(QString(), command);
  // A command that did not go through ends in the same warning as a count of 0.
  if (sent && InitCount(g_Session.strLogText) != 0) {
    Run(show);
    return;
  }
  ShowMessage(GetResString(warningId), GetResString(titleId), MsgIcon::Information);
}

}  // namespace

SetupWindowServices& SetupWindows() {
  static SetupWindowServices services;
  return services;
}

void ResetSetupWindows() { SetupWindows() = SetupWindowServices{}; }

void ShowDatabaseSetup() { Run(SetupWindows().ShowDatabaseSetup); }

void ShowSystemLanguages() {
  // Set before the window opens, because the installed hook reads the scope at that moment.
  g_strLanguageScope = QStringLiteral("SYSTEM");
  if (SetupWindows().ShowLanguages) SetupWindows().ShowLanguages(QString());
}

void MaintainSelections() {
  OpenWhenInstalled(QStringLiteral("Call vdl.SelMnt('INIT')"), 7741, 7742, SetupWindows().ShowSelections);
}

void MaintainDefaultRelations() {
  OpenWhenInstalled(QStringLiteral("Call vdl.RelMnt('INIT')"), 7727, 7728, SetupWindows().ShowDefaultRelations);
}

QString ShutdownProgramCommand(const QString& answer) {
  const QString program = answer.trimmed();
  // An answer of blanks alone counts as empty and assigns NA without quotes; " CLOSE " assigns
  // 'CLOSE'.
  if (program.isEmpty()) return QStringLiteral("TV_SYSCLOSEPRG = NA");
  return QStringLiteral("TV_SYSCLOSEPRG = '") + QuoteNestedString(program) + QStringLiteral("'");
}

void SetSystemShutdownProgram() {
  const QVariant current = FetchValue(QString(), QStringLiteral("TV_SYSCLOSEPRG"));
  // Type 7 is the text type, as in FieldText; for a value of another type the prompt starts empty.
  const QString shown = current.isValid() && g_Session.iValueType == 7 ? current.toString() : QString();
  QString noDatabase;
  const QString answer = PromptObjectName(GetResString(5521), GetResString(5522), 0, shown, 300, -1, false,
                                          noDatabase, 0, 81);
  // Without this return, cancelling could pass for an empty answer, which sets the program to NA.
  if (g_bDialogCancelled) return;
  // A refusal (TVADMIN not there, or held for writing elsewhere) is said, not swallowed.
  RunChecked(ShutdownProgramCommand(answer), 5521, MsgIcon::Exclamation);
}

int InitCount(const QString& log) {
  const double n = LeadingNumber(log);
  // The range is tested before the cast, since casting a double outside the int range is
  // undefined. 2147483648 therefore gives 0, and so does a NaN, which fails both comparisons.
  return n >= -2147483648.0 && n <= 2147483647.0 ? static_cast<int>(n) : 0;
}

QStringList ReplyEdgeTexts() {
  QStringList out;
  if (g_Session.iDataBlocks < 1) return out;
  const int32_t rows = g_Session.lEdgeValues;
  for (int32_t r = 1; r <= rows; ++r) {
    // Stops at the first row that can't be reached and returns the texts gathered so far.
    if (!MoveToRow(static_cast<int>(r))) break;
    out << g_Session.strEdgeValue;
  }
  return out;
}

QStringList ReplyRowTexts() {
  QStringList out;
  if (g_Session.iDataBlocks < 1) return out;
  const int32_t rows = g_Session.lEdgeValues;
  for (int32_t r = 1; r <= rows; ++r) {
    // The row is chosen before the field, and FieldText then reads what the two calls selected; a
    // failure of either ends the list early.
    if (!MoveToRow(static_cast<int>(r)) || !SelectField(1)) break;
    out << FieldText();
  }
  return out;
}

QString FieldText() {
  // NA is tested before the type, so an NA Boolean gives an empty text and not NO.
  if (g_Session.bNA) return QString();
  switch (g_Session.iValueType) {
    case 3: return g_Session.bValue != 0 ? QStringLiteral("YES") : QStringLiteral("NO");
    case 4: return QString::number(g_Session.lValue);
    // Nine significant digits for a float and seventeen for a double are enough to read the same
    // value back; 0.5 still comes out as 0.5.
    case 5: return QString::number(static_cast<double>(g_Session.sngValue), 'g', 9);
    case 6: return QString::number(g_Session.dblValue, 'g', 17);
    case 7: return g_Session.strValue;
    default: return QString();
  }
}

bool RunChecked(const QString& command, int titleId, MsgIcon icon) {
  if (!RunDirector(QString(), command)) return false;
  if (g_Session.strLogText.isEmpty()) return true;
  ShowMessage(JoinLines(g_Session.strLogText).trimmed(), titleId ? GetResString(titleId) : QString(), icon);
  return false;
}
