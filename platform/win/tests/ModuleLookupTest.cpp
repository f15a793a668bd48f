/*
 * Checks that IsModuleLoaded finds a running program by its base name, and only if that process
 * has the same TOLVAR_ROOT. The fixture copies /bin/sleep to a file called duzuz, so a real
 * process carries the name, and starts it with a root chosen by the test. A second test scans
 * while many threads start and reap short processes.
 */
#include "ModuleLookup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

class ModuleLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && root.isValid() && otherRoot.isValid());
    program = dir.path() + "/duzuz";
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("TOLVAR_ROOT", root.path().toLocal8Bit());
  }
  void TearDown() override {
    // A failed assertion can leave the sibling asleep for up to 30 seconds, so it is ended before
    // the directory with its program is removed.
    if (sibling.state() != QProcess::NotRunning) {
      sibling.kill();
      sibling.waitForFinished(3000);
    }
    qunsetenv("TOLVAR_ROOT");
  }
  // Only the child gets itsRoot; the variable of the test process stays at root.
  void StartSibling(const QString& itsRoot) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOLVAR_ROOT", itsRoot);
    sibling.setProcessEnvironment(env);
    sibling.start(program, {"30"});
    ASSERT_TRUE(sibling.waitForStarted(3000));
  }
  // Polls every 20 ms for up to 3 seconds, since a started or killed process need not show its new
  // state at once. False means that the expected state was not seen in time.
  bool SeenWithin(bool expected) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
      if (platform::win::IsModuleLoaded("DUZUZ") == expected) return true;
      QThread::msleep(20);
    }
    return false;
  }
  QTemporaryDir dir, root, otherRoot;
  QString program;
  QProcess sibling;
};

TEST_F(ModuleLookupTest, ASiblingCountsOnlyUnderTheSameRootAndOnlyWhileItRuns) {
  EXPECT_FALSE(platform::win::IsModuleLoaded("DUZUZ"));
  StartSibling(otherRoot.path());
  // Polling cannot prove an absence, so the sibling gets 100 ms in which a wrong match could
  // appear.
  QThread::msleep(100);
  EXPECT_FALSE(platform::win::IsModuleLoaded("DUZUZ"));
  sibling.kill();
  sibling.waitForFinished(3000);

  StartSibling(root.path());
  EXPECT_TRUE(SeenWithin(true));
  EXPECT_TRUE(platform::win::IsModuleLoaded("duzuz.exe"));
  EXPECT_FALSE(platform::win::IsModuleLoaded("DUZ"));
  EXPECT_FALSE(platform::win::IsModuleLoaded(""));
  sibling.kill();
  sibling.waitForFinished(3000);
  EXPECT_TRUE(SeenWithin(false));
}

}  // namespace

// Processes that end while the scan reads their /proc files must be skipped, never break it.
TEST_F(ModuleLookupTest, ScanSurvivesProcessesEndingDuringIt) {
  const std::string quick = (dir.path() + "/duzuz_q").toStdString();
  ASSERT_TRUE(QFile::copy("/bin/true", QString::fromStdString(quick)));
  QFile(QString::fromStdString(quick)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  std::atomic<bool> stop{false};
  std::atomic<int> spawned{0};
  std::vector<std::thread> churn;
  // More spawners than processors, so that the scan is preempted between opening a file and
  // reading it while processes end: the window in which a read fails.
  const unsigned spawners = std::max(8u, 2 * std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, in which case the lower bound of 8 applies; 16 processors
  // give 32 threads.
  for (unsigned t = 0; t < spawners; ++t)
    churn.emplace_back([&] {
      char* argv[] = {const_cast<char*>(quick.c_str()), nullptr};
      while (!stop) {
        pid_t pid = 0;
        // Waiting for the child reaps it, so ended processes do not pile up as zombies.
        if (::posix_spawn(&pid, quick.c_str(), nullptr, nullptr, argv, environ) == 0) {
          ::waitpid(pid, nullptr, 0);
          ++spawned;
        }
      }
    });
  QElapsedTimer t;
  t.start();
  int scans = 0;
  bool threw = false;
  while (t.elapsed() < 2000) {
    // An exception leaving the test here would destroy joinable threads and end the program
    // through std::terminate.
    try {
      EXPECT_FALSE(platform::win::IsModuleLoaded("DUZUZ_Q_NONE"));
      // The result is ignored because a short process may or may not be alive at that moment.
      platform::win::IsModuleLoaded("duzuz_q");
    } catch (...) {
      threw = true;
    }
    ++scans;
  }
  stop = true;
  for (auto& th : churn) th.join();
  EXPECT_FALSE(threw);
  EXPECT_GT(spawned.load(), 0);
  EXPECT_GT(scans, 0);
}
