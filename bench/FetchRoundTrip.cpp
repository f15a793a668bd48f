// Round trip of one `fetch 1` through the client interface, against the same bytes over a
// bare socket.
//
//   bench_fetch_roundtrip [iterations]
//
// Starts `divoze NOL` in a temporary stand-in root, then measures
//  (a) the library: MdServerExecute + MdResponseLog + MdResponseData + reading the value +
//      MdFree, with libzwmdlr32.so loaded by its full path as the administrator loads it;
//  (b) the transport alone: the same request frame written to a small peer that answers
//      with the same response frame the server gave, over a Unix domain socket.
// Both run in alternating rounds; the median round gives each figure.
#include <dlfcn.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Mdlink.h"
#include "StandInRoot.h"
#include "Wire.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "bench_fetch_roundtrip: %s\n", why.c_str());
  std::exit(1);
}

struct Routines {
  decltype(&MdTaskInit) taskInit;
  decltype(&MdTaskDestroy) taskDestroy;
  decltype(&MdOpen) open;
  decltype(&MdClose) close;
  decltype(&MdServerExecute) execute;
  decltype(&MdResponseLog) log;
  decltype(&MdResponseData) data;
  decltype(&MdDataFieldTypeCurrent) typeCurrent;
  decltype(&MdDataFieldLong) fieldLong;
  decltype(&MdDataFieldDouble) fieldDouble;
  decltype(&MdFree) free;
};

template <class F>
void Bind(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(::dlsym(lib, name));
  if (!f) Die(std::string("missing routine ") + name);
}

class Server {
 public:
  explicit Server(const fs::path& program) {
    std::string path = program.string();
    std::string nol = "NOL";
    char* argv[] = {path.data(), nol.data(), nullptr};
    if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) Die("cannot start " + path);
  }
  ~Server() {
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 250; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

// A connection to the personal server once it answers a ping (at most 10 seconds).
int ConnectWhenReady() {
  auto until = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < until) {
    int fd = wire::ConnectUnix(platform::PersonalServerSocket().string());
    if (fd >= 0) {
      std::string answer;
      if (wire::WriteFrame(fd, wire::EncodeRequest({wire::RequestKind::Ping, {}})) &&
          wire::ReadFrame(fd, answer, 2000))
        return fd;
      ::close(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Die("the personal server did not answer");
}

std::string Exchange(int fd, const std::string& request) {
  std::string answer;
  if (!wire::WriteFrame(fd, request) || !wire::ReadFrame(fd, answer, 5000)) Die("raw exchange failed");
  return answer;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int iterations = argc > 1 ? std::atoi(argv[1]) : 20000;
  if (iterations < 10) Die("iterations: a number of at least 10");
  constexpr int kRounds = 5;
  const int perRound = iterations / kRounds;

  std::string tmpl = (fs::temp_directory_path() / "bench-fetch-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) Die("mkdtemp failed");
  const fs::path root = tmpl;
  ::setenv("TOLVAR_ROOT", root.c_str(), 1);
  const fs::path bin = platform::BinDir();
  double library = 0, raw = 0;
  {
    Server server(bin / "divoze");

    // The exact bytes of one fetch, from the server itself.
    const std::string request = wire::EncodeRequest({wire::RequestKind::Execute, {"fetch 1"}});
    std::string response;
    {
      int fd = ConnectWhenReady();
      Exchange(fd, wire::EncodeRequest({wire::RequestKind::Open, {"0", "", "", ""}}));
      response = Exchange(fd, request);
      ::close(fd);
    }

    const fs::path libPath = bin / "libzwmdlr32.so";
    void* lib = ::dlopen(libPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) Die(std::string("cannot load ") + libPath.string() + ": " + ::dlerror());
    Routines md{};
    Bind(lib, "MdTaskInit", md.taskInit);
    Bind(lib, "MdTaskDestroy", md.taskDestroy);
    Bind(lib, "MdOpen", md.open);
    Bind(lib, "MdClose", md.close);
    Bind(lib, "MdServerExecute", md.execute);
    Bind(lib, "MdResponseLog", md.log);
    Bind(lib, "MdResponseData", md.data);
    Bind(lib, "MdDataFieldTypeCurrent", md.typeCurrent);
    Bind(lib, "MdDataFieldLong", md.fieldLong);
    Bind(lib, "MdDataFieldDouble", md.fieldDouble);
    Bind(lib, "MdFree", md.free);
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
      auto start = Clock::now();
      for (int i = 0; i < perRound; ++i) once();
      std::chrono::duration<double, std::micro> spent = Clock::now() - start;
      return spent.count() / perRound;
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
    library = Median(a);
    raw = Median(b);

    ::close(echo);
    peer.join();
    ::close(listenFd);
    md.close(session);
    md.taskDestroy();
    ::dlclose(lib);
  }
  std::error_code ec;
  fs::remove_all(root, ec);

  double ratio = library / raw;
  std::printf("iterations:                %d (%d rounds, median shown)\n", perRound * kRounds, kRounds);
  std::printf("library round trip:        %.2f us\n", library);
  std::printf("raw socket round trip:     %.2f us\n", raw);
  std::printf("ratio library / raw:       %.2f (aim: at most 1.5: %s)\n", ratio, ratio <= 1.5 ? "met" : "missed");
  return 0;
}
