// A data source whose driver needs a login and cannot ask for one: a private PostgreSQL
// cluster with password authentication, reached through its ODBC driver, and a real personal
// server that connects the source too. The program's own login dialog asks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "CommandChannel.h"
#include "PersonalServerSession.h"
#include "PgCluster.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"
#include "frmSQLCnct.h"
#include "frmSQLLogin.h"

namespace {

// Runs one connect to a password-protected source from start to finish, with the real login dialog
// answered by a timer. The fixture starts the database cluster, writes a private ODBC setup that
// names it, and only then starts the personal server, which inherits that setup. ConnectDataSource
// blocks while a dialog is up, so LoginAnswers has to exist before the call and works from inside
// the dialog's own event loop. The test first cancels, then logs in, and finally searches the
// files left behind for the password.
constexpr const char* kOwner = "ledgerkeeper";
// In an ODBC connect string such a value stands in braces with '}' doubled: {Ledger;Key}}1}.
constexpr const char* kPassword = "Ledger;Key}1";  // ';' and '}' must reach the driver whole
constexpr const char* kSource = "Ledger";

// Empty text counts as success because write() then returns 0; only a failed open or a result of
// -1 gives false.
bool WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Answers the login dialogs as they come, one step each, in order.
class LoginAnswers {
 public:
  // The functor captures this, and timer_ is declared after steps_, so it is destroyed first and
  // no tick can reach a destroyed queue.
  explicit LoginAnswers(std::deque<std::function<void(frmSQLLogin&)>> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<frmSQLLogin*>(QApplication::activeModalWidget());
      // A dialog gets one step only. Since last_ is a QPointer, it turns null when its dialog is
      // deleted, so a new dialog at the same address is still taken as new.
      if (!dialog || dialog == last_ || !dialog->isVisible()) return;
      last_ = dialog;
      // A prompt beyond the script is cancelled, since an unanswered modal dialog would block the
      // test.
      if (steps_.empty()) {
        dialog->cmdLogin[1]->click();
        return;
      }
      // The step leaves the queue before it runs, so Done() is already true while the last step is
      // working.
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(*dialog);
    });
    timer_.start();
  }
  bool Done() const { return steps_.empty(); }

 private:
  std::deque<std::function<void(frmSQLLogin&)>> steps_;
  QTimer timer_;
  QPointer<frmSQLLogin> last_;
};

class SqlLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip returns from SetUp, but gtest still runs TearDown, so the calls there also meet a
    // server that was never started.
    if (pgtest::ServerBinDir().isEmpty() || pgtest::OdbcDriverPath().isEmpty())
      GTEST_SKIP() << "PostgreSQL (initdb, pg_ctl under /usr/lib/postgresql) or its ODBC driver is not installed";
    if (!sqltest::ServerProgramsBuilt()) GTEST_SKIP() << "divoze or libzwmdlr32.so is not built";
    QString error;
    ASSERT_TRUE(cluster_.Start(kOwner, kPassword, &error)) << error.toStdString();

    // The ODBC setup of this process and of the server it starts (before either uses ODBC).
    ASSERT_TRUE(odbc_.isValid());
    ASSERT_TRUE(WriteFile(odbc_.filePath("odbcinst.ini"), "[PostgreSQL Unicode]\nDriver=" + pgtest::OdbcDriverPath() + "\n"));
    // The two-argument arg() fills %1 and %2 in one pass, and the port then takes %3. The entry
    // names no user or password, which is why the first open is refused and the prompt appears.
    ASSERT_TRUE(WriteFile(odbc_.filePath("odbc.ini"), QString("[%1]\nDriver=PostgreSQL Unicode\nServername=%2\nPort=%3\n"
                                                              "Database=postgres\n")
                                                          .arg(kSource, cluster_.SocketDir())
                                                          .arg(cluster_.Port())));
    // ODBCINI points at this empty file, so the sources in the home directory of whoever runs the
    // test stay out, and Ledger comes from the system odbc.ini.
    ASSERT_TRUE(WriteFile(odbc_.filePath("user-odbc.ini"), ""));
    // ODBCSYSINI names the directory and ODBCINSTINI a file within it. setenv copies its values,
    // so the temporary byte arrays may go.
    setenv("ODBCSYSINI", odbc_.path().toLocal8Bit().constData(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", odbc_.filePath("user-odbc.ini").toLocal8Bit().constData(), 1);

    ASSERT_NO_FATAL_FAILURE(server_.Start());
    SetUserInteraction(&ui_);
    ResetSqlConnections();
    InstallSqlConnectionWindows();
    // Counts the hourglass as the windows show it.
    SqlConnectionServices& hooks = SqlConnectionHooks();
    // The capture copies the earlier hook before the assignment replaces it, so the wrapper calls
    // that hook and not itself.
    hooks.ShowHourglass = [this, show = hooks.ShowHourglass] {
      ++hourglasses_;
      show();
    };
  }

  void TearDown() override {
    ResetSqlConnections();
    // The counting hook holds this, and the interaction set below points at ui_, so both must be
    // let go before the fixture is destroyed.
    ResetSqlConnectionHooks();
    SetUserInteraction(nullptr);
    server_.Stop();
  }

  QString Messages() const {
    QStringList out;
    for (const auto& m : ui_.messages) out << m.text;
    return out.join(" | ");
  }

  // Members are destroyed in reverse order, so the server session goes before the ODBC directory
  // and the cluster it relies on.
  pgtest::Cluster cluster_;
  QTemporaryDir odbc_;
  sqltest::PersonalServerSession server_;
  ScriptedUserInteraction ui_;
  int hourglasses_ = 0;
};

}  // namespace

