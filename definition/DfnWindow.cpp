/*
 * Carries one definition window from opening to unload. Both openers set the mode and type globals
 * first, because the load and layout steps branch on them, then wire the events, fill the controls
 * and end in Show. An existing object is also fetched from the server before anything is shown,
 * and a failed fetch unloads the form again. While the window is up, g_open tells the rest of the
 * program which form and view are active, and lets CloseStep and Show agree on who runs the unload
 * steps.
 */
#include "DfnWindow.h"

#include <optional>

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DfnCheckBoxes.h"
#include "DfnControls.h"
#include "DfnDataFormats.h"
#include "DfnDefine.h"
#include "DfnFields.h"
#include "DfnHooks.h"
#include "DfnLayout.h"
#include "DfnNumberFormat.h"
#include "DfnProperties.h"
#include "DfnState.h"
#include "DfnValuesTab.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace dfn {

namespace {

// Both pointers are borrowed: the form lives on the opener's stack and the view belongs to Show,
// so they hold only until Show resets the record.
struct OpenWindow {
  DfnForm* form = nullptr;
  IDfnView* view = nullptr;
  // Set by CloseStep when it does the unloading itself, so that Show does not do it again.
  bool unloaded = false;
};

OpenWindow g_open;

// A kind in neither branch, such as RELATION, leaves the list empty.
void FillDataTypes(DfnForm& f, const QString& kind) {
  ComboBox& types = f.cboDfn(1);
  if (kind == QLatin1String("DIMENSION")) {
    for (const char* t : {"Text", "ID", "Integer", "Day", "Week", "Month", "Quarter", "Year", "Conjoint"})
      f.AddItem(types, QString::fromLatin1(t));
  } else if (IsOneOf(kind, {"FORMULA", "VARIABLE", "PROGRAM"})) {
    // NONE has to be added first, because the selection below picks index 0.
    if (kind == QLatin1String("PROGRAM")) f.AddItem(types, QStringLiteral("NONE"));
    for (const char* t : {"Boolean", "Date", "Decimal", "ID", "Integer", "Shortdecimal", "Shortinteger", "Text"})
      f.AddItem(types, QString::fromLatin1(t));
    if (kind == QLatin1String("PROGRAM")) f.SetListIndex(types, 0);
  }
}

// In EDIT mode the database cannot be chosen, so it is only a label; in DEFINE mode the attached
// databases are listed with the current one selected.
void FillDatabases(DfnForm& f) {
  const QString selected = GetSelectedDatabase();
  if (!g_bDefineMode) {
    f.Get("lblDBName").caption = selected;
    return;
  }
  ComboBox& list = f.cboDfn(0);
  for (const AttachedDatabase& db : g_aAttachedDbs)
    if (!db.strName.isEmpty()) f.AddItem(list, db.strName);
  f.SetListIndex(list, list.Find(selected));
}

// Shows the window until it has been unloaded.
void Show(DfnForm& f) {
  // Without a MakeView hook nothing is shown and the form goes straight on to its unload.
  std::unique_ptr<IDfnView> view = Hooks().MakeView ? Hooks().MakeView(f) : nullptr;
  g_open = OpenWindow{&f, view.get(), false};
  if (view) view->ShowModal();
  // Covers a window that ended without passing through CloseStep.
  if (!g_open.unloaded) UnloadDfnForm(f);
  g_open = OpenWindow{};
}

QString PropertyCommand(const QString& name) {
  return QStringLiteral("Call vdl.GetProperty('") + QuoteNestedString(name) + QStringLiteral("', 'ALL','STANDARD','EDIT')");
}

// Gives back the busy level that the edit command entered. Both ways out of OpenDefinition call it
// exactly once, and the successful one does so before the modal showing, so the window does not
// sit under a busy pointer.
void LeaveEditCommand() {
  UI().SetBusy(-1);
  if (BrowserHooks().EnableMainMenus) BrowserHooks().EnableMainMenus();
}

}  // namespace

DfnForm* ActiveDfnForm() { return g_open.form; }
IDfnView* ActiveDfnView() { return g_open.view; }

