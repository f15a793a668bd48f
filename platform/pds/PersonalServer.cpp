// Starting, finding and awaiting the personal server process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Pds.h"
#include "StandInRoot.h"
#include "Wire.h"

extern char** environ;

namespace fs = std::filesystem;

namespace pds {

namespace {

std::mutex g_mutex;
pid_t g_spawned = 0;  // the process SpawnLTVProcess started last, until it is known to have ended

fs::path RunDir() { return platform::PersonalServerSocket().parent_path(); }

// Whether our own child `pid` still runs; reaps it when it has ended.
bool ChildRuns(pid_t pid) {
  int status = 0;
  pid_t r = ::waitpid(pid, &status, WNOHANG);
  if (r == 0) return true;
  return false;  // ended (reaped now) or no longer our child
}

// Whether a process that is not our child runs (a zombie counts as ended).
bool ProcessRuns(pid_t pid) {
  if (pid <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return false;
  std::string line;
  std::getline(stat, line);
  auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 >= line.size()) return false;
  char state = line[close + 2];
  return state != 'Z' && state != 'X';
}

bool RunsPersonalServer(pid_t pid) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
  if (ec) return false;
  std::string name = exe.filename().string();
  // A program replaced while it runs shows " (deleted)" after its name.
  const std::string deleted = " (deleted)";
  if (name.size() > deleted.size() && name.compare(name.size() - deleted.size(), deleted.size(), deleted) == 0)
    name.resize(name.size() - deleted.size());
  return name == kPersonalServerProgram;
}

// Whether process `pid` holds this root's personal-server lock file open, as the personal
// server does while it runs. A pid file left by a server that died can name a process
// number taken since by another root's server; that one holds its own root's lock.
bool HoldsOurLock(pid_t pid) {
  std::error_code ec;
  const fs::path lock = fs::weakly_canonical(RunDir() / "divoze.lock", ec);
  if (ec) return false;
  const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
  for (fs::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    if (fs::read_symlink(it->path(), linkError) == lock && !linkError) return true;
  }
  return false;
}

pid_t PidFromFile() {
  std::ifstream in(RunDir() / "divoze.pid");
  long pid = 0;
  if (!(in >> pid) || pid <= 0 || pid > 0x7fffffff) return 0;
  return static_cast<pid_t>(pid);
}

class SpawnSetup {
 public:
  SpawnSetup() {
    okActions_ = ::posix_spawn_file_actions_init(&actions_) == 0;
    okAttr_ = ::posix_spawnattr_init(&attr_) == 0;
  }
  ~SpawnSetup() {
    if (okActions_) ::posix_spawn_file_actions_destroy(&actions_);
    if (okAttr_) ::posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  int Prepare(const std::string& logFile) {
    if (!okActions_ || !okAttr_) return ENOMEM;
    int rc = ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0) rc = ::posix_spawn_file_actions_addopen(&actions_, 1, logFile.c_str(),
                                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (rc == 0) rc = ::posix_spawn_file_actions_adddup2(&actions_, 1, 2);
    if (rc == 0) rc = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGHUP);
    if (rc == 0) rc = ::posix_spawnattr_setsigmask(&attr_, &none);
    if (rc == 0) rc = ::posix_spawnattr_setsigdefault(&attr_, &defaults);
    if (rc == 0)
      rc = ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    return rc;
  }
  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attr() const { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attr_{};
  bool okActions_ = false;
  bool okAttr_ = false;
};

}  // namespace

int SpawnLTVProcess(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty()) return ENOENT;
  // posix_spawn reports a program that cannot be run only through the child's exit; look first.
  if (::access(program.c_str(), X_OK) != 0) return errno ? errno : ENOENT;
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0) return errno ? errno : ENOENT;
  if (!S_ISREG(st.st_mode)) return EACCES;

  std::error_code ec;
  fs::create_directories(RunDir(), ec);
  if (ec) return ec.value();

  SpawnSetup setup;
  if (int rc = setup.Prepare((RunDir() / "divoze-start.log").string()); rc != 0) return rc;

  std::vector<std::string> argStore;
  argStore.reserve(arguments.size() + 1);
  argStore.push_back(program);
  for (const auto& a : arguments) argStore.push_back(a);
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = ::posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attr(), argv.data(), environ);
  if (rc != 0) return rc;
  std::lock_guard lock(g_mutex);
  if (g_spawned > 0 && g_spawned != pid) ChildRuns(g_spawned);  // reap an earlier one that ended
  g_spawned = pid;
  return 0;
}

int KnownPersonalServerPid() {
  {
    std::lock_guard lock(g_mutex);
    if (g_spawned > 0) {
      if (ChildRuns(g_spawned)) return g_spawned;
      g_spawned = 0;
    }
  }
  pid_t pid = PidFromFile();
  if (pid > 0 && ProcessRuns(pid) && RunsPersonalServer(pid) && HoldsOurLock(pid)) return pid;
  return 0;
}

bool WaitForLTVShutdown(int timeoutMs) {
  pid_t pid = KnownPersonalServerPid();
  if (pid == 0) return true;
  bool ours;
  {
    std::lock_guard lock(g_mutex);
    ours = pid == g_spawned;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    bool runs;
    if (ours) {
      std::lock_guard lock(g_mutex);
      runs = g_spawned == pid && ChildRuns(pid);
      if (!runs && g_spawned == pid) g_spawned = 0;
    } else {
      runs = ProcessRuns(pid);
    }
    if (!runs) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool PersonalServerAnswers(int timeoutMs) {
  int fd = wire::ConnectUnix(platform::PersonalServerSocket().string());
  if (fd < 0) return false;
  bool ok = false;
  if (wire::WriteFrame(fd, wire::EncodeRequest(wire::Request{wire::RequestKind::Ping, {}}))) {
    std::string payload;
    ok = wire::ReadFrame(fd, payload, timeoutMs) && wire::DecodeResponse(payload).has_value();
  }
  ::close(fd);
  return ok;
}

}  // namespace pds
