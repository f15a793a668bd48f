/*
 * Cell sizes become pixel positions in Update, which builds one AxisLayout for rows and one for
 * columns; the other methods read these. Rows and columns share the same static helpers, which
 * take the axis, its frozen count and its scroll offset. PosOf turns an index into a viewport
 * position and IndexAt goes the other way, so drawing and hit testing agree. Update has to run
 * before positions are asked for, and again after the cells' layout changes.
 */
#include "GridLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace controls {

void GridLayout::Update(const GridCells& cells, double twipsPerPixel) {
  // All three values shape the pixel sizes, so a change in any one of them forces a rebuild.
  if (m_revision == cells.LayoutRevision() && m_twipsPerPixel == twipsPerPixel &&
      m_digitTwips == cells.DigitWidthTwips())
    return;
  m_revision = cells.LayoutRevision();
  m_twipsPerPixel = twipsPerPixel;
  m_digitTwips = cells.DigitWidthTwips();
  m_rows.Build(cells.RowAxis(), [&](double height) {
    // Each size is rounded on its own, so a row has the same height wherever it stands: 290 twips
    // at 15 per pixel is 19.33, giving 19.
    return static_cast<int>(std::lround(GridCells::RowHeightToTwips(height) / twipsPerPixel));
  });
  m_cols.Build(cells.ColAxis(), [&](double width) {
    return static_cast<int>(std::lround(cells.ColWidthToTwips(width) / twipsPerPixel));
  });
  // Limiting the count keeps the index frozen + 1, used by the helpers, at most one past the last
  // entry.
  m_frozenRows = std::min(cells.RowsFrozen(), cells.MaxRows());
  m_frozenCols = std::min(cells.ColsFrozen(), cells.MaxCols());
  // The new sizes may allow less scrolling, so the old offsets are brought back into range.
  SetScroll(m_scrollX, m_scrollY);
}

// The start of the first scrolling entry equals the extent of all that stays in place before it.
int GridLayout::FixedExtent(const AxisLayout& axis, int frozen) { return static_cast<int>(axis.Start(frozen + 1)); }

int GridLayout::Scrollable(const AxisLayout& axis, int frozen) {
  // The total is 64 bits wide; the cap at half of INT_MAX leaves room for the int sums made with
  // the result.
  return static_cast<int>(std::min<qint64>(axis.Total() - axis.Start(frozen + 1), INT_MAX / 2));
}

int GridLayout::MaxScrollX() const {
  // With 1000 scrolling pixels, a viewport of 400 and 100 fixed, the limit is 1000 - 300 = 700. It
  // is 0 when everything fits.
  return std::max(0, Scrollable(m_cols, m_frozenCols) - (m_viewport.width() - FixedWidth()));
}

int GridLayout::MaxScrollY() const {
  return std::max(0, Scrollable(m_rows, m_frozenRows) - (m_viewport.height() - FixedHeight()));
}

// Offsets out of range are clamped, not refused. SetViewport does not do this, so after a resize
// the offsets stay unclamped until the next call here.
void GridLayout::SetScroll(int x, int y) {
  m_scrollX = std::clamp(x, 0, MaxScrollX());
  m_scrollY = std::clamp(y, 0, MaxScrollY());
}

int GridLayout::PosOf(const AxisLayout& axis, int frozen, int scroll, int index) {
  if (index <= frozen) return static_cast<int>(axis.Start(index));
  return static_cast<int>(axis.Start(index) - scroll);
}

// Scrolling counts only beyond the fixed part: with 60 fixed pixels and a scroll of 100, pixel 50
// looks up 50 and pixel 70 looks up 170.
int GridLayout::IndexAt(const AxisLayout& axis, int frozen, int scroll, int px) {
  if (px < 0) return -1;
  if (px < FixedExtent(axis, frozen)) return axis.IndexAt(px);
  return axis.IndexAt(static_cast<qint64>(px) + scroll);
}

