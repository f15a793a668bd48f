/*
 * Supplies the window side of the loaders through hooks: InstallLoaderWindows fills the function
 * tables of the loader, menu and dictionary code, which then open windows by calling the entries.
 * It has to run before any of these entries is used. Designer windows go through
 * ShowLoaderSubWindow, which frames them in the main window's workspace, while the dialogs take
 * the main window as their parent.
 */
#include "LoaderWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QCheckBox>
#include <functional>

#include "ChooseFile.h"
#include "CommonDialog.h"
#include "DictionaryWindows.h"
#include "MenuCommands.h"
#include "Pictures.h"
#include "WindowHelpers.h"
#include "frmAppendOrMatch.h"
#include "frmControls.h"
#include "frmLTVCmd.h"
#include "frmQueryTable.h"
#include "frmSQLCnct.h"
#include "frmLoadASCII.h"
#include "frmRunDl.h"
#include "mdiTolvar.h"
#include "modDataLoad.h"

namespace {

// A designer window as a child of the main window, placed against its right edge.
void ShowLoaderSubWindow(int slot, const std::function<QWidget*()>& make) {
  mdiTolvar* main = mdiTolvar::Instance();
  // Without a main window there is nowhere to put the designer, so the slot is given back before
  // the form is even built; otherwise it would stay taken with no window to free it.
  if (!main) {
    ReleaseLoaderSlot(slot);
    return;
  }
  QWidget* form = make();
  QMdiSubWindow* sub = main->mdiArea->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint |
                                                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                             Qt::WindowCloseButtonHint);
  // Closing the frame deletes it together with the form inside it, so no pointer to either may be
  // kept past that point.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(WindowIcon());
  sub->setWindowTitle(form->windowTitle());
  sub->setFixedSize(sub->sizeHint());
  PlaceForm(form, 1);
  sub->show();
}

void ShowTextLoaderWindow(int slot) {
  ShowLoaderSubWindow(slot, [slot] { return new frmLoadASCII(slot); });
}

void ShowSqlLoaderWindow(int slot) {
  ShowLoaderSubWindow(slot, [slot] { return new frmQueryTable(slot); });
}

// The dimension-property dialog stays loaded between the relational designer's uses, so
// that each finds its add-values box as the last OK left it.
std::optional<bool> AskAddValues() {
  // The QPointer turns null when the dialog is destroyed, for instance along with its parent, and
  // the next call then builds a new one instead of using a dangling pointer.
  static QPointer<frmAppendOrMatch> dialog;
  if (!dialog) dialog = new frmAppendOrMatch(MainWindow());
  // An empty result means the dialog was not confirmed, which callers must tell apart from false,
  // an OK with the box unticked.
  if (!dialog->ShowModal()) return std::nullopt;
  return dialog->chkAddValues->isChecked();
}

QString ChooseDataFile(const QString& title, const QString& filter, unsigned flags) {
  // The help settings go onto the shared common dialog, so they must be in place before ChooseFile
  // is called.
  controls::CommonDialog& dialog = *frmControls::Instance().CMDialog1;
  dialog.HelpCommand = 1;
  dialog.HelpContext = 69;
  return ChooseFile(QString(), QString(), title, filter, flags);
}

void ShowRunDialog() { frmRunDl::ShowModal(MainWindow()); }

void ShowCommandWindowWith(const QString& command) { frmLTVCmd::ShowModal(MainWindow(), command); }

}  // namespace

void InstallLoaderWindows() {
  LoaderServices& hooks = LoaderHooks();
  hooks.ShowTextLoaderWindow = ShowTextLoaderWindow;
  hooks.ShowRunDialog = ShowRunDialog;
  hooks.ChooseFile = ChooseDataFile;
  hooks.ShowHourglass = ShowHourglass;
  hooks.RestorePointer = RestorePointer;
  hooks.ShowSqlLoaderWindow = ShowSqlLoaderWindow;
  hooks.ShowSqlConnections = [] { ShowSqlConnectionsDialog(MainWindow()); };
  hooks.AskAddValues = AskAddValues;
  hooks.ShowCommandWindow = ShowCommandWindowWith;
  MenuHooks().OpenTextLoaderWindow = OpenTextLoaderWindow;
  MenuHooks().OpenSqlLoaderWindow = OpenSqlLoaderWindow;
  DictionaryWindows().ShowRunLoader = ShowRunDialog;
}
