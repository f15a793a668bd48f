/*
 * Fills the hook tables at start-up, so that the definition window, the dictionary and the menu
 * can open these dialogs without knowing their classes. Most hooks open a dialog or pass a rule
 * function the means to open one. The formatting formula dialog takes two calls instead: one loads
 * it and keeps it in a static slot, the other takes it out and shows it.
 */
#include "FormatWindows.h"

#include <memory>

#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnReachThrough.h"
#include "DfnWindow.h"
#include "DictionaryWindows.h"
#include "MenuCommands.h"
#include "WindowHelpers.h"
#include "frmDataDFmt.h"
#include "frmIQSel.h"
#include "frmSQL.h"
#include "frmSQLCnct.h"
#include "frmSQLSetup.h"
#include "frmSparse.h"

namespace {

// The window a dialog of the definition window is modal over: the definition window when it
// is open, else the main window.
QWidget* DialogParent() {
  // The cast gives nullptr when no view is open as well as when the view is not a widget; both
  // fall back to the main window.
  if (auto* window = dynamic_cast<QWidget*>(dfn::ActiveDfnView())) return window;
  return MainWindow();
}

// The formatting formula dialog loaded and not yet shown.
std::unique_ptr<frmDataDFmt>& LoadedFmtFormulaForm() {
  static std::unique_ptr<frmDataDFmt> form;
  return form;
}

}  // namespace

void InstallFormatWindows() {
  DictionaryWindowServices& windows = DictionaryWindows();
  windows.ShowFmtFormulaForm = [](const QString& mode, const QString& name, const QString& database,
                                  const QStringList& dimensions) {
    auto& form = LoadedFmtFormulaForm();
    // Replaces, and so destroys, a dialog that was loaded earlier but not shown. As form refers to
    // the slot itself, a failed Load must empty it, or the show step would find that dialog.
    form = std::make_unique<frmDataDFmt>(DialogParent());
    if (form->Load(mode, name, database, dimensions)) return true;
    form.reset();
    return false;
  };
  dfn::DfnHooks& hooks = dfn::Hooks();
  hooks.Buttons[6] = [](dfn::DfnForm& form) { frmSparse::ShowModal(form, DialogParent()); };
  // The relational reach-through of a formula.
  hooks.Buttons[5] = [](dfn::DfnForm& form) {
    dfn::SqlConnectClicked(form, [] { ShowSqlConnectionsDialog(DialogParent()); });
  };
  hooks.Buttons[17] = [](dfn::DfnForm& form) {
    dfn::MapDataClicked(form, [&form](dfn::SqlMapping& m) { frmSQL::ShowModal(form, m, DialogParent()); });
  };
  hooks.Buttons[16] = [](dfn::DfnForm& form) {
    dfn::SelScriptClicked(form, [&form](dfn::SqlScript& s) { frmIQSel::ShowModal(form, s, DialogParent()); });
  };
  hooks.InstallSqlFormula = [](dfn::DfnForm& form) { return dfn::InstallSqlFormula(form); };
  hooks.SqlFormulaEquation = [](dfn::DfnForm& form) {
    return dfn::SqlFormulaEquation(form.txtDfn(0).text.trimmed(), form.lstDfn(1).Texts());
  };
  hooks.UnloadSqlDialogs = [](bool scriptToo) { dfn::UnloadSqlDialogs(scriptToo); };
  MenuHooks().ShowSqlSetup = [] { frmSQLSetup::ShowModal(MainWindow()); };
  windows.ShowLoadedFmtFormulaForm = [] {
    // Moving the dialog out empties the slot, so it is destroyed when this returns, and another
    // call without a new load shows nothing.
    std::unique_ptr<frmDataDFmt> form = std::move(LoadedFmtFormulaForm());
    if (form) form->ShowModal();
  };
}
