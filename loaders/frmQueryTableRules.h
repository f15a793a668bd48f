#pragma once
// The relational table loader designer's work without the window: its controls as data,
// the column mappings of its grid and every step of its events, so that a test drives the
// window's logic as the user would. The window (frmQueryTable) shows the controls and the
// grid, calls these steps from its events and draws the controls again after each
// (onChanged).
//
// Each window keeps its own data source (m_iConnection, checked against the source's name
// at each use, so that a source disconnected since gives an error rather than another
// source's tables), its own dynaset and its own mappings, and acts on its own loader slot.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "Dao.h"
#include "GridCells.h"
#include "SqlLoaderCommands.h"

struct QueryTableControls {
  QString lblDb0;  // "Source: NAME" at load, the name alone after a choice; "" = none
  QString lblDb1;  // "Database: NAME"
  QStringList cboSQLTables;
  QString cboSQLTablesText;  // the table shown; "" = none
  QString txtSelField;
  bool txtSelFieldEnabled = false;
  QString cboMore[3] = {QStringLiteral("1"), QStringLiteral("EOF"), QStringLiteral("5000")};
  bool cboMoreEnabled = false;
  bool cmdSaveEnabled = false;
};

class SqlLoaderDesign {
 public:
  SqlLoaderDesign(controls::GridCells& grid, int slot);
  ~SqlLoaderDesign();
  SqlLoaderDesign(const SqlLoaderDesign&) = delete;
  SqlLoaderDesign& operator=(const SqlLoaderDesign&) = delete;

  QueryTableControls c;
  std::vector<SqlColumnMapping> m_aSqlColumnMappings;  // index = grid row - 1
  int m_iConnection = -1;
  QString m_strDsn;  // the source of m_iConnection when it was taken
  std::unique_ptr<dao::Recordset> m_rsTable;
  int m_iSampleRow = 1;
  int m_bChanged = 0;
  int m_iDragRow = 0;
  int slot() const { return m_slot; }
  controls::GridCells& Grid() { return m_grid; }
  // The grid's width in twips, for the shares of its columns (set by the window).
  double gridWidthTwips = 0;

  std::function<void()> onChanged;
  std::function<void()> onBeep;

  // --- events
  void Form_Load();
  void frmODConnect_Click();
  // lblDb(0) set from code: a changed text refills the table list.
  void SetSourceLabel(const QString& text);
  void cboSQLTables_Click(const QString& table);
  // A pick from a processing-value list (0 sample, 1 ending, 2 update).
  void cboMore_Click(int index, const QString& text);
  void cboMore_Edit(int index, const QString& text) { c.cboMore[index] = text; }
  void cboSample_LostFocus();
  void ssFields_Click(int col, int row);
  void ssFields_KeyUp();
  void ssFields_KeyDown(int keyCode);
  void ssFields_DragOver(int row);
  // A drop of a browser item (objectItem: an object, not a database or folder) at a cell
  // (-1 outside the cells).
  void DropBrowserItem(int col, int row, bool objectItem, const QString& name);
  // A drop of a row dragged in this grid.
  void DropGridRow(int col, int row);
  void cmdSave_Click();
  // Close (and the control-menu close): true when the window is to close.
  bool cmdClose_Click();
  // The window unloads: its slot is freed.
  void Form_Unload();

  // --- steps
  void ResetGrid(int n);
  void SetupColumns(int n);
  void FillLayout();
  bool AnyColumnMapped() const;
  void SelectNextRow(int row);
  // Asks APPEND or MATCH for the active row's dimension; false when cancelled.
  bool MapDimension(const QString& name);
  bool PromptSaveLoader();
  bool WriteLoader(const QString& name, const QString& database);
  // The window's open database; nullptr (with error set) when its source is gone.
  dao::Database* SourceDatabase(dao::Error& error) const;

 private:
  void Changed();
  void UpdateSave() { c.cmdSaveEnabled = AnyColumnMapped(); }
  void Beep();
  int LastRow() const { return m_grid.MaxRows(); }
  // The drop row for a drop at row, or 0 when the grid has no column row.
  int DropRow(int col, int row);
  bool TypeFits(const QString& object, int row, int titleId);

  controls::GridCells& m_grid;
  int m_slot;
};
