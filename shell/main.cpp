// zadmin: the administrator.
#include <QApplication>

#include "ConnectWindows.h"
#include "modStartup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallConnectWindows();
  return Main(app);
}
