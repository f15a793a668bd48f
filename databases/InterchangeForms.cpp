/*
 * Connects three menu entries to the interchange windows and gives these windows shared helpers
 * for the pointer and the grids. Export opens without blocking, while import and conversion run
 * modally over the main window.
 */
#include "InterchangeForms.h"

#include <QApplication>

#include "Grid.h"
#include "MenuCommands.h"
#include "WindowHelpers.h"
#include "frmConvert.h"
#include "frmExportJXF.h"
#include "frmImportJXF.h"

bool HourglassShows() {
  // Null when no override cursor is set.
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

void InstallInterchangeWindows() {
  MenuServices& m = MenuHooks();
  m.ShowJxfExport = [] { frmExportJXF::Show(); };
  m.ShowJxfImport = [] { frmImportJXF::ShowModal(MainWindow()); };
  m.ShowConvertDatabases = [] { frmConvert::ShowModal(MainWindow()); };
}

void SetUpObjectGrid(controls::Grid& grid) {
  controls::GridCells& cells = grid.Cells();
  cells.SetRowHidden(0, true);
  cells.SetColHidden(0, true);
  cells.SetAllowBlockSelection(false);
}
