/*
 * Runs the server program as a child process under a root directory of the test's choice and talks
 * to it over sockets, so tests meet it as real clients do. The child's standard output comes back
 * through a pipe, whose first line gives a network server's port; a personal server is instead
 * pinged on its Unix socket until it answers. A client then writes one framed request and reads
 * one framed answer at a time. Timed waits use a steady clock, and failures to start, connect or
 * answer come back as empty or marker values.
 */
#include "DivozeProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "StandInRoot.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace divoze::test {

namespace {
using Clock = std::chrono::steady_clock;

// Never below 0: poll takes a negative timeout as waiting forever, so a deadline just passed must
// come out as 0.
int Remaining(Clock::time_point deadline) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}
}  // namespace

TempRoot::TempRoot() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("divoze-e2e-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

// The overload with an error code is used so that a failed removal does not throw out of the
// destructor.
TempRoot::~TempRoot() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

DivozeProcess::DivozeProcess(const std::filesystem::path& root, const std::vector<std::string>& args,
                             const std::filesystem::path& errorFile) {
  // TOLVAR_BIN, else the directory of this test program (the build's bin/).
  std::string program = (platform::BinDir() / "divoze").string();
  // The two variables are dropped from the inherited environment so that the child sees only the
  // root given here. 12 and 21 are the lengths of the prefixes with their equals sign, so longer
  // names are not matched.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TOLVAR_ROOT=", 12) != 0 && std::strncmp(*e, "TOLVAR_SERVER_SYSTEM=", 21) != 0)
      env.emplace_back(*e);
  env.push_back("TOLVAR_ROOT=" + root.string());
  // These arrays point into the strings of env and all. Both must be complete before the pointers
  // are taken, as a later push_back could move the strings.
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  // Both ends close by themselves when the child starts its program. The duplicate made as
  // descriptor 1 does not inherit that flag, so it alone stays open there.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&fa, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // posix_spawn returns its error and may leave the pid undefined on failure. Setting -1 keeps
  // later calls from signalling an unrelated process.
  if (::posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&fa);
  ::close(out[1]);
  // Since the parent has closed its own write end, the pipe reports its end once no process holds
  // the output, and FirstLine need not wait out its time.
  stdout_ = out[0];
}

DivozeProcess::~DivozeProcess() {
  // Once status_ is set the child has been reaped and its pid may belong to another process, so it
  // must not be signalled.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int st = 0;
    ::waitpid(pid_, &st, 0);
  }
  if (stdout_ >= 0) ::close(stdout_);
}

// Reads byte by byte so that whatever follows the line feed stays in the pipe. A line cut off by
// the end of output or the deadline counts as none.
std::optional<std::string> DivozeProcess::FirstLine() {
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  std::string line;
  while (Remaining(deadline) > 0) {
    pollfd p{stdout_, POLLIN, 0};
    if (::poll(&p, 1, Remaining(deadline)) <= 0) break;
    char c;
    if (::read(stdout_, &c, 1) != 1) break;
    if (c == '\n') return line;
    line.push_back(c);
  }
  return std::nullopt;
}

// A child can be reaped only once, so the result is kept for later calls. The process is checked
// before the deadline, so a wait of 0 still looks once. Death by a signal is given as 128 plus its
// number: SIGKILL, 9, gives 137.
std::optional<int> DivozeProcess::Wait(int waitMs) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    int st = 0;
    pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return status_;
    }
    if (Remaining(deadline) == 0) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void DivozeProcess::Kill(int signal) {
  if (pid_ > 0 && !status_) ::kill(pid_, signal);
}

// Uses up the first line, so call it once: "listening on 40123" gives 40123, and a second call
// would look at the next line.
int DivozeProcess::Port() {
  std::optional<std::string> line = FirstLine();
  const std::string head = "listening on ";
  if (!line || line->rfind(head, 0) != 0) return 0;
  return std::atoi(line->c_str() + head.size());
}

// Connects anew on each try, because the socket may not exist yet while the server is starting.
bool WaitForPersonalServer(const std::filesystem::path& root) {
  auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
  while (Remaining(deadline) > 0) {
    if (auto c = Client::Unix(PersonalSocket(root))) {
      auto r = c->Send(wire::RequestKind::Ping);
      if (r && r->code == 0) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::optional<Client> Client::Unix(const std::filesystem::path& socket) {
  int fd = wire::ConnectUnix(socket.string());
  if (fd < 0) return std::nullopt;
  return Client(fd);
}

std::optional<Client> Client::Tcp(int port, const std::string& from) {
  if (from.empty()) {
    int fd = wire::ConnectTcp("127.0.0.1", port);
    if (fd < 0) return std::nullopt;
    return Client(fd);
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  // The client owns the descriptor from here on, so the early return below closes it.
  Client c(fd);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<std::uint16_t>(port));
  // Binding before connecting makes the server see from as the peer address; the local port stays
  // 0, which lets the system pick one.
  if (::inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
      ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
    return std::nullopt;
  return c;
}

// The source gives up the descriptor, otherwise both destructors would close it.
Client::Client(Client&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

Client::~Client() { Disconnect(); }

void Client::Disconnect() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// An answer to this request stays unread on the connection, where the next Send would take it for
// its own.
void Client::Post(wire::RequestKind kind, std::vector<std::string> args) {
  wire::WriteFrame(fd_, wire::EncodeRequest(wire::Request{kind, std::move(args)}));
}

std::optional<wire::Response> Client::Send(wire::RequestKind kind, std::vector<std::string> args, int waitMs) {
  if (fd_ < 0 || !wire::WriteFrame(fd_, wire::EncodeRequest(wire::Request{kind, std::move(args)})))
    return std::nullopt;
  std::string payload;
  if (!wire::ReadFrame(fd_, payload, waitMs)) return std::nullopt;
  return wire::DecodeResponse(payload);
}

bool Client::Open() {
  auto r = Send(wire::RequestKind::Open, {"0", "", "", ""});
  return r && r->code == 0;
}

wire::Reply Client::Execute(const std::string& text, int waitMs) {
  auto r = Send(wire::RequestKind::Execute, {text}, waitMs);
  if (!r) return wire::Reply{-1, "<no answer>", {}};
  return r->reply;
}

}  // namespace divoze::test
