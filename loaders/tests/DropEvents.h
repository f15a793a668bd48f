#pragma once
// A drag over a grid cell and its drop, as the window system delivers them: DragEnter,
// DragMove and Drop with the drag's data at the cell's centre. True when the move was
// accepted there.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include "Grid.h"

inline bool DropOnCell(controls::Grid& grid, const QMimeData& data, int col, int row, bool drop = true) {
  const QPoint p = grid.CellRect(col, row).center();
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &enter);
  QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &move);
  if (drop) {
    QDropEvent dropped(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &dropped);
  }
  return move.isAccepted();
}
