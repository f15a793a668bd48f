// The real zadmin program: one instance per stand-in root.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "SingleInstance.h"
#include "StandInRoot.h"
#include "modStartup.h"

namespace {

// Runs the built program as a child process. Both directories are temporary and belong to one
// test, so the instance lock and settings of a real installation are not touched.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid() && programDir.isValid());
    zadmin = QString::fromStdString((platform::BinDir() / "zadmin").string());
    if (!QFile::exists(zadmin)) GTEST_SKIP() << "zadmin not built";
    env = QProcessEnvironment::systemEnvironment();
    // These go into the children's environment only; a test that needs the root in its own process
    // sets it there itself, and TearDown removes it.
    env.insert("TOLVAR_ROOT", root.path());
    env.insert("TOLVAR_ZADMIN_DIR", programDir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    for (QProcess* p : {&first, &second}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
    qunsetenv("TOLVAR_ROOT");
  }
  void Start(QProcess& p) {
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(zadmin, {});
    ASSERT_TRUE(p.waitForStarted(5000));
  }
  // Runs this thread's events until the process ends or the time is up.
  bool Ended(QProcess& p, int ms) {
    // Events must keep running while waiting: when this process plays the running instance, the
    // second start's request is answered from here. Waiting in slices of 20 ms lets both go on.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      if (p.state() == QProcess::NotRunning) return true;
      p.waitForFinished(20);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return p.state() == QProcess::NotRunning;
  }

  QTemporaryDir root, programDir;
  QString zadmin;
  QProcessEnvironment env;
  QProcess first, second;
};

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLineAndEnds) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  first.setProcessEnvironment(env);
  // Started without the Start helper, which forwards the error channel; here the text has to be
  // read back.
  first.start(zadmin, {});
  ASSERT_TRUE(first.waitForFinished(10000));
  EXPECT_NE(first.exitCode(), 0);
  const QString said = QString::fromLocal8Bit(first.readAllStandardError());
  EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
  EXPECT_TRUE(said.contains("xvfb-run") && said.contains("QT_QPA_PLATFORM=offscreen")) << said.toStdString();
}

TEST_F(ProgramTest, ASecondStartBringsTheRunningOneToTheFrontAndEnds) {
  // This test process is the running administrator: its main window is minimised.
  qputenv("TOLVAR_ROOT", root.path().toLocal8Bit());
  // Claimed before the program starts, so that the real start finds the place taken and becomes
  // the second one.
  platform::win::SingleInstance running("zadmin");
  ASSERT_EQ(running.Claim(), platform::win::SingleInstance::Role::Primary);
  int asked = 0;
  running.SetActivationHandler([&] {
    ++asked;
    return ActivateRunningWindow();
  });
  QWidget window;
  window.setWindowTitle("Quorvex Tolvar Administrator");
  window.showMinimized();
  QApplication::processEvents();

  Start(second);
  ASSERT_TRUE(Ended(second, 15000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ProgramTest, TwoRealStartsInOneRootLeaveOneRunning) {
  Start(first);
  // The first is up once it holds the instance lock and answers on its socket.
  qputenv("TOLVAR_ROOT", root.path().toLocal8Bit());
  // Used only to learn the socket's path. It never calls Claim, as that would compete with the
  // first program for the role.
  platform::win::SingleInstance probe("zadmin");
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(probe.SocketPath()) && t.elapsed() < 15000) {
    // Stops at once if the program dies, instead of waiting out the 15 seconds.
    ASSERT_EQ(first.state(), QProcess::Running) << "the first instance ended early";
    QTest::qWait(50);
  }
  ASSERT_TRUE(QFile::exists(probe.SocketPath()));

  Start(second);
  ASSERT_TRUE(Ended(second, 15000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  // Another root is another world: a start there runs on its own.
  QTemporaryDir otherRoot;
  env.insert("TOLVAR_ROOT", otherRoot.path());
  Start(second);
  // Success here means still running after 1.5 seconds: a start that had found another instance
  // would have ended, as the one above did. TearDown then kills it.
  EXPECT_FALSE(Ended(second, 1500));
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QApplication is constructed, so the default has to be set
  // before that. A value given from outside is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
