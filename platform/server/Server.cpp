#include "Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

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

// The client's address (without its port); "" for a local socket.
std::string PeerOf(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET)
    return ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&addr)->sin_addr, text, sizeof text) ? text : "";
  if (addr.ss_family == AF_INET6)
    return ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&addr)->sin6_addr, text, sizeof text) ? text : "";
  return {};
}

void ServeConnection(Connection& c, const Library& library, ServerState& server, OpenPolicy& policy,
                     const ConnectionLimits& limits) {
  const int fd = c.fd;
  const std::string peer = PeerOf(fd);
  {
    ClientSession session(library, server, policy, peer, limits.failedLoginsPerConnection);
    for (;;) {
      // Until a session is open, a frame is small and must come soon.
      const bool open = session.HasSession();
      std::string payload;
      if (!wire::ReadFrame(fd, payload, open ? -1 : limits.loginTimeoutMs, nullptr,
                           open ? wire::kMaxFrame : limits.loginFrameLimit))
        break;
      std::optional<wire::Request> request = wire::DecodeRequest(payload);
      ::explicit_bzero(payload.data(), payload.size());  // it may hold a password
      if (!request) break;  // not this protocol: drop the connection
      ClientSession::Result result = session.Handle(*request);
      if (result.response && !SendResponse(fd, *result.response)) break;
      if (result.endServer) server.RequestStop();
      if (result.endConnection || server.Stopping()) break;
    }
    if (limits.failedLoginsPerConnection > 0 && session.FailedLogins() >= limits.failedLoginsPerConnection)
      LogLine("closed the connection from " + peer + " after " + std::to_string(session.FailedLogins()) +
              " refused logins");
  }  // the session ends here: its databases are detached
  c.Close();
  c.done = true;
  Wake();
}

// Connections refused for the connection limit: told so, then closed once the client has
// gone or after a short while. Reading what the client sends meanwhile keeps the refusal
// from being lost to a reset.
class Refusals {
 public:
  static constexpr std::size_t kMaxHeld = 64;
  static constexpr auto kLinger = std::chrono::seconds(1);

  ~Refusals() {
    for (const Held& h : held_) ::close(h.fd);
  }

  void Refuse(int fd, int maxConnections) {
    const std::string message = "the server is serving as many connections as it allows (" +
                                std::to_string(maxConnections) + "); try again later";
    wire::WriteFrame(fd, wire::EncodeResponse(RefusedResponse(kCodeFailed, message)));
    ::shutdown(fd, SHUT_WR);
    if (held_.size() >= kMaxHeld) {
      ::close(held_.front().fd);
      held_.erase(held_.begin());
    }
    held_.push_back({fd, Clock::now() + kLinger});
  }

  void AddPollFds(std::vector<pollfd>& fds) const {
    for (const Held& h : held_) fds.push_back({h.fd, POLLIN, 0});
  }
  // After a poll: fds holds, from first, the entries AddPollFds added.
  void Serve(const pollfd* fds) {
    const auto now = Clock::now();
    std::vector<Held> kept;
    for (std::size_t i = 0; i < held_.size(); ++i) {
      bool gone = now >= held_[i].until;
      if (!gone && fds[i].revents) {
        char buf[4096];
        ssize_t n;
        while ((n = ::recv(held_[i].fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {
        }
        gone = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
      }
      if (gone)
        ::close(held_[i].fd);
      else
        kept.push_back(held_[i]);
    }
    held_.swap(kept);
  }
  // Milliseconds until the first one is due to close; -1 when none is held.
  int NextDueMs() const {
    if (held_.empty()) return -1;
    auto first = held_.front().until;
    for (const Held& h : held_) first = std::min(first, h.until);
    return MsUntil(first);
  }

  static int MsUntil(Clock::time_point t) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
  }

 private:
  struct Held {
    int fd;
    Clock::time_point until;
  };
  std::vector<Held> held_;
};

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

void Serve(int listenFd, const Library& library, ServerState& server, OpenPolicy& policy,
           const ConnectionLimits& limits) {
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

  Refusals refusals;
  std::optional<Clock::time_point> acceptPausedUntil;
  for (;;) {
    if (g_stopSignalled) server.RequestStop();
    if (server.Stopping()) break;
    reap(false);
    if (acceptPausedUntil && Clock::now() >= *acceptPausedUntil) acceptPausedUntil.reset();

    std::vector<pollfd> fds = {{pipeFds[0], POLLIN, 0}, {listenFd, acceptPausedUntil ? short(0) : short(POLLIN), 0}};
    refusals.AddPollFds(fds);
    int timeoutMs = refusals.NextDueMs();
    if (acceptPausedUntil) {
      int pause = Refusals::MsUntil(*acceptPausedUntil);
      timeoutMs = timeoutMs < 0 ? pause : std::min(timeoutMs, pause);
    }
    int rc = ::poll(fds.data(), fds.size(), timeoutMs);
    if (rc < 0) {
      if (errno == EINTR) continue;
      break;
    }
    refusals.Serve(fds.data() + 2);
    if (fds[0].revents) {
      char buf[64];
      while (::read(pipeFds[0], buf, sizeof buf) > 0) {
      }
      acceptPausedUntil.reset();  // a session that ended may have freed descriptors
      continue;
    }
    if (!(fds[1].revents & POLLIN)) continue;
    int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (OutOfResources(errno)) acceptPausedUntil = Clock::now() + kAcceptPause;
      continue;
    }
    if (static_cast<int>(connections.size()) >= limits.maxConnections) {
      refusals.Refuse(fd, limits.maxConnections);
      continue;
    }
    Connection& c = connections.emplace_back();
    c.fd = fd;
    try {
      c.thread = std::thread(ServeConnection, std::ref(c), std::cref(library), std::ref(server), std::ref(policy),
                             std::cref(limits));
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
