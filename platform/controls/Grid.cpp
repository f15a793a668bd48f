/*
 * Shows a GridCells model in a scroll area and turns mouse, keyboard and drag events into calls on
 * it. The model holds the active cell and the edit state; its callbacks, taken over in HookCells,
 * come back here to repaint, scroll, open or close the GridEditor and raise signals. Changes are
 * first only marked: CellsChanged queues one LayOut, which sets the scroll bars, and paintEvent
 * runs a layout that is still pending. GridLayout holds the geometry in pixels, while the mouse
 * signals and some methods speak twips.
 */
#include "Grid.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "GridEditor.h"
#include "HookSlot.h"
#include "KeyCodes.h"

namespace controls {

namespace {

// A twip is 1/1440 inch, so 15 to the pixel means 96 pixels to the inch.
constexpr double kTwipsPerPixel = 15.0;
const QColor kGridLine(192, 192, 192);

void DefaultDragStart(Grid& grid, QMimeData* data) {
  auto* drag = new QDrag(&grid);
  // The drag owns the data from here on, and exec returns only when the drag has ended.
  drag->setMimeData(data);
  if (!grid.DragIcon().isNull()) drag->setPixmap(grid.DragIcon());
  drag->exec(Qt::CopyAction | Qt::MoveAction);
}

// The key types a character the windows hear of: printable ones, Enter, Backspace, Escape;
// none with Ctrl or Alt held (those are commands).
int TypedCharacter(const QKeyEvent* event) {
  // The answer -1 means no character. 0 is kept apart from it, because a KeyPress handler sets 0
  // to swallow the key.
  if (event->text().isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return -1;
  const int c = event->text().at(0).unicode();
  if (c >= 0x20 && c != 0x7F) return c;
  if (c == '\r' || c == '\b' || c == 0x1B) return c;
  return -1;
}

}  // namespace

// The callbacks that were set on the cells before the grid took them over. They are called after
// the grid's own work and put back when the grid goes.
struct Grid::OwnerHandlers {
  std::function<void()> onChanged;
  std::function<void()> onActiveCellMoved;
  std::function<void(int, int)> onChange;
  std::function<void(int, int, int, bool)> onEditMode;
  std::function<void(int, int, int, int, bool&)> onLeaveCell;
  std::function<void(int)> onLeaveRow;
  std::function<void(int)> onEnterRow;
  std::function<void(int, int)> onButtonClicked;
};

Grid::Grid(QWidget* parent) : Grid(nullptr, parent) {}

Grid::Grid(GridCells& cells, QWidget* parent) : Grid(&cells, parent) {}

// Without cells from outside the grid makes and owns its own; cells passed in must outlive it,
// since the destructor still writes to them. The initialisers build on one another: m_cells may
// refer to m_ownCells, and m_owner copies the callbacks before HookCells replaces them.
Grid::Grid(GridCells* cells, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_ownCells(cells ? nullptr : std::make_unique<GridCells>()),
      m_cells(cells ? *cells : *m_ownCells),
      m_owner(std::make_unique<OwnerHandlers>(OwnerHandlers{m_cells.onChanged, m_cells.onActiveCellMoved, m_cells.onChange,
                                                             m_cells.onEditMode, m_cells.onLeaveCell, m_cells.onLeaveRow,
                                                             m_cells.onEnterRow, m_cells.onButtonClicked})),
      m_delegate(std::make_unique<GridDelegate>()),
      m_autoRowHeight(m_cells.RowHeight(0)) {
  // Built before HookCells, whose callbacks use the editor.
  m_editor = std::make_unique<GridEditor>(*this);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  viewport()->setMouseTracking(true);
  // paintEvent fills the viewport itself or, while changes are held, leaves the old picture
  // standing, so Qt must not erase it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  HookCells();
  m_focusConnection =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  UpdateFontMetrics();
}

// Replaces the cells' callbacks. Where there is a signal it is raised before the owner's handler
// is called. Code that assigns one of these callbacks while the grid lives displaces the grid's
// part, such as repainting or opening the editor. The lambdas refer to *m_owner, which therefore
// has to stay until the destructor has put the handlers back.
void Grid::HookCells() {
  OwnerHandlers& o = *m_owner;
  m_cells.onChanged = [this, &o] {
    CellsChanged();
    if (o.onChanged) o.onChanged();
  };
  m_cells.onActiveCellMoved = [this, &o] {
    ShowActiveCell();
    if (o.onActiveCellMoved) o.onActiveCellMoved();
  };
  m_cells.onChange = [this, &o](int col, int row) {
    emit Change(col, row);
    if (o.onChange) o.onChange(col, row);
  };
  m_cells.onEditMode = [this, &o](int col, int row, int mode, bool changed) {
    // Mode 1 opens the editor and any other value closes it. The cell is scrolled into view first,
    // so that the editor opens where the user can see it.
    if (mode == 1) {
      ShowCell(col, row);
      m_editor->Open(col, row);
    } else {
      m_editor->Close();
    }
    emit EditMode(col, row, mode, changed);
    if (o.onEditMode) o.onEditMode(col, row, mode, changed);
  };
  m_cells.onLeaveCell = [this, &o](int col, int row, int newCol, int newRow, bool& cancel) {
    // The same cancel passes through the signal and then the owner's handler, so the owner has the
    // last word.
    emit LeaveCell(col, row, newCol, newRow, cancel);
    if (o.onLeaveCell) o.onLeaveCell(col, row, newCol, newRow, cancel);
  };
  m_cells.onLeaveRow = [this, &o](int row) {
    emit LeaveRow(row);
    if (o.onLeaveRow) o.onLeaveRow(row);
  };
  m_cells.onEnterRow = [this, &o](int row) {
    emit EnterRow(row);
    if (o.onEnterRow) o.onEnterRow(row);
  };
  m_cells.onButtonClicked = [this, &o](int col, int row) {
    emit ButtonClicked(col, row);
    if (o.onButtonClicked) o.onButtonClicked(col, row);
  };
}

Grid::~Grid() {
  disconnect(m_focusConnection);  // the focus moves while the widget is taken down
  OwnerHandlers& o = *m_owner;
  // Left in place, the lambdas would call into a destroyed widget as soon as the cells changed
  // again.
  m_cells.onChanged = std::move(o.onChanged);
  m_cells.onActiveCellMoved = std::move(o.onActiveCellMoved);
  m_cells.onChange = std::move(o.onChange);
  m_cells.onEditMode = std::move(o.onEditMode);
  m_cells.onLeaveCell = std::move(o.onLeaveCell);
  m_cells.onLeaveRow = std::move(o.onLeaveRow);
  m_cells.onEnterRow = std::move(o.onEnterRow);
  m_cells.onButtonClicked = std::move(o.onButtonClicked);
}

void Grid::SetTag(const QString& tag) {
  // Kept as a dynamic property too, so that code knowing only the QObject can read it.
  m_tag = tag;
  setProperty("Tag", tag);
}

void Grid::SetPicture(const QString& key, const QPixmap& picture) {
  m_pictures.insert(key, picture);
  viewport()->update();
}

QPixmap Grid::Picture(const QString& key) const { return key.isEmpty() ? QPixmap() : m_pictures.value(key); }

void Grid::SetDelegate(std::unique_ptr<GridDelegate> delegate) {
  // A null delegate brings back the default one, so PaintBand can use m_delegate without a check.
  m_delegate = delegate ? std::move(delegate) : std::make_unique<GridDelegate>();
  viewport()->update();
}

QWidget* Grid::Editor() const { return m_editor->Widget(); }

// Layout and geometry.

const GridLayout& Grid::Layout() const {
  // Brought up to date on each request, so geometry asked for between a change and the queued
  // LayOut already fits the cells. The scroll position is set elsewhere, in UpdateScrollBars and
  // scrollContentsBy.
  m_layout.Update(m_cells, kTwipsPerPixel);
  m_layout.SetViewport(viewport()->size());
  return m_layout;
}

GridCell Grid::CellAt(const QPoint& viewportPoint) const {
  // A point outside gives the default GridCell, which the mouse handlers recognise by its negative
  // column.
  if (!viewport()->rect().contains(viewportPoint)) return {};
  return Layout().CellAt(viewportPoint);
}

GridCell Grid::CellAtTwips(double x, double y) const {
  // Rounded down, not towards zero: -5 twips become pixel -1, outside the grid, where a plain cast
  // would give pixel 0 and hit a cell.
  return CellAt(QPoint(static_cast<int>(std::floor(x / kTwipsPerPixel)), static_cast<int>(std::floor(y / kTwipsPerPixel))));
}

QRect Grid::CellRect(int col, int row) const { return Layout().CellRect(col, row); }

QRectF Grid::CellRectTwips(int col, int row) const {
  const QRect r = CellRect(col, row);
  return QRectF(r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel, r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel);
}

void Grid::ShowCell(int col, int row) {
  // With the old ranges still set, the scroll bars would cut off a position in rows that were just
  // added.
  if (m_layoutPending) LayOut();
  const QPoint scroll = Layout().ScrollToShow(col, row);
  horizontalScrollBar()->setValue(scroll.x());
  verticalScrollBar()->setValue(scroll.y());
}

void Grid::ShowActiveCell() {
  ShowCell(m_cells.ActiveCol(), m_cells.ActiveRow());
  // Scroll bars that come or go with the new ranges change the viewport later: show the
  // cell again then.
  if (m_showPending) return;
  // One queued pass is enough however often the active cell moves before it runs, since it asks
  // for the active cell only then.
  m_showPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_showPending = false;
        ShowCell(m_cells.ActiveCol(), m_cells.ActiveRow());
      },
      Qt::QueuedConnection);
}

void Grid::CellsChanged() {
  // The two marks end in different places: paintEvent clears m_updatePending and LayOut clears
  // m_layoutPending. Until then further changes cost nothing more.
  if (!m_updatePending) {
    m_updatePending = true;
    viewport()->update();
  }
  if (!m_layoutPending) {
    m_layoutPending = true;
    // Many changes in a row (a fill) are laid out once, when the events run again.
    QMetaObject::invokeMethod(this, &Grid::LayOut, Qt::QueuedConnection);
  }
}

void Grid::LayOut() {
  // Cleared first, so that a change arriving during the layout can queue another.
  m_layoutPending = false;
  const GridScrollBars bars = m_cells.ScrollBars();
  const auto policy = [](bool on) { return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; };
  const Qt::ScrollBarPolicy horizontal = policy(bars == GridScrollBars::Horizontal || bars == GridScrollBars::Both);
  const Qt::ScrollBarPolicy vertical = policy(bars == GridScrollBars::Vertical || bars == GridScrollBars::Both);
  // Setting a policy lays out the scroll area again and can resize the viewport, so it is done
  // only when the policy differs.
  if (horizontalScrollBarPolicy() != horizontal) setHorizontalScrollBarPolicy(horizontal);
  if (verticalScrollBarPolicy() != vertical) setVerticalScrollBarPolicy(vertical);
  UpdateScrollBars();
}

void Grid::UpdateScrollBars() {
  const GridLayout& layout = Layout();
  // A new range can move the scroll value and so call scrollContentsBy. The flag holds back its
  // repaint, because one for everything follows below.
  m_syncingScroll = true;
  // One step is the height of row 1, or of the entry at index 0 when there are no rows, and at
  // least one pixel so that scrolling still moves where that extent is 0.
  const int rowStep = std::max(1, layout.RowLayout().Extent(m_cells.MaxRows() > 0 ? 1 : 0));
  const int colStep = std::max(1, layout.ColLayout().Extent(m_cells.MaxCols() > 0 ? 1 : 0));
  verticalScrollBar()->setRange(0, layout.MaxScrollY());
  // Frozen and heading cells do not scroll, so a page is only what remains of the viewport beside
  // them.
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height() - layout.FixedHeight()));
  verticalScrollBar()->setSingleStep(rowStep);
  horizontalScrollBar()->setRange(0, layout.MaxScrollX());
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() - layout.FixedWidth()));
  horizontalScrollBar()->setSingleStep(colStep);
  m_syncingScroll = false;
  // Read back after the ranges are set, as these may have changed the values.
  m_layout.SetScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  m_editor->Place();
  viewport()->update();
}

