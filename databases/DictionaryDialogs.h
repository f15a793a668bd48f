#pragma once
// The windows of the dictionary tools as the logic reaches them: the command window with a
// preset command, the copy and rename dialog, the search dialog, the property inspector,
// the new-database dialog and its wait window. The windows wire these entries at start-up
// (DictionaryForms.h); tests replace them. An empty entry does nothing.
#include <QString>
#include <functional>

struct DictChangeForm;

struct DictionaryDialogServices {
  // frmLTVCmd, modal, its command box preset with command.
  std::function<void(const QString& command)> ShowCommandWindow;
  // frmDictChange, modal, filled from form; its OK calls DictChangeOk, its Cancel
  // DictChangeCancel (DictChange.h), and it closes when they say so.
  std::function<void(const DictChangeForm& form)> ShowDictChangeDialog;
  // frmSearch: made on first use (its state is SearchDialog(), Search.h), then shown modally.
  std::function<void()> LoadSearchDialog;
  std::function<void()> ShowSearchDialog;
  // Makes the inspector window when it is not there (g_frmInspector, Inspector.h), and
  // unloads it.
  std::function<void()> LoadInspector;
  std::function<void()> UnloadInspector;
  // frmNewDB, modal (its state is NewDatabaseDialog(), NewDatabase.h).
  std::function<void()> ShowNewDatabaseDialog;
  // frmWait, modal: its first activation runs RunRelationalBuild and closes it.
  std::function<void()> ShowWait;
  // The directory chooser for the Tag (frmremdir on a network session, frmBrowse on the
  // personal server); it writes the directory where the Tag says (frmremdirRules.h).
  std::function<void(const QString& tag)> ChooseDirectory;
};

DictionaryDialogServices& DictionaryDialogs();
void ResetDictionaryDialogs();
