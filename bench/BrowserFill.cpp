// A database attached and shown in the browser, against the raw client reading the same
// replies from the same personal server.
//
//   bench_browser_fill [objects] [rounds]
//
// Starts `divoze NOL` in a temporary stand-in root, makes a database with the objects
// (10,000 unless told) spread over the seven types, and then measures in alternating
// rounds (the median round counts):
//  (a) raw client: bench_wire_client, a process of its own, sending the seven db.GetObj
//      commands as the browser sends them and reading every row's name;
//  (b) channel: the seven commands through this program's command channel, every row's
//      name read through the reply cursor (the client interface and the administrator's
//      session layer, without the browser);
//  (c) browser: AddDatabaseToBrowser of the same database (the same seven commands, the
//      outline filled, pictures given, the table updated), with the outline shown in its
//      window (offscreen).
// It prints the three figures, the ratio of the browser to the raw client, the browser's
// cost per object (for comparing sizes) and the program's peak memory.
#include <QApplication>
#include <string>
#include <vector>

#include "AppState.h"
#include "BenchHarness.h"
#include "BrowserBench.h"
#include "CommandChannel.h"
#include "Outline.h"
#include "ReplyCursor.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "modBrowser.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_browser_fill", why); }

constexpr const char* kDatabase = "BIG";

// (b) the replies read through the channel.
std::size_t ReadThroughChannel() {
  std::vector<QString> names;
  for (const QString& folder : BrowserFolders()) {
    if (!RunDirector(QStringLiteral("LOCAL"), GetObjCommand(QString::fromLatin1(kDatabase), folder, true)))
      Die("db.GetObj failed");
    const int rows = g_Session.iDataBlocks > 0 ? static_cast<int>(g_Session.lEdgeValues) : 0;
    for (int r = 1; r <= rows; ++r) {
      ReadEdgeValue(r);
      MoveToRow(r);
      names.push_back(g_Session.strValue.toLower());
    }
  }
  return names.size();
}

}  // namespace

int main(int argc, char** argv) {
  const int objects = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  if (objects <= 0 || rounds <= 0) Die("usage: bench_browser_fill [objects] [rounds]");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::TempRoot root("fill");
  bench::StartPersonalServer();
  bench::MakeObjectsDatabase(kDatabase, objects);

  QApplication app(argc, argv);
  bench::BrowserBench browserBench("bench_browser_fill", kDatabase);
  controls::Outline& outline = browserBench.outline;

  std::vector<std::map<std::string, double>> raw;
  std::vector<double> channel, browser;
  std::size_t channelCount = 0;
  int shown = 0;
  for (int round = 0; round < rounds; ++round) {
    raw.push_back(bench::RunMeasure({(bench::Programs() / "bench_wire_client").string(), "fill", kDatabase}));

    auto t0 = bench::Clock::now();
    channelCount = ReadThroughChannel();
    channel.push_back(bench::MsSince(t0));

    outline.Items().Clear();
    g_aAttachedDbs = QVector<AttachedDatabase>(3);
    t0 = bench::Clock::now();
    QString location = QStringLiteral("LOCAL");
    AddDatabaseToBrowser(QString::fromLatin1(kDatabase), location);
    outline.repaint();
    browser.push_back(bench::MsSince(t0));
    shown = outline.Items().ListCount();
  }
  const double a = bench::MedianOf(raw, "ms");
  const double b = bench::Median(channel);
  const double c = bench::Median(browser);
  std::printf("objects %d (raw client read %g, channel %zu, outline items %d), %d rounds\n", objects,
              bench::MedianOf(raw, "objects"), channelCount, shown, rounds);
  std::printf("raw client          %9.2f ms\n", a);
  std::printf("through the channel %9.2f ms\n", b);
  std::printf("shown in browser    %9.2f ms\n", c);
  std::printf("peak memory         %9ld KiB\n", bench::StatusKib("VmHWM"));
  std::printf("browser_us_per_object=%.6g\n", c * 1000 / objects);
  bench::PrintRatio("browser filled with " + std::to_string(objects) + " objects: browser / raw client", c / a, 1.5);

  return 0;
}
