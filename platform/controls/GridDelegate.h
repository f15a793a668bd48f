#pragma once
// Paints one cell of a grid window: its background and its content by kind (text, a button
// with its caption or picture, a check box with its two pictures or a plain box, a combo
// box's text with its arrow). The grid draws the lines, the borders and the active cell's
// frame over what the delegate painted. A window may give its grid a delegate of its own.
#include <QColor>
#include <QFont>
#include <QRect>

#include "GridTypes.h"

class QPainter;

namespace controls {

class Grid;

class GridDelegate {
 public:
  struct State {
    bool active = false;
    bool selected = false;
    bool enabled = true;
  };
  virtual ~GridDelegate();
  virtual void Paint(QPainter& painter, const QRect& rect, const CellLook& look, const State& state,
                     const Grid& grid) const;

  // A colour written 0x00BBGGRR; `fallback` for kDefaultColour.
  static QColor Colour(int colour, const QColor& fallback);

 protected:
  void PaintText(QPainter& painter, const QRect& rect, const CellLook& look, const QColor& pen, const Grid& grid) const;
  void PaintButton(QPainter& painter, const QRect& rect, const CellLook& look, const Grid& grid) const;
  void PaintCheckBox(QPainter& painter, const QRect& rect, const CellLook& look, const State& state,
                     const Grid& grid) const;
  void PaintComboArrow(QPainter& painter, const QRect& rect, const Grid& grid) const;
};

}  // namespace controls
