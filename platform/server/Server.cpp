#include "Server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <list>
#include <mutex>
#include <thread>

#include "ServerLog.h"
#include "Wire.h"

namespace divoze {

namespace {

using Clock = std::chrono::steady_clock;

// How long accepting pauses when the process is out of descriptors or memory; a session
// that ends wakes the loop earlier.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// Written to by the signal handler, by a stop request and by every connection that ends;
// the accept loop wakes on it and then reads the flags. A signal that comes before the
// loop runs is remembered in the flag.
std::atomic<int> g_wakeFd{-1};
volatile std::sig_atomic_t g_stopSignalled = 0;

void Wake() {
  int fd = g_wakeFd.load();
  if (fd >= 0) {
    char c = 'w';
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
  }
}

void OnStopSignal(int) {
  g_stopSignalled = 1;
  Wake();
}

// One client connection. Its thread closes the socket as soon as the session ends, so a
// client never waits on a connection the server has given up; the accept loop only joins
// the thread afterwards.
struct Connection {
  std::mutex mutex;
  int fd = -1;  // -1 once closed
  std::thread thread;
  std::atomic<bool> done{false};

  void Close() {
    std::lock_guard lock(mutex);
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  // Wakes a thread blocked on the client; the thread still closes the socket itself.
  void Interrupt() {
    std::lock_guard lock(mutex);
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }
};

// Sends the response; a reply too large for one frame is answered with an error that
// says so (the command itself has run).
bool SendResponse(int fd, const wire::Response& response) {
  std::string payload = wire::EncodeResponse(response);
  if (payload.size() <= wire::kMaxFrame) return wire::WriteFrame(fd, payload);
  const std::string size = std::to_string(payload.size());
  const std::string limit = std::to_string(wire::kMaxFrame);
  LogLine("a reply of " + size + " bytes is over the frame limit of " + limit + " bytes; the client is told so");
  payload.clear();
  payload.shrink_to_fit();
  return wire::WriteFrame(fd, wire::EncodeResponse(RefusedResponse(
                                  kCodeFailed, "the command ran, but its reply of " + size +
                                                   " bytes is over the limit of " + limit + " bytes of one reply")));
}

void ServeConnection(Connection& c, const Library& library, ServerState& server, OpenPolicy& policy) {
  const int fd = c.fd;
  {
    ClientSession session(library, server, policy);
    for (;;) {
      std::string payload;
      if (!wire::ReadFrame(fd, payload, -1)) break;
      std::optional<wire::Request> request = wire::DecodeRequest(payload);
      if (!request) break;  // not this protocol: drop the connection
      ClientSession::Result result = session.Handle(*request);
      if (result.response && !SendResponse(fd, *result.response)) break;
      if (result.endServer) server.RequestStop();
      if (result.endConnection || server.Stopping()) break;
    }
  }  // the session ends here: its databases are detached
  c.Close();
  c.done = true;
  Wake();
}

bool OutOfResources(int error) { return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM; }

}  // namespace

void InstallSignalHandlers() {
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction sa{};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

void Serve(int listenFd, const Library& library, ServerState& server, OpenPolicy& policy) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_wakeFd = pipeFds[1];
  server.SetStopHook(Wake);

  std::list<Connection> connections;
  auto reap = [&](bool all) {
    for (auto it = connections.begin(); it != connections.end();) {
      if (all || it->done) {
        if (it->thread.joinable()) it->thread.join();
        it->Close();
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  };

  std::optional<Clock::time_point> acceptPausedUntil;
  for (;;) {
    if (g_stopSignalled) server.RequestStop();
    if (server.Stopping()) break;
    reap(false);
    if (acceptPausedUntil && Clock::now() >= *acceptPausedUntil) acceptPausedUntil.reset();

    pollfd p[2] = {{pipeFds[0], POLLIN, 0}, {listenFd, POLLIN, 0}};
    int timeoutMs = -1;
    if (acceptPausedUntil) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*acceptPausedUntil - Clock::now()).count();
      timeoutMs = static_cast<int>(std::max<decltype(left)>(left, 0));
    }
    int rc = ::poll(p, acceptPausedUntil ? 1 : 2, timeoutMs);
    if (rc < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[0].revents) {
      char buf[64];
      while (::read(pipeFds[0], buf, sizeof buf) > 0) {
      }
      acceptPausedUntil.reset();  // a session that ended may have freed descriptors
      continue;
    }
    if (acceptPausedUntil || !(p[1].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (OutOfResources(errno)) acceptPausedUntil = Clock::now() + kAcceptPause;
      continue;
    }
    Connection& c = connections.emplace_back();
    c.fd = fd;
    try {
      c.thread = std::thread(ServeConnection, std::ref(c), std::cref(library), std::ref(server), std::ref(policy));
    } catch (const std::system_error&) {
      c.Close();  // no thread to serve it
      c.done = true;
    }
  }

  server.RequestStop();
  // Wake every session blocked on its client; each ends its command first.
  for (auto& c : connections) c.Interrupt();
  reap(true);
  server.SetStopHook({});
  g_wakeFd = -1;
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

bool Answers(const std::string& socketPath, int waitMs) {
  int fd = wire::ConnectUnix(socketPath);
  if (fd < 0) return false;
  bool ok = false;
  std::string payload;
  if (wire::WriteFrame(fd, wire::EncodeRequest(wire::Request{wire::RequestKind::Ping, {}})) &&
      wire::ReadFrame(fd, payload, waitMs))
    ok = wire::DecodeResponse(payload).has_value();
  ::close(fd);
  return ok;
}

}  // namespace divoze
