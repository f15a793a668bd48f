// The administrator's start and its memory, in a stand-in root whose personal server home
// holds a database of 10,000 objects (which the browser shows once connected).
//
//   bench_startup [runs]
//
//  (1) Start-up time, in alternating runs (the median run counts), each a fresh process of
//      bench_zadmin_start (the administrator's own start, ended when it is connected and in
//      its event loop; offscreen):
//      - the server's own start: `divoze NOL` spawned until it answers;
//      - warm: the administrator started while the personal server runs;
//      - cold: started with no server running, so that it starts its own.
//      Target: cold at most 1.5 x (warm + the server's own start).
//  (2) Peak memory (VmHWM) 3 s after the start, under a private Xvfb (xcb): zadmin itself,
//      connected to the running personal server, against an empty Qt Widgets window
//      (bench_empty_window). Skipped, with a note, when Xvfb is not installed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchHarness.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_startup", why); }

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) Die("cannot write " + path.string());
}

// ZADMIN.INI and TVADMIN.DB in a program directory of their own, and the connection
// description of the personal server, made the default so that the start connects at once.
std::string PrepareAdministrator(const fs::path& root) {
  const fs::path dir = root / "zadmin";
  fs::create_directories(dir);
  fs::copy_file(bench::Programs() / "TVADMIN.DB", dir / "TVADMIN.DB");
  Write(dir / "ZADMIN.INI",
        "[Tolvar]\r\nServerPrompt=0\r\nServerDefault=Personal\r\nTolvarPath=" + bench::Programs().string() + "\r\n");
  Write(root / "products/kvr317/ZCONNECT.INI", "[General]\r\nConnectionPath=" + (root / "connections").string() + "\r\n");
  Write(root / "connections/Personal.zcf",
        "[Tolvar]\r\nServerDescription=Personal Tolvar\r\nConnectionType=0\r\nServerType=0\r\nServerLogin=0\r\n"
        "ServerVersion=0\r\n");
  return "TOLVAR_ZADMIN_DIR=" + dir.string();
}

std::string SpawnTime() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return "BENCH_SPAWN_NS=" + std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
}

double TimedStart(const std::string& zadminDir) {
  auto figures = bench::RunMeasure({(bench::Programs() / "bench_zadmin_start").string()},
                                   {zadminDir, "QT_QPA_PLATFORM=offscreen", SpawnTime()});
  if (figures["connected"] != 1) Die("the administrator did not connect");
  return figures["ms"];
}

void StartUpTime(const std::string& zadminDir, int runs) {
  std::vector<double> server, warm, cold;
  for (int run = 0; run < runs; ++run) {
    server.push_back(bench::StartPersonalServer());
    warm.push_back(TimedStart(zadminDir));
    bench::StopPersonalServer();
    cold.push_back(TimedStart(zadminDir));
    bench::StopPersonalServer();  // the one the administrator started
  }
  const double s = bench::Median(server), w = bench::Median(warm), c = bench::Median(cold);
  std::printf("server's own start            %9.2f ms\n", s);
  std::printf("warm start (server running)   %9.2f ms\n", w);
  std::printf("cold start (server started)   %9.2f ms\n", c);
  bench::PrintRatio("cold start / (warm start + server's own start)", c / (w + s), 1.5);
}

// A private X display: its number, and the server's process.
struct Display {
  pid_t pid = -1;
  std::string name;
};

Display StartXvfb() {
  Display d;
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/"}) {
    const fs::path xvfb = fs::path(dir) / "Xvfb";
    if (!fs::exists(xvfb)) continue;
    int fds[2];
    if (::pipe(fds) != 0) Die("pipe failed");
    d.pid = bench::Spawn({xvfb.string(), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x900x24",
                          "-nolisten", "tcp"});
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) Die("Xvfb gave no display");
    d.name = ":" + number;
    return d;
  }
  return d;
}

long PeakAfter3s(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  pid_t pid = bench::Spawn(argv, env);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long kib = bench::StatusKib("VmHWM", std::to_string(pid));
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  if (kib <= 0) Die("cannot read the memory of " + argv[0]);
  return kib;
}

void PeakMemory(const std::string& zadminDir, int runs) {
  Display display = StartXvfb();
  if (display.pid < 0) {
    std::printf("peak memory: skipped (no Xvfb)\n");
    return;
  }
  const std::vector<std::string> env = {"DISPLAY=" + display.name, "QT_QPA_PLATFORM=xcb", zadminDir};
  bench::StartPersonalServer();
  std::vector<double> zadmin, empty;
  for (int run = 0; run < runs; ++run) {
    zadmin.push_back(static_cast<double>(PeakAfter3s({(bench::Programs() / "zadmin").string()}, env)));
    empty.push_back(static_cast<double>(PeakAfter3s({(bench::Programs() / "bench_empty_window").string()}, env)));
  }
  bench::StopPersonalServer();
  ::kill(display.pid, SIGTERM);
  ::waitpid(display.pid, nullptr, 0);
  const double z = bench::Median(zadmin), e = bench::Median(empty);
  std::printf("zadmin, 10,000 objects, 3 s   %9.0f KiB\n", z);
  std::printf("empty Qt Widgets window, 3 s  %9.0f KiB\n", e);
  bench::PrintRatio("zadmin's peak memory with 10,000 objects / empty Qt window", z / e, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs <= 0) Die("usage: bench_startup [runs]");
  bench::TempRoot root("startup");
  const std::string zadminDir = PrepareAdministrator(root.path());
  bench::StartPersonalServer();
  bench::MakeObjectsDatabase("BIG", 10000);
  bench::StopPersonalServer();

  StartUpTime(zadminDir, runs);
  PeakMemory(zadminDir, std::min(runs, 3));
  return 0;
}
