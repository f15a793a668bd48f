#pragma once
// The application mode prepared once a session is open and TVADMIN attached: in the
// general mode the client products' system databases are attached (with a directory
// prompt when the server cannot find them), the administration library is switched to
// read-only use of its own database, and every database the server lists for the user is
// added to the browser with its objects; in the financial-application mode ("ORV") the
// browser is filled from that application.
//
// What this needs of the browser and of the choosers arrives through AppInitHooks(),
// wired once at start-up.
#include <QString>
#include <functional>

namespace controls {
class OutlineItems;
}

// Cleared when AttachSystemDatabases starts, set when the system databases are attached.
extern bool g_bSystemDbsAttached;
// The relational features of the definition window are on (the general mode).
extern bool g_bDynamicSql;

struct AppInitServices {
  // Adds one database with its folders and objects to the browser and records it.
  std::function<void(const QString& name, const QString& location)> AddDatabaseToBrowser;
  // The browser's outline; nullptr without a browser window.
  std::function<controls::OutlineItems*()> BrowserOutline;
  // Disconnects (the system databases could not be attached).
  std::function<bool()> Disconnect;
  // Shows the directory chooser for the system databases modally with the tag "DIR_DUZUZ"
  // and the label text: the server's chooser on a network session, the local one on the
  // personal server. The chosen directory is left in g_strCurrentDir.
  std::function<void(bool network, const QString& label)> ChooseSystemDatabaseDirectory;
  // The arrow pointer for the chooser, and back.
  std::function<void()> ShowArrow;
  std::function<void()> RestorePointer;
  // The directory of a product of the product family ("" when none is reported). Default:
  // the directory library.
  std::function<QString(const QString& productCode)> ProductDirectory;
};

AppInitServices& AppInitHooks();
void ResetAppInitHooks();

// Prepares the application mode and fills the browser; may disconnect again.
void InitApplication();
// True when the client products' system databases are attached.
bool AttachSystemDatabases();

// Command texts (the path quoted for a Director command).
QString AddSystemDatabasesCommand(const QString& path);
QString AddClientDatabasesCommand(const QString& directory);
// A directory as the system-database commands take it: every backslash a slash, "/" at
// the end; "" stays "".
QString SystemDatabasePathForm(const QString& directory);
