#include "LoaderWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "ChooseFile.h"
#include "CommonDialog.h"
#include "DictionaryWindows.h"
#include "MenuCommands.h"
#include "Pictures.h"
#include "WindowHelpers.h"
#include "frmControls.h"
#include "frmLoadASCII.h"
#include "frmRunDl.h"
#include "mdiTolvar.h"
#include "modDataLoad.h"

namespace {

void ShowTextLoaderWindow(int slot) {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main) {
    ReleaseLoaderSlot(slot);
    return;
  }
  auto* form = new frmLoadASCII(slot);
  QMdiSubWindow* sub = main->mdiArea->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint |
                                                             Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                             Qt::WindowCloseButtonHint);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(WindowIcon());
  sub->setWindowTitle(form->windowTitle());
  sub->setFixedSize(sub->sizeHint());
  PlaceForm(form, 1);
  sub->show();
}

QString ChooseDataFile(const QString& title, const QString& filter, unsigned flags) {
  controls::CommonDialog& dialog = *frmControls::Instance().CMDialog1;
  dialog.HelpCommand = 1;
  dialog.HelpContext = 69;
  return ChooseFile(QString(), QString(), title, filter, flags);
}

void ShowRunDialog() { frmRunDl::ShowModal(MainWindow()); }

}  // namespace

void InstallLoaderWindows() {
  LoaderServices& hooks = LoaderHooks();
  hooks.ShowTextLoaderWindow = ShowTextLoaderWindow;
  hooks.ShowRunDialog = ShowRunDialog;
  hooks.ChooseFile = ChooseDataFile;
  hooks.ShowHourglass = ShowHourglass;
  hooks.RestorePointer = RestorePointer;
  MenuHooks().OpenTextLoaderWindow = OpenTextLoaderWindow;
  DictionaryWindows().ShowRunLoader = ShowRunDialog;
}
