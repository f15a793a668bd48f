/*
 * Draws small pictures with QPainter so that the program needs no image files for them. Each
 * drawing starts from a pixmap of its final size, transparent except for the splash, and paints
 * shapes from back to front, so a later shape covers an earlier one. Cylinder and Arrow leave
 * their pen and brush set in the painter, and code that draws after them must choose its own.
 * Sizes given in twips pass through TwipsToPixels, while the toolbar, window icon and splash use
 * fixed pixels.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "FormPlacement.h"

namespace {

QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  // A new QPixmap holds undefined pixels, so without this fill the area around the shapes would
  // show leftovers.
  p.fill(Qt::transparent);
  return p;
}

void Cylinder(QPainter& g, QRectF r, const QColor& fill) {
  // The cap ellipse is a quarter of the height: an 11 high cylinder gets 2.75, and the sides begin
  // and end half of that, 1.375, inside the rectangle.
  const qreal cap = r.height() / 4;
  g.setBrush(fill);
  g.setPen(QPen(Qt::black, 1));
  QPainterPath body;
  body.moveTo(r.left(), r.top() + cap / 2);
  body.lineTo(r.left(), r.bottom() - cap / 2);
  // Qt counts angles counter-clockwise from three o'clock, so 180 plus 180 runs from the left edge
  // through the bottom to the right edge.
  body.arcTo(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180, 180);
  body.lineTo(r.right(), r.top() + cap / 2);
  g.drawPath(body);
  // Drawn last, because the full ellipse covers the flat upper edge of the filled body.
  g.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
}

// The head is a triangle 4 long and 6 wide with its tip at `to`. From (0.5, 3) to (8.5, 9) the
// difference (8, 6) has length 10, so d is (0.8, 0.6), n is (-0.6, 0.8), and the base corners are
// (3.5, 9) and (7.1, 4.2).
void Arrow(QPainter& g, QPointF from, QPointF to, const QColor& c) {
  g.setPen(QPen(c, 2));
  g.drawLine(from, to);
  // The lower bound of 1 avoids a division by zero when both points coincide.
  const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
  const QPointF n(-d.y(), d.x());
  QPolygonF head;
  head << to << to - d * 4 + n * 3 << to - d * 4 - n * 3;
  g.setBrush(c);
  g.setPen(Qt::NoPen);
  g.drawPolygon(head);
}

}  // namespace

// An index without a case gives an empty transparent picture. The many .5 coordinates put the
// centre of a 1 pixel outline on a pixel, which keeps straight edges sharp under antialiasing.
QPixmap ToolbarPicture(int index) {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor db(255, 255, 160);
  switch (index) {
    case 0:  // new database: a database with a star
      Cylinder(g, QRectF(1.5, 3.5, 10, 11), db);
      g.setPen(QPen(QColor(200, 0, 0), 1.5));
      g.drawLine(QPointF(12, 1), QPointF(12, 7));
      g.drawLine(QPointF(9, 4), QPointF(15, 4));
      break;
    case 1:  // attach: an arrow into a database
      Cylinder(g, QRectF(5.5, 4.5, 10, 11), db);
      Arrow(g, QPointF(0.5, 3), QPointF(8.5, 9), QColor(0, 120, 0));
      break;
    case 2:  // detach: an arrow out of a database
      Cylinder(g, QRectF(0.5, 4.5, 10, 11), db);
      // Painted after the cylinder so that the arrow's tail lies over it.
      Arrow(g, QPointF(7, 9), QPointF(15, 2), QColor(200, 0, 0));
      break;
    case 3:  // save all: a disk
      g.setBrush(QColor(40, 60, 160));
      g.setPen(Qt::black);
      g.drawRect(QRectF(1.5, 1.5, 13, 13));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(4.5, 1.5, 7, 5));
      g.setBrush(QColor(200, 200, 200));
      g.drawRect(QRectF(3.5, 9.5, 9, 5));
      break;
    case 4:  // inspector: a magnifier over a sheet
      g.setBrush(Qt::white);
      g.setPen(Qt::black);
      g.drawRect(QRectF(1.5, 1.5, 10, 13));
      g.setBrush(QColor(180, 220, 255));
      g.drawEllipse(QRectF(6.5, 5.5, 7, 7));
      g.setPen(QPen(Qt::black, 2));
      g.drawLine(QPointF(12.5, 11.5), QPointF(15, 14.5));
      break;
    case 5: {  // help: a question mark
      QFont f = g.font();
      f.setBold(true);
      f.setPixelSize(15);
      g.setFont(f);
      g.setPen(QColor(0, 0, 160));
      g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
    case 6:  // user-visible objects: an eye
      g.setBrush(Qt::white);
      g.setPen(Qt::black);
      g.drawEllipse(QRectF(1, 4, 14, 8));
      g.setBrush(QColor(0, 90, 160));
      g.drawEllipse(QRectF(5.5, 5.5, 5, 5));
      break;
    case 7:  // search: binoculars
      g.setBrush(QColor(60, 60, 60));
      g.setPen(Qt::black);
      g.drawEllipse(QRectF(1, 7, 6, 6));
      g.drawEllipse(QRectF(9, 7, 6, 6));
      g.drawRect(QRectF(2.5, 2.5, 3, 5));
      g.drawRect(QRectF(10.5, 2.5, 3, 5));
      g.drawLine(QPointF(7, 9), QPointF(9, 9));
      break;
    default: break;
  }
  return p;
}

QIcon WindowIcon() {
  QPixmap p = Blank(32, 32);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::black);
  // A cube: the multidimensional database.
  g.setBrush(QColor(90, 140, 210));
  // The front face is 16 by 18. The top and right faces reuse its corners shifted by (8, -7), for
  // example (20, 10) to (28, 3), so a changed corner must be changed in each polygon that shares
  // it.
  g.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(20, 10), QPointF(20, 28), QPointF(4, 28)}));
  g.setBrush(QColor(150, 190, 240));
  g.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(12, 3), QPointF(28, 3), QPointF(20, 10)}));
  g.setBrush(QColor(50, 100, 170));
  g.drawPolygon(QPolygonF({QPointF(20, 10), QPointF(28, 3), QPointF(28, 21), QPointF(20, 28)}));
  return QIcon(p);
}

namespace {
// The sheet and tiles have fixed coordinates reaching x 22.5, so the side must stay at least 23
// pixels, while the circle follows the side. A kind other than 1 gets no circle.
QPixmap DragIcon(int kind, bool tile) {
  const int side = TwipsToPixels(384);
  QPixmap p = Blank(side, side);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::black);
  if (tile) {
    g.setBrush(QColor(230, 230, 230));
    g.drawRect(QRectF(3.5, 7.5, 16, 10));
    g.drawRect(QRectF(6.5, 10.5, 16, 10));
  } else {
    g.setBrush(Qt::white);
    g.drawRect(QRectF(4.5, 4.5, 12, 15));
    g.drawLine(QPointF(7, 9), QPointF(14, 9));
    g.drawLine(QPointF(7, 12), QPointF(14, 12));
  }
  if (kind == 1) {  // no drop: a struck-out circle
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(200, 0, 0), 2.5));
    g.drawEllipse(QRectF(2, 2, side - 4, side - 4));
    g.drawLine(QPointF(6, 6), QPointF(side - 6, side - 6));
  }
  return p;
}
}  // namespace

QPixmap DragDropPicture(int kind) { return DragIcon(kind, false); }
QPixmap TileDragPicture(int kind) { return DragIcon(kind, true); }

QPixmap ObjectTypePicture(int index) {
  // The downward triangle follows the width, but its height is fixed between y 4 and 10.
  if (index == 2) {
    QPixmap p = Blank(TwipsToPixels(144), TwipsToPixels(192));
    QPainter g(&p);
    g.setPen(Qt::black);
    g.setBrush(Qt::black);
    g.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(p.width() - 1, 4), QPointF(p.width() / 2.0, 10)}));
    return p;
  }
  const int side = TwipsToPixels(156);
  QPixmap p = Blank(side, side);
  QPainter g(&p);
  g.setPen(Qt::black);
  g.setBrush(Qt::white);
  // One less than the side, because the outline is centred on the rectangle's edge and would
  // otherwise fall outside the pixmap.
  g.drawRect(QRectF(0.5, 0.5, side - 1, side - 1));
  if (index == 1) {
    g.setPen(QPen(Qt::black, 1.5));
    // Two strokes meet at (side / 2.5, side - 3), the low point of the tick. An index other than 1
    // or 2 leaves the box empty.
    g.drawLine(QPointF(2.5, side / 2.0), QPointF(side / 2.5, side - 3));
    g.drawLine(QPointF(side / 2.5, side - 3), QPointF(side - 2.5, 2.5));
  }
  return p;
}

QPixmap SplashPicture() {
  QPixmap p(420, 240);
  p.fill(QColor(0, 40, 100));
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // A QIcon does not enlarge its pixmap, so 64 is only an upper bound for the 32 pixel icon.
  g.drawPixmap(24, 24, WindowIcon().pixmap(64, 64));
  g.setPen(Qt::white);
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setPixelSize(26);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(20, 100, 380, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvex Tolvar"));
  // The painter keeps its own copy of the font, so a change to f counts only after the next
  // setFont.
  f.setPixelSize(18);
  f.setBold(false);
  g.setFont(f);
  g.drawText(QRect(20, 140, 380, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Administrator"));
  f.setPixelSize(11);
  g.setFont(f);
  g.setPen(QColor(190, 200, 220));
  g.drawText(QRect(20, 200, 380, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 2.0.4 (4.72)"));
  return p;
}