void InstallDfnEvents(DfnForm& f) {
  f.events.change = [](DfnForm& form, Control& c) {
    if (c.name == QLatin1String("txtDfn")) TextBoxChanged(form, c.index);
    else if (c.name == QLatin1String("cboDfn")) FormatBoxChanged(form, c.index);
  };
  f.events.click = [](DfnForm& form, Control& c) {
    // The format tab is asked first; a click it reports as handled must not reach the handlers
    // below.
    if (FormatTabClicked(form, c)) return;
    if (c.name == QLatin1String("cboDfn")) ComboClicked(form, c.index);
    else if (c.name == QLatin1String("chkDfn")) CheckBoxClicked(form, c.index);
    else if (c.name == QLatin1String("optDfn")) OptionClicked(form, c.index);
    else if (c.name == QLatin1String("lstDfn")) ListClicked(form, c.index);
    else if (c.name == QLatin1String("cmdDfn")) ButtonClicked(form, c.index);
    else if (c.name == QLatin1String("cboPage") && Hooks().FetchTablePage) Hooks().FetchTablePage(form, form.tag);
  };
  f.events.dblClick = [](DfnForm& form, Control& c) {
    if (FormatTabDoubleClicked(form, c)) return;
    if (c.name == QLatin1String("lstDfn")) ListDoubleClicked(form, c.index);
  };
  f.events.tabClick = [](DfnForm& form) { TabSwitch(form); };
  InstallValuesTabEvents(f);
}

void OpenNewDefinition(int kind) {
  const QString text = DfnKindText(kind);
  // Returning here leaves the mode and type globals as they were.
  if (text.isEmpty()) return;
  DfnForm f;
  {
    // The guard ends with this block, before Show starts waiting for the user.
    HourglassGuard hourglass;
    g_bDefineMode = true;
    g_strDfnObjType = text;
    InstallDfnEvents(f);
    LoadDfnForm(f);
    LayoutDfnForm(f, text, QStringLiteral("DEFINE"));
  }
  Show(f);
}

void OpenDefinition(const QString& name, const QString& kind) {
  DfnForm f;
  // Held in an optional so that it can be ended early: the message box and the modal window below
  // both wait for the user while this function is still running.
  std::optional<HourglassGuard> hourglass(std::in_place);
  UI().ShowStatus(GetResString(7311) + name + QStringLiteral("..."));
  g_aTableSlots = QVector<TableSlot>(2);
  // Stays set until the property reply has been applied. It is a global that outlives this form,
  // so the failure branch has to clear it too.
  g_bDfnLoading = true;
  g_bDefineMode = false;
  g_strDfnObjType = kind.toUpper();
  InstallDfnEvents(f);
  LoadDfnForm(f);
  f.SetText(f.txtDfn(0), name.toLower());
  LayoutDfnForm(f, kind, QStringLiteral("EDIT"));
  const bool ran = RunDirector(QString(), PropertyCommand(name));
  if (!ran || !g_Session.strLogText.isEmpty()) {
    // Nothing to show of the object: the window is not opened empty.
    g_bDfnLoading = false;
    hourglass.reset();
    UI().ShowStatus(GetResString(7312));
    // If the command did not run, RunDirector has already said so; only a refusal that the server
    // logged is shown here.
    if (ran) UI().MessageBox(JoinLines(g_Session.strLogText), GetResString(7302), MsgIcon::Exclamation, MsgButtons::Ok);
    UnloadDfnForm(f);
    LeaveEditCommand();
    return;
  }
  DfnPropertyTarget target(f);
  ApplyPropertyReply(target);
  g_bDfnLoading = false;
  if (g_bGeneralMode && IsOneOf(g_strDfnObjType, {"FORMULA", "VARIABLE"})) RebuildCurrencyPatterns(f);
  hourglass.reset();
  UI().ShowStatus(GetResString(7312));
  // SHORTDECIMAL counts as DECIMAL here, as it does when the type is chosen in DEFINE mode.
  const bool decimal = IsOneOf(f.cboDfn(1).text.toUpper(), {"DECIMAL", "SHORTDECIMAL"});
  f.cboDfn(2).enabled = decimal;
  f.cboDfn(9).enabled = decimal;
  LeaveEditCommand();
  Show(f);
}

void LoadDfnForm(DfnForm& f) {
  LoadCaptions(f);
  f.m_bValuesLoaded = false;
  const QString kind = g_strDfnObjType;
  if (kind == QLatin1String("DIMENSION")) {
    g_bRecalcAllHierarchies = false;
    f.AddItem(f.cboDfn(10), GetResString(3473));
    f.AddItem(f.cboDfn(10), GetResString(3474));
    // Down until the properties say otherwise: a dimension without a drill direction drills down.
    f.cboDfn(10).listIndex = 1;
  }
  if (g_bDefineMode) {
    FillDataTypes(f, kind);
    f.chkDfn(0).value = true;  // a new object is user visible unless the user says otherwise
    f.chkDfn(1).enabled = false;  // Hierarchical only while Install is ticked
  }
  if (g_bGeneralMode && IsOneOf(kind, {"FORMULA", "VARIABLE", "PROGRAM"})) {
    // The former flag is put back instead of cleared: during OpenDefinition it is already true and
    // must remain so until the properties have arrived.
    const bool loading = g_bDfnLoading;
    g_bDfnLoading = true;
    FillNumberFormatLists(f);
    if (g_bDefineMode) LoadDefaultNumberFormat(f);
    g_bDfnLoading = loading;
  }
  FillDatabases(f);
  g_astrSortFields.clear();
  for (int id = 3468; id <= 3472; ++id) g_astrSortFields << GetResString(id);
  if (!g_bDefineMode) {
    ComboBox& formulas = f.Combo("cboDftFormula");
    f.AddItem(formulas, QStringLiteral("NONE"));
    f.SetListIndex(formulas, 0);
  }
}

