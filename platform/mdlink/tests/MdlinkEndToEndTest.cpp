// The library against the real server program, when it has been built.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FakeServer.h"
#include "Mdlink.h"
#include "StandInRoot.h"

extern char** environ;

using namespace mdlink_test;
using Clock = std::chrono::steady_clock;

namespace {

class PersonalServer {
 public:
  explicit PersonalServer(const std::filesystem::path& program) {
    std::string path = program.string();
    std::string nol = "NOL";
    char* argv[] = {path.data(), nol.data(), nullptr};
    if (::posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~PersonalServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }
  // How the process ended, once it ends within a second (it is reaped then, and pid() is
  // no longer its number), or that it still runs.
  std::string Fate() {
    int status = 0;
    auto until = Clock::now() + std::chrono::seconds(1);
    while (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) != pid_) {
      if (Clock::now() > until) return "it still runs";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (pid_ <= 0) return "it was never started";
    pid_ = -1;
    return WIFSIGNALED(status) ? "it was ended by signal " + std::to_string(WTERMSIG(status))
                               : "it exited with " + std::to_string(WEXITSTATUS(status));
  }

  // A session once the server answers (at most 10 seconds).
  int Open() const {
    auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
      if (int h = MdOpen("", 0, 0, 0)) return h;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

 private:
  pid_t pid_ = -1;
};

std::filesystem::path Divoze() { return platform::BinDir() / "divoze"; }

}  // namespace

TEST(MdlinkEndToEnd, FetchOneFromThePersonalServer) {
  if (!std::filesystem::exists(Divoze())) GTEST_SKIP() << "no " << Divoze();
  TempRoot root;
  PersonalServer server(Divoze());
  ASSERT_GT(server.pid(), 0);
  int h = server.Open();
  ASSERT_GT(h, 0);
  int r = MdServerExecute(h, "fetch 1");
  ASSERT_GT(r, 0);
  char log[256];
  EXPECT_EQ(MdResponseLog(r, log, sizeof log), MD_OK);
  EXPECT_EQ(MdResponseOutcome(r), 0);
  ASSERT_EQ(MdResponseNumData(r), 1);
  int d = MdResponseData(r, 1);
  ASSERT_GT(d, 0);
  ASSERT_EQ(MdDataFieldHasValue(d, 1), 1);
  int type = MdDataFieldTypeCurrent(d, 1);
  double value = type == 4 ? MdDataFieldLong(d, 1) : type == 6 ? MdDataFieldDouble(d, 1) : -1;
  EXPECT_EQ(value, 1.0) << "type " << type;
  MdFree(r);
  MdClose(h);
}

TEST(MdlinkEndToEnd, ServerKilledMidCommandEndsTheCall) {
  if (!std::filesystem::exists(Divoze())) GTEST_SKIP() << "no " << Divoze();
  TempRoot root;
  PersonalServer server(Divoze());
  int h = server.Open();
  ASSERT_GT(h, 0);
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(server.pid(), SIGKILL);
  });
  auto start = Clock::now();
  int r = MdServerExecute(h, "sleep 10000");
  auto spent = Clock::now() - start;
  killer.join();
  EXPECT_EQ(r, 0);
  EXPECT_LT(spent, std::chrono::seconds(2));
  MdClose(h);
}

// Without a poll per reply the documented time limit still holds: a server that stops
// answering (stopped, not dead: its socket stays open) ends the call after the limit, and
// the session with it.
TEST(MdlinkEndToEnd, WaitLimitEndsTheCallOfAStoppedServer) {
  if (!std::filesystem::exists(Divoze())) GTEST_SKIP() << "no " << Divoze();
  TempRoot root;
  struct WaitLimit {
    WaitLimit() { ::setenv("TOLVAR_MDLINK_TIMEOUT_MS", "2000", 1); }
    ~WaitLimit() { ::unsetenv("TOLVAR_MDLINK_TIMEOUT_MS"); }
  } limit;
  PersonalServer server(Divoze());
  int h = server.Open();
  ASSERT_GT(h, 0);
  int r = MdServerExecute(h, "fetch 1");
  ASSERT_GT(r, 0);
  MdFree(r);
  ASSERT_EQ(::kill(server.pid(), SIGSTOP), 0);
  int status = 0;  // stopped for certain before the command goes out
  ASSERT_EQ(::waitpid(server.pid(), &status, WUNTRACED), server.pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  auto start = Clock::now();
  EXPECT_EQ(MdServerExecute(h, "fetch 1"), 0);
  auto spent = Clock::now() - start;
  ::kill(server.pid(), SIGCONT);
  // Only a signal that kills ends a stopped process, so a call that ends early says how the
  // server fared.
  if (spent < std::chrono::milliseconds(1900))
    ADD_FAILURE() << "the call ended after " << std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()
                  << " ms; the server: " << server.Fate();
  EXPECT_LT(spent, std::chrono::seconds(10));
  EXPECT_EQ(MdServerExecute(h, "fetch 1"), 0);  // the session ended with the wait
  MdClose(h);
}
