#pragma once
// The real divoze program started by a test, and a client talking wire frames to it.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Wire.h"

namespace divoze::test {

inline constexpr int kWaitMs = 10000;  // the longest any step may take

// Where the personal server of a TOLVAR_ROOT listens and writes its pid.
inline std::filesystem::path PersonalSocket(const std::filesystem::path& root) { return root / "run" / "divoze.sock"; }
inline std::filesystem::path PersonalPidFile(const std::filesystem::path& root) { return root / "run" / "divoze.pid"; }

// A fresh TOLVAR_ROOT, removed at the end.
class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class DivozeProcess {
 public:
  // Starts divoze from $TOLVAR_BIN (or this program's directory) with the arguments and TOLVAR_ROOT set to root;
  // its standard error goes to errorFile when one is given.
  DivozeProcess(const std::filesystem::path& root, const std::vector<std::string>& args,
                const std::filesystem::path& errorFile = {});
  ~DivozeProcess();  // kills the process if it still runs
  DivozeProcess(const DivozeProcess&) = delete;
  DivozeProcess& operator=(const DivozeProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The first line the program prints, within kWaitMs.
  std::optional<std::string> FirstLine();
  // The exit code once the process ended within waitMs; nothing while it runs.
  std::optional<int> Wait(int waitMs = kWaitMs);
  void Kill(int signal);
  // The port of a network server, from its first line; 0 when it printed none.
  int Port();

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::optional<int> status_;
};

// Waits until a personal server under root answers a Ping.
bool WaitForPersonalServer(const std::filesystem::path& root);

class Client {
 public:
  static std::optional<Client> Unix(const std::filesystem::path& socket);
  // A TCP client of 127.0.0.1; from: the local address to connect from.
  static std::optional<Client> Tcp(int port, const std::string& from = {});
  Client(Client&& other) noexcept;
  ~Client();

  // The answer within waitMs.
  std::optional<wire::Response> Send(wire::RequestKind kind, std::vector<std::string> args = {},
                                     int waitMs = kWaitMs);
  // Opens the session; true when the server answered code 0.
  bool Open();
  // Executes a command text and gives its reply (an empty reply with outcome -1 on failure).
  wire::Reply Execute(const std::string& text, int waitMs = kWaitMs);
  // Sends a request without waiting for the answer.
  void Post(wire::RequestKind kind, std::vector<std::string> args = {});
  void Disconnect();
  int fd() const { return fd_; }

 private:
  explicit Client(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace divoze::test