void ActivateDfnForm(DfnForm& f, bool firstShowing) {
  f.m_bTextChanged = false;
  // TabSwitch returns the tab control to this tab when a click arrives in the middle of a switch.
  f.m_iShownTab = f.tabDfn().currTab;
  if (!g_bDefineMode && g_strDfnObjType == QLatin1String("RELATION"))
    if (IDfnView* view = ActiveDfnView()) view->SetFocus(f.cmdDfn(0));
  // The marks of a format being edited live on while the user is in one of the window's own
  // dialogs; only a new opening starts without them.
  if (firstShowing && IsOneOf(g_strDfnObjType, {"FORMULA", "VARIABLE"})) ClearNumberFormatMarks(f);
  UI().SetBusy(-1);
}

void TabSwitch(DfnForm& f) {
  IndexTab& tab = f.tabDfn();
  // A switch may wait for the server, and a click arriving meanwhile would start a second one
  // inside it. Such a click is undone by selecting the tab of the running switch again.
  if (f.m_bSwitchingTab) {
    tab.currTab = f.m_iShownTab;
    if (f.onChanged) f.onChanged();
    return;
  }
  const int t = tab.currTab;
  f.m_bSwitchingTab = true;
  f.m_iShownTab = t;
  UI().SetBusy(0);
  ShowTabPanel(f);
  const QString kind = g_strDfnObjType;
  const bool dataTab = (IsOneOf(kind, {"FORMULA", "VARIABLE"}) && t == 3) || (kind == QLatin1String("RELATION") && t == 2);
  // The data table is opened on the first visit only. A later visit fetches the page again just
  // for a formula whose equation has changed, while a dimension's values hook is called at each
  // visit to its tab.
  if (!g_bDefineMode && dataTab && !f.m_bValuesLoaded) {
    if (Hooks().OpenDataTable) Hooks().OpenDataTable(f, f.txtDfn(0).text, kind);
    f.m_bValuesLoaded = true;
  } else if (!g_bDefineMode && kind == QLatin1String("FORMULA") && t == 3 && f.m_bEquationChanged) {
    if (Hooks().FetchTablePage) Hooks().FetchTablePage(f, f.tag);
    f.m_bEquationChanged = false;
  } else if (!g_bDefineMode && kind == QLatin1String("DIMENSION") && t == 2) {
    if (Hooks().ShowDimensionValues) Hooks().ShowDimensionValues(f);
  }
  // Pairs with SetBusy(0) above. Every branch comes through here, since a flag left set would turn
  // back all later tab clicks.
  UI().SetBusy(-1);
  f.m_bSwitchingTab = false;
}

// Closes the window unless the user, asked about unsent input in DEFINE mode, answers Yes to stay.
// In EDIT mode there is no question at this point.
void CloseStep(DfnForm& f) {
  if (g_bDefineMode && g_bDfnChanged) {
    const MsgAnswer answer =
        UI().MessageBox(GetResString(3399), GetResString(3400), MsgIcon::Question, MsgButtons::YesNo);
    if (answer == MsgAnswer::Yes) {
      g_bDialogCancelled = true;  // the window stays: a close request is refused
      return;
    }
  }
  UI().Yield();
  // Marked before the view is told to unload, because Show goes on once the modal loop ends and
  // would otherwise run the unload steps again.
  if (g_open.form == &f) g_open.unloaded = true;
  UnloadDfnForm(f);
  if (g_open.form == &f && g_open.view) g_open.view->Unload();
  if (Hooks().UnloadSqlDialogs) Hooks().UnloadSqlDialogs(true);
}

void UnloadDfnForm(DfnForm& f) {
  g_aTableSlots.clear();
  if (g_strDfnObjType == QLatin1String("DIMENSION")) {
    // The recalculation question depends on the hierarchy state and comes while the value lists
    // still exist, so it must precede both KillVList and the reset of the state.
    if (g_HierState.bChanged && Hooks().PromptRecalcHierarchy) Hooks().PromptRecalcHierarchy(f);
    if (!f.Get("lstHier").tag.isEmpty() && Hooks().KillVList) {
      Hooks().KillVList(0);
      Hooks().KillVList(1);
    }
    g_HierState = DimHierarchyState{};
  }
  g_astrSortFields.clear();
}

}  // namespace dfn