void Grid::scrollContentsBy(int, int) {
  // The distances are ignored and the whole viewport is repainted instead of shifted, because the
  // headings and frozen cells have to stay where they are.
  m_layout.SetScroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
  // The editor lies over its cell and has to travel with it.
  m_editor->Place();
  if (!m_syncingScroll) viewport()->update();
}

void Grid::UpdateFontMetrics() {
  m_boldFont = font();
  m_boldFont.setBold(true);
  const QFontMetrics metrics = fontMetrics();
  m_cells.SetDigitWidthTwips(metrics.horizontalAdvance(QLatin1Char('0')) * kTwipsPerPixel);
  // Rows follow the font until the program gives them a height of its own.
  const double height = GridCells::TwipsToRowHeight((metrics.height() + 4) * kTwipsPerPixel);
  // m_autoRowHeight remembers the last height taken from the font. If the default or the height of
  // row 0 no longer equals it, the program has set its own, and neither is touched.
  if (m_cells.RowAxis().DefaultSize() == m_autoRowHeight && m_cells.RowHeight(0) == m_autoRowHeight &&
      height != m_autoRowHeight) {
    m_cells.SetRowHeight(-1, height);
    m_cells.SetRowHeight(0, height);
    m_autoRowHeight = height;
  }
}

void Grid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void Grid::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  LayOut();
}

