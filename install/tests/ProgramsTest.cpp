// The programs themselves, started as the installer starts them.
#include "InstallFixture.h"
#include "StandInRoot.h"

#include "Broadcast.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. Start passes it on, so that the child runs with
// the environment of the test.
extern char** environ;

namespace fs = std::filesystem;
using namespace platform::win;
using namespace std::chrono_literals;

namespace {

// Starts a program from the binary directory without waiting for it and returns its process id, or
// -1 when it could not be started. The argument array only borrows the strings of path and args,
// which live until the call returns; it begins with the program's path and must end with a null
// pointer.
pid_t Start(const std::string& program, const std::vector<std::string>& args) {
  const std::string path = (platform::BinDir() / program).string();
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// The exit code, or -1 when the program had to be killed after `limit`.
int Finish(pid_t pid, std::chrono::milliseconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the program still runs, so the loop can watch the
  // deadline between polls. After a kill, the blocking wait collects the process so that it does
  // not remain as a zombie.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(10ms);
  }
  // A program ended by a signal has no exit code and also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(install_Programs, TvsupwtBroadcastsOnceAfterAboutASecondAndEndsWithZero) {
  wintest::TestRoot root;
  BroadcastReceiver receiver("WM_QUORVEX_SPAWN");
  ASSERT_TRUE(receiver.IsRegistered());
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = Start("tvsupwt", {"any", "arguments", "-V"});
  ASSERT_GT(pid, 0);
  // The wait has to cover the start of the process as well as the window's second, hence the wide
  // limit.
  std::optional<ReceivedMessage> m = receiver.Wait(10s);
  const int exitCode = Finish(pid);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "WM_QUORVEX_SPAWN");
  EXPECT_EQ(m->message, RegisterWindowMessage("WM_QUORVEX_SPAWN"));
  EXPECT_EQ(m->senderPid, pid);
  EXPECT_EQ(exitCode, 0);
  EXPECT_GE(elapsed, 800ms);
  EXPECT_LE(elapsed, 5s);
  EXPECT_FALSE(receiver.Wait(200ms));  // exactly one
  // It writes no file: the root holds only the receivers' directory.
  for (const auto& e : fs::directory_iterator(root.Path())) EXPECT_EQ(e.path().filename(), "run");
}

TEST(install_Programs, TwoInstancesRunSideBySideAndEachBroadcastsOnce) {
  wintest::TestRoot root;
  BroadcastReceiver receiver("WM_QUORVEX_SPAWN");
  pid_t first = Start("tvsupwt", {}), second = Start("tvsupwt", {});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  // The first two waits allow 10 s each. Once two senders are known, 300 ms of silence ends the
  // loop, and a third broadcast would lengthen the list and fail the comparison.
  std::vector<long> senders;
  while (std::optional<ReceivedMessage> m = receiver.Wait(senders.size() < 2 ? 10s : 300ms)) senders.push_back(m->senderPid);
  EXPECT_EQ(Finish(first), 0);
  EXPECT_EQ(Finish(second), 0);
  // Either program may finish first, so both lists are sorted. Comparing process ids also shows
  // that the two messages do not come from the same program.
  std::sort(senders.begin(), senders.end());
  std::vector<long> expected{first, second};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(senders, expected);
}

TEST(install_Programs, Tvsup16HasItsAnswersCompleteWhenItsBroadcastArrives) {
  wintest::TestRoot root;
  BroadcastReceiver receiver("WM_QUORVEX_SPAWN");
  pid_t pid = Start("tvsup16", {"-setzconfilereg", "c:\\qv\\conn"});
  ASSERT_GT(pid, 0);
  std::optional<ReceivedMessage> m = receiver.Wait(10s);
  ASSERT_TRUE(m);
  // Read at once, before the program has ended.
  const installtest::Answers atBroadcast = installtest::ReadAnswers(root / "TVSETUP.INI");
  EXPECT_EQ(Finish(pid), 0);
  // The whole map is compared, so an unexpected extra answer fails the test too.
  EXPECT_EQ(atBroadcast, (installtest::Answers{{"Done.State", "1"}, {"VOZIREVA.RetCode", "1"}}));

  // A bad command line: Error "1", a failure exit code, no window and so no broadcast.
  pid = Start("tvsup16", {"setzconfilereg"});
  EXPECT_EQ(Finish(pid), 1);
  // The program has already ended here, so a short wait is enough to show that it sent nothing.
  EXPECT_FALSE(receiver.Wait(100ms));
  // State "0" remains from the start of the run, because a bad command line returns before the
  // final state is written.
  EXPECT_EQ(installtest::ReadAnswers(root / "TVSETUP.INI"),
            (installtest::Answers{{"Done.State", "0"}, {"VOZIREVA.Error", "1"}}));
}

}  // namespace
