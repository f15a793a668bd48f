// The administrator's own start, timed: the program zadmin is (the same windows, hooks and
// Main), ending as soon as its main window runs its event loop after the start-up, that is
// connected (or not) and showing the browser. It prints
//   ms=<time from BENCH_SPAWN_NS, the CLOCK_MONOTONIC nanoseconds at which it was started>
//   connected=<1 or 0>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "AppState.h"
#include "BrowserWindows.h"
#include "ConnectWindows.h"
#include "MenuCommands.h"
#include "modStartup.h"

namespace {

double MonotonicMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const char* spawned = std::getenv("BENCH_SPAWN_NS");
  const double start = spawned ? std::atof(spawned) / 1e6 : MonotonicMs();
  QApplication app(argc, argv);
  InstallConnectWindows();
  InstallBrowserWindows();
  InstallMenuCommands();
  // The start-up runs before the main event loop (handling events of its own on the way);
  // the first tick inside that loop is the end of the start.
  QTimer probe;
  probe.setInterval(1);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (QThread::currentThread()->loopLevel() < 1) return;
    std::printf("ms=%.6g\nconnected=%d\n", MonotonicMs() - start, g_bConnected ? 1 : 0);
    std::fflush(stdout);
    probe.stop();
    QCoreApplication::quit();
  });
  probe.start();
  return Main(app);
}
