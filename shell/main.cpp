// zadmin: the administrator.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BrowserWindows.h"
#include "CodeEditor.h"
#include "CommandChannel.h"
#include "ConnectWindows.h"
#include "DataTableView.h"
#include "DefinitionWindows.h"
#include "DictionaryForms.h"
#include "InterchangeForms.h"
#include "LoaderWindows.h"
#include "MenuCommands.h"
#include "SetupWindows.h"
#include "frmSQLCnct.h"
#include "modStartup.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Qt cannot start without a display to draw on and ends the program with a long advice of
// its own: say in one line what is missing, before Qt starts.
bool HaveDisplay(int argc, char** argv) {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HaveDisplay(argc, argv)) {
    std::fputs("zadmin: no display (DISPLAY is not set); run it on a desktop, under xvfb-run, or with "
               "QT_QPA_PLATFORM=offscreen\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  InstallUserActionEnd();
  InstallConnectWindows();
  InstallBrowserWindows();
  InstallDefinitionWindows();
  InstallDataTableWindows();
  InstallSqlConnectionWindows();
  InstallDictionaryWindows();
  InstallSetupWindows();
  InstallInterchangeWindows();
  InstallLoaderWindows();
  InstallMenuCommands();
  InstallCodeEditor();
  return Main(app);
}
