#pragma once
// The windows of the definition, editor, formats and loader tools that the dictionary
// commands open. Each entry is filled at start-up by the tool that owns the window; an
// empty entry means the window is not there, and the dictionary's availability rules read
// that (no menu item or button looks live while nothing stands behind it). Tests replace
// the entries with recording fakes.
#include <QString>
#include <QStringList>
#include <functional>

struct DictionaryWindowServices {
  // Lays out the definition window in define mode for kind 0 DIMENSION, 1 FORMULA, 2 MODEL,
  // 3 PROGRAM, 4 RELATION, 5 VALUESET, 6 VARIABLE and shows it modally; returns when it
  // has closed.
  std::function<void(int kind)> OpenNewDefinition;
  // Lays out the definition window in edit mode for an existing object (type upper-cased,
  // name shown lower-cased), applies its properties, leaves one busy level, enables the main
  // menus and shows the window modally; returns when it has closed. When the properties
  // cannot be read it shows the server's message, leaves the busy level and opens nothing.
  std::function<void(const QString& name, const QString& type)> OpenDefinition;
  // Opens the program or model editor for the object (a modeless child of the main window),
  // or says that it is being edited already; leaves one busy level and enables the menus.
  std::function<void(const QString& name)> OpenCodeEditor;
  // Loads the formatting-formula dialog without showing it. mode "DEFINE" or "EDIT"; the
  // dictionary passes "EDIT", an empty database and no dimensions. False when the dialog
  // could not be loaded (nothing is then to be shown).
  std::function<bool(const QString& mode, const QString& name, const QString& database,
                     const QStringList& dimensions)>
      ShowFmtFormulaForm;
  // Shows the dialog ShowFmtFormulaForm loaded, modally; returns when it has closed.
  std::function<void()> ShowLoadedFmtFormulaForm;
  // Shows the run dialog of the loader program named by g_strCommand (upper case), modally.
  std::function<void()> ShowRunLoader;
};

// The one set of entries, empty until the tools wire theirs.
DictionaryWindowServices& DictionaryWindows();
