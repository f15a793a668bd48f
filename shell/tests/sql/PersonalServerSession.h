#pragma once
// A real personal server (divoze NOL) for a test of the relational sources, under a fresh
// TOLVAR_ROOT, with a session opened to it through the real client-interface library. The
// server inherits this process's environment (its ODBC setup included).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "CommandChannel.h"
#include "IMdlink.h"
#include "SessionState.h"
#include "StandInRoot.h"

namespace sqltest {

inline QString BinDir() { return QString::fromStdString(platform::BinDir().string()); }

// Whether divoze and the client-interface library are built.
inline bool ServerProgramsBuilt() {
  return QFile::exists(BinDir() + "/divoze") && QFile::exists(BinDir() + "/libzwmdlr32.so");
}

// Every file below dir holding text.
inline QStringList FilesHolding(const QString& dir, const QByteArray& text) {
  QStringList found;
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) found << file.fileName();
  }
  return found;
}

class PersonalServerSession {
 public:
  ~PersonalServerSession() { Stop(); }

  // Starts the server and opens the session (fatal test failures when either fails).
  void Start() {
    ASSERT_TRUE(root_.isValid());
    setenv("TOLVAR_ROOT", root_.path().toLocal8Bit().constData(), 1);
    server_.setProgram(BinDir() + "/divoze");
    server_.setArguments({"NOL"});
    server_.setStandardOutputFile(root_.filePath("divoze.out"));
    server_.setStandardErrorFile(root_.filePath("divoze.err"));
    server_.start();
    ASSERT_TRUE(server_.waitForStarted(5000));
    ASSERT_EQ(LoadMdlinkLibrary(), -1);
    ASSERT_NE(Mdlink().MdTaskInit("ZADMIN", 0, 0, 0, 0), 0);
    QElapsedTimer clock;
    clock.start();
    bool open = false;
    while (!(open = OpenSession("")) && clock.elapsed() < 10000) QThread::msleep(100);
    ASSERT_TRUE(open) << "the personal server did not answer";
  }
  // Ends the server as its owner does, so that it writes what it keeps.
  void EndServer() {
    server_.terminate();
    server_.waitForFinished(5000);
  }
  // Closes the session, the library and the server.
  void Stop() {
    if (g_Session.hSession) CloseSession();
    if (g_hMdlinkLibrary) {
      Mdlink().MdTaskDestroy();
      FreeMdlinkLibrary();
    }
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished(5000);
    }
    g_Session = SessionState{};
  }
  QString Root() const { return root_.path(); }

 private:
  QTemporaryDir root_;
  QProcess server_;
};

}  // namespace sqltest
