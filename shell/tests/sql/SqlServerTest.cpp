// Relational sources connected for a real personal server (divoze, started here) through
// the real client-interface library: the server opens and closes the sources through ODBC.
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
#include "OdbcSandbox.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "StandInRoot.h"
#include "UserInteraction.h"

namespace {

QString BinDir() { return QString::fromStdString(platform::BinDir().string()); }

class SqlServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    const QString bin = BinDir();
    if (!QFile::exists(bin + "/divoze") || !QFile::exists(bin + "/libzwmdlr32.so"))
      GTEST_SKIP() << "divoze or libzwmdlr32.so is not built";
    daotest::SandboxDir();  // the server inherits the private ODBC setup
    ASSERT_TRUE(root_.isValid());
    setenv("TOLVAR_ROOT", root_.path().toLocal8Bit().constData(), 1);
    server_.setProgram(bin + "/divoze");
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
    SetUserInteraction(&ui_);
    ResetSqlConnections();
  }

  void TearDown() override {
    ResetSqlConnections();
    SetUserInteraction(nullptr);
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

  // Every file under the server's root holding text.
  QStringList FilesHolding(const QByteArray& text) {
    QStringList found;
    QDirIterator it(root_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) found << file.fileName();
    }
    return found;
  }

  QTemporaryDir root_;
  QProcess server_;
  ScriptedUserInteraction ui_;
};

}  // namespace

TEST_F(SqlServerTest, ASourceIsConnectedAndDisconnectedOnTheServer) {
  const int slot = ConnectDataSource([] { return QString("Sales"); });
  ASSERT_EQ(slot, 0) << (ui_.messages.isEmpty() ? std::string() : ui_.messages[0].text.toStdString());
  EXPECT_EQ(g_iCurrentSqlConnection, 0);
  EXPECT_TRUE(ui_.messages.isEmpty());

  // A repeated connect of the same source (OK of the dialog) is taken.
  EXPECT_TRUE(MakeSqlConnectionCurrent(0));

  // The server holds the connection until it is disconnected.
  DisconnectSqlSlot(0);
  EXPECT_TRUE(ui_.messages.isEmpty());
  EXPECT_FALSE(IsUsedSqlSlot(0));
  EXPECT_FALSE(IsNonZeroAnswer(FetchValue(QString(), SqlDisconnectCommand("Sales"))));
  EXPECT_TRUE(g_Session.strLogText.contains("no connection to data source Sales"));
}

TEST_F(SqlServerTest, NamesWithQuotesAndBackslashesArriveWhole) {
  // The server opens the source by the name it read: only the exact name connects.
  ASSERT_EQ(ConnectDataSource([] { return QString("O'Hara\\Books"); }), 0)
      << (ui_.messages.isEmpty() ? std::string() : ui_.messages[0].text.toStdString());
  DisconnectSqlSlot(0);
  EXPECT_TRUE(ui_.messages.isEmpty()) << ui_.messages.value(0).text.toStdString();
}

TEST_F(SqlServerTest, TheServerReportsTheDriversRefusal) {
  const QVariant answer = FetchValue(QString(), SqlConnectCommand("Missing", "SQLITE", "/x/missing.db", "u", "p"));
  EXPECT_FALSE(IsNonZeroAnswer(answer));
  EXPECT_TRUE(g_Session.strLogText.contains("cannot connect to data source Missing")) << g_Session.strLogText.toStdString();
  EXPECT_TRUE(g_Session.strLogText.contains("connect failed")) << g_Session.strLogText.toStdString();
}

TEST_F(SqlServerTest, ThePasswordIsWrittenNowhere) {
  // The password of the source goes to the server inside the connect command only.
  ASSERT_EQ(ConnectDataSource([] { return QString("Secure"); }), 0)
      << (ui_.messages.isEmpty() ? std::string() : ui_.messages[0].text.toStdString());
  const QString other = "s3cr'et\\Value";
  EXPECT_FALSE(IsNonZeroAnswer(FetchValue(QString(), SqlConnectCommand("Missing", "SQLITE", "", "u", other))));
  EXPECT_FALSE(g_Session.strLogText.contains(other));
  DisconnectSqlSlot(0);
  FetchValue(QString(), "TV_SQLCNCT('Sales')");  // a wrong call: its error names no argument
  server_.terminate();
  server_.waitForFinished(5000);
  for (const QByteArray& secret : {QByteArray(daotest::kSecurePassword), other.toUtf8()})
    EXPECT_TRUE(FilesHolding(secret).isEmpty()) << secret.toStdString() << " in " << FilesHolding(secret).join(", ").toStdString();
}
