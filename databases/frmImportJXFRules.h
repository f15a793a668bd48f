#pragma once
// The interchange import's work without its window: the grid of the file's objects with
// their check boxes, the listing of a file, the mode text and the requests of an import,
// and the import itself with the object lists around it.
//
// The grid (ImportObjectGrid) has three columns: the check box (ticked = import), the name
// and the type. Row 1 is the header and rows 2 to MaxRows the objects of the listed file,
// sorted by type and then name; without a listed file MaxRows is 2.
//
// An import names its objects in batches of at most 25 (or "ALL " when every object is
// ticked). Every batch's answer is read: the first that does not report success stops the
// import, and its error is shown. The objects the database gained are put into the browser
// afterwards whether the import went through or stopped, so that it shows what arrived.
// Names, paths and the database are quoted for the level at which they stand.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace controls {
class GridCells;
}

// One object of a listed file.
struct ListedObject {
  QString name;
  QString type;
  bool operator==(const ListedObject&) const = default;
};
// A listing row: the name before the first comma, the type after it; without a comma the
// whole text is the name.
ListedObject ListedObjectOf(const QString& row);

// The picture keys of the check boxes: unticked (the empty box of frmControls.picObjType(0)),
// ticked (the ticked one, picObjType(1)).
inline constexpr const char* kUntickedPicture = "picObjType0";
inline constexpr const char* kTickedPicture = "picObjType1";

class ImportObjectGrid {
 public:
  explicit ImportObjectGrid(controls::GridCells& grid);

  // Three columns, MaxRows 2, the header texts, nothing else.
  void Format();
  // The objects, one row each, sorted by type then name, all ticked.
  void Fill(const QList<ListedObject>& objects);
  int Count() const;
  void TickAll(bool ticked);
  // A click on a row's name or type toggles its box; the header and column 1 (whose box
  // toggles itself) are left alone.
  void Click(int col, int row);
  int TickedCount() const;
  // The ticked names in grid order.
  QStringList TickedNames() const;

 private:
  controls::GridCells& m_grid;
};

// Lists the file's objects (Call jxf.list). Nothing when the server could not list it: its
// log has then been shown on one line under "JXF File Error".
std::optional<QList<ListedObject>> ListJxfObjects(const QString& path);

// The mode: "APPEND ", "MATCH " or "REPLACE " (merge 0, 1, 2), then "DATA ", "DFNS ",
// "UPDATE " as ticked.
QString ImportModeText(int merge, bool data, bool definitions, bool update);
// The import requests: one "ALL " request when `all`, else the names in batches of 25.
QStringList ImportRequests(const QStringList& names, bool all, const QString& path, const QString& mode);

struct ImportRequest {
  QString database;   // the default database, made first before the import
  QStringList names;  // the ticked names
  bool all = false;   // every object is ticked
  QString path;       // with "/" separators
  QString mode;
};
enum class ImportOutcome { Imported, Stopped };
// The whole import. Success: unload() runs, then the success message is shown. The browser
// gets the objects the database gained in either case.
ImportOutcome RunImport(const ImportRequest& request, const std::function<void()>& unload);