void Grid::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateFontMetrics();
}

// Painting.

void Grid::paintEvent(QPaintEvent*) {
  // Cleared even when nothing is drawn, so that the next change can ask for a paint again.
  m_updatePending = false;
  if (m_cells.HoldsChanges()) return;  // drawing is off: the screen keeps what it showed
  if (m_layoutPending) LayOut();
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  std::vector<GridLayout::Band> rowBands;
  std::vector<GridLayout::Band> colBands;
  const GridLayout& layout = Layout();
  const auto rows = layout.VisibleRows(&rowBands);
  const auto cols = layout.VisibleCols(&colBands);
  auto part = [](const std::vector<GridLayout::Entry>& entries, const std::vector<GridLayout::Band>& bands,
                 GridLayout::Band band) {
    std::vector<GridLayout::Entry> out;
    for (size_t i = 0; i < entries.size(); ++i) {
      // The two vectors run side by side: bands[i] tells where entries[i] belongs.
      if (bands[i] == band) out.push_back(entries[i]);
    }
    return out;
  };
  // Scrolling cells first, so that the fixed ones cover them where they meet.
  for (const auto rowBand : {GridLayout::Scrolling, GridLayout::Frozen, GridLayout::Heading}) {
    for (const auto colBand : {GridLayout::Scrolling, GridLayout::Frozen, GridLayout::Heading}) {
      // Three row bands by three column bands make nine areas. The clip keeps a cell that is
      // scrolled half out of view from painting into the area beside it.
      painter.setClipRect(layout.BandRect(colBand, rowBand));
      PaintBand(painter, part(cols, colBands, colBand), part(rows, rowBands, rowBand));
    }
  }
  painter.setClipping(false);
  PaintActiveFrame(painter);
}

