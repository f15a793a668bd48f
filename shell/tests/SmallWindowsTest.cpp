/*
 * Tests the small windows (about box, compile errors, hidden shared controls, splash), the help
 * commands, and the load of the main window in this process. The window tests compare texts and
 * pixel geometry with measures given in twips. The load tests put scripted message boxes and a
 * counting connection step in place of the real ones, point the environment at temporary
 * directories, and then call LoadMainWindow. Because the environment, hooks and client library
 * belong to the whole process, what a test sets has to be undone before the next one runs.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AppState.h"
#include "HelpCommands.h"
#include "MainMenus.h"
#include "SessionState.h"
#include "StandInRoot.h"
#include "ShellServices.h"
#include "StartUp.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmAbout.h"
#include "frmCmpError.h"
#include "frmControls.h"
#include "frmSplash.h"
#include "mdiTolvar.h"
#include "modHelp.h"
#include "modStartup.h"

namespace {

// Converts a position and size in twips to pixels, rounding each number by itself: 1092 x 372
// becomes 73 x 25.
QRect Twips(int l, int t, int w, int h) { return QRect(qRound(l / 15.0), qRound(t / 15.0), qRound(w / 15.0), qRound(h / 15.0)); }

TEST(shell_frmAbout, LayoutCaptionsAndOk) {
  frmAbout box;
  EXPECT_EQ(box.windowTitle(), "About Quorvex Tolvar Administrator");
  EXPECT_EQ(box.size(), QSize(406, 119));
  EXPECT_EQ(box.Label4->text(), "Quorvex Tolvar Administrator");
  EXPECT_EQ(box.Label1->text(), "Quorvex Tolvar Administrator");
  EXPECT_EQ(box.lblBuildVersion->text(), "Version 2.0.4 (4.72)");
  EXPECT_EQ(box.Command1->text(), "OK");
  EXPECT_TRUE(box.Command1->isDefault());
  EXPECT_EQ(box.Label4->geometry(), Twips(570, 225, 4170, 255));
  EXPECT_EQ(box.Command1->geometry(), Twips(4815, 120, 1092, 372));
  EXPECT_FALSE(box.Image1->pixmap().isNull());
  // The title fits its label.
  EXPECT_LE(QFontMetrics(box.Label4->font()).horizontalAdvance(box.Label4->text()), box.Label4->width());
  EXPECT_LE(QFontMetrics(box.Label4->font()).height(), box.Label4->height() + 1);

  // ShowModal does not return until the box closes, so the click has to be queued beforehand. The
  // zero timer fires inside the box's own event loop, finds the box as the active modal widget and
  // presses OK.
  QTimer::singleShot(0, [] {
    auto* shown = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    shown->Command1->click();
  });
  frmAbout::ShowModal(nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(shell_frmCmpError, ShowsTheWholeLogReadOnlyScrollableBothWays) {
  // The window takes its text from the session's log when it is constructed, so the log is filled
  // first. The line of 300 characters is there to be wider than the box.
  g_Session.strLogText = "ERROR: line 1\r\nERROR: " + QString(300, 'x') + "\r\nlast line";
  frmCmpError box;
  EXPECT_EQ(box.windowTitle(), "Compilation Errors");
  EXPECT_EQ(HelpContextId(&box), 9);
  // The text widget turns the log's CR LF pairs into single line feeds.
  EXPECT_EQ(box.txtCompErr->toPlainText(), "ERROR: line 1\nERROR: " + QString(300, 'x') + "\nlast line");
  EXPECT_TRUE(box.txtCompErr->isReadOnly());
  EXPECT_EQ(box.txtCompErr->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(box.txtCompErr->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(box.txtCompErr->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(box.txtCompErr->geometry(), Twips(240, 240, 6795, 2115));
  EXPECT_EQ(box.cmdOK->text(), "OK");
  EXPECT_TRUE(box.rect().contains(box.cmdOK->geometry()));
  QTest::keyClicks(box.txtCompErr, "typed");
  EXPECT_FALSE(box.txtCompErr->toPlainText().contains("typed"));
  g_Session.strLogText.clear();
}

TEST(shell_frmControls, HiddenSharedControlsAndPopupMenu) {
  frmControls& c = frmControls::Instance();
  EXPECT_FALSE(c.isVisible());
  EXPECT_EQ(c.windowTitle(), "Controls Form");
  EXPECT_EQ(c.mnuPopTable->title(), "TablePopUp");
  EXPECT_EQ(c.mnuColWidth->text(), "Column Width...");
  EXPECT_EQ(c.picDragDrop[1].size(), QSize(26, 26));
  EXPECT_EQ(c.picTileDrag[0].size(), QSize(26, 26));
  EXPECT_EQ(c.picObjType[0].size(), QSize(10, 10));
  EXPECT_EQ(c.picObjType[2].size(), QSize(10, 13));
  int asked = 0;
  Shell().ShowColumnWidthDialog = [&] { ++asked; };
  c.mnuColWidth->trigger();
  EXPECT_EQ(asked, 1);
  // The hook holds a reference to the local counter, so it must not outlive this test.
  Shell().ShowColumnWidthDialog = nullptr;
  EXPECT_EQ(&frmControls::Instance(), &c);  // one instance for the run
}

TEST(shell_frmSplash, BorderlessTopmostCentredWithItsCaption) {
  // Allocated with new because closing deletes it; an object on the stack would be destroyed
  // twice. The pointer must not be used after close().
  frmSplash* splash = new frmSplash;
  EXPECT_EQ(splash->windowTitle(), "Splash");
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash->size(), splash->imgEd->size());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_NEAR(splash->x(), (screen.width() - splash->width()) / 2, 1);
  splash->close();  // deletes itself
}

TEST(HelpCommands, SupportNoticeAndCommandLanguageFiles) {
  ScriptedUserInteraction ui;
  SetUserInteraction(&ui);
  // Command 2 shows the notice, while 3 and 6 do nothing: these are the numbers of the Help menu's
  // separators. One message in total is therefore expected.
  RunHelpCommand(2);
  RunHelpCommand(3);
  RunHelpCommand(6);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].title, "Obtaining Technical Support");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
  SetUserInteraction(nullptr);

  QTemporaryDir root;
  qputenv("TOLVAR_ROOT", root.path().toLocal8Bit());
  // The argument is the Help menu's item number, not a language version: 4 is the V5 help and 5
  // the V6 help.
  EXPECT_EQ(CommandLanguageHelpFile(4), "TOLLANG5.HLP");  // no product directory: the name alone
  QDir().mkpath(root.path() + "/products/kvn317");
  EXPECT_EQ(CommandLanguageHelpFile(4), root.path() + "/products/kvn317/TOLLANG5.HLP");
  EXPECT_EQ(CommandLanguageHelpFile(5), root.path() + "/products/kvn317/TOLLANG.HLP");
  qunsetenv("TOLVAR_ROOT");
}

// The load of the main window up to the first connection, in this process.
class MainWindowLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid() && programDir.isValid());
    qputenv("TOLVAR_ROOT", root.path().toLocal8Bit());
    qputenv("TOLVAR_ZADMIN_DIR", programDir.path().toLocal8Bit());
    // An unset variable and an empty one read the same through qgetenv, so this flag is kept to
    // restore exactly what was there.
    hadBin = qEnvironmentVariableIsSet("TOLVAR_BIN");
    savedBin = qgetenv("TOLVAR_BIN");
    // Taken before a test redirects TOLVAR_BIN, so it names the directory of the real build.
    binDir = QString::fromStdString(platform::BinDir().string());
    SetUserInteraction(&ui);
    StartUpHooks() = StartUpServices{};
    // Takes the place of the connection dialog: it counts the call and leaves the menus as they
    // are with no connection, so the load can finish without a user.
    StartUpHooks().connectToServer = [this] {
      ++dialogs;
      SetDisconnectedMenus();
    };
    g_bConnected = false;
  }
  void TearDown() override {
    // The sibling would go on for up to 30 seconds and could be found by a later start check.
    if (sibling.state() != QProcess::NotRunning) {
      sibling.kill();
      sibling.waitForFinished(3000);
    }
    SetUserInteraction(nullptr);
    StartUpHooks() = StartUpServices{};
    if (hadBin)
      qputenv("TOLVAR_BIN", savedBin);
    else
      qunsetenv("TOLVAR_BIN");
    qunsetenv("TOLVAR_ROOT");
    qunsetenv("TOLVAR_ZADMIN_DIR");
    // The library stays loaded in the process otherwise, and a later test that expects it to be
    // missing needs a fresh attempt.
    FreeMdlinkLibrary();
    g_bTaskInitialised = false;
  }
  QStringList Texts() const {
    QStringList out;
    for (const auto& m : ui.messages) out << m.text;
    return out;
  }
  QTemporaryDir root, programDir;
  QString binDir;
  bool hadBin = false;
  QByteArray savedBin;
  ScriptedUserInteraction ui;
  QProcess sibling;
  int dialogs = 0;
};

TEST_F(MainWindowLoadTest, StartsDisconnectedWithTheModeOfTheCommandLine) {
  if (!QFile::exists(binDir + "/libzwmdlr32.so")) GTEST_SKIP() << "client interface not built";
  // The first line shows that blanks around the mode are dropped and its case does not matter: "
  // orv " gives ORV. An empty line gives the general mode.
  for (const char* line : {" orv ", ""}) {
    mdiTolvar window;
    // QPointer turns null when the splash window deletes itself on closing, which is how the check
    // below knows that the load closed it.
    QPointer<frmSplash> splash = new frmSplash;
    splash->show();
    ASSERT_EQ(LoadMainWindow(window, line, splash), LoadOutcome::Running);
    EXPECT_TRUE(ui.messages.isEmpty()) << Texts().join('|').toStdString();
    EXPECT_TRUE(splash.isNull());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Quorvex Tolvar Administrator");
    EXPECT_EQ(window.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    EXPECT_EQ(g_strAppType, *line ? "ORV" : "GENERAL");
    EXPECT_EQ(g_bGeneralMode, !*line);
    EXPECT_TRUE(g_bTaskInitialised);
    EXPECT_FALSE(g_bBusy);
    EXPECT_EQ(AppHelpFile(), programDir.path() + "/zadmin.hlp");
    EXPECT_EQ(window.lblMsg->text(), "");
    // Not connected: File and Help only, and the Help button.
    EXPECT_TRUE(window.MenuItem("mnuFile")->isEnabled());
    EXPECT_TRUE(window.MenuItem("mnuHelp")->isEnabled());
    for (const char* off : {"mnuDictionary", "mnuTools", "mnuView", "mnuSys", "mnuWindow"})
      EXPECT_FALSE(window.MenuItem(off)->isEnabled()) << off;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(window.cmdTool[i]->isEnabled(), i == 5) << i;
    // Freed so that the second pass loads the library anew, as a real start would.
    FreeMdlinkLibrary();
  }
  // One connection attempt for each of the two command lines.
  EXPECT_EQ(dialogs, 2);
}

TEST_F(MainWindowLoadTest, AMissingClientInterfaceLibraryEndsWithItsMessage) {
  QTemporaryDir empty;
  // Points the library search at an empty directory, so the load fails whether or not the library
  // has been built.
  qputenv("TOLVAR_BIN", empty.path().toLocal8Bit());
  mdiTolvar window;
  // The load has to cope with a null splash pointer, as passed here.
  EXPECT_EQ(LoadMainWindow(window, "", nullptr), LoadOutcome::EndProgram);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "Error#1000 Could Not Load Tolvar MDLINK DLLs");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(g_bBusy);
}

TEST_F(MainWindowLoadTest, ASiblingClientProgramHoldingTheServerEndsTheStart) {
  // A real process is needed for the check to find: /bin/sleep copied under the name duzuz,
  // running for 30 seconds with the same root as this test.
  const QString program = root.path() + "/duzuz";
  ASSERT_TRUE(QFile::copy("/bin/sleep", program));
  QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  sibling.start(program, {"30"});  // inherits this test's TOLVAR_ROOT
  ASSERT_TRUE(sibling.waitForStarted(3000));
  QTest::qWait(100);
  mdiTolvar window;
  EXPECT_EQ(LoadMainWindow(window, "", nullptr), LoadOutcome::EndProgram);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            "Another application is using Tolvar. Exit that application and restart Quorvex Tolvar Administrator.");
  EXPECT_EQ(ui.messages[0].title, "Can't start Administrator");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
  // The check comes before the window is shown, so a refused start leaves nothing on the screen
  // but its message. It must also end the busy state and never reach the connection step.
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(g_bBusy);
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
