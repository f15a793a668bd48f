/*
 * Hands out numbered slots to loader, editor and table windows and closes a database's windows
 * through replaceable hooks. RegisterChildWindow stores the name and the selected database in the
 * slot table of the kind. CloseDatabaseWindows later reads the slot number from a window's tag,
 * looks the database up in the same table and unloads the window on a match.
 */
#include "ChildWindows.h"

#include "AppState.h"
#include "SessionTables.h"

namespace {

ChildWindowHost Defaults() {
  ChildWindowHost h;
  h.Count = [] { return 0; };
  h.Info = [](int) { return ChildWindowInfo{}; };
  h.Unload = [](int) {};
  h.SelectedDatabase = [] { return QStringLiteral("**NONE**"); };
  h.SelectedContext = [] { return QStringLiteral("LOCAL"); };
  return h;
}

ChildWindowHost& Installed() {
  static ChildWindowHost host = Defaults();
  return host;
}

// A slot is free while its key text is empty. With slot 1 taken and slot 2 empty the result is 2;
// with no gap the table grows by one, which may move its elements, so callers take references only
// afterwards.
template <class Slot, class Key>
int FreeSlot(QVector<Slot>& table, Key key) {
  if (table.isEmpty()) table.resize(1);  // slot 0 is never handed out
  for (qsizetype i = 1; i < table.size(); ++i) {
    if ((table[i].*key).isEmpty()) return static_cast<int>(i);
  }
  table.append(Slot{});
  return static_cast<int>(table.size() - 1);
}

// The database a registered window belongs to, "" when its kind or slot is not one of the
// closable tables.
QString WindowDatabase(const ChildWindowInfo& info, bool& closable) {
  // Tells a closable window whose database is "" apart from one that must be left alone, since
  // both return an empty text.
  closable = false;
  bool ok = false;
  const int slot = info.tag.trimmed().toInt(&ok);
  if (!ok || slot < 0) return QString();
  if (info.formType == QLatin1String("DATALOAD")) {
    if (slot >= g_aLoaderSlots.size()) return QString();
    closable = true;
    return g_aLoaderSlots[slot].strDatabase;
  }
  if (info.formType == QLatin1String("EDITOR")) {
    if (slot >= g_aEditorSlots.size()) return QString();
    closable = true;
    return g_aEditorSlots[slot].strDatabase;
  }
  return QString();
}

}  // namespace

ChildWindowHost& ChildWindowHooks() { return Installed(); }
void ResetChildWindowHooks() { Installed() = Defaults(); }

int RegisterChildWindow(QString& name, QString& kind) {
  kind = kind.toUpper();
  name = name.toUpper();
  const ChildWindowHost& host = ChildWindowHooks();
  const QString database = host.SelectedDatabase ? host.SelectedDatabase() : QString();
  if (kind == QLatin1String("DATALOAD")) {
    const int slot = FreeSlot(g_aLoaderSlots, &LoaderSlot::strName);
    g_aLoaderSlots[slot].strName = name;
    g_aLoaderSlots[slot].strDatabase = database;
    return slot;
  }
  if (kind == QLatin1String("EDITOR")) {
    const int slot = FreeSlot(g_aEditorSlots, &EditorSlot::strObject);
    EditorSlot& s = g_aEditorSlots[slot];
    s.strObject = name;
    s.strDatabase = database;
    s.bDirty = 0;
    s.strContext = host.SelectedContext ? host.SelectedContext() : QStringLiteral("LOCAL");
    return slot;
  }
  const int slot = FreeSlot(g_aTableSlots, &TableSlot::strObject);
  g_aTableSlots[slot].strObject = name;
  g_aTableSlots[slot].strDatabase = database;
  g_aTableSlots[slot].strKind = kind;
  return slot;
}

void CloseDatabaseWindows(const QString& database) {
  const ChildWindowHost& host = ChildWindowHooks();
  if (!host.Count || !host.Info || !host.Unload) return;
  for (int position = 0; position < host.Count(); ++position) {
    const ChildWindowInfo info = host.Info(position);
    if (info.tag.isEmpty() || !info.mdiChild) continue;
    bool closable = false;
    const QString owner = WindowDatabase(info, closable);
    if (closable && owner == database) {
      const int before = host.Count();
      host.Unload(position);
      // After a real unload the later windows move up one position, so the same position is looked
      // at again: with window 1 of 0, 1 and 2 gone, the old 2 is now 1. Without this step it would
      // be skipped.
      if (host.Count() < before) --position;
    }
    if (g_bDialogCancelled) return;
  }
}
