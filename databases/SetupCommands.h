#pragma once
// The menu commands of the database setup, the languages, the saved selections, the
// default relations and the system shutdown program, and the windows they open.
//
// The windows are reached through SetupWindows(), which the forms fill at start-up (an
// empty entry opens nothing); tests put recording fakes there. The logic of each window is
// in its rules pair (frmDBSetupRules.h, frmDBPropRules.h, frmLangRules.h, frmSelRules.h,
// frmRelRules.h), so every command text and every decision runs without a window.
#include <QString>
#include <QStringList>
#include <functional>

#include "UserInteraction.h"

struct SetupWindowServices {
  // Each shows its window modally and returns when it has closed.
  std::function<void()> ShowDatabaseSetup;                            // frmDBSetup
  std::function<void(const QString& database)> ShowDatabaseProperties;  // frmDBProp
  std::function<void(const QString& database)> ShowLanguages;          // frmLang, in g_strLanguageScope
  std::function<void()> ShowSelections;                               // frmSel
  std::function<void()> ShowDefaultRelations;                         // frmRel
};
SetupWindowServices& SetupWindows();
void ResetSetupWindows();

// The scope frmLang works in: "SYSTEM" (System > Language) or "DATABASE" (the Language
// button of the database setup, for the database chosen there).
extern QString g_strLanguageScope;

// File > Setup.
void ShowDatabaseSetup();
// System > Language: the system's languages.
void ShowSystemLanguages();
// Dictionary > Selections... and Default Relation...: the window opens only when the
// server counts installed dimensions (INIT); else the warning.
void MaintainSelections();
void MaintainDefaultRelations();
// System > Shutdown Program.
void SetSystemShutdownProgram();

// The assignment of the shutdown program: the answer trimmed and quoted, or NA for an
// empty answer.
QString ShutdownProgramCommand(const QString& answer);

// Helpers of the setup windows' replies.
// The number an INIT answers in its log, its leading number ("3\n" gives 3); 0 for an
// empty or other text.
int InitCount(const QString& log);
// The edge texts of block 1's rows (1 .. lEdgeValues) of the last reply.
QStringList ReplyEdgeTexts();
// The field-1 texts of block 1's rows of the last reply.
QStringList ReplyRowTexts();
// The selected field's value at the current row as text, whatever its type: texts as they
// are, whole numbers in digits, other numbers in their shortest form, Booleans YES or NO,
// NA and a value of no type "".
QString FieldText();
// One busy level for a scope (UI().SetBusy(0) ... SetBusy(-1)).
class BusyLevel {
 public:
  BusyLevel() { UI().SetBusy(0); }
  ~BusyLevel() { UI().SetBusy(-1); }
  BusyLevel(const BusyLevel&) = delete;
  BusyLevel& operator=(const BusyLevel&) = delete;
};

// Runs a Director command and tells whether it worked: it went through and left an empty
// log. A log is shown, on one line, under the title (a string id; 0 for the program's
// title) with the icon; a command that did not go through was reported by RunDirector.
bool RunChecked(const QString& command, int titleId, MsgIcon icon);
