/*
 * Runs a scripted server on one background thread. The constructor listens before it starts the
 * thread, so a client can connect as soon as construction returns. Loop polls the stop pipe, the
 * listener and the clients, records each decoded request and carries out the handler's Action. The
 * destructor writes to the pipe, joins, and only then closes the descriptors the thread was
 * polling.
 */
#include "FakeServer.h"

#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include "StandInRoot.h"

namespace fs = std::filesystem;

namespace mdlink_test {

TempRoot::TempRoot() {
  std::string tmpl = (fs::temp_directory_path() / "mdlink-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real directory name afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  ::setenv("TOLVAR_ROOT", path_.c_str(), 1);
}

TempRoot::~TempRoot() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

void TempRoot::WriteFile(const std::string& relative, const std::string& text) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

FakeServer::FakeServer(Handler handler, Where where) : handler_(std::move(handler)) {
  std::string error;
  if (where == Where::Personal) {
    fs::path sock = platform::PersonalServerSocket();
    fs::create_directories(sock.parent_path());
    listen_ = wire::ListenUnix(sock.string(), &error);
  } else {
    // Port 0 lets the system choose a free port, which is then read back for Address().
    listen_ = wire::ListenTcp("127.0.0.1", 0, &error);
    if (listen_ >= 0) port_ = wire::BoundPort(listen_);
  }
  if (listen_ < 0 || ::pipe(stop_) != 0) throw std::runtime_error("fake server: " + error);
  thread_ = std::thread([this] { Loop(); });
}

FakeServer::~FakeServer() {
  char c = 'x';
  (void)!::write(stop_[1], &c, 1);
  thread_.join();
  ::close(stop_[0]);
  ::close(stop_[1]);
  ::close(listen_);
}

std::vector<wire::Request> FakeServer::Requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

FakeServer::Handler FakeServer::Commands(std::function<Action(const std::string&)> reply) {
  return [reply](const wire::Request& r) {
    if (r.kind == wire::RequestKind::Execute) return reply(r.args.empty() ? std::string() : r.args[0]);
    return Action::Answer(wire::Response{});
  };
}

void FakeServer::Loop() {
  std::vector<int> clients;
  for (;;) {
    // Rebuilt each round: a client accepted below is first polled in the next one, and erasing
    // from clients does not shift the indexes in fds.
    std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
    for (int c : clients) fds.push_back({c, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 5000) < 0) continue;
    if (fds[0].revents) break;
    if (fds[1].revents & POLLIN) {
      int c = ::accept(listen_, nullptr, nullptr);
      if (c >= 0) clients.push_back(c);
    }
    for (std::size_t i = 2; i < fds.size(); ++i) {
      // Any event counts, a hangup included: when no request can be read, action stays Drop and
      // the client is closed below.
      if (!fds[i].revents) continue;
      int fd = fds[i].fd;
      std::string payload;
      std::optional<wire::Request> req;
      if (wire::ReadFrame(fd, payload, 2000)) req = wire::DecodeRequest(payload);
      Action action = Action::Drop();
      if (req) {
        {
          // Recorded before the handler runs, so a client that has its answer finds its request in
          // Requests(). The lock ends before the handler, which may sleep.
          std::lock_guard lock(mutex_);
          requests_.push_back(*req);
        }
        action = handler_(*req);
      }
      if (action.kind == Action::Kind::Answer && wire::WriteFrame(fd, wire::EncodeResponse(action.response)))
        continue;
      if (action.kind == Action::Kind::Ignore) continue;
      ::close(fd);
      std::erase(clients, fd);
    }
  }
  for (int c : clients) ::close(c);
}

}  // namespace mdlink_test
