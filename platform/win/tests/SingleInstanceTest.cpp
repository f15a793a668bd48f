/*
 * Tests that one start of a program becomes primary under a given TOLVAR_ROOT and that later
 * starts reach it. The first instance lives on the test's thread and answers only while that
 * thread processes events, so SecondStart runs the later one on another thread and pumps events
 * until it is done. The file has its own main because the event processing needs an application
 * object.
 */
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "StandInRoot.h"

namespace {

using platform::win::SingleInstance;

class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    qputenv("TOLVAR_ROOT", root.path().toLocal8Bit());
  }
  void TearDown() override { qunsetenv("TOLVAR_ROOT"); }

  // Runs a later start on its own thread while this thread keeps the first one's events going.
  std::pair<SingleInstance::Role, bool> SecondStart() {
    // Set last by the thread, so role and activated are complete when the loop ends.
    std::atomic<bool> done{false};
    SingleInstance::Role role = SingleInstance::Role::Failed;
    bool activated = false;
    std::thread t([&] {
      SingleInstance second("zadmin");
      role = second.Claim(3000);
      activated = second.RunningInstanceActivated();
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Joining without the loop above would stop the events the first instance needs for its
    // answer.
    t.join();
    return {role, activated};
  }

  QTemporaryDir root;
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheRunningOneAndLearnsWhetherAWindowCameToTheFront) {
  SingleInstance first("zadmin");
  ASSERT_EQ(first.Claim(), SingleInstance::Role::Primary);
  int asked = 0;
  bool haveWindow = true;
  // What the handler returns is what the later start learns from RunningInstanceActivated;
  // changing haveWindow changes the next answer.
  first.SetActivationHandler([&] {
    ++asked;
    return haveWindow;
  });

  auto [role, activated] = SecondStart();
  EXPECT_EQ(role, SingleInstance::Role::Secondary);
  EXPECT_TRUE(activated);
  EXPECT_EQ(asked, 1);

  haveWindow = false;  // still on the splash window: nothing to activate
  std::tie(role, activated) = SecondStart();
  EXPECT_EQ(role, SingleInstance::Role::Secondary);
  EXPECT_FALSE(activated);
  EXPECT_EQ(asked, 2);
}

TEST_F(SingleInstanceTest, ALockAndSocketLeftByADeadProcessDoNotCount) {
  // Opening a QFile does not create directories, so the run directory has to exist first.
  QDir().mkpath(root.path() + "/run");
  {
    // Never claims anything; it only supplies the two paths.
    SingleInstance probe("zadmin");
    QFile lock(probe.LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The process number lies above any that Linux gives out, so no running process can match it.
    // The host name is this machine's, where that can be checked.
    lock.write("2147483646\nzadmin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    QFile socket(probe.SocketPath());
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  }
  SingleInstance first("zadmin");
  EXPECT_EQ(first.Claim(), SingleInstance::Role::Primary);
  first.SetActivationHandler([] { return true; });
  // The instance that took over must also be reachable, not merely hold the lock.
  EXPECT_EQ(SecondStart().first, SingleInstance::Role::Secondary);
}

TEST_F(SingleInstanceTest, InstancesUnderOtherRootsDoNotMeet) {
  SingleInstance first("zadmin");
  ASSERT_EQ(first.Claim(), SingleInstance::Role::Primary);
  QTemporaryDir other;
  // The first claim stays held under the old root while the variable moves on.
  qputenv("TOLVAR_ROOT", other.path().toLocal8Bit());
  SingleInstance second("zadmin");
  EXPECT_EQ(second.Claim(), SingleInstance::Role::Primary);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
