/*
 * Fills two sets of hooks: SetupWindows() gets the functions that open the forms, and MenuHooks()
 * gets the commands that decide whether to open them. A menu choice thus runs through a command in
 * SetupCommands and from there to a form.
 */
#include "SetupWindows.h"

#include "MenuCommands.h"
#include "SetupCommands.h"
#include "WindowHelpers.h"
#include "frmDBProp.h"
#include "frmDBSetup.h"
#include "frmLang.h"
#include "frmRel.h"
#include "frmSel.h"

void InstallSetupWindows() {
  SetupWindowServices& w = SetupWindows();
  // The parent is looked up at each opening, not when the hooks are installed.
  w.ShowDatabaseSetup = [] { frmDBSetup::ShowModal(MainWindow()); };
  w.ShowDatabaseProperties = [](const QString& database) { frmDBProp::ShowModal(MainWindow(), database); };
  w.ShowLanguages = [](const QString& database) { frmLang::ShowModal(MainWindow(), g_strLanguageScope, database); };
  w.ShowSelections = [] { frmSel::ShowModal(MainWindow()); };
  w.ShowDefaultRelations = [] { frmRel::ShowModal(MainWindow()); };

  MenuServices& m = MenuHooks();
  m.ShowDatabaseSetup = ShowDatabaseSetup;
  m.ShowSystemLanguages = ShowSystemLanguages;
  m.SetSystemShutdownProgram = SetSystemShutdownProgram;
  m.MaintainSelections = MaintainSelections;
  m.MaintainDefaultRelations = MaintainDefaultRelations;
}
