#pragma once
// The model behind the database browser: the table of attached databases (g_aAttachedDbs),
// the outline of databases, their seven type folders and their objects, filled from the
// server and kept current when objects are added or removed elsewhere, the view refresh,
// the status panel, and the questions every window asks about the browser's selection.
//
// The outline is the only store of object names on the client; the table the only store of
// attached database names and their Director context. A database has one canonical name,
// used alike in the table, the outline and the window registry: trimmed, and upper case
// unless the server's system is "UNIX".
//
// Outline levels: 1 database, 2 type folder, 3 object (its name in lower case).
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "OutlineItems.h"
#include "SessionTables.h"

// The seven type folders, in the order every database shows them.
inline const QStringList& BrowserFolders() {
  static const QStringList folders{"Dimension", "Formula", "Model",   "Program",
                                   "Relation",  "Valueset", "Variable"};
  return folders;
}

// What the model keeps of the one browser window: its outline and the texts it shows. The
// window (frmDBBrowser) owns one and shows what the model writes here.
struct BrowserWindow {
  controls::OutlineItems* otlDB = nullptr;  // the outline; never null while the window exists
  QString strCaption;
  int iHelpContextId = 17;
  std::array<QString, 2> lblDB;             // status panel: selected database, selected object
  // The caption, the help context or a status label changed.
  std::function<void()> onTextsChanged;

  // Form-level state of the window's handlers (Part of frmDBBrowser).
  bool m_bInEvent = false;   // the click or double-click answer is running
  double m_sngDownX = 0.0;   // where the mouse was last pressed on the outline, in twips;
  double m_sngDownY = 0.0;   // both 0: no drag armed
  bool m_bResizing = false;  // the resize answer is running

  void SetCaption(const QString& caption);
  void SetHelpContext(int id);
  void SetStatusLabels(const QString& database, const QString& object);
};

// The browser window while one exists; nullptr before the first connection and after a
// disconnection.
extern BrowserWindow* g_frmBrowser;

// While set, expanding an outline item gives the objects under it their folder's picture
// (the image pass). Set only inside the fills.
extern bool g_bSetItemImages;
// The drag state of the browser's outline, shared with the grids that take its drops.
extern bool g_bMouseDown;
extern bool g_bDragging;

// One object of a database as the browser lists it.
struct ObjectEntry {
  QString strName;  // as shown: lower case
  QString strType;  // the folder name, e.g. "Dimension"
  bool operator==(const ObjectEntry&) const = default;
};

// The marker of an empty browser in GetSelectedDatabase.
inline constexpr const char* kNoDatabase = "**NONE**";

// The canonical form of a database name: trimmed, upper case unless the server's system is
// "UNIX".
QString CanonicalDatabaseName(const QString& name);
// The caption of the browser for the checked view, as a rebuild gives it: "Database Browser
// (User Visible)" or "(All Objects)". A new browser window starts with it too.
QString BrowserCaption();

// Adds one database with its folders and objects to the outline and records it in the
// table. location comes back upper case.
void AddDatabaseToBrowser(const QString& name, QString& location);
// The fill itself (called by AddDatabaseToBrowser); name comes back canonical.
void LoadDatabaseObjects(QString& name, const QString& location);
// Clears the outline and adds every attached database again.
void RebuildBrowser();
// Closes the database's windows, updates and closes it on the server, and removes it from
// the outline and the table. g_bDialogCancelled is set afterwards when a window refused to
// close or the user kept the database because its update failed; nothing is changed then.
void DetachDatabase(const QString& name);
// Redraws the outline for the current view.
void RefreshBrowserView();
// Inserts one object at its sorted place under its folder. database "ACTIVE" (comes back
// as) the selected database. False: refused (Search Results view), nothing done.
bool InsertObjectInBrowser(QString& database, const QString& type, const QString& name);
// Removes one object item of the database ("ACTIVE" or "" = the selected one). name comes
// back upper case. False: refused (Search Results view), nothing done.
bool RemoveObjectFromBrowser(QString& name, const QString& database = QStringLiteral("ACTIVE"));
// Inserts every object named in the rows ("name,type") of the last reply. database ""
// (comes back as) the selected database.
void AddInstalledObjects(QString& database);
// The status panel and the Dictionary, View and Tools menus.
void UpdateBrowserStatus();
// Opens the selected item's object for editing.
void OpenSelectedObject();
// The outline's expand notification: the image pass on that item while g_bSetItemImages.
void BrowserExpandNotification(int index);

// The database of the selection; kNoDatabase when there is no browser or its outline is
// empty.
QString GetSelectedDatabase();
// The text of the selected outline item, "" when nothing is selected.
QString GetSelectedItemText();
// Always "LOCAL".
QString GetSelectedContext();
// The folder name of the selected object item, else "".
QString GetSelectedObjectType();
// The stored location of that database, "" when it is not attached.
QString GetDatabaseLocation(const QString& name);
// The names in use, in slot order, and their count; names is left as it was when none is.
int GetAttachedDatabases(QStringList& names);
// The object names of one folder of one database in outline order and their count; names
// is left as it was when there are none. The folder is compared exactly ("Dimension").
int GetFolderObjects(const QString& database, const QString& folder, QStringList& names);
// Every object of one database, folder by folder, and their count.
int ListDatabaseObjects(const QString& database, QVector<ObjectEntry>& objects);

// Command texts.
QString GetObjCommand(const QString& name, const QString& folder, bool userVisible);
QString ObjectTypeCommand(const QString& itemText);
QString UpdateDatabaseCommand(const QString& name);
QString CloseDatabaseCommand(const QString& name);
