#pragma once
// The text loader windows: opening one on a new loader slot, and what the loader logic
// reaches of the windows, as hooks the forms install at start-up (tests replace them).
#include <QString>
#include <functional>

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
};
LoaderServices& LoaderHooks();

// The object a drop is mapping, shown by the numeric data-property dialog.
extern QString g_strLoadTarget;
void ResetLoaderHooks();

// Tools > Import > ASCII: registers a new loader slot ("NEWLOADER", the browser's database,
// the selected context as its location) and opens a designer window on it.
void OpenTextLoaderWindow();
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
