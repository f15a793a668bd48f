// zadmin: the administrator.
#include <QApplication>

#include "BrowserWindows.h"
#include "CommandChannel.h"
#include "ConnectWindows.h"
#include "MenuCommands.h"
#include "modStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallUserActionEnd();
  InstallConnectWindows();
  InstallBrowserWindows();
  InstallMenuCommands();
  return Main(app);
}
