// The connect and login dialogs driven as a user drives them, offscreen, against a real
// network server that asks for a login: pick the connection, OK, a wrong password, yes to
// another try, the right password, connected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QSet>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "AppState.h"
#include "Connect.h"
#include "FormPlacement.h"
#include "WindowHelpers.h"
#include "ConnectServices.h"
#include "ConnectTestSupport.h"
#include "ConnectWindows.h"
#include "FrmLogin.h"
#include "Profile.h"
#include "ResStrings.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "StartUp.h"
#include "TolConn.h"
#include "UserInteraction.h"
#include "modConnection.h"

using namespace connecttest;

namespace {

// The login test ends by searching the files under its root for this text and expects to find it
// in none, the server's user file included.
const char* const kPassword = "Pw-9'right";

// Runs `step` on whatever modal dialog is up, every few milliseconds, until stopped.
class ModalDriver {
 public:
  // The timer keeps firing inside the nested event loops of modal dialogs, so the step can act
  // while the code under test is blocked in one.
  explicit ModalDriver(std::function<void(QWidget*)> step) : step_(std::move(step)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      // Ticks are counted whether or not a dialog is up, so the limit covers the driver's whole
      // life: 500 ticks of 20 ms.
      if (++ticks_ > kGiveUpTicks) {
        // Never hang: whatever dialog is still up is closed, and the test fails.
        ADD_FAILURE() << "a dialog stayed open: " << (w ? w->objectName().toStdString() : std::string("none"));
        // Nested dialogs are closed one per tick, the active one first.
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
        return;
      }
      // A dialog with a click still under way is skipped, otherwise the step would fill it in and
      // click it again.
      if (w && w->isVisible() && !pending_.contains(w)) step_(w);
    });
    timer_.start();
  }
  static constexpr int kGiveUpTicks = 500;  // 10 seconds

  // Clicks the button after the driver's own tick has returned (a click may open the next
  // modal dialog, whose event loop the driver must keep serving); the dialog is left alone
  // until the click has returned.
  void Click(QWidget* dialog, QAbstractButton* button) {
    pending_.insert(dialog);
    // The button is the timer's context, so the call is dropped if the button is destroyed first.
    QTimer::singleShot(0, button, [this, dialog, button] {
      QTest::mouseClick(button, Qt::LeftButton);
      // The pointer serves only as a key here, so removing it does not touch the dialog.
      pending_.remove(dialog);
    });
  }

 private:
  std::function<void(QWidget*)> step_;
  QTimer timer_;
  int ticks_ = 0;
  QSet<QWidget*> pending_;
};

// Each test gets a fresh root directory, session, identity and set of hooks. Messages are answered
// by the scripted interaction, and the menu and browser hooks only count their calls.
class connect_Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<StandInRoot>();
    SetUserInteraction(&ui_);
    ResetServices();
    ResetConnectHooks();
    g_Session = SessionState{};
    ResetIdentity();
    g_bConnected = false;
    InstallConnectWindows();
    // These come after the reset and after InstallConnectWindows, so nothing done there can
    // replace the counters.
    ConnectHooks().SetDisconnectedMenus = [this] { ++disconnectedMenus_; };
    ConnectHooks().CreateBrowser = [this] { ++browsers_; };
    platform::win::WritePrivateProfileString("Tolvar", "ServerPrompt", "0", ZadminIniPath().toStdString());
    root_->WriteConnectionPath(root_->Path("conn"));
  }
  // The order matters: the session is closed while the library is loaded and the server runs, then
  // the task ends, then the library is freed, and the server stops last. The first two steps are
  // conditional because some tests never connect or start a task.
  void TearDown() override {
    if (g_Session.hSession != 0) CloseSession();
    if (g_bTaskInitialised) Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
    FreeMdlinkLibrary();
    server_.Stop();
    SetUserInteraction(nullptr);
    ResetConnectHooks();
  }
  // Writes one connection file into the directory that SetUp made the connection path; its base
  // name is what ServerDefault stores later.
  void Zcf(const QString& name, std::map<QString, QString> keys) {
    StandInRoot::WriteZcf(root_->Path("conn/" + name + ".zcf"), keys);
  }

  // Declared first and therefore destroyed last, after the server whose home and user file lie
  // below it.
  std::unique_ptr<StandInRoot> root_;
  ScriptedUserInteraction ui_;
  ServerProcess server_;
  int disconnectedMenus_ = 0, browsers_ = 0;
};