void Grid::PaintBand(QPainter& painter, const std::vector<GridLayout::Entry>& cols,
                     const std::vector<GridLayout::Entry>& rows) {
  GridDelegate::State state;
  state.enabled = isEnabled();
  const bool selection = m_cells.HasSelection();
  const GridRange sel = m_cells.Selection();
  for (const auto& row : rows) {
    for (const auto& col : cols) {
      const QRect rect(col.pos, row.pos, col.size, row.size);
      const CellLook look = m_cells.Look(col.index, row.index);
      state.active = col.index == m_cells.ActiveCol() && row.index == m_cells.ActiveRow();
      state.selected = selection && col.index >= sel.col1 && col.index <= sel.col2 && row.index >= sel.row1 &&
                       row.index <= sel.row2;
      m_delegate->Paint(painter, rect, look, state, *this);
      // Drawn after the delegate, whose background would otherwise cover the lines.
      PaintLines(painter, rect, look);
    }
  }
}

void Grid::PaintLines(QPainter& painter, const QRect& rect, const CellLook& look) {
  // Heading cells get no grid lines here, but borders set on them are still drawn below.
  if (!look.heading) {
    painter.setPen(kGridLine);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  }
  // The sides run left, top, right, bottom, and look.borders is read in that same order. They come
  // after the grid lines and so replace them where both fall on one edge.
  const QLine sides[4] = {QLine(rect.topLeft(), rect.bottomLeft()), QLine(rect.topLeft(), rect.topRight()),
                          QLine(rect.topRight(), rect.bottomRight()), QLine(rect.bottomLeft(), rect.bottomRight())};
  for (int i = 0; i < 4; ++i) {
    if (look.borders[static_cast<size_t>(i)].style == BorderStyle::None) continue;
    painter.setPen(GridDelegate::Colour(look.borders[static_cast<size_t>(i)].colour, Qt::black));
    painter.drawLine(sides[i]);
  }
}

