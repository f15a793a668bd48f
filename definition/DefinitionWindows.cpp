/*
 * Fills the hooks through which the definition window's rules open real windows. Nothing is shown
 * while InstallDefinitionWindows runs; the lambdas act when their hook is called and look up the
 * active form at that moment. The value dialogs go through ShowOverDefinition, which runs one and
 * then brings the form up to date.
 */
#include "DefinitionWindows.h"

#include <QApplication>

#include "DfnControls.h"
#include "DfnEdits.h"
#include "DfnHooks.h"
#include "DfnValueDialogs.h"
#include "DfnValuesTab.h"
#include "DfnWindow.h"
#include "DictionaryWindows.h"
#include "FormatWindows.h"
#include "WindowHelpers.h"
#include "frmAddIntDim.h"
#include "frmAddTime.h"
#include "frmAddVal.h"
#include "frmCalc.h"
#include "frmDfn.h"
#include "frmLvl.h"
#include "frmSort.h"

namespace {

// A dialog of the definition window, modal over it; the window's activation steps run
// again when it has closed.
template <class Dialog, class... Args>
void ShowOverDefinition(Args&&... args) {
  {
    // The inner block destroys the dialog before the activation steps run. The parent is the last
    // constructor argument: the modal widget active before this dialog, or null if there is none.
    Dialog dialog(std::forward<Args>(args)..., QApplication::activeModalWidget());
    dialog.exec();
  }
  // Looked up after the dialog has closed, so a form that is no longer active is not touched.
  if (dfn::DfnForm* form = dfn::ActiveDfnForm()) {
    dfn::ActivateDfnForm(*form, false);
    if (form->onChanged) form->onChanged();
  }
}

void InstallValueDialogs() {
  dfn::ValuesTabDialogs& d = dfn::ValueDialogs();
  d.ShowAddTime = [] { ShowOverDefinition<frmAddTime>(); };
  d.ShowAddIntDim = [] { ShowOverDefinition<frmAddIntDim>(); };
  d.ShowAddVal = [] { ShowOverDefinition<frmAddVal>(); };
  d.ShowSort = [] { ShowOverDefinition<frmSort>(); };
  d.ShowCalc = [] { ShowOverDefinition<frmCalc>(); };
  d.ShowLevels = [] {
    dfn::DfnForm* form = dfn::ActiveDfnForm();
    // The chosen hierarchy is read before the dialog opens; without a form it is an empty text.
    ShowOverDefinition<frmLvl>(form ? form->Combo(QStringLiteral("cboHier")).text : QString());
  };
}

}  // namespace

void InstallDefinitionWindows() {
  dfn::InstallImmediateEdits();
  dfn::Hooks().MakeView = [](dfn::DfnForm& form) -> std::unique_ptr<dfn::IDfnView> {
    return std::make_unique<frmDfn>(form, MainWindow());
  };
  dfn::InstallValuesTab();
  InstallValueDialogs();
  DictionaryWindowServices& windows = DictionaryWindows();
  windows.OpenNewDefinition = [](int kind) { dfn::OpenNewDefinition(kind); };
  windows.OpenDefinition = [](const QString& name, const QString& type) { dfn::OpenDefinition(name, type); };
  InstallFormatWindows();
}
