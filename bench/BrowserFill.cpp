// A database with 10,000 objects attached and shown in the browser, against reading the
// same replies raw.
//
//   bench_browser_fill [objects] [rounds]
//
// Starts `divoze NOL` in a temporary stand-in root, makes a database with the objects spread
// over the seven types, attaches it, and then measures in alternating rounds:
//  (a) raw: the seven db.GetObj commands through the command channel, every row's name read
//      through the data cursor into a list;
//  (b) browser: the same database added to the browser (AddDatabaseToBrowser: the same
//      seven commands, the outline filled, pictures given, the table updated), with the
//      outline shown in its window.
// It prints the median of each, their ratio and the program's peak memory.
#include <signal.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AppState.h"
#include "CommandChannel.h"
#include "Outline.h"
#include "Pds.h"
#include "ReplyCursor.h"
#include "ServerScript.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "StandInRoot.h"
#include "modBrowser.h"

using Clock = std::chrono::steady_clock;

namespace {

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "bench_browser_fill: %s\n", why.c_str());
  std::exit(1);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

void MakeDatabase(int objects) {
  demo::ServerScript s;
  std::string error;
  if (!s.Open(&error)) Die("no session: " + error);
  static const char* const kTypes[] = {"DIMENSION", "FORMULA", "MODEL", "PROGRAM", "RELATION", "VALUESET", "VARIABLE"};
  std::string text = "dtb create 'BIG.DB'\ndtb attach 'BIG.DB' rw\n";
  for (int i = 0; i < objects; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "obj%05d", (i * 7919) % objects);
    text += std::string("call db.Define('BIG', '") + name + "', '" + kTypes[i % 7] + "')\n";
  }
  text += "update\ndtb detach BIG";
  const auto reply = s.Run(text, 120000);
  if (!reply || reply->outcome != 0) Die("cannot make the database: " + (reply ? reply->log : std::string("no answer")));
}

// (a) the replies read raw.
std::size_t ReadRaw() {
  std::vector<QString> names;
  for (const QString& folder : BrowserFolders()) {
    if (!RunDirector(QStringLiteral("LOCAL"), GetObjCommand(QStringLiteral("BIG"), folder, true))) Die("db.GetObj failed");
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
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
  if (objects <= 0 || rounds <= 0) Die("usage: bench_browser_fill [objects] [rounds]");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir root;
  if (!root.isValid()) Die("no temporary directory");
  qputenv("TOLVAR_ROOT", root.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("TOLVAR_BIN")) qputenv("TOLVAR_BIN", platform::ProgramDir().string().c_str());

  const std::string divoze = (platform::BinDir() / "divoze").string();
  if (pds::SpawnLTVProcess(divoze, {"NOL"}) != 0) Die("cannot start " + divoze);
  for (int i = 0; i < 100 && !pds::PersonalServerAnswers(200); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!pds::PersonalServerAnswers(500)) Die("the personal server does not answer");
  MakeDatabase(objects);

  QApplication app(argc, argv);
  if (LoadMdlinkLibrary() != -1) Die("cannot load the client interface");
  if (!OpenSession(QString())) Die("cannot open a session");
  g_bGeneralMode = true;
  g_Session.strServerSystem = QStringLiteral("UNIX");
  if (!ServerExecute(QStringLiteral("dtb attach 'BIG.DB' rw"))) Die("cannot attach BIG.DB");

  controls::Outline outline;
  outline.resize(300, 700);
  outline.show();
  BrowserWindow window;
  window.otlDB = &outline.Items();
  QObject::connect(&outline, &controls::Outline::Expanded, [](int i) { BrowserExpandNotification(i); });
  g_frmBrowser = &window;

  std::vector<double> raw, browser;
  std::size_t rawCount = 0;
  int shown = 0;
  for (int round = 0; round < rounds; ++round) {
    auto t0 = Clock::now();
    rawCount = ReadRaw();
    raw.push_back(Ms(Clock::now() - t0));

    outline.Items().Clear();
    g_aAttachedDbs = QVector<AttachedDatabase>(3);
    t0 = Clock::now();
    QString location = QStringLiteral("LOCAL");
    AddDatabaseToBrowser(QStringLiteral("BIG"), location);
    outline.repaint();
    browser.push_back(Ms(Clock::now() - t0));
    shown = outline.Items().ListCount();
  }
  const double a = Median(raw);
  const double b = Median(browser);
  std::printf("objects %zu (outline items %d), %d rounds\n", rawCount, shown, rounds);
  std::printf("raw replies      %9.2f ms\n", a);
  std::printf("shown in browser %9.2f ms\n", b);
  std::printf("ratio            %9.2f (aim: at most 2)\n", b / a);
  std::printf("peak memory      %9ld KiB\n", PeakKib());

  g_frmBrowser = nullptr;
  ServerExecute(QStringLiteral("exit"));
  CloseSession();
  FreeMdlinkLibrary();
  pds::WaitForLTVShutdown(10000);
  return 0;
}