void Grid::PaintActiveFrame(QPainter& painter) {
  // During an edit the editor marks the cell, and a grid without rows or columns has none to mark.
  if (m_cells.EditMode() || m_cells.MaxRows() == 0 || m_cells.MaxCols() == 0) return;
  const int col = m_cells.ActiveCol();
  const int row = m_cells.ActiveRow();
  const QRect rect = CellRect(col, row);
  if (rect.isEmpty()) return;
  const GridLayout& layout = Layout();
  // Clipped to the band of the cell, so that the frame of a cell scrolled behind the frozen ones
  // does not show on top of them.
  painter.setClipRect(layout.BandRect(col <= m_cells.ColsFrozen() ? GridLayout::Frozen : GridLayout::Scrolling,
                                      row <= m_cells.RowsFrozen() ? GridLayout::Frozen : GridLayout::Scrolling));
  QPen pen(hasFocus() ? palette().color(QPalette::Text) : palette().color(QPalette::Mid));
  pen.setWidth(2);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is two pixels wide, so the frame is drawn one pixel further in to stay inside the
  // cell.
  painter.drawRect(rect.adjusted(1, 1, -1, -1));
}

// The mouse.

void Grid::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Raised for each button and also beside the cells, with the position in twips: pixel 10 is
  // reported as 150.
  emit MouseDown(event->button(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
  if (event->button() != Qt::LeftButton) return;
  const GridCell cell = CellAt(p);
  if (cell.col < 0) return;
  if (cell.col >= 1 && cell.row >= 1) {
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && m_cells.AllowBlockSelection();
    // A plain press sets the corner from which a later drag or Shift+click extends the selection.
    if (!extend) m_anchor = cell;
    MoveActive(cell.col, cell.row, extend);
    // A LeaveCell handler can refuse the move. A button or check box acts only if its cell really
    // became the active one.
    if (!extend && m_cells.ActiveCol() == cell.col && m_cells.ActiveRow() == cell.row) {
      switch (m_cells.Kind(cell.col, cell.row)) {
        case CellKind::Button: m_cells.UserPressButton(cell.col, cell.row); break;
        case CellKind::CheckBox: m_cells.UserToggleCheck(cell.col, cell.row); break;
        case CellKind::ComboBox: {
          const QRect rect = CellRect(cell.col, cell.row);
          // The arrow takes up a square at the right end: in a cell 200 pixels wide and 20 high,
          // starting at 0, a press from pixel 180 on opens the list.
          if (p.x() > rect.right() - rect.height() && m_cells.UserBeginEdit()) m_editor->ShowPopup();
          break;
        }
        default: break;
      }
    }
  }
  // Heading cells are reported as well, with column or row 0.
  emit Click(cell.col, cell.row);
}

void Grid::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseMove(event->buttons(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
  // m_anchor.row is below 1 unless the button went down on a cell under the heading, so a drag
  // from elsewhere selects nothing.
  if (!(event->buttons() & Qt::LeftButton) || !m_cells.AllowBlockSelection() || m_anchor.row < 1 ||
      m_cells.EditMode())
    return;
  const GridCell cell = CellAt(p);
  if (cell.col >= 1 && cell.row >= 1 && !(cell == m_anchor))
    m_cells.SetSelection(m_anchor.col, m_anchor.row, cell.col, cell.row);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseUp(event->button(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
  m_anchor = {};
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Qt sends the double click in place of a second press, so MouseDown is raised here for it.
  emit MouseDown(event->button(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
  const GridCell cell = CellAt(p);
  if (event->button() != Qt::LeftButton || cell.col < 0) return;
  emit DblClick(cell.col, cell.row);
  // Looked at after DblClick, whose handler may have moved the active cell or locked it.
  if (m_cells.ActiveCol() == cell.col && m_cells.ActiveRow() == cell.row && m_cells.IsEditable(cell.col, cell.row))
    m_cells.UserBeginEdit();
}

// The keyboard.

bool Grid::RaiseKeyDown(QKeyEvent* event) {
  // A handler swallows the key by setting code to 0, and keyPressEvent then does nothing more with
  // it.
  int code = KeyCodeOf(event->key());
  emit KeyDown(code, ShiftStateOf(event->modifiers()));
  return code == 0;
}

bool Grid::RaiseKeyPress(QKeyEvent* event, int* ascii) {
  *ascii = TypedCharacter(event);
  // A key without a character raises no KeyPress and does not count as swallowed. The value a
  // handler leaves in ascii is what keyPressEvent goes on with, so a handler can also exchange the
  // character.
  if (*ascii < 0) return false;
  emit KeyPress(*ascii);
  return *ascii == 0;
}

int Grid::PageRows() const {
  const GridLayout& layout = Layout();
  const int rowPx = std::max(1, layout.RowLayout().Extent(m_cells.MaxRows() > 0 ? 1 : 0));
  // One row less than fits, so that a row stays in sight as the page turns: 200 pixels of rows 20
  // high give 10 - 1 = 9.
  return std::max(1, (viewport()->height() - layout.FixedHeight()) / rowPx - 1);
}

void Grid::MoveActive(int col, int row, bool extend) {
  // Also catches a target below 1, which the axis answers when no row or column is shown.
  if (col < 1 || row < 1 || col > m_cells.MaxCols() || row > m_cells.MaxRows()) return;
  if (extend && m_cells.AllowBlockSelection()) {
    // An existing selection keeps its corner; otherwise the selection starts from the active cell.
    const GridCell anchor = m_cells.HasSelection() ? m_anchor : GridCell{m_cells.ActiveCol(), m_cells.ActiveRow()};
    m_anchor = anchor;
    m_cells.SetSelection(anchor.col, anchor.row, col, row);
    return;
  }
  m_cells.ClearSelection();
  m_cells.UserMoveTo(col, row);
}

bool Grid::MoveByKey(QKeyEvent* event) {
  const AxisLayout& rows = Layout().RowLayout();
  const AxisLayout& cols = Layout().ColLayout();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const int col = m_cells.ActiveCol();
  const int row = m_cells.ActiveRow();
  auto firstShown = [](const AxisLayout& axis) { return axis.NextShown(0); };
  auto lastShown = [](const AxisLayout& axis) { return axis.PreviousShown(axis.Count() + 1); };
  // Goes over hidden rows and columns without counting them and stops at the last one shown, so a
  // page near the end moves as far as it can.
  auto step = [](const AxisLayout& axis, int from, int count) {
    int at = from;
    for (int i = 0; i < std::abs(count); ++i) {
      const int next = count > 0 ? axis.NextShown(at) : axis.PreviousShown(at);
      if (next < 1) break;
      at = next;
    }
    return at;
  };
  switch (event->key()) {
    case Qt::Key_Left: MoveActive(step(cols, col, -1), row, extend); return true;
    case Qt::Key_Right: MoveActive(step(cols, col, 1), row, extend); return true;
    case Qt::Key_Up: MoveActive(col, step(rows, row, -1), extend); return true;
    case Qt::Key_Down: MoveActive(col, step(rows, row, 1), extend); return true;
    case Qt::Key_PageUp: MoveActive(col, step(rows, row, -PageRows()), extend); return true;
    case Qt::Key_PageDown: MoveActive(col, step(rows, row, PageRows()), extend); return true;
    case Qt::Key_Home: MoveActive(firstShown(cols), ctrl ? firstShown(rows) : row, extend); return true;
    case Qt::Key_End: MoveActive(lastShown(cols), ctrl ? lastShown(rows) : row, extend); return true;
    case Qt::Key_Tab: MoveActive(step(cols, col, 1), row, false); return true;
    // Qt reports Shift+Tab as this key. Shift is held down then and must not extend a selection.
    case Qt::Key_Backtab: MoveActive(step(cols, col, -1), row, false); return true;
    default: return false;
  }
}

void Grid::keyPressEvent(QKeyEvent* event) {
  event->accept();
  if (m_cells.EditMode() && Editor()) {  // the editor lost the focus to the grid: give it back
    Editor()->setFocus(Qt::OtherFocusReason);
    m_editor->Deliver(event);
    return;
  }
  // KeyDown comes before the grid's own use of the key, so a handler can swallow even an arrow.
  if (RaiseKeyDown(event)) return;
  if (m_cells.EditMode()) {  // the handler began an edit: the key belongs to it
    m_editor->Forward(event);
    return;
  }
  // Keys that move the active cell end here and raise no KeyPress.
  if (MoveByKey(event)) return;
  const int col = m_cells.ActiveCol();
  const int row = m_cells.ActiveRow();
  if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
    m_cells.UserBeginEdit();
    return;
  }
  int ascii = 0;
  if (RaiseKeyPress(event, &ascii)) return;
  // The special cases stand before the general one: a blank toggles a check box or presses a
  // button, and elsewhere begins an edit as other characters do.
  if (ascii == '\r') {
    m_cells.UserBeginEdit();
  } else if (ascii == ' ' && m_cells.Kind(col, row) == CellKind::CheckBox) {
    m_cells.UserToggleCheck(col, row);
  } else if (ascii == ' ' && m_cells.Kind(col, row) == CellKind::Button) {
    m_cells.UserPressButton(col, row);
  } else if (ascii >= 0x20) {
    // The typed character is passed on to begin the edit, so it is not lost.
    if (m_cells.UserBeginEdit(QString(QChar(ascii)))) m_editor->ShowPopup();
  } else {
    // Escape, Backspace and keys without a character are not used here. This undoes the accept at
    // the top, so that a parent widget can have them.
    event->ignore();
    QAbstractScrollArea::keyPressEvent(event);
  }
}

void Grid::keyReleaseEvent(QKeyEvent* event) {
  emit KeyUp(KeyCodeOf(event->key()), ShiftStateOf(event->modifiers()));
}

void Grid::FocusChanged(QWidget* now) {
  // The editor counts as part of the grid, so moving the focus between the two raises neither
  // GotFocus nor LostFocus.
  const bool within = now && (now == this || isAncestorOf(now));
  if (within == m_focusWithin) return;
  m_focusWithin = within;
  viewport()->update();
  if (within) {
    emit GotFocus();
  } else {
    emit LostFocus();
  }
}

// Drags.

QMimeData* Grid::DragData(const QByteArray& payload) const {
  // Created without a parent: it belongs to the caller until a drag takes it over.
  auto* data = new QMimeData;
  data->setData(m_dragMime, payload);
  return data;
}

void Grid::BeginDrag(const QByteArray& payload) {
  // A copy, so the starter stays intact if the hook is replaced while the drag runs.
  const DragStarter starter = HookSlot<DragStarter>() ? HookSlot<DragStarter>() : DragStarter(DefaultDragStart);
  starter(*this, DragData(payload));
}

Grid::DragStarter Grid::SetDragStarter(DragStarter starter) { return ReplaceHook(std::move(starter)); }

void Grid::dragEnterEvent(QDragEnterEvent* event) {
  const GridCell cell = CellAt(event->position().toPoint());
  bool accept = true;
  // The fourth argument tells the phase: 0 entering, 1 leaving, 2 moving over the grid. Qt sends
  // no moves to a widget that refused the enter, which is why the handler's answer is not used
  // here.
  emit DragOver(event->mimeData(), cell.col, cell.row, 0, accept);
  event->acceptProposedAction();  // the moves that follow decide where a drop is taken
}

void Grid::dragMoveEvent(QDragMoveEvent* event) {
  const GridCell cell = CellAt(event->position().toPoint());
  bool accept = true;
  emit DragOver(event->mimeData(), cell.col, cell.row, 2, accept);
  if (accept) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void Grid::dragLeaveEvent(QDragLeaveEvent*) {
  bool accept = true;
  // Leaving has neither data nor a cell, so handlers must expect a null pointer in this phase, and
  // their answer is not read.
  emit DragOver(nullptr, -1, -1, 1, accept);
}

void Grid::dropEvent(QDropEvent* event) {
  const GridCell cell = CellAt(event->position().toPoint());
  // A drop beside the cells is passed on as well, so the handler has to check the column and row.
  emit DragDrop(event->mimeData(), cell.col, cell.row);
  event->acceptProposedAction();
}

}  // namespace controls