// Entries and bands are filled in step, so the same position in both belongs to one row or column.
// Hidden entries are left out.
std::vector<GridLayout::Entry> GridLayout::Visible(const AxisLayout& axis, int frozen, int scroll, int extent,
                                                   std::vector<Band>* bands) {
  std::vector<Entry> out;
  if (bands) bands->clear();
  auto add = [&](int index, Band band) {
    out.push_back({index, PosOf(axis, frozen, scroll, index), axis.Extent(index)});
    if (bands) bands->push_back(band);
  };
  if (axis.Extent(0) > 0) add(0, Heading);
  int i = axis.NextShown(0);
  for (; i != -1 && i <= frozen; i = axis.NextShown(i)) {
    // Frozen entries alone can fill the viewport; nothing after them is visible then.
    if (axis.Start(i) >= extent) return out;
    add(i, Frozen);
  }
  const int fixed = FixedExtent(axis, frozen);
  if (fixed >= extent) return out;
  // The first scrolling entry may begin under the fixed part. With 60 fixed pixels, a scroll of 30
  // and a first column 50 wide, it starts at 30, so drawing it needs the clip from BandRect.
  for (i = axis.IndexAt(static_cast<qint64>(fixed) + scroll); i != -1; i = axis.NextShown(i)) {
    if (PosOf(axis, frozen, scroll, i) >= extent) break;
    add(i, Scrolling);
  }
  return out;
}

std::vector<GridLayout::Entry> GridLayout::VisibleRows(std::vector<Band>* bands) const {
  return Visible(m_rows, m_frozenRows, m_scrollY, m_viewport.height(), bands);
}

std::vector<GridLayout::Entry> GridLayout::VisibleCols(std::vector<Band>* bands) const {
  return Visible(m_cols, m_frozenCols, m_scrollX, m_viewport.width(), bands);
}

QRect GridLayout::BandRect(Band colBand, Band rowBand) const {
  auto span = [](Band band, const AxisLayout& axis, int frozen, int extent, int& from, int& to) {
    const int heading = axis.Extent(0);
    const int fixed = FixedExtent(axis, frozen);
    from = band == Heading ? 0 : band == Frozen ? heading : fixed;
    to = band == Heading ? heading : band == Frozen ? fixed : extent;
  };
  int x1, x2, y1, y2;
  span(colBand, m_cols, m_frozenCols, m_viewport.width(), x1, x2);
  span(rowBand, m_rows, m_frozenRows, m_viewport.height(), y1, y2);
  // The spans exclude their end, while QRect's corner points include it, hence the -1. With
  // nothing frozen, the frozen band comes out empty.
  return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

GridCell GridLayout::CellAt(const QPoint& point) const {
  const int col = IndexAt(m_cols, m_frozenCols, m_scrollX, point.x());
  const int row = IndexAt(m_rows, m_frozenRows, m_scrollY, point.y());
  // A miss on either axis gives a default GridCell.
  if (col < 0 || row < 0) return {};
  return {col, row};
}

QRect GridLayout::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col > m_cols.Count() || row > m_rows.Count()) return QRect();
  const int w = m_cols.Extent(col);
  const int h = m_rows.Extent(row);
  if (w <= 0 || h <= 0) return QRect();
  return QRect(PosOf(m_cols, m_frozenCols, m_scrollX, col), PosOf(m_rows, m_frozenRows, m_scrollY, row), w, h);
}

// Only computes the offsets; the caller applies them with SetScroll. Each axis moves as little as
// needed, and a cell already in view leaves the offset alone.
QPoint GridLayout::ScrollToShow(int col, int row) const {
  auto axisScroll = [](const AxisLayout& axis, int frozen, int scroll, int extent, int index) {
    if (index <= frozen || index > axis.Count()) return scroll;
    // Measured from the start of the scrolling part, as the scroll offsets are.
    const int pos = static_cast<int>(axis.Start(index) - axis.Start(frozen + 1));
    const int size = axis.Extent(index);
    const int area = extent - FixedExtent(axis, frozen);
    if (pos < scroll) return pos;
    // A cell at 300 of size 50 in an area of 200 gives 150, its end at the edge. With size 250 the
    // sum is 350, so 300 wins and its start is shown.
    if (pos + size > scroll + area) return std::min(pos, pos + size - area);
    return scroll;
  };
  const int x = axisScroll(m_cols, m_frozenCols, m_scrollX, m_viewport.width(), col);
  const int y = axisScroll(m_rows, m_frozenRows, m_scrollY, m_viewport.height(), row);
  return QPoint(std::clamp(x, 0, MaxScrollX()), std::clamp(y, 0, MaxScrollY()));
}

}  // namespace controls