// Needs the built server and library, and is skipped without them. The driver plays the user while
// ConnectToServer blocks: it picks the connection, then logs in twice, first with a wrong
// password.
TEST_F(connect_Dialogs, PickConnectionThenLoginWithARetry) {
  if (!HaveServerBinaries()) GTEST_SKIP() << "divoze, libzwmdlr32.so or TVADMIN.DB is not built yet";
  const QString users = root_->Path("users");
  ASSERT_TRUE(AddServerUser(users, "bob", kPassword));
  const QString home = root_->Path("home");
  QDir().mkpath(home);
  // The server works on a copy below the test's root, so whatever it writes does not reach the
  // built file.
  ASSERT_TRUE(QFile::copy(BinPath("TVADMIN.DB"), home + "/TVADMIN.DB"));
  ASSERT_TRUE(server_.StartNetwork({"--home", home, "--users", users}));
  // Here -1 means success, while MdTaskInit on the next line reports it with 1.
  ASSERT_EQ(LoadMdlinkLibrary(), -1);
  ASSERT_EQ(Mdlink().MdTaskInit("ZAdmin", 0, 0, 0, 0), 1);
  // Tells TearDown that there is a task to destroy.
  g_bTaskInitialised = true;

  // Written only now because the address is known once the server has started.
  Zcf("Net", {{"Tolvar/ServerDescription", "Network server"}, {"Tolvar/ConnectionType", "0"},
              {"Tolvar/ServerType", "1"}, {"Tolvar/ServerVersion", "1"}, {"Tolvar/ServerLogin", "-1"},
              {"Tolvar/ServerString", server_.Address()}});
  // This file names no connection type and is still listed, as if it were type 0; the type 1 file
  // below is left out.
  Zcf("Local", {{"Tolvar/ServerDescription", "A personal server"}, {"Tolvar/ServerType", "0"}});
  Zcf("Rel", {{"Tolvar/ServerDescription", "Relational only"}, {"Tolvar/ConnectionType", "1"}});
  // The user id last used for the connection is proposed.
  g_Connection.strFullFileName = root_->Path("conn/Net.zcf");
  g_Connection.strUserID = "bob";
  ASSERT_TRUE(WriteConnectionIdentity());

  QStringList listed;
  bool promptTicked = true;
  QString framed;
  int passwordsTyped = 0;
  // The retry question is answered from this list, not by the driver.
  ui_.answers = {MsgAnswer::Yes};  // another try after the refused password
  // The step needs the driver, which does not exist until its constructor has received the step.
  // The pointer is set before any event loop runs, so the first tick already finds it valid.
  ModalDriver* self = nullptr;
  ModalDriver driver([&](QWidget* w) {
    if (auto* dialog = qobject_cast<TolConn*>(w)) {
      // The names are appended on every visit, so the later comparison also shows that the step
      // ran once on this dialog.
      for (int i = 0; i < dialog->lstconnection->count(); ++i) listed << dialog->lstconnection->item(i)->text();
      promptTicked = dialog->ChkPrompt->isChecked();
      QListWidgetItem* net = dialog->lstconnection->findItems("Network server", Qt::MatchExactly).value(0);
      ASSERT_NE(net, nullptr);
      dialog->lstconnection->setCurrentItem(net);
      dialog->ChkPrompt->setChecked(true);
      self->Click(dialog, dialog->cmdOK);
    } else if (auto* login = qobject_cast<FrmLogin*>(w)) {
      framed = login->frameLogin->title();
      EXPECT_TRUE(login->txtDomainName->isHidden());  // host login
      EXPECT_EQ(login->TxtUserID->text(), "bob");
      EXPECT_EQ(login->TxtPassword->text(), "");  // emptied for the retry
      login->TxtPassword->setFocus();
      // The counter is 0 on the first visit, which types the wrong password, and 1 on the second,
      // which types the right one.
      QTest::keyClicks(login->TxtPassword, passwordsTyped++ == 0 ? QStringLiteral("wrong") : QString(kPassword));
      self->Click(login, login->CmdOK);
    }
  });
  self = &driver;

  // Returns only when the dialogs are done; until then the driver's timer is served by their event
  // loops.
  ConnectToServer();

  EXPECT_TRUE(g_bConnected) << ui_.messages.value(0).text.toStdString();
  EXPECT_EQ(listed, (QStringList{"A personal server", "Network server"}));  // sorted, type 0 only
  EXPECT_FALSE(promptTicked);  // ServerPrompt "0" shows the box unticked
  EXPECT_EQ(framed, GetResString(4108) + "Network server");
  EXPECT_EQ(passwordsTyped, 2);
  ASSERT_EQ(ui_.messages.size(), 1);
  EXPECT_EQ(ui_.messages[0].text, GetResString(4109));
  EXPECT_EQ(browsers_, 1);
  // Ticking the box replaced the "0" from SetUp with "-1". The default is stored as the file's
  // base name, not as the description shown in the list.
  EXPECT_EQ(ReadTolvarSetting("ServerPrompt", 10), "-1");
  EXPECT_EQ(ReadTolvarSetting("ServerDefault", 100), "Net");
  EXPECT_TRUE(g_Session.strPassword.isEmpty());
  EXPECT_EQ(FilesHolding(root_->Path(), kPassword), QStringList{});
}

