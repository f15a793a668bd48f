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

#include "Wire.h"

namespace divoze {

namespace {

// Written to by the signal handler and by a stop request; read by the accept loop. A
// signal that comes before the loop runs is remembered in the flag.
std::atomic<int> g_wakeFd{-1};
volatile std::sig_atomic_t g_stopSignalled = 0;

void Wake() {
  int fd = g_wakeFd.load();
  if (fd >= 0) {
    char c = 's';
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
  }
}

void OnStopSignal(int) {
  g_stopSignalled = 1;
  int fd = g_wakeFd.load();
  if (fd >= 0) {
    char c = 's';
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
  }
}

struct Connection {
  int fd = -1;
  std::thread thread;
  std::atomic<bool> done{false};
};

void ServeConnection(Connection& c, const Library& library, ServerState& server, OpenPolicy& policy) {
  {
    ClientSession session(library, server, policy);
    for (;;) {
      std::string payload;
      if (!wire::ReadFrame(c.fd, payload, -1)) break;
      std::optional<wire::Request> request = wire::DecodeRequest(payload);
      if (!request) break;  // not this protocol: drop the connection
      ClientSession::Result result = session.Handle(*request);
      if (result.response && !wire::WriteFrame(c.fd, wire::EncodeResponse(*result.response))) break;
      if (result.endServer) server.RequestStop();
      if (result.endConnection || server.Stopping()) break;
    }
  }  // the session ends here: its databases are detached
  c.done = true;
}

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
  if (g_stopSignalled) server.RequestStop();

  std::list<Connection> connections;
  auto reap = [&](bool all) {
    for (auto it = connections.begin(); it != connections.end();) {
      if (all || it->done) {
        if (it->thread.joinable()) it->thread.join();
        ::close(it->fd);
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
  };

  while (!server.Stopping()) {
    pollfd p[2] = {{listenFd, POLLIN, 0}, {pipeFds[0], POLLIN, 0}};
    int rc = ::poll(p, 2, -1);
    if (rc < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (p[1].revents) {
      char buf[64];
      while (::read(pipeFds[0], buf, sizeof buf) > 0) {
      }
      server.RequestStop();
      break;
    }
    if (!(p[0].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // Out of descriptors or memory: let sessions end before trying again.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    reap(false);
    Connection& c = connections.emplace_back();
    c.fd = fd;
    try {
      c.thread = std::thread(ServeConnection, std::ref(c), std::cref(library), std::ref(server), std::ref(policy));
    } catch (const std::system_error&) {
      c.done = true;  // no thread to serve it: the connection is closed at once
    }
  }

  server.RequestStop();
  // Wake every session blocked on its client; each ends its command first.
  for (auto& c : connections) ::shutdown(c.fd, SHUT_RDWR);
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
