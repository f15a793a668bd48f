#include "ModuleLookup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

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
    if (sibling.state() != QProcess::NotRunning) {
      sibling.kill();
      sibling.waitForFinished(3000);
    }
    qunsetenv("TOLVAR_ROOT");
  }
  void StartSibling(const QString& itsRoot) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOLVAR_ROOT", itsRoot);
    sibling.setProcessEnvironment(env);
    sibling.start(program, {"30"});
    ASSERT_TRUE(sibling.waitForStarted(3000));
  }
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