// The only connection has type 1, which the list leaves out, so there is nothing to choose.
TEST_F(connect_Dialogs, EmptyListLeavesOnlyCancelAndHelp) {
  Zcf("Rel", {{"Tolvar/ServerDescription", "Relational only"}, {"Tolvar/ConnectionType", "1"}});
  TolConn dialog;
  EXPECT_EQ(dialog.lstconnection->count(), 0);
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  EXPECT_FALSE(dialog.chkSave->isEnabled());
  EXPECT_FALSE(dialog.ChkPrompt->isEnabled());
  EXPECT_TRUE(dialog.cmdCancel->isEnabled());
  // Called directly because a disabled button ignores mouse clicks.
  dialog.cmdOK_Click();  // as a double-click on the empty list: nothing
  EXPECT_EQ(disconnectedMenus_, 0);
  QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
  EXPECT_EQ(disconnectedMenus_, 1);
  EXPECT_FALSE(g_bConnected);
  EXPECT_EQ(dialog.size(), TwipsToPixelsSize(6408, 3276));
}

// The dialog takes its layout from the login mode when it is built, so the mode is set before each
// one. Mode 2 shows the domain box and -1 hides it.
TEST_F(connect_Dialogs, LoginLayoutsFollowTheLoginMode) {
  g_Connection.strServerDescription.clear();
  g_Session.strDomain = "CORP";
  g_Session.iLoginMode = 2;
  {
    FrmLogin domain;
    EXPECT_FALSE(domain.txtDomainName->isHidden());
    EXPECT_EQ(domain.txtDomainName->text(), "CORP");
    EXPECT_EQ(domain.frameLogin->title(), GetResString(4108));  // "Login To " alone
    // A twip is 1/1440 inch, or 15 to a pixel at 96 dots per inch. The domain layout is 300 twips
    // taller than the host one below (2316 against 2016), about 20 pixels.
    EXPECT_EQ(domain.height(), TwipsToPixels(2316));
    EXPECT_EQ(domain.TxtPassword->echoMode(), QLineEdit::Password);
    domain.TxtPassword->setText("Se.1");
    EXPECT_EQ(domain.TxtPassword->displayText(), "****");
    QTest::mouseClick(domain.CmdCancel, Qt::LeftButton);
    // Cancelling is the user's choice and not a failed connection, so no failure is to be reported
    // either.
    EXPECT_FALSE(g_bLoginOk);
    EXPECT_FALSE(g_bReportConnectFailure);
  }
  g_Session.iLoginMode = -1;
  FrmLogin host;
  EXPECT_TRUE(host.txtDomainName->isHidden());
  EXPECT_EQ(host.txtDomainName->text(), "");
  EXPECT_EQ(host.height(), TwipsToPixels(2016));
  EXPECT_EQ(host.frameLogin->height(), TwipsToPixels(1368));
  EXPECT_EQ(host.TxtUserID->y(), TwipsToPixels(345));
}

}  // namespace

// The tests bring their own main because widgets need a QApplication before any test body runs.
int main(int argc, char** argv) {
  // Windows are shown offscreen, also when the tests are only listed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform is read from the environment during this construction, so the default has to be
  // set earlier; a value the caller already set is kept.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
