#pragma once
// The spreadsheet grid window: shows the cells of a GridCells (its own, or the caller's),
// painting every visible cell through its delegate (no widget per cell; one editor widget
// shows while a cell is edited), with the heading row and column, frozen rows and columns,
// hidden ones, and scroll bars. It turns the mouse and the keyboard into the cells' User*
// actions and reports them as the windows read them:
//  - MouseDown, MouseMove, MouseUp with the position in twips (15 to a pixel, viewport
//    coordinates), before the grid acts on the press. A left press on a data cell makes it
//    active (LeaveCell, LeaveRow, EnterRow), presses its button or toggles its check box
//    (ButtonClicked), and then reports Click(col, row); a press on a heading only reports the
//    Click. The right button moves nothing: a window pops up its menu from MouseDown.
//  - DblClick(col, row), then edit mode for a cell that can be typed into.
//  - KeyDown(keyCode, shift) for every key (also while a cell is edited), KeyPress(keyAscii)
//    for every key that types a character, KeyUp. Codes and shift states as KeyCodes.h; a
//    handler that sets the code or the character to 0 swallows the key. When a KeyDown
//    handler switches edit mode on, the key goes on to the editor (a paste lands in it).
//    Keys: arrows, Tab, Page Up/Down, Home/End (with Ctrl: the first and last cell) move
//    the active cell; F2 and Enter begin an edit; a typed character begins one over the
//    cell's text; Space ticks a check box or presses a button; in the editor Enter keeps the
//    edit, Escape cancels it, and the moving keys keep it and move.
//  - Change, EditMode, ButtonClicked, LeaveCell (set cancel to stay), LeaveRow, EnterRow as
//    GridCells raises them.
//  - DragOver(data, col, row, state, accept) with state 0 enter, 2 over (accept false refuses
//    the drop there) and 1 leave (data null, cell -1); DragDrop(data, col, row). The cell is
//    the one under the pointer, -1 outside the cells. Drops are told apart by their data's
//    MIME type.
//  - GotFocus and LostFocus when the focus enters or leaves the grid with its editor.
// A drag is started by the program (BeginDrag), never by the grid itself; it carries the
// grid's own MIME type (SetDragMimeType), so a receiver knows its source without the drop's
// source widget.
#include <QAbstractScrollArea>
#include <QFont>
#include <QMap>
#include <QPixmap>
#include <functional>
#include <memory>

#include "GridCells.h"
#include "GridDelegate.h"
#include "GridLayout.h"

class QMimeData;

namespace controls {

class GridEditor;

class Grid : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit Grid(QWidget* parent = nullptr);
  // Shows cells that the caller owns and that outlive the grid. The grid answers their
  // notifications first (it repaints, opens and closes its editor, raises its signals), then
  // the owner's own handlers run as they were set when the grid was made; when the grid
  // goes, the owner's handlers are put back.
  explicit Grid(GridCells& cells, QWidget* parent = nullptr);
  ~Grid() override;

  GridCells& Cells() { return m_cells; }
  const GridCells& Cells() const { return m_cells; }

  // The control's Tag (also the dynamic property "Tag").
  QString Tag() const { return m_tag; }
  void SetTag(const QString& tag);

  // Pictures of button and check-box cells by key.
  void SetPicture(const QString& key, const QPixmap& picture);
  QPixmap Picture(const QString& key) const;
  void SetDelegate(std::unique_ptr<GridDelegate> delegate);
  const QFont& BoldFont() const { return m_boldFont; }

  // Geometry in viewport pixels: the cell under a point (-1, -1 outside the cells), the
  // rectangle of a cell (empty when hidden); and the same in twips.
  GridCell CellAt(const QPoint& viewportPoint) const;
  GridCell CellAtTwips(double x, double y) const;
  QRect CellRect(int col, int row) const;
  QRectF CellRectTwips(int col, int row) const;
  // Scrolls so that the cell shows.
  void ShowCell(int col, int row);
  const GridLayout& Layout() const;

  // Drags started here carry `DragMimeType()` with the payload the program gives.
  QString DragMimeType() const { return m_dragMime; }
  void SetDragMimeType(const QString& type) { m_dragMime = type; }
  void SetDragIcon(const QPixmap& icon) { m_dragIcon = icon; }
  QPixmap DragIcon() const { return m_dragIcon; }
  // The data of a drag with `payload` (the caller owns it).
  QMimeData* DragData(const QByteArray& payload) const;
  void BeginDrag(const QByteArray& payload = QByteArray());
  // Tests replace the drag itself: the hook gets the grid and the drag's data (its owner
  // now). Returns the previous hook (an empty hook stands for the real drag).
  using DragStarter = std::function<void(Grid&, QMimeData*)>;
  static DragStarter SetDragStarter(DragStarter starter);

  // The editor while a cell is edited, else null.
  QWidget* Editor() const;

 signals:
  void Change(int col, int row);
  void Click(int col, int row);
  void DblClick(int col, int row);
  void ButtonClicked(int col, int row);
  void EditMode(int col, int row, int mode, bool changeMade);
  void LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
  void LeaveRow(int row);
  void EnterRow(int row);
  void KeyDown(int& keyCode, int shift);
  void KeyPress(int& keyAscii);
  void KeyUp(int keyCode, int shift);
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, double x, double y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  void DragOver(const QMimeData* data, int col, int row, int state, bool& accept);
  void DragDrop(const QMimeData* data, int col, int row);
  void GotFocus();
  void LostFocus();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  friend class GridEditor;
  Grid(GridCells* cells, QWidget* parent);
  void CellsChanged();
  void ShowActiveCell();
  void LayOut();
  void UpdateFontMetrics();
  void UpdateScrollBars();
  void PaintBand(QPainter& painter, const std::vector<GridLayout::Entry>& cols,
                 const std::vector<GridLayout::Entry>& rows);
  void PaintLines(QPainter& painter, const QRect& rect, const CellLook& look);
  void PaintActiveFrame(QPainter& painter);
  // Key handling shared by the grid and its editor; true when the key was used up.
  bool RaiseKeyDown(QKeyEvent* event);
  bool RaiseKeyPress(QKeyEvent* event, int* ascii);
  bool MoveByKey(QKeyEvent* event);
  void MoveActive(int col, int row, bool extend);
  void FocusChanged(QWidget* now);
  int PageRows() const;

  struct OwnerHandlers;
  void HookCells();

  std::unique_ptr<GridCells> m_ownCells;  // none when the caller's cells are shown
  GridCells& m_cells;
  std::unique_ptr<OwnerHandlers> m_owner;  // the handlers the cells had when the grid was made
  mutable GridLayout m_layout;
  std::unique_ptr<GridDelegate> m_delegate;
  std::unique_ptr<GridEditor> m_editor;
  QString m_tag;
  QMap<QString, QPixmap> m_pictures;
  QFont m_boldFont;
  QString m_dragMime = QStringLiteral("application/x-tolvar-grid");
  QPixmap m_dragIcon;
  GridCell m_anchor;  // where a block selection by the mouse began
  double m_autoRowHeight;  // the row height the font gave
  bool m_layoutPending = false;
  bool m_updatePending = false;
  bool m_focusWithin = false;
  bool m_syncingScroll = false;
  bool m_showPending = false;
  QMetaObject::Connection m_focusConnection;
};

}  // namespace controls
