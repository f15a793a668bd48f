// Round trip of one `fetch 1`, in two comparisons against the same personal server:
//
//   bench_fetch_roundtrip [iterations]
//
//  (1) the library against the raw client: bench_md_client (a C client of libzwmdlr32.so)
//      and bench_wire_client (the wire protocol spoken straight), each a process of its
//      own, in alternating runs; the median run gives each figure.
//  (2) what the library adds over its transport: in this process, MdServerExecute +
//      MdResponseLog + MdResponseData + reading the value + MdFree, against the same
//      request frame written to a small peer that answers with the server's own response
//      frame over a Unix domain socket (no server work at all on that side).
#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "BenchHarness.h"
#include "MdRoutines.h"
#include "StandInRoot.h"
#include "Wire.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_fetch_roundtrip", why); }

std::string Exchange(int fd, const std::string& request) {
  std::string answer;
  if (!wire::WriteFrame(fd, request) || !wire::ReadFrame(fd, answer, 5000)) Die("raw exchange failed");
  return answer;
}

// (1): each client a process of its own, in alternating runs.
void LibraryAgainstRawClient(int iterations) {
  const std::string n = std::to_string(iterations);
  std::vector<std::map<std::string, double>> library, raw;
  for (int run = 0; run < 7; ++run) {
    library.push_back(bench::RunMeasure({(bench::Programs() / "bench_md_client").string(), "roundtrip", n}));
    raw.push_back(bench::RunMeasure({(bench::Programs() / "bench_wire_client").string(), "roundtrip", n}));
  }
  const double a = bench::MedianOf(library, "us");
  const double b = bench::MedianOf(raw, "us");
  std::printf("round trip, library client      %9.2f us\n", a);
  std::printf("round trip, raw client          %9.2f us\n", b);
  bench::PrintRatio("round trip: library / raw client", a / b, 1.1);
}

// (2): in this process, the library against an echo of the server's bytes.
void LibraryAgainstTransport(int iterations, const std::filesystem::path& root) {
  constexpr int kRounds = 5;
  const int perRound = std::max(1, iterations / kRounds);
  // The exact bytes of one fetch, from the server itself.
  const std::string request = wire::EncodeRequest({wire::RequestKind::Execute, {"fetch 1"}});
  std::string response;
  {
    int fd = wire::ConnectUnix(platform::PersonalServerSocket().string());
    if (fd < 0) Die("the personal server does not answer");
    Exchange(fd, wire::EncodeRequest({wire::RequestKind::Open, {"0", "", "", ""}}));
    response = Exchange(fd, request);
    ::close(fd);
  }

  bench::MdRoutines md = bench::LoadMdRoutines("bench_fetch_roundtrip");
  if (md.taskInit("ZAdmin", 0, 0, 0, 0) != 1) Die("MdTaskInit failed");
  int session = md.open("", 0, 0, 0);
  if (!session) Die("MdOpen failed");

  static char logBuffer[32767];
  auto fetchOnce = [&] {
    int r = md.execute(session, "fetch 1");
    if (!r || md.log(r, logBuffer, sizeof logBuffer) != MD_OK) Die("fetch 1 failed");
    int d = md.data(r, 1);
    int type = md.typeCurrent(d, 1);
    double value = type == 4 ? md.fieldLong(d, 1) : type == 6 ? md.fieldDouble(d, 1) : -1;
    md.free(r);
    if (value != 1.0) Die("fetch 1 did not give 1");
  };

  // The echo peer: answers every frame with the server's response bytes.
  const std::string echoPath = (root / "run" / "echo.sock").string();
  int listenFd = wire::ListenUnix(echoPath);
  if (listenFd < 0) Die("cannot listen on " + echoPath);
  std::thread peer([&] {
    int fd = ::accept(listenFd, nullptr, nullptr);
    std::string frame;
    while (fd >= 0 && wire::ReadFrame(fd, frame, -1) && wire::WriteFrame(fd, response)) {
    }
    if (fd >= 0) ::close(fd);
  });
  int echo = wire::ConnectUnix(echoPath);
  if (echo < 0) Die("cannot reach the echo peer");
  auto rawOnce = [&] {
    std::string answer;
    if (!wire::WriteFrame(echo, request) || !wire::ReadFrame(echo, answer, 5000)) Die("echo failed");
  };

  auto timeRound = [&](auto&& once) {
    auto start = bench::Clock::now();
    for (int i = 0; i < perRound; ++i) once();
    return bench::MsSince(start) * 1000 / perRound;
  };
  for (int i = 0; i < 200; ++i) {
    fetchOnce();
    rawOnce();
  }
  std::vector<double> a, b;
  for (int round = 0; round < kRounds; ++round) {
    a.push_back(timeRound(fetchOnce));
    b.push_back(timeRound(rawOnce));
  }
  ::close(echo);
  peer.join();
  ::close(listenFd);
  md.close(session);
  md.taskDestroy();
  ::dlclose(md.library);

  const double library = bench::Median(a);
  const double transport = bench::Median(b);
  std::printf("round trip, library (in process) %8.2f us\n", library);
  std::printf("round trip, echo of the bytes    %8.2f us\n", transport);
  bench::PrintRatio("round trip: library / echo peer (transport alone)", library / transport, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
  const int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
  if (iterations < 10) Die("iterations: a number of at least 10");
  bench::TempRoot root("fetch");
  bench::StartPersonalServer();
  LibraryAgainstRawClient(iterations);
  LibraryAgainstTransport(iterations, root.path());
  return 0;
}
