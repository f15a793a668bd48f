/*
 * Opens loader windows, fills the table list of a relational loader and shows a saved loader in
 * the browser. Windows and the pointer are reached through the callbacks in LoaderHooks, each
 * tested before use, so this code also runs with none set. An opened window owns a slot in
 * g_aLoaderSlots until ReleaseLoaderSlot clears it.
 */
#include "modDataLoad.h"

#include "AppState.h"
#include "BrowserServices.h"
#include "ChildWindows.h"
#include "ResStrings.h"
#include "SqlConnections.h"
#include "UserInteraction.h"
#include "frmQueryTableRules.h"
#include "SessionTables.h"
#include "modBrowser.h"

QString g_strLoadTarget;

// A single shared instance, created on first use, so its callbacks can be set whatever the order
// of static initialisation.
LoaderServices& LoaderHooks() {
  static LoaderServices services;
  return services;
}

void ResetLoaderHooks() { LoaderHooks() = LoaderServices{}; }

void OpenTextLoaderWindow() {
  QString name = QStringLiteral("NewLoader"), kind = QStringLiteral("DATALOAD");
  const int slot = RegisterChildWindow(name, kind);
  // Set before the window is shown, so the window can already read its location from the slot.
  g_aLoaderSlots[slot].strLocation = GetSelectedContext();
  if (LoaderHooks().ShowTextLoaderWindow) LoaderHooks().ShowTextLoaderWindow(slot);
  else ReleaseLoaderSlot(slot);  // no window to hold it
}

void ReleaseLoaderSlot(int slot) {
  // Slot 0 and numbers past the end are ignored. Clearing the names frees a slot without moving
  // the others, so open windows keep their numbers.
  if (slot < 1 || slot >= g_aLoaderSlots.size()) return;
  g_aLoaderSlots[slot].strName.clear();
  g_aLoaderSlots[slot].strDatabase.clear();
}

LoaderHourglass::LoaderHourglass() {
  if (LoaderHooks().ShowHourglass) LoaderHooks().ShowHourglass();
}

// Runs on every way out of the scope, so early returns restore the pointer too.
LoaderHourglass::~LoaderHourglass() {
  if (LoaderHooks().RestorePointer) LoaderHooks().RestorePointer();
}

void OpenSqlLoaderWindow() {
  QString name = QStringLiteral("NewLoader"), kind = QStringLiteral("DATALOAD");
  const int slot = RegisterChildWindow(name, kind);
  if (LoaderHooks().ShowSqlLoaderWindow) LoaderHooks().ShowSqlLoaderWindow(slot);
  else ReleaseLoaderSlot(slot);  // no window to hold it
}

QString AbbreviateText(const QString& text, int limit) {
  // The shortened form has 26 characters whatever the limit: a 40-character name at limit 32 keeps
  // its first 10 and last 13 around three dots.
  if (text.size() <= limit) return text;
  return text.left(10) + QStringLiteral("...") + text.right(13);
}

void FillSqlTables(SqlLoaderDesign& window, int slot) {
  LoaderHourglass hourglass;
  QueryTableControls& c = window.c;
  // Emptied before the source is tried, so a failure leaves no tables of the previous source on
  // show.
  c.cboSQLTables.clear();
  c.cboSQLTablesText.clear();
  if (slot == -1) {
    c.lblDb1.clear();
    return;
  }
  dao::Error error;
  const dao::Database* db = window.SourceDatabase(error);
  if (db) {
    // The name comes from slot but the database from the window's m_iConnection, so both must mean
    // the same connection.
    c.lblDb1 = GetResString(6225) + AbbreviateText(g_aSqlConnections[static_cast<std::size_t>(slot)].strDatabaseName, 32);
    for (const dao::TableDef& t : db->TableDefs(error))
      if ((t.attributes & dao::dbSystemObject) == 0) c.cboSQLTables << t.name;
    c.txtSelFieldEnabled = false;
  }
  // Covers failures both of finding the database and of listing its tables; a cancelled operation
  // stays silent.
  if (error && error.number != dao::kOperationCancelled)
    UI().MessageBox(GetResString(7201) + QString::number(error.number) + QStringLiteral(") ") + error.text, QString(),
                    MsgIcon::None, MsgButtons::Ok);
}

void ShowLoaderInBrowser(QString database, const QString& name) {
  if (g_strAppType == QLatin1String("ORV")) {
    // Here a failed insertion falls back to a full refresh. In the other modes search results are
    // always refreshed, the all-objects view only gets the insertion, and any other view is left
    // alone.
    if (!InsertObjectInBrowser(database, QStringLiteral("PROGRAM"), name)) RefreshBrowserView();
  } else if (IsViewChecked(BrowserView::SearchResults)) {
    RefreshBrowserView();
  } else if (IsViewChecked(BrowserView::AllObjects)) {
    InsertObjectInBrowser(database, QStringLiteral("PROGRAM"), name);
  }
}
