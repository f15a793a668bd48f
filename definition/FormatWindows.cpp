#include "FormatWindows.h"

#include <memory>

#include "DfnHooks.h"
#include "DfnWindow.h"
#include "DictionaryWindows.h"
#include "WindowHelpers.h"
#include "frmDataDFmt.h"
#include "frmSparse.h"

namespace {

// The window a dialog of the definition window is modal over: the definition window when it
// is open, else the main window.
QWidget* DialogParent() {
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
    form = std::make_unique<frmDataDFmt>(DialogParent());
    if (form->Load(mode, name, database, dimensions)) return true;
    form.reset();
    return false;
  };
  dfn::Hooks().Buttons[6] = [](dfn::DfnForm& form) { frmSparse::ShowModal(form, DialogParent()); };
  windows.ShowLoadedFmtFormulaForm = [] {
    std::unique_ptr<frmDataDFmt> form = std::move(LoadedFmtFormulaForm());
    if (form) form->ShowModal();
  };
}
