/*
 * Ends the server session by one of two paths, chosen by g_strAppType. Both close the databases'
 * windows first and stop as soon as g_bDialogCancelled is set, so the session is closed only after
 * that loop has run to its end. The general path then clears the connection state and unloads the
 * browser, while the ORV path signals the application and ends the program.
 */
#include "Disconnect.h"

#include <QStringList>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChildWindows.h"
#include "CommandChannel.h"
#include "EndSession.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace {

// Closes every relational connection in use, current or not: a connection left open would
// stay open on the server after the session.
void CloseSqlConnections() {
  for (std::size_t slot = 0; slot < g_aSqlConnections.size(); ++slot) {
    if (g_aSqlConnections[slot].strDsn.isEmpty()) continue;
    // The database object is released before its connection is closed; the two tables are sized
    // separately, hence the bound check.
    if (slot < g_aSqlDatabases.size()) g_aSqlDatabases[slot].reset();
    DisconnectServerSql(static_cast<int>(slot));
    g_aSqlConnections[slot].strDsn.clear();
    g_aSqlConnections[slot].strDatabaseName.clear();
    g_aSqlConnections[slot].strDbmsName.clear();
  }
  g_iCurrentSqlConnection = -1;
}

bool DisconnectGeneral() {
  g_bDialogCancelled = false;
  // The names are copied first, so the loop does not walk g_aAttachedDbs while DetachDatabase
  // works on it.
  QStringList names;
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (!slot.strName.isEmpty()) names << slot.strName;
  }
  for (const QString& name : names) {
    DetachDatabase(name);
    // Databases detached before the cancel are not attached again.
    if (g_bDialogCancelled) return true;
  }
  CloseSqlConnections();
  {
    HourglassGuard hourglass;
    DisconnectServer();
  }
  ResetIdentity();
  BrowserServices& hooks = BrowserHooks();
  if (hooks.SetDisconnectedMenus) hooks.SetDisconnectedMenus();
  // g_frmBrowser is cleared after the unload, since the outline is still reached through it here.
  if (g_frmBrowser && g_frmBrowser->otlDB) g_frmBrowser->otlDB->SetVisible(false);
  if (hooks.UnloadBrowser) hooks.UnloadBrowser();
  g_frmBrowser = nullptr;
  g_bConnected = false;
  return false;
}

bool DisconnectOrv() {
  // The windows registered with the application's database name or with the browser's
  // database item (which is what GetSelectedDatabase gave them).
  QStringList names;
  // Searches from the end for the last slot in use: with "A", "B" and an empty slot it takes "B".
  for (qsizetype i = g_aAttachedDbs.size() - 1; i >= 0; --i) {
    if (!g_aAttachedDbs[i].strName.isEmpty()) {
      names << g_aAttachedDbs[i].strName;
      break;
    }
  }
  if (g_frmBrowser && g_frmBrowser->otlDB) {
    const controls::OutlineItems& o = *g_frmBrowser->otlDB;
    // SubtreeEnd skips an item's children, so just the top-level items are read.
    for (int i = 0; i < o.ListCount(); i = o.SubtreeEnd(i)) {
      if (!names.contains(o.List(i))) names << o.List(i);
    }
  }
  g_bDialogCancelled = false;
  for (const QString& name : names) {
    CloseDatabaseWindows(name);
    if (g_bDialogCancelled) return true;
  }
  // The limit must come first, as it sets which lc.msg values the assignment reaches.
  RunDirector(QStringLiteral("LOCAL"), QStringLiteral("limit lc.msg to 'SUCCESS' 'REFRESH'"));
  RunDirector(QStringLiteral("LOCAL"), QStringLiteral("lc.message = 'YES'"));
  CloseSession();
  g_bConnected = false;
  if (BrowserHooks().EndProgram) BrowserHooks().EndProgram();
  return false;
}

}  // namespace

bool ConfirmDisconnect() {
  HourglassGuard hourglass;
  const MsgAnswer answer =
      UI().MessageBox(GetResString(7703), GetResString(7704), MsgIcon::Question, MsgButtons::YesNo);
  if (answer != MsgAnswer::Yes) return false;
  Disconnect();
  return true;
}

bool Disconnect() {
  BrowserServices& hooks = BrowserHooks();
  if (IsViewChecked(BrowserView::SearchResults)) {
    SetViewChecked(BrowserView::SearchResults, false);
    SetViewChecked(BrowserView::UserVisible, true);
    RebuildBrowser();
  }
  // The tick is cleared before the refresh, because RefreshInspector unloads the window when it
  // finds it unticked.
  if (hooks.IsInspectorChecked && hooks.IsInspectorChecked()) {
    if (hooks.SetInspectorChecked) hooks.SetInspectorChecked(false);
    if (hooks.RefreshInspector) hooks.RefreshInspector();
  }
  if (g_strAppType == QLatin1String("ORV")) return DisconnectOrv();
  return DisconnectGeneral();
}
