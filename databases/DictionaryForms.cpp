/*
 * Connects the dictionary commands to the main menu, the shell and the browser, and gives the
 * dialog hooks their real windows. Installing only stores functions; windows are made when a hook
 * is called. The inspector is the one window managed here, as a child of the main window's MDI
 * area, with its state published through g_frmInspector.
 */
#include "DictionaryForms.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "BrowserServices.h"
#include "ChooseFile.h"
#include "DictChange.h"
#include "DictionaryCommands.h"
#include "DictionaryDialogs.h"
#include "Inspector.h"
#include "MenuCommands.h"
#include "NewDatabase.h"
#include "Pictures.h"
#include "Search.h"
#include "ShellServices.h"
#include "WindowHelpers.h"
#include "frmDictChange.h"
#include "frmInspector.h"
#include "frmLTVCmd.h"
#include "frmNewDB.h"
#include "frmSearch.h"
#include "frmWait.h"
#include "mdiTolvar.h"
#include "modBrowser.h"

namespace {

// A QPointer becomes null by itself when the window is destroyed, so a later load can make a new
// one.
QPointer<frmInspector> g_inspector;

void LoadInspectorWindow() {
  mdiTolvar* main = mdiTolvar::Instance();
  if (!main || g_inspector) return;
  auto* form = new frmInspector;
  QMdiSubWindow* sub = main->mdiArea->addSubWindow(form);
  // Closing the frame deletes it together with the form inside.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(WindowIcon());
  sub->setWindowTitle(form->windowTitle());
  sub->resize(TwipsToPixelsSize(kInspectorWidthTwips, kInspectorHeightTwips));
  const QRect area = main->mdiArea->viewport()->rect();
  // Centres the window but keeps its corner inside: in an area 400 wide, a window 500 wide would
  // start at -50 and is placed at 0.
  sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
  g_inspector = form;
  // Points into the form, so it is valid only while the form lives.
  g_frmInspector = &form->State();
}

void UnloadInspectorWindow() {
  if (!g_inspector) return;
  // The form sits inside an MDI frame; closing the frame removes both, where closing the form
  // alone is the fallback without one.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(g_inspector->parentWidget())) sub->close();
  else g_inspector->close();
  g_frmInspector = nullptr;
}

bool DictionaryItemAvailable(int item) {
  switch (item) {
    // Items 4 and 5 are Define and Edit, which depend on their windows being wired; other items
    // are always available.
    case 4: return DefineAvailable();
    case 5: return EditAvailable(GetSelectedObjectType());
    default: return true;
  }
}

}  // namespace

void InstallDictionaryWindows() {
  MenuServices& m = MenuHooks();
  m.ExecuteSelectedObject = ExecuteSelectedObject;
  m.DefineNewObject = DefineNewObject;
  m.EditSelectedObject = EditSelectedObject;
  m.CopySelectedObject = CopySelectedObject;
  m.RenameSelectedObject = RenameSelectedObject;
  m.DeleteSelectedObject = DeleteSelectedObject;
  m.ShowSearchDialog = ShowSearchDialog;
  m.DictionaryItemAvailable = DictionaryItemAvailable;

  Shell().NewDatabase = NewDatabase;
  Shell().RefreshInspector = RefreshInspector;
  BrowserHooks().EditSelectedObject = EditSelectedObject;

  DictionaryDialogServices& d = DictionaryDialogs();
  // MainWindow() is called when the dialog is shown, not while installing.
  d.ShowCommandWindow = [](const QString& command) { frmLTVCmd::ShowModal(MainWindow(), command); };
  d.ShowDictChangeDialog = [](const DictChangeForm& form) { frmDictChange::ShowModal(MainWindow(), form); };
  // Called for its effect of making the dialog; the result is not used.
  d.LoadSearchDialog = [] { frmSearch::Instance(); };
  d.ShowSearchDialog = [] { frmSearch::ShowModal(); };
  d.LoadInspector = LoadInspectorWindow;
  d.UnloadInspector = UnloadInspectorWindow;
  d.ShowNewDatabaseDialog = [] { frmNewDB::ShowModal(MainWindow()); };
  d.ShowWait = [] { frmWait::ShowModal(MainWindow()); };
  d.ChooseDirectory = [](const QString& tag) { ChooseDirectory(tag); };
}
