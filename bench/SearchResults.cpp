// A dictionary search whose criterion matches every object of a database, shown in the
// browser's Search Results view, against the raw client reading the same reply from the
// same personal server.
//
//   bench_search_results [objects] [rounds]
//
// Starts `divoze NOL` in a temporary stand-in root, makes a database with the objects
// (10,000 unless told) spread over the seven types, gives this program's session the one
// criterion "Name contains obj" over it, and then measures in alternating rounds (the
// median round counts):
//  (a) raw client: bench_wire_client, a process of its own, with the same criterion in its
//      own session, sending sch.Build's EXECUTE as the browser sends it and reading every
//      row's text;
//  (b) browser: RefreshBrowserView in the Search Results view (the view option and the
//      EXECUTE sent, every row read, the outline rebuilt and its folders expanded), with the
//      outline shown in its window (offscreen).
// It prints both figures, their ratio (target: at most 2) and the program's peak memory.
#include <QApplication>
#include <string>
#include <vector>

#include "AppState.h"
#include "BenchHarness.h"
#include "BrowserBench.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "Outline.h"
#include "SessionState.h"
#include "modBrowser.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_search_results", why); }

constexpr const char* kDatabase = "BIG";
// As RunDirector wraps a command: each quote written \'.
std::string Director(const std::string& command) {
  std::string quoted;
  for (char c : command) quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
  return "Call VDL.Director('LOCAL', '" + quoted + "')";
}
const std::string kInitialize = "Call sch.Build('', 'INITIALIZE')";
const std::string kCriterion = std::string("Call sch.Build('") + kDatabase + "', 'Name contains ', 'obj', '')";
const std::string kExecute = "Call sch.Build(NA, 'EXECUTE')";

}  // namespace

int main(int argc, char** argv) {
  const int objects = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  if (objects <= 0 || rounds <= 0) Die("usage: bench_search_results [objects] [rounds]");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::TempRoot root("search");
  bench::StartPersonalServer();
  bench::MakeObjectsDatabase(kDatabase, objects);

  QApplication app(argc, argv);
  bench::BrowserBench browserBench("bench_search_results", kDatabase);
  controls::Outline& outline = browserBench.outline;
  for (const std::string& c : {kInitialize, kCriterion}) {
    if (!RunDirector(QStringLiteral("LOCAL"), QString::fromStdString(c)) || !g_Session.strLogText.isEmpty())
      Die("the search criterion was refused: " + g_Session.strLogText.toStdString());
  }
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::SearchResults, true);

  const std::string setup =
      std::string("dtb attach '") + kDatabase + ".DB' ro\n" + Director(kInitialize) + "\n" + Director(kCriterion);
  std::vector<std::map<std::string, double>> raw;
  std::vector<double> browser;
  int shown = 0;
  for (int round = 0; round < rounds; ++round) {
    raw.push_back(bench::RunMeasure({(bench::Programs() / "bench_wire_client").string(), "rows", setup,
                                     Director(kExecute)}));
    const auto t0 = bench::Clock::now();
    RefreshBrowserView();
    outline.repaint();
    browser.push_back(bench::MsSince(t0));
    shown = outline.Items().ListCount();
  }
  const double a = bench::MedianOf(raw, "ms");
  const double b = bench::Median(browser);
  std::printf("objects %d (raw client read %g rows, outline items %d), %d rounds\n", objects,
              bench::MedianOf(raw, "rows"), shown, rounds);
  std::printf("raw client          %9.2f ms\n", a);
  std::printf("search results view %9.2f ms\n", b);
  std::printf("peak memory         %9ld KiB\n", bench::StatusKib("VmHWM"));
  bench::PrintRatio("search matching " + std::to_string(objects) + " objects: Search Results view / raw client", b / a,
                    2.0);

  return 0;
}
