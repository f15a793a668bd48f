#pragma once
// The text loader windows: opening one on a new loader slot, and what the loader logic
// reaches of the windows, as hooks the forms install at start-up (tests replace them).
#include <QString>
#include <functional>
#include <optional>

class SqlLoaderDesign;

struct LoaderServices {
  // Makes a designer window with its tag (the slot number) and shows it.
  std::function<void(int slot)> ShowTextLoaderWindow;
  // The run dialog for the loader named by g_strCommand, modally.
  std::function<void()> ShowRunDialog;
  // ChooseFile with the common dialog's help set to command 1 and context 69; "" = cancelled.
  std::function<QString(const QString& title, const QString& filter, unsigned flags)> ChooseFile;
  // The hourglass until the matching RestorePointer.
  std::function<void()> ShowHourglass;
  std::function<void()> RestorePointer;
  // A relational loader designer window with its tag (the slot number), shown.
  std::function<void(int slot)> ShowSqlLoaderWindow;
  // The SQL Connections dialog, modally.
  std::function<void()> ShowSqlConnections;
  // The dimension-property dialog for its add-values box alone, kept between uses: true
  // for APPEND, false for MATCH, nothing when cancelled.
  std::function<std::optional<bool>()> AskAddValues;
  // The command window, modally, with command in its command box.
  std::function<void(const QString& command)> ShowCommandWindow;
};
LoaderServices& LoaderHooks();

// The object a drop is mapping, shown by the numeric data-property dialog.
extern QString g_strLoadTarget;
void ResetLoaderHooks();

// Tools > Import > ASCII: registers a new loader slot ("NEWLOADER", the browser's database,
// the selected context as its location) and opens a designer window on it.
void OpenTextLoaderWindow();
// Tools > Import > SQL: registers a new loader slot and opens a relational loader designer
// window on it.
void OpenSqlLoaderWindow();
// A text of at most limit characters stays; a longer one becomes its first 10 characters,
// "..." and its last 13.
QString AbbreviateText(const QString& text, int limit);
// Fills the designer's table list and database label from the source in connection slot
// (-1: none).
void FillSqlTables(SqlLoaderDesign& window, int slot);
// A loader program just saved into database, shown in the browser as its view wants.
void ShowLoaderInBrowser(QString database, const QString& name);
// Frees the slot of a designer window that unloads.
void ReleaseLoaderSlot(int slot);

// The hourglass for a scope.
class LoaderHourglass {
 public:
  LoaderHourglass();
  ~LoaderHourglass();
  LoaderHourglass(const LoaderHourglass&) = delete;
  LoaderHourglass& operator=(const LoaderHourglass&) = delete;
};
