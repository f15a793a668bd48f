/*
 * Routes the browser's selected object to the window that can define, edit or run it, choosing by
 * the object's type and by properties fetched from the server. The windows are reached through
 * hooks that may be empty, and the availability tests look at those same hooks. Editing disables
 * the menus and enters the busy level before the choice and undoes both at the end. The question
 * builders and the log trimming also serve the copy, rename and delete commands.
 */
#include "DictionaryCommands.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DictionaryDialogs.h"
#include "DictionaryWindows.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace {

QString S(int id) { return GetResString(id); }

void RefreshInspectorHook() {
  if (BrowserHooks().RefreshInspector) BrowserHooks().RefreshInspector();
}

void DisableMenus() {
  if (BrowserHooks().DisableMainMenus) BrowserHooks().DisableMainMenus();
}

void EnableMenus() {
  if (BrowserHooks().EnableMainMenus) BrowserHooks().EnableMainMenus();
}

QString Question(const QString& start, const QString& name) {
  // start must end with an opening quote, since the closing quote and bracket are added here. For
  // an object named units, the start Obj(Type ' becomes Obj(Type 'units').
  return start + QuoteLiteral(name) + QStringLiteral("')");
}

// The definition window in edit mode; it leaves the busy level and enables the menus itself.
void OpenInDefinitionWindow(const QString& name, const QString& type) {
  const DictionaryWindowServices& w = DictionaryWindows();
  // Without the window there is nothing to refresh, so the inspector is left alone too.
  if (!w.OpenDefinition) return;
  w.OpenDefinition(name, type);
  RefreshInspectorHook();
}

void EditFormula(const QString& name) {
  const DictionaryWindowServices& w = DictionaryWindows();
  // A formula without the FORMATFOR property is an ordinary one and goes to the definition window
  // like a variable.
  if (!IsNonZeroAnswer(FetchValue(QStringLiteral("LOCAL"), FormatForQuestion(name)))) {
    OpenInDefinitionWindow(name, QStringLiteral("FORMULA"));
    return;
  }
  // A formatting formula: its own dialog, shown once the busy level is left.
  const bool loaded = w.ShowFmtFormulaForm && w.ShowFmtFormulaForm(QStringLiteral("EDIT"), name, QString(), {});
  // Loading and showing are separate steps so that the busy level is left and the menus are back
  // in between, before the dialog appears.
  UI().SetBusy(-1);
  EnableMenus();
  // A form that failed to load is not shown, but the inspector is refreshed either way.
  if (loaded && w.ShowLoadedFmtFormulaForm) w.ShowLoadedFmtFormulaForm();
  RefreshInspectorHook();
}

void EditProgram(const QString& name) {
  // A stripped program ends with a message, and the editor is not opened for it.
  if (IsNonZeroAnswer(FetchValue(QStringLiteral("LOCAL"), StrippedQuestion(name)))) {
    ShowMessage(S(7734) + name + S(7735), QString(), MsgIcon::Exclamation);
    return;
  }
  if (DictionaryWindows().OpenCodeEditor) DictionaryWindows().OpenCodeEditor(name);
}

}  // namespace

QString FormatForQuestion(const QString& name) { return Question(QStringLiteral("obj (hasproperty 'FORMATFOR' '"), name); }
QString StrippedQuestion(const QString& name) { return Question(QStringLiteral("obj (stripped '"), name); }
QString TypeQuestion(const QString& name) { return Question(QStringLiteral("Obj(Type '"), name); }
QString DataFileQuestion(const QString& name) { return Question(QStringLiteral("Obj (property 'DLFILE' '"), name); }

QString ShownLogText() {
  // Works on a copy, so g_Session keeps the full text. Line ends at the very end are all removed,
  // those inside stay: a log of two lines, each ended by CR LF, keeps the break between them.
  QString log = g_Session.strLogText;
  while (log.endsWith(QLatin1Char('\n')) || log.endsWith(QLatin1Char('\r'))) log.chop(1);
  return log;
}

bool DefineAvailable() { return bool(DictionaryWindows().OpenNewDefinition); }

bool EditAvailable(const QString& type) {
  const QString t = type.toUpper();
  const DictionaryWindowServices& w = DictionaryWindows();
  if (t == QLatin1String("DIMENSION") || t == QLatin1String("RELATION") || t == QLatin1String("VARIABLE") ||
      t == QLatin1String("FORMULA"))
    return bool(w.OpenDefinition);
  if (t == QLatin1String("MODEL") || t == QLatin1String("PROGRAM")) return bool(w.OpenCodeEditor);
  // VALUESET counts as available because editing it just shows a message and needs no window. An
  // empty or unlisted type gives false.
  return t == QLatin1String("VALUESET");
}

void DefineNewObject(int kind) {
  // Kinds run from 0 to 6; a number outside that range or a missing window makes the command do
  // nothing.
  if (kind < 0 || kind > 6 || !DictionaryWindows().OpenNewDefinition) return;
  DictionaryWindows().OpenNewDefinition(kind);
  RefreshInspectorHook();
}

void EditSelectedObject() {
  DisableMenus();
  UI().SetBusy(0);
  const QString name = GetSelectedItemText();
  // Capitalised because the comparisons below are exact. A type that matches none of them opens
  // nothing and falls through to the restoring lines.
  const QString type = GetSelectedObjectType().toUpper();
  if (type == QLatin1String("DIMENSION") || type == QLatin1String("RELATION") || type == QLatin1String("VARIABLE")) {
    OpenInDefinitionWindow(name, type);
  } else if (type == QLatin1String("FORMULA")) {
    EditFormula(name);
  } else if (type == QLatin1String("MODEL")) {
    if (DictionaryWindows().OpenCodeEditor) DictionaryWindows().OpenCodeEditor(name);
  } else if (type == QLatin1String("PROGRAM")) {
    EditProgram(name);
  } else if (type == QLatin1String("VALUESET")) {
    ShowMessage(S(7736), S(7737), MsgIcon::Information);
  }
  // Needed for the branches that open no window, such as a value set or a stripped program;
  // without it the menus would stay disabled.
  EnableMenus();
  UI().SetBusy(-1);
}

void ExecuteSelectedObject() {
  const QString name = GetSelectedItemText().toUpper();
  const QString type = FetchValue(QStringLiteral("Local"), TypeQuestion(name)).toString();
  const QString dataFile = FetchValue(QStringLiteral("Local"), DataFileQuestion(name)).toString();
  // A filled DLFILE property marks a data loader and takes precedence over the type.
  if (!dataFile.isEmpty()) {
    // ShowRunLoader takes no argument, so the loader's name is left for it in this global.
    g_strCommand = name;
    if (DictionaryWindows().ShowRunLoader) {
      DictionaryWindows().ShowRunLoader();
    } else {
      ShowMessage(name + QStringLiteral(" is a data loader, and the loader's run window is not available."), QString(),
                  MsgIcon::Information);
    }
    return;
  }
  // A program named REPORT becomes Call REPORT; an object of another type is preset as its bare
  // name. The text is handed to the command window and not run here.
  const QString command = type.toUpper() == QLatin1String("PROGRAM") ? QStringLiteral("Call ") + name : name;
  if (DictionaryDialogs().ShowCommandWindow) DictionaryDialogs().ShowCommandWindow(command);
}
