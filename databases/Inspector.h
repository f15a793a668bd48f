#pragma once
// The property inspector: the properties of the object selected in the browser, on two tabs
// (Properties: the server's STANDARD group; Advanced: its ADVANCED group), each a grid of
// labels and values that the server describes row by row (vdl.GetProperty). A value the user
// changes is written back at once (vdl.SetProperty) into the database that holds the object
// shown; a refused write puts the shown value back.
//
// The window (frmInspector, an MDI child of kind "INSPECTOR", so closing a database leaves
// it) owns the tab and the two grids; the logic here works on their cells and tabs alone.
#include <QString>
#include <QVector>
#include <functional>

#include "GridCells.h"
#include "IndexTabItems.h"

// One reply row as loaded; g_aInspectorRows[r + 1] belongs to grid row r.
struct InspectorRow {
  int iCellType = 1;        // the grid's cell kind: 7 button, 8 drop-down list, ...
  bool bLocked = false;     // the value cell is read-only
  QString strShownValue;    // the value as last shown or written (TAB shown as ",")
  QString strKey;           // the key a write names
  QString vExtra;           // a button's caption or a list's TAB-separated items
};
extern QVector<InspectorRow> g_aInspectorRows;

// What the logic keeps of the one inspector window.
struct InspectorWindow {
  controls::IndexTabItems* tabProp = nullptr;
  controls::GridCells* ssProp[2] = {nullptr, nullptr};
  bool gridVisible[2] = {false, false};
  bool openVisible = false;  // the Open tool button
  bool enabled = true;       // off while a write runs
  bool visible = false;
  QString tag;               // the object shown
  QString database;          // the database that holds it
  bool m_bResizing = false;

  std::function<void()> onShow;      // show the window (modeless); sets visible
  std::function<void()> onLayout;    // lay it out (Form_Resize)
  std::function<void()> onChanged;   // gridVisible, openVisible or enabled changed
  std::function<void()> focusGrid;   // the focus back to the current grid
};

// The window while it is loaded, else nullptr.
extern InspectorWindow* g_frmInspector;

// Window > Inspector ticked: loads the Properties tab for the selection (the window comes
// back on it); unticked: unloads the window.
void RefreshInspector();
// The tab's click: loads the group of the current tab.
void InspectorTabClick();
void LoadInspectorProperties(const QString& name, const QString& keySet, const QString& group, int level);
void LockInspectorGrid(controls::GridCells& grid);
// The change event of grid `index` (0 or 1) at a value cell.
void InspectorCellChanged(int index, int col, int row);
// The Open tool button.
void InspectorOpen();
// Form_Unload: Window > Inspector is unticked.
void InspectorUnloaded();

// The window's layout after a size change, in twips.
struct InspectorLayout {
  bool apply = false;  // false: minimised (or resizing), nothing is laid out
  int windowWidth = 0, windowHeight = 0;
  int tabWidth = 0, tabHeight = 0;
  int gridWidth = 0, gridHeight = 0;
  int columnWidth = 0, valueLabelLeft = 0;
  bool operator==(const InspectorLayout&) const = default;
};
// In the normal state the window is at least 2000 wide and 3000 high.
InspectorLayout InspectorResizeLayout(bool minimised, bool maximised, int width, int height);

// Command texts, each value quoted for a Director command.
QString GetPropertyCommand(const QString& name, const QString& keySet, const QString& group);
QString SetPropertyCommand(const QString& database, const QString& object, const QString& key, const QString& value);

// The most characters typed into a value cell.
inline constexpr int kInspectorValueLength = 400;
inline constexpr int kInspectorWidthTwips = 4260;
inline constexpr int kInspectorHeightTwips = 4500;
