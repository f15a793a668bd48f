/*
 * Sets up and drives a benchmark: a throwaway root, a server process in it, command scripts sent
 * to that server, and measuring programs whose printed figures come back as maps. A TempRoot has
 * to exist before the server starts, because its constructor sets the environment that child
 * processes inherit. Its destructor stops the server before deleting the directory. Start and stop
 * share the server's process id.
 */
#include "BenchHarness.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "ServerScript.h"
#include "StandInRoot.h"
#include "Wire.h"

extern char** environ;

namespace bench {

namespace {

[[noreturn]] void Fail(const std::string& why) { Die("bench", why); }

pid_t g_server = -1;  // the personal server this program started, while it runs

// Any complete reply frame within the timeout counts as an answer; its content is not looked at.
bool Answers(int timeoutMs) {
  int fd = wire::ConnectUnix(platform::PersonalServerSocket().string());
  if (fd < 0) return false;
  std::string payload;
  bool ok = wire::WriteFrame(fd, wire::EncodeRequest(wire::Request{wire::RequestKind::Ping, {}})) &&
            wire::ReadFrame(fd, payload, timeoutMs);
  ::close(fd);
  return ok;
}

// The pointers lead into the strings themselves, so texts must stay alive and unchanged while the
// result is in use. The closing null ends the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

TempRoot::TempRoot(const char* tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("bench-") + tag + "-XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) Fail("mkdtemp failed");
  path_ = tmpl;
  if (!std::getenv("TOLVAR_BIN")) ::setenv("TOLVAR_BIN", platform::ProgramDir().c_str(), 1);
  ::setenv("TOLVAR_ROOT", path_.c_str(), 1);
}

TempRoot::~TempRoot() {
  StopPersonalServer();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path Programs() { return platform::BinDir(); }

double StartPersonalServer() {
  const auto start = Clock::now();
  g_server = Spawn({(Programs() / "divoze").string(), "NOL"});
  // The limit is tested only after a failed attempt, which may itself wait 2 s for a reply, so
  // giving up can come later than 10 s.
  while (!Answers(2000)) {
    if (MsSince(start) > 10000) Fail("the personal server does not answer");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return MsSince(start);
}

void StopPersonalServer() {
  {
    demo::ServerScript s;
    if (s.Open()) s.Run("exit", 10000);
  }
  const auto start = Clock::now();
  while (Answers(200) && MsSince(start) < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (g_server > 0) {
    ::waitpid(g_server, nullptr, 0);
    // Clearing the id keeps a second call, such as the one from ~TempRoot, from waiting for a
    // child already reaped.
    g_server = -1;
  }
}

void RunScript(const std::string& text, int timeoutMs) {
  demo::ServerScript s;
  std::string error;
  if (!s.Open(&error)) Fail("no session: " + error);
  const auto reply = s.Run(text, timeoutMs);
  if (!reply || reply->outcome != 0) Fail("refused: " + (reply ? reply->log : std::string("no answer")));
}

void MakeObjectsDatabase(const std::string& name, int objects) {
  static const char* const kTypes[] = {"DIMENSION", "FORMULA", "MODEL", "PROGRAM", "RELATION", "VALUESET", "VARIABLE"};
  std::string text = "dtb create '" + name + ".DB'\ndtb attach '" + name + ".DB' rw\n";
  // Names in a scattered order, so that no order of insertion gives the listing's order.
  const int stride = 7919;  // a prime that divides none of the sizes used
  for (int i = 0; i < objects; ++i) {
    char object[32];
    // With a stride that shares no factor with objects, each name comes up once: for 10,000
    // objects, i = 1 gives obj007919 and i = 2 gives obj005838. The product is taken as long
    // because it leaves the int range after i = 271,181.
    std::snprintf(object, sizeof object, "obj%06d", static_cast<int>((static_cast<long>(i) * stride) % objects));
    text += std::string("call db.Define('") + name + "', '" + object + "', '" + kTypes[i % 7] + "')\n";
  }
  text += "update\ndtb detach " + name;
  RunScript(text);
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdoutFd) {
  std::vector<std::string> args = argv;
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) vars.emplace_back(*e);
  for (const std::string& v : env) vars.push_back(v);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so argv[0] must be a path. It returns the error number,
  // hence strerror(rc) below.
  int rc = ::posix_spawn(&pid, args[0].c_str(), &actions, nullptr, Pointers(args).data(), Pointers(vars).data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) Fail("cannot start " + args[0] + ": " + std::strerror(rc));
  return pid;
}

std::map<std::string, double> RunMeasure(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int fds[2];
  if (::pipe(fds) != 0) Fail("pipe failed");
  pid_t pid = Spawn(argv, env, fds[1]);
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  // Reading to end of file comes before waitpid, since a child blocked on a full pipe would never
  // exit. The end is seen only because the parent has closed its own write end.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(argv[0] + " failed");
  std::map<std::string, double> figures;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // The line "ms=12.5" sets figures["ms"] to 12.5; a repeated name keeps its last value.
    if (eq != std::string::npos) figures[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
  }
  return figures;
}

double MedianOf(const std::vector<std::map<std::string, double>>& runs, const std::string& name) {
  std::vector<double> values;
  for (const auto& r : runs) {
    auto it = r.find(name);
    if (it == r.end()) Fail("no figure " + name);
    values.push_back(it->second);
  }
  return Median(values);
}

void PrintRatio(const std::string& what, double value, double target, bool atMost) {
  // The unrounded value is compared, so 1.504 against at most 1.5 prints as 1.50 and still counts
  // as missed.
  const bool met = atMost ? value <= target : value >= target;
  std::printf("ratio  %-62s %7.2f  (target: %s %.2f) %s\n", what.c_str(), value, atMost ? "at most" : "at least",
              target, met ? "met" : "MISSED");
  std::fflush(stdout);
}

}  // namespace bench
