#pragma once
// What the shell's windows call of the areas above them (the browser, the dictionary
// commands, the inspector, the definition window), as replaceable hooks wired once at
// start-up. A hook that is not set does nothing (queries answer as with an empty browser).
#include <QString>
#include <functional>

struct ShellServices {
  // Browser queries.
  std::function<QString()> GetSelectedDatabase;  // "**NONE**" while the browser is empty
  std::function<int()> BrowserItemCount;         // items the browser's outline lists

  // Commands reached from the toolbar.
  std::function<void(const QString& location)> NewDatabase;
  std::function<void()> AttachDatabase;
  std::function<void()> ShowDetachDialog;
  std::function<void()> SaveAllDatabases;
  std::function<void()> RefreshInspector;

  // The data table's popup menu.
  std::function<void()> ShowColumnWidthDialog;
};

ShellServices& Shell();

// The browser queries with their defaults.
QString SelectedDatabase();
int BrowserItemCount();
