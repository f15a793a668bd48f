#pragma once
// A drag over a grid cell and its drop, as the window system delivers them: DragEnter,
// DragMove and Drop with the drag's data at the cell's centre. True when the move was
// accepted there.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>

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

// Runs `answer` on the modal dialog of type T once it shows (polled from owner's thread).
template <class T, class Answer>
void AnswerWhenShown(QObject* owner, Answer answer) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      poll->deleteLater();
      poll->stop();
      answer(*d);
    }
  });
  poll->start(5);
}

// A cell of a grid typed into as the user does: made active, Enter to edit, the text, Enter.
inline void TypeInCell(controls::Grid& grid, int col, int row, const QString& text) {
  grid.Cells().SetActiveCell(col, row);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);
  if (!grid.Editor()) return;
  QTest::keyClicks(grid.Editor(), text);
  QTest::keyClick(grid.Editor(), Qt::Key_Return);
}
