#pragma once
// Where a directory chooser (frmremdir on a network server, frmBrowse on the personal
// server) puts the directory chosen at OK, decided by the chooser's Tag alone:
//   "FILE_NEW"    the new-database dialog's directory box
//   "DIR_DUZUZ"   nowhere else (the system-database picker reads g_strCurrentDir)
//   any other     the interchange export's directory label ("IMPORT_JXF")
// Every OK also makes it g_strCurrentDir. The target windows belong to the database tools;
// they are reached through DirectoryTargetHooks(), which those windows set while open.
#include <QString>
#include <functional>

struct DirectoryTargets {
  std::function<void(const QString& dir)> SetNewDatabaseDirectory;  // frmNewDB.lblNew(1)
  std::function<void(const QString& dir)> SetExportDirectory;       // frmExportJXF.lblDir(1)
};
DirectoryTargets& DirectoryTargetHooks();

inline constexpr const char* kTagFileNew = "FILE_NEW";
inline constexpr const char* kTagSystemDatabases = "DIR_DUZUZ";
inline constexpr const char* kTagExport = "IMPORT_JXF";

// Writes the chosen directory to the one target of the Tag, and to g_strCurrentDir.
void RouteChosenDirectory(const QString& tag, const QString& dir);
