// zadmin: the administrator.
#include <QApplication>

#include "BrowserWindows.h"
#include "ConnectWindows.h"
#include "MenuCommands.h"
#include "modStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallConnectWindows();
  InstallBrowserWindows();
  InstallMenuCommands();
  return Main(app);
}
