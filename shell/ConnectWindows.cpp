/*
 * Fills the hook tables through which the connection code reaches dialogs, menus, pointer and
 * browser window, so that code need not know the window classes. InstallConnectWindows sets the
 * hooks and opens nothing itself; the windows appear when the connection code calls a hook. The
 * placeholder browser is the one piece of state kept here, made by the CreateBrowser hook and read
 * through PlaceholderBrowser.
 */
#include "ConnectWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "CommonDialog.h"
#include "Connect.h"
#include "ConnectServices.h"
#include "FormPlacement.h"
#include "FrmLogin.h"
#include "MainMenus.h"
#include "Pds.h"
#include "SessionServices.h"
#include "SqlConnections.h"
#include "StartUp.h"
#include "TolConn.h"
#include "WindowHelpers.h"
#include "mdiTolvar.h"

namespace {

// A guarded pointer: the child window deletes itself when closed, and this then reads null instead
// of dangling.
QPointer<QMdiSubWindow> g_placeholder;

void CreatePlaceholderBrowser() {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) return;
  // A new connection replaces the earlier placeholder, so at most one stays open.
  if (g_placeholder) g_placeholder->close();
  auto* inner = new QWidget;
  inner->setObjectName(QStringLiteral("frmDBBrowser"));
  inner->setAutoFillBackground(true);
  QPalette pal = inner->palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  inner->setPalette(pal);
  QMdiSubWindow* sub = main->mdiArea->addSubWindow(inner);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(QStringLiteral("Database Browser (User Visible)"));
  // 4300 twips at 15 to a pixel are 287 pixels, rounded; the height fills the visible area.
  sub->setGeometry(0, 0, TwipsToPixels(4300), main->mdiArea->viewport()->height());
  sub->show();
  // Paints at once, without waiting for control to return to the event loop.
  sub->repaint();
  g_placeholder = sub;
}

QString ChooseFile(const QString& title, const QString& filter, unsigned flags, int maxFileSize) {
  controls::CommonDialog dialog;
  dialog.MaxFileSize = maxFileSize;
  dialog.Flags = flags;
  dialog.DialogTitle = title;
  dialog.Filter = filter;
  dialog.FileName.clear();
  // An empty name tells the caller that the dialog was cancelled.
  return dialog.ShowOpen(MainWindow()) ? dialog.FileName : QString();
}

}  // namespace

QWidget* PlaceholderBrowser() { return g_placeholder ? g_placeholder->widget() : nullptr; }

void InstallConnectWindows() {
  Services().QP_GetMdlinkPath = [](char* buffer, int length) { return pds::QP_GetMdlinkPath(buffer, length); };
  InstallStartUpConnectionHooks();
  // Must follow the call above: the menu hook is filled only when it is still empty, so one
  // already set is kept.
  if (!StartUpHooks().enableMenusAfterConnect) StartUpHooks().enableMenusAfterConnect = [] { EnableMainMenus(); };

  ConnectServices& h = ConnectHooks();
  h.DisableMainMenus = [] { DisableMainMenus(); };
  h.SetDisconnectedMenus = [] { SetDisconnectedMenus(); };
  h.EnableMenusAfterConnect = [] { EnableMainMenus(); };
  h.PushPointer = [](MousePointer p) {
    // Qt stacks override cursors, so each push needs its own pop. Shapes other than Hourglass show
    // as the arrow.
    QApplication::setOverrideCursor(p == MousePointer::Hourglass ? Qt::WaitCursor : Qt::ArrowCursor);
  };
  h.PopPointer = [] { RestorePointer(); };
  h.ShowConnectDialog = [] { TolConn::ShowModal(MainWindow()); };
  h.ShowLoginDialog = [] { FrmLogin::ShowModal(MainWindow()); };
  h.ChooseFile = ChooseFile;
  h.CreateBrowser = CreatePlaceholderBrowser;
  h.ResetSqlConnections = [] { ResetSqlConnections(); };
}
