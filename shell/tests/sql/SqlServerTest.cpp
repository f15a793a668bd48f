// Relational sources connected for a real personal server (divoze, started here) through
// the real client-interface library: the server opens and closes the sources through ODBC.
#include <gtest/gtest.h>

#include "CommandChannel.h"
#include "OdbcSandbox.h"
#include "PersonalServerSession.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"

namespace {

class SqlServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    if (!sqltest::ServerProgramsBuilt()) GTEST_SKIP() << "divoze or libzwmdlr32.so is not built";
    daotest::SandboxDir();  // the server inherits the private ODBC setup
    ASSERT_NO_FATAL_FAILURE(server_.Start());
    SetUserInteraction(&ui_);
    ResetSqlConnections();
  }

  void TearDown() override {
    ResetSqlConnections();
    SetUserInteraction(nullptr);
    server_.Stop();
  }

  // Every file under the server's root holding text.
  QStringList FilesHolding(const QByteArray& text) { return sqltest::FilesHolding(server_.Root(), text); }

  sqltest::PersonalServerSession server_;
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
  server_.EndServer();
  for (const QByteArray& secret : {QByteArray(daotest::kSecurePassword), other.toUtf8()})
    EXPECT_TRUE(FilesHolding(secret).isEmpty()) << secret.toStdString() << " in " << FilesHolding(secret).join(", ").toStdString();
}
