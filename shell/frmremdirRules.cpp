/*
 * Records a chosen directory in g_strCurrentDir and hands it to at most one window, selected by
 * tag, through a shared set of callbacks.
 */
#include "frmremdirRules.h"

#include "AppState.h"

DirectoryTargets& DirectoryTargetHooks() {
  static DirectoryTargets hooks;
  return hooks;
}

void RouteChosenDirectory(const QString& tag, const QString& dir) {
  g_strCurrentDir = dir;
  const DirectoryTargets& t = DirectoryTargetHooks();
  if (tag == QLatin1String(kTagFileNew)) {
    // An unset callback is skipped, so only g_strCurrentDir changes.
    if (t.SetNewDatabaseDirectory) t.SetNewDatabaseDirectory(dir);
  } else if (tag != QLatin1String(kTagSystemDatabases)) {
    if (t.SetExportDirectory) t.SetExportDirectory(dir);
  }
}
