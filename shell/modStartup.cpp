/*
 * Runs the program from start to finish. Main claims the single instance, shows the splash, has
 * LoadMainWindow prepare the window and session, enters the event loop only on
 * LoadOutcome::Running, and then releases what was loaded. The user interaction object lives on
 * Main's stack, so it is installed early and unset before each return.
 */
#include "modStartup.h"

#include <QApplication>
#include <QScreen>

#include "AppState.h"
#include "EditorWindows.h"
#include "IMdlink.h"
#include "MainMenus.h"
#include "QtUserInteraction.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SingleInstance.h"
#include "StartUp.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "clsQLA.h"
#include "frmSplash.h"
#include "mdiTolvar.h"
#include "modHelp.h"
#include "modIntl.h"

namespace {

constexpr char kMainCaption[] = "Quorvex Tolvar Administrator";

void CloseSplash(const QPointer<frmSplash>& splash) {
  // The splash deletes itself on close and the pointer turns null, so repeated calls do nothing.
  if (splash) splash->close();
}

// The main window at the top left, as large as the screen's working area.
void FillScreen(mdiTolvar& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    window.show();
    return;
  }
  const QRect area = screen->availableGeometry();
  window.move(area.topLeft());
  window.resize(area.size());
  window.show();
  // The frame can be measured only once the window is shown. With an area of 1920 by 1040 and a
  // frame of 16 by 39, the inside becomes 1904 by 1001.
  const QSize frame = window.frameGeometry().size() - window.size();
  window.resize(area.size() - frame);
  window.move(area.topLeft());
}

}  // namespace

bool ActivateRunningWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowTitle() != QLatin1String(kMainCaption)) continue;
    w->showNormal();
    w->raise();
    w->activateWindow();
    // A dialog the window is waiting for stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->raise();
      modal->activateWindow();
    }
    return true;
  }
  return false;
}

LoadOutcome LoadMainWindow(mdiTolvar& window, const QString& commandLine, const QPointer<frmSplash>& splash) {
  ShowHourglass();
  window.LoadCaptions();
  g_lPeerMessage = RegisterPeerMessage();
  g_hMainWindow = static_cast<intptr_t>(window.winId());
  g_iOpenEditors = 0;
  // Replaces the title LoadCaptions() has just set; ActivateRunningWindow finds the window by
  // exactly this text.
  window.setWindowTitle(QString::fromLatin1(kMainCaption));
  // Each path below has to undo this with SetBusy(-1).
  SetBusy(0);
  SetHelpContextId(&window, 63);
  g_strAppType = commandLine.trimmed().toUpper();

  if (SiblingClientRunning()) {
    ShowMessage(GetResString(5892), GetResString(5893), MsgIcon::Exclamation);
    SetBusy(-1);
    RestorePointer();
    CloseSplash(splash);
    return LoadOutcome::EndProgram;
  }
  ShowStatus(GetResString(5896));
  FillScreen(window);
  DisableMainMenus();
  QCoreApplication::processEvents();

  const int status = LoadMdlinkLibrary();
  // Here -1 is success; another value selects the failure message.
  if (status != -1) {
    CloseSplash(splash);
    ShowMessage(MdlinkLoadFailureMessage(status), QString(), MsgIcon::Critical);
    SetBusy(-1);
    RestorePointer();
    return LoadOutcome::EndProgram;
  }
  ResetIdentity();
  SetAppHelpFile(ProgramHelpFile());
  const AppMode mode = AppModeFromCommandLine(commandLine);
  // Replaces the raw upper-case command line stored above with the parsed type.
  g_strAppType = mode.appType;
  g_bGeneralMode = mode.generalMode;
  ShowStatus(GetResString(5897));

  // The splash stays on top of other windows, so it goes before StartSession can show any.
  CloseSplash(splash);
  RestorePointer();
  ShowStatus(QString());
  QCoreApplication::processEvents();
  SetBusy(-1);

  if (!StartSession()) {
    window.hide();
    return LoadOutcome::EndProgram;
  }
  window.activateWindow();
  window.setFocus();
  return LoadOutcome::Running;
}

int Main(QApplication& app) {
  app.setApplicationName(QStringLiteral("zadmin"));
  ApplyProgramFont(app);
  QtUserInteraction ui;
  SetUserInteraction(&ui);

  ShowHourglass();
  platform::win::SingleInstance instance(QStringLiteral("zadmin"));
  instance.SetActivationHandler(ActivateRunningWindow);
  // A second copy leaves here, before it has a splash or a main window.
  if (instance.Claim() == platform::win::SingleInstance::Role::Secondary) {
    RestorePointer();
    SetUserInteraction(nullptr);
    return 0;
  }

  QPointer<frmSplash> splash = new frmSplash;
  splash->show();
  splash->raise();
  // The event loop is not running yet, so events are pumped by hand to get the splash painted.
  for (int i = 0; i < 5000; ++i) QCoreApplication::processEvents();
  g_strLanguage = ReadLanguageCode();
  RestorePointer();

  // Until the connect dialog exists, a start without a silent connection waits, connected
  // to nothing, with the menus of the disconnected state.
  StartUpServices& hooks = StartUpHooks();
  if (!hooks.connectToServer) hooks.connectToServer = [] { SetDisconnectedMenus(); };
  hooks.closeSplash = [splash] { CloseSplash(splash); };

  // Remains the exit code when the main window does not reach Running.
  int code = 1;
  {
    // The inner block destroys the window before the library is freed and the user interaction
    // object is unset.
    mdiTolvar window;
    if (LoadMainWindow(window, QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')), splash) ==
        LoadOutcome::Running)
      code = app.exec();
    CloseSplash(splash);
  }
  // The task has to be ended while the library is still loaded.
  if (g_bTaskInitialised) {
    Mdlink().MdTaskDestroy();
    g_bTaskInitialised = false;
  }
  FreeMdlinkLibrary();
  ReleaseQLA();
  SetUserInteraction(nullptr);
  return code;
}
