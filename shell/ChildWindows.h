#pragma once
// The registry of open child windows: loader designers, program editors and the data
// tables of the definition window each take a numbered slot in the table of their kind
// when they open (RegisterChildWindow), and closing a database closes every loader and
// editor window registered for it (CloseDatabaseWindows).
//
// A registrable window keeps its slot number as text in its Tag and names its kind in its
// FormType ("DATALOAD", "EDITOR"; the browser carries "BROWSER", the inspector "INSPECTOR").
// The registry reaches the open windows and the browser's selection through the hooks of
// ChildWindowHooks(), so that it works without windows in tests.
#include <QString>
#include <functional>

// What the registry reads of one open window.
struct ChildWindowInfo {
  bool mdiChild = false;  // a child window of the main window
  QString tag;            // its Tag: the slot number as text, "" for none
  QString formType;       // the caption of its FormType label, "" for none
};

struct ChildWindowHost {
  // The program's open windows, by position from 0.
  std::function<int()> Count;
  std::function<ChildWindowInfo(int position)> Info;
  // Unloads the window at that position by code. A window that refuses (an editor whose
  // save question was cancelled) stays open and sets g_bDialogCancelled itself.
  std::function<void(int position)> Unload;
  // The browser's selected database and Director context (GetSelectedDatabase,
  // GetSelectedContext).
  std::function<QString()> SelectedDatabase;
  std::function<QString()> SelectedContext;
};

// The installed hooks. Defaults: no windows, "**NONE**" and "LOCAL".
ChildWindowHost& ChildWindowHooks();
void ResetChildWindowHooks();

// Takes the first free slot from 1 in the table of the kind ("DATALOAD" loaders, "EDITOR"
// editors, any other kind data tables), growing the table by one when none is free, and
// fills it for the window named name. Both arguments come back upper case. Returns the
// slot number.
int RegisterChildWindow(QString& name, QString& kind);

// Unloads every loader and editor window registered for database (exact comparison),
// stopping at once when one refuses (g_bDialogCancelled is then set; the caller clears it
// before the call).
void CloseDatabaseWindows(const QString& database);
