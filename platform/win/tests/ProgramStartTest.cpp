/*
 * Starts real programs through StartProgram and checks what reaches them. The first test writes a
 * small script that prints its arguments to a file, then waits for that file; the second passes
 * programs that cannot be started.
 */
#include "ProgramStart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Waits for the ".done" file because the output file exists before it is complete. After 5 seconds
// it returns the line "timed out", which makes the comparison fail with a readable text.
QStringList WaitForLines(const QString& path) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 5000) {
    QFile f(path + ".done");
    if (f.exists()) {
      QFile out(path);
      if (out.open(QIODevice::ReadOnly)) return QString::fromUtf8(out.readAll()).split('\n', Qt::SkipEmptyParts);
      return {};
    }
    QThread::msleep(20);
  }
  return {"timed out"};
}

TEST(ProgramStart, ProgramAndArgumentsPassUntouchedWithoutAShell) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("tool dir"));
  const QString program = dir.path() + "/tool dir/qla tool";
  {
    // The enclosing block closes the script before it is started; Linux refuses to execute a file
    // that is open for writing.
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nout=$1; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out\"\n"
                 ": > \"$out.done\"\n");
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QString out = dir.path() + "/args";
  // A shell would split, expand or run these; the second would create the file "pwned".
  const QStringList args = {"two words", "$(touch " + dir.path() + "/pwned)", "it's", ";ls", "\"q\""};
  qint64 pid = 0;
  QString error;
  ASSERT_TRUE(platform::win::StartProgram(program, QStringList{out} + args, &error, &pid)) << error.toStdString();
  EXPECT_GT(pid, 0);
  EXPECT_EQ(WaitForLines(out), args);
  EXPECT_FALSE(QFile::exists(dir.path() + "/pwned"));
}

TEST(ProgramStart, AMissingOrNonExecutableProgramIsRefused) {
  QTemporaryDir dir;
  const QString plain = dir.path() + "/QLATOOL.EXE";
  {
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  for (const QString& program : {dir.path() + "/missing", plain, dir.path(), QString(), QString("no-such-program-xyz")}) {
    QString error;
    EXPECT_FALSE(platform::win::StartProgram(program, {}, &error)) << program.toStdString();
    EXPECT_FALSE(error.isEmpty()) << program.toStdString();
  }
}

}  // namespace
