#pragma once
// The interchange export's work without its window: the object list in the export grid,
// the file path, the command texts of an export, its outcome and the message about it.
//
// The list (ExportObjectList) lives in the grid's cells: row 1 is the header, rows 2 to
// MaxRows - 1 the listed objects (name, type, both upper case), and row MaxRows always the
// empty row where the next object goes, so MaxRows = objects + 2. Names are unique in the
// list; a set of them follows every add, replacement, delete and reset. All the objects of
// a list come from one database: the first object added names it, and a drop from another
// database is refused (the export names the database its objects came from).
//
// An export sends the names in batches of 25, JXF.Export('ADD', ...) after each full batch,
// then one EXPORT with the rest, or a single ALL for the whole database. Every value in a
// command is quoted for the level at which it stands. It succeeded exactly when its last
// log holds "*SUCCESS".
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace controls {
class GridCells;
}

class ExportObjectList {
 public:
  explicit ExportObjectList(controls::GridCells& grid);

  // Two columns, MaxRows 2, the header texts in row 1, every other text gone; no database.
  void Format();
  int Count() const;
  QString Database() const { return m_database; }
  enum class Added { Added, AlreadyListed, OtherDatabase };
  // Puts the object into the row (2 to MaxRows; a listed row is replaced, the last row
  // grows the list by a new empty row). An empty name counts as listed.
  Added Add(int row, const QString& name, const QString& type, const QString& database);
  // Deletes a listed row; false for the header and the empty last row.
  bool Delete(int row);
  // The listed names (upper case) in grid order.
  QStringList Names() const;

 private:
  controls::GridCells& m_grid;
  QSet<QString> m_names;
  QString m_database;
};

// The count label: "Export " + n + " Objects", or " Object" after an add leaving exactly one
// (the window's texts 3714 to 3726).
QString ExportCountLabel(int count, bool afterAdd);

// The file the export writes: the directory and the file name joined as the server takes
// them (ServerDirectory.h: a drive root such as C:\ gets no second separator, every
// backslash a slash); without a directory the file name alone.
QString ExportFilePath(const QString& directory, const QString& fileName);

struct ExportRequest {
  QStringList names;  // grid order
  QString path;       // with "/" separators
  bool overwrite = false;
  QString database;   // the database the objects came from
  bool all = false;   // one ALL command for the whole of allDatabase
  QString allDatabase;
};
// The command texts, in the order they are sent.
QStringList ExportCommands(const ExportRequest& request);

// Whether the final log reports success: "*SUCCESS" in it, in any case.
bool ExportSucceeded(const QString& log);
// The programs the log says were stripped ("Because " item " was stripped", any case), at
// most 10; none when the log begins with "*SUCCESS".
QStringList StrippedItems(const QString& log);
// The message of a successful export: written = the objects the server wrote, listed = the
// objects of the list.
QString ExportSuccessMessage(int written, int listed, const QString& log);

enum class ExportOutcome { Exported, Failed, NotSent };
// Sends the export. An *ERROR answer to a batch is shown and the export goes on; a command
// that did not go through (RunDirector has said so) stops it. Success: unload() runs, then
// the message is shown. Failure: the whole log is shown.
ExportOutcome RunExport(const ExportRequest& request, const std::function<void()>& unload);