TEST_F(SqlLoginTest, ThePromptAWrongPasswordCancelThenTheRightOne) {
  const auto choose = [] { return QString(kSource); };
  QStringList failures;
  // The start value differs from the expected arrow, so the check below also fails if the first
  // step never ran.
  Qt::CursorShape pointer = Qt::BlankCursor;
  {
    LoginAnswers answers({[&](frmSQLLogin& d) {
                            failures << d.lblFailure->text();
                            EXPECT_EQ(d.windowTitle(), "Data Source Login");
                            EXPECT_EQ(d.lblSource->text(), QString("Login to data source ") + kSource);
                            EXPECT_EQ(d.txtUser->text(), "");
                            // No override cursor means the window shows its normal pointer, which
                            // counts as the arrow.
                            pointer = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                                    : Qt::ArrowCursor;
                            QTest::keyClicks(d.txtUser, kOwner);
                            QTest::keyClicks(d.txtPassword, "wrong");
                            EXPECT_EQ(d.txtPassword->displayText(), "*****");
                            d.cmdLogin[0]->click();
                          },
                          [&](frmSQLLogin& d) {
                            // This step runs only for a different dialog object, so a refused
                            // password must lead to a new prompt.
                            failures << d.lblFailure->text();
                            EXPECT_EQ(d.txtUser->text(), kOwner) << "the user tried last";
                            EXPECT_EQ(d.txtPassword->text(), "");
                            d.cmdLogin[1]->click();  // Cancel
                          }});
    EXPECT_EQ(ConnectDataSource(choose), -1);
    EXPECT_TRUE(answers.Done());
  }
  // Fatal, because the next lines index both entries.
  ASSERT_EQ(failures.size(), 2);
  // The first prompt already shows a refusal: the source is tried without a login before anyone is
  // asked.
  EXPECT_TRUE(failures[0].contains("no password supplied")) << failures[0].toStdString();
  EXPECT_TRUE(failures[1].contains("password authentication failed")) << failures[1].toStdString();
  EXPECT_EQ(pointer, Qt::ArrowCursor) << "the prompt shows the arrow, not the hourglass";
  EXPECT_EQ(Messages(), "") << "a cancelled login is silent";
  EXPECT_FALSE(IsUsedSqlSlot(0));
  EXPECT_EQ(g_iCurrentSqlConnection, -1);

  {
    LoginAnswers answers({[&](frmSQLLogin& d) {
      QTest::keyClicks(d.txtUser, kOwner);
      QTest::keyClicks(d.txtPassword, kPassword);
      d.cmdLogin[0]->click();
    }});
    // Drops what the cancelled attempt counted, so the lower bound below covers this connect
    // alone.
    hourglasses_ = 0;
    // Slot 0 again, because the cancelled attempt left it free.
    ASSERT_EQ(ConnectDataSource(choose), 0) << Messages().toStdString();
    EXPECT_TRUE(answers.Done());
  }
  EXPECT_EQ(Messages(), "");
  EXPECT_GE(hourglasses_, 3) << "the open, the probe and the server's connect";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(g_iCurrentSqlConnection, 0);
  EXPECT_EQ(g_aSqlConnections[0].strDbmsName, "PostgreSQL");
  // The server holds the connection; OK of the dialog connects it again without a prompt.
  EXPECT_TRUE(IsNonZeroAnswer(FetchValue(QString(), SqlConnectCommand(kSource, "", "", "", ""))));
  // No LoginAnswers is alive here, so a prompt would find nobody to answer it.
  EXPECT_TRUE(MakeSqlConnectionCurrent(0)) << Messages().toStdString();
  DisconnectSqlSlot(0);
  EXPECT_EQ(Messages(), "");

  // The server has to end before the search, so that files it writes while closing are searched
  // too.
  server_.EndServer();
  for (const QString& dir : {server_.Root(), odbc_.path()}) {
    const QStringList holding = sqltest::FilesHolding(dir, kPassword);
    EXPECT_TRUE(holding.isEmpty()) << holding.join(", ").toStdString();
  }
}
