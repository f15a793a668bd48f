#include "DefinitionWindows.h"

#include "DfnEdits.h"
#include "DfnHooks.h"
#include "DfnWindow.h"
#include "DictionaryWindows.h"
#include "FormatWindows.h"
#include "WindowHelpers.h"
#include "frmDfn.h"

void InstallDefinitionWindows() {
  dfn::InstallImmediateEdits();
  dfn::Hooks().MakeView = [](dfn::DfnForm& form) -> std::unique_ptr<dfn::IDfnView> {
    return std::make_unique<frmDfn>(form, MainWindow());
  };
  DictionaryWindowServices& windows = DictionaryWindows();
  windows.OpenNewDefinition = [](int kind) { dfn::OpenNewDefinition(kind); };
  windows.OpenDefinition = [](const QString& name, const QString& type) { dfn::OpenDefinition(name, type); };
  InstallFormatWindows();
}
