/*
 * Connects the mouse, key and drag signals of a loader grid so that its rows can be dragged and
 * drops can be offered. The global flags g_bMouseDown and g_bDragging carry the state: a left
 * press arms the drag, the first move over a row starts it, and the release or the end of the drag
 * clears both. The handlers keep a reference to the caller's dragRow, so that variable must
 * outlive the connections, while dragOver is held as a copy.
 */
#include "LoaderGridDrags.h"

#include <QApplication>
#include <QMimeData>

#include "Grid.h"
#include "Outline.h"
#include "frmControls.h"
#include "modBrowser.h"

void WireLoaderGridDrags(controls::Grid* grid, QObject* context, int& dragRow,
                         const std::function<void(int row)>& dragOver) {
  QObject::connect(grid, &controls::Grid::KeyPress, context, [](int& key) {
    if (key != 0) QApplication::beep();
    key = 0;  // the grid is never typed into
  });
  QObject::connect(grid, &controls::Grid::MouseDown, context,
                   [grid](Qt::MouseButton button, Qt::KeyboardModifiers, double x, double y) {
                     // A press on the heading row or outside the cells arms nothing, so moving on
                     // from there starts no drag.
                     if (grid->CellAtTwips(x, y).row <= 0) return;
                     g_bDragging = false;
                     if (button == Qt::LeftButton) g_bMouseDown = true;
                   });
  QObject::connect(grid, &controls::Grid::MouseMove, context,
                   [grid, &dragRow](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) {
                     if (!g_bMouseDown || g_bDragging) return;
                     const int row = grid->CellAtTwips(x, y).row;
                     if (row < 1) return;
                     g_bDragging = true;
                     // Set before BeginDrag, so that code running during the drag can already read
                     // which row is moving.
                     dragRow = row;
                     grid->SetDragIcon(frmControls::Instance().picDragDrop[0]);
                     grid->BeginDrag(QByteArray::number(row));
                     g_bDragging = false;
                     g_bMouseDown = false;
                   });
  QObject::connect(grid, &controls::Grid::MouseUp, context, [](Qt::MouseButton, Qt::KeyboardModifiers, double, double) {
    g_bMouseDown = false;
    g_bDragging = false;
  });
  QObject::connect(grid, &controls::Grid::DragOver, context,
                   [grid, dragOver](const QMimeData* data, int, int row, int state, bool& accept) {
                     if (state == 1 || !data) return;
                     accept = data->hasFormat(controls::Outline::DragMimeType()) ||
                              data->hasFormat(grid->DragMimeType());
                     dragOver(row);
                   });
}
