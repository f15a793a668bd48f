// TVSUPWT: shows the notify window for about one second, which broadcasts the end of the
// run, and ends with 0. It reads no arguments and writes no file.
#include "CommandLine.h"
#include "NotifyWindow.h"

int main(int argc, char** argv) {
  install::RunNotifyWindow(install::ProgramInstance{"TVSUPWT"}, install::JoinArguments(argc, argv),
                           platform::win::SW_SHOWNORMAL);
  return 0;
}
