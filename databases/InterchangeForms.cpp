#include "InterchangeForms.h"

#include <QApplication>

#include "MenuCommands.h"
#include "WindowHelpers.h"
#include "frmConvert.h"
#include "frmExportJXF.h"
#include "frmImportJXF.h"

bool HourglassShows() {
  const QCursor* cursor = QApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

void InstallInterchangeWindows() {
  MenuServices& m = MenuHooks();
  m.ShowJxfExport = [] { frmExportJXF::Show(); };
  m.ShowJxfImport = [] { frmImportJXF::ShowModal(MainWindow()); };
  m.ShowConvertDatabases = [] { frmConvert::ShowModal(MainWindow()); };
}
