#pragma once
// Where a grid's cells stand in its window, in pixels of the viewport: the heading row and
// column first, then the frozen rows and columns, then the rows and columns that scroll.
// The scroll offsets count pixels of the scrolling part. It reads the sizes of a GridCells
// and rebuilds its axes only when their layout changed.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "GridAxis.h"
#include "GridCells.h"

namespace controls {

class GridLayout {
 public:
  // One shown row or column: its index, where it starts and its extent.
  struct Entry {
    int index;
    int pos;
    int size;
  };
  // The parts of one axis: the heading, the frozen entries, the scrolling ones.
  enum Band { Heading, Frozen, Scrolling };

  // Takes the sizes of `cells`, at `twipsPerPixel`.
  void Update(const GridCells& cells, double twipsPerPixel);
  void SetViewport(const QSize& size) { m_viewport = size; }
  QSize Viewport() const { return m_viewport; }
  void SetScroll(int x, int y);
  int ScrollX() const { return m_scrollX; }
  int ScrollY() const { return m_scrollY; }
  int MaxScrollX() const;
  int MaxScrollY() const;
  // The pixels that stay in place at the top and at the left (heading and frozen entries).
  int FixedHeight() const { return FixedExtent(m_rows, m_frozenRows); }
  int FixedWidth() const { return FixedExtent(m_cols, m_frozenCols); }

  // The shown entries that reach into the viewport, in order, with the band of each.
  std::vector<Entry> VisibleRows(std::vector<Band>* bands = nullptr) const;
  std::vector<Entry> VisibleCols(std::vector<Band>* bands = nullptr) const;
  // The viewport rectangle of a band pair (for clipping).
  QRect BandRect(Band colBand, Band rowBand) const;

  GridCell CellAt(const QPoint& point) const;
  // The cell's rectangle (its scrolled place, also when outside the viewport); empty when
  // the cell is hidden or does not exist.
  QRect CellRect(int col, int row) const;
  // The scroll offsets that show the cell whole (or its top left part when it is larger
  // than the scrolling area); frozen and heading cells need no scrolling.
  QPoint ScrollToShow(int col, int row) const;

  const AxisLayout& RowLayout() const { return m_rows; }
  const AxisLayout& ColLayout() const { return m_cols; }

 private:
  static int FixedExtent(const AxisLayout& axis, int frozen);
  static int IndexAt(const AxisLayout& axis, int frozen, int scroll, int px);
  static int PosOf(const AxisLayout& axis, int frozen, int scroll, int index);
  static std::vector<Entry> Visible(const AxisLayout& axis, int frozen, int scroll, int extent, std::vector<Band>* bands);
  static int Scrollable(const AxisLayout& axis, int frozen);

  AxisLayout m_rows;
  AxisLayout m_cols;
  int m_frozenRows = 0;
  int m_frozenCols = 0;
  quint64 m_revision = ~quint64{0};
  double m_twipsPerPixel = 0;
  double m_digitTwips = 0;
  QSize m_viewport;
  int m_scrollX = 0;
  int m_scrollY = 0;
};

}  // namespace controls
