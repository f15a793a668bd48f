/*
 * Painting a cell starts in Paint, which fills the background, raises a panel for headings and
 * then hands the rectangle to one helper chosen by the cell's kind. Colours and fonts come from
 * the cell's look first and from the grid's palette and fonts where the look leaves them open.
 * Buttons and check boxes ask the grid for a picture and fall back to a drawn caption or a styled
 * box when it is null. The delegate keeps no state of its own, but the painter's pen and font stay
 * changed after a call.
 */
#include "GridDelegate.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include "Grid.h"

namespace controls {

namespace {
constexpr int kTextMargin = 2;

Qt::Alignment AlignmentOf(const CellLook& look) {
  if (look.heading) return Qt::AlignCenter;
  switch (look.align) {
    case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Center: return Qt::AlignCenter;
    case CellAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The rectangle of `size` placed in `rect` by the cell's alignment.
QRect Placed(const QRect& rect, const QSize& size, const CellLook& look) {
  // A picture larger than the cell is squeezed into this size, not cropped, because drawPixmap
  // scales to its target: 40x40 in a cell 100x20 is drawn as 40x20.
  QRect r(QPoint(0, 0), size.boundedTo(rect.size()));
  r.moveCenter(rect.center());
  // Only the horizontal place changes here; the vertical centring done above stays.
  if (look.align == CellAlign::Left) r.moveLeft(rect.left() + kTextMargin);
  if (look.align == CellAlign::Right) r.moveRight(rect.right() - kTextMargin);
  return r;
}
}  // namespace

GridDelegate::~GridDelegate() = default;

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor GridDelegate::Colour(int colour, const QColor& fallback) {
  if (colour == kDefaultColour) return fallback;
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void GridDelegate::Paint(QPainter& painter, const QRect& rect, const CellLook& look, const State& state,
                         const Grid& grid) const {
  const QPalette& pal = grid.palette();
  QColor back = Colour(look.backColour, look.heading ? pal.color(QPalette::Button) : pal.color(QPalette::Base));
  // Selection replaces even a cell's own background, while headings keep theirs.
  if (state.selected && !look.heading) back = pal.color(QPalette::Highlight).lighter(160);
  painter.fillRect(rect, back);
  if (look.heading) qDrawShadePanel(&painter, rect, pal, false, 1);
  // A cell's own text colour also holds in a disabled grid; only the fallback turns grey.
  const QColor pen = Colour(look.foreColour, state.enabled ? pal.color(QPalette::Text)
                                                           : pal.color(QPalette::Disabled, QPalette::Text));
  switch (look.heading ? CellKind::StaticText : look.kind) {
    case CellKind::Button: PaintButton(painter, rect, look, grid); break;
    case CellKind::CheckBox: PaintCheckBox(painter, rect, look, state, grid); break;
    case CellKind::ComboBox:
      // A square as wide as the row is high stays free for the arrow: in a cell 100x20 the text
      // gets the left 80 pixels.
      PaintText(painter, rect.adjusted(0, 0, -rect.height(), 0), look, pen, grid);
      PaintComboArrow(painter, rect, grid);
      break;
    case CellKind::Edit:
    case CellKind::StaticText: PaintText(painter, rect, look, pen, grid); break;
  }
}

void GridDelegate::PaintText(QPainter& painter, const QRect& rect, const CellLook& look, const QColor& pen,
                             const Grid& grid) const {
  if (look.text.isEmpty()) return;
  const QFont& font = look.bold ? grid.BoldFont() : grid.font();
  // The font set for an earlier cell is still on the painter, so it is compared on each call and
  // changed only when needed.
  if (painter.font() != font) painter.setFont(font);
  painter.setPen(pen);
  painter.drawText(rect.adjusted(kTextMargin, 0, -kTextMargin, 0), static_cast<int>(AlignmentOf(look)) | Qt::TextSingleLine,
                   look.text);
}

void GridDelegate::PaintButton(QPainter& painter, const QRect& rect, const CellLook& look, const Grid& grid) const {
  const QPalette& pal = grid.palette();
  // One pixel of the cell's background stays visible around the button.
  const QRect face = rect.adjusted(1, 1, -1, -1);
  const QBrush brush(Colour(look.typeColour, pal.color(QPalette::Button)));
  qDrawShadePanel(&painter, face, pal, false, 1, &brush);
  const QPixmap picture = grid.Picture(look.picture);
  if (!picture.isNull()) {
    QRect target(QPoint(0, 0), picture.size().boundedTo(face.size()));
    target.moveCenter(face.center());
    painter.drawPixmap(target, picture);
    return;
  }
  // PaintText draws the look's text, so a copy carries the caption there; the copy keeps the
  // cell's bold setting.
  CellLook caption = look;
  caption.text = look.typeText;
  caption.align = CellAlign::Center;
  PaintText(painter, face, caption, pal.color(QPalette::ButtonText), grid);
}

void GridDelegate::PaintCheckBox(QPainter& painter, const QRect& rect, const CellLook& look, const State& state,
                                 const Grid& grid) const {
  // Text that is no whole number counts as 0: "1", "-1" and " 1 " are ticked, while "", "0" and
  // "yes" are not.
  const bool ticked = look.text.trimmed().toInt() != 0;
  const QPixmap picture = grid.Picture(ticked ? look.picture2 : look.picture);
  if (!picture.isNull()) {
    painter.drawPixmap(Placed(rect, picture.size(), look), picture);
    return;
  }
  QStyleOptionButton option;
  option.initFrom(&grid);
  // In low rows the box shrinks to leave a pixel above and below.
  const int side = std::min(rect.height() - 2, grid.style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, &grid));
  option.rect = Placed(rect, QSize(side, side), look);
  // This replaces the state taken from the grid, so the grid's own focus or hover does not show on
  // each box.
  option.state = (ticked ? QStyle::State_On : QStyle::State_Off) |
                 (state.enabled ? QStyle::State_Enabled : QStyle::State_None);
  grid.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, &grid);
}

void GridDelegate::PaintComboArrow(QPainter& painter, const QRect& rect, const Grid& grid) const {
  QStyleOption option;
  option.initFrom(&grid);
  // For a cell spanning x 0 to 99 and 20 high, the square is x 80 to 99, and the inset leaves a
  // 14x14 arrow.
  option.rect = QRect(rect.right() - rect.height() + 1, rect.top(), rect.height(), rect.height()).adjusted(3, 3, -3, -3);
  grid.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &grid);
}

}  // namespace controls
