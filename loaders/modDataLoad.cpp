#include "modDataLoad.h"

#include "ChildWindows.h"
#include "SessionTables.h"
#include "modBrowser.h"

QString g_strLoadTarget;

LoaderServices& LoaderHooks() {
  static LoaderServices services;
  return services;
}

void ResetLoaderHooks() { LoaderHooks() = LoaderServices{}; }

void OpenTextLoaderWindow() {
  QString name = QStringLiteral("NewLoader"), kind = QStringLiteral("DATALOAD");
  const int slot = RegisterChildWindow(name, kind);
  g_aLoaderSlots[slot].strLocation = GetSelectedContext();
  if (LoaderHooks().ShowTextLoaderWindow) LoaderHooks().ShowTextLoaderWindow(slot);
  else ReleaseLoaderSlot(slot);  // no window to hold it
}

void ReleaseLoaderSlot(int slot) {
  if (slot < 1 || slot >= g_aLoaderSlots.size()) return;
  g_aLoaderSlots[slot].strName.clear();
  g_aLoaderSlots[slot].strDatabase.clear();
}

LoaderHourglass::LoaderHourglass() {
  if (LoaderHooks().ShowHourglass) LoaderHooks().ShowHourglass();
}

LoaderHourglass::~LoaderHourglass() {
  if (LoaderHooks().RestorePointer) LoaderHooks().RestorePointer();
}
