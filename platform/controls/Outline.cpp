/*
 * Paints a tree of items as rows in a scroll area and turns mouse and keys into changes of the
 * current item and of what is expanded. The tree itself lives in m_items, whose callbacks become
 * signals or a queued layout. Painting, hit testing and scrolling share one geometry: Shown lists
 * the visible items, a row's place in that list times RowHeight gives its top, and Indent gives
 * its left edge. Scroll bar values are in pixels and are subtracted to get view coordinates.
 */
#include "Outline.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

#include "HookSlot.h"

namespace controls {

namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr int kBoxPixels = 9;
constexpr int kPicturePixels = 16;

// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor FromVbColour(int colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void DefaultDragStart(Outline& outline) {
  auto* drag = new QDrag(&outline);
  drag->setMimeData(outline.DragData());
  if (!outline.DragIcon().isNull()) drag->setPixmap(outline.DragIcon());
  drag->exec(Qt::CopyAction);
}

}  // namespace

Outline::Outline(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves would arrive only while a button is down, and MouseMove would miss the
  // rest.
  viewport()->setMouseTracking(true);
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  m_items.onChanged = [this] { ItemsChanged(); };
  m_items.onCurrentChanged = [this] { emit CurrentChanged(); };
  m_items.onExpand = [this](int index) { emit Expanded(index); };
  m_items.onCollapse = [this](int index) { emit Collapsed(index); };
  m_items.onVisibleChanged = [this] { setVisible(m_items.Visible()); };
}

Outline::~Outline() {
  // The callbacks capture this, so they are cleared before the members and the base widget are
  // torn down.
  m_items.onChanged = nullptr;
  m_items.onCurrentChanged = nullptr;
  m_items.onExpand = nullptr;
  m_items.onCollapse = nullptr;
  m_items.onVisibleChanged = nullptr;
}

QString Outline::DragMimeType() { return QStringLiteral("application/x-tolvar-outline-item"); }

// Describes the current item twice: its text for general drop targets, its full path under the
// outline's own type. The caller takes ownership of the result.
QMimeData* Outline::DragData() const {
  const int index = m_items.ListIndex();
  auto* mime = new QMimeData;
  mime->setText(m_items.List(index));
  mime->setData(DragMimeType(), m_items.FullPath(index).toUtf8());
  return mime;
}

void Outline::SetTag(const QString& tag) {
  m_tag = tag;
  setProperty("Tag", tag);
}

void Outline::SetPicture(const QString& key, const QIcon& picture) {
  m_pictures.insert(key, picture);
  viewport()->update();
}

void Outline::SetDefaultPicture(const QIcon& picture) {
  m_defaultPicture = picture;
  viewport()->update();
}

QIcon Outline::Picture(const QString& key) const {
  if (key.isEmpty()) return m_defaultPicture;
  // A key without a registered picture falls back to the default picture, as an empty key does.
  return m_pictures.value(key, m_defaultPicture);
}

void Outline::BeginDrag() {
  if (m_items.ListIndex() < 0) return;
  // A copy is called, so a starter may replace the hook while it runs.
  const DragStarter starter = HookSlot<DragStarter>();
  if (starter) {
    starter(*this);
  } else {
    DefaultDragStart(*this);
  }
}

Outline::DragStarter Outline::SetDragStarter(DragStarter starter) { return ReplaceHook(std::move(starter)); }

// Rebuilds the list when the items' revision has moved on. The reference stays bound to m_shown,
// whose contents change at the next rebuild, so take what you need from it before changing the
// items.
const std::vector<int>& Outline::Shown() const {
  if (m_shownRevision != m_items.Revision()) {
    m_shown = m_items.ShownItems();
    m_shownRevision = m_items.Revision();
  }
  return m_shown;
}

// Leaves room for the picture plus one pixel: a font 14 high gives max(16, 17) = 17, one 20 high
// gives 22.
int Outline::RowHeight() const { return std::max(fontMetrics().height() + 2, kPicturePixels + 1); }

int Outline::RowOf(int index) const {
  const auto& shown = Shown();
  // The binary search needs ShownItems to list indexes in ascending order. An item that is not
  // shown answers -1.
  auto it = std::lower_bound(shown.begin(), shown.end(), index);
  if (it == shown.end() || *it != index) return -1;
  return static_cast<int>(it - shown.begin());
}

int Outline::ItemAt(const QPoint& p) const {
  const int row = (p.y() + verticalScrollBar()->value()) / RowHeight();
  const auto& shown = Shown();
  // The test of y is needed because division rounds towards zero: y = -5 without scrolling would
  // give row 0.
  if (p.y() < 0 || row < 0 || row >= static_cast<int>(shown.size())) return -1;
  return shown[static_cast<size_t>(row)];
}

QRect Outline::ItemRect(int index) const {
  const int row = RowOf(index);
  if (row < 0) return QRect();
  return QRect(0, row * RowHeight() - verticalScrollBar()->value(), viewport()->width(), RowHeight());
}

// Measured in unscrolled pixels: with an indent of 16, level 1 starts at 4 and level 3 at 36.
int Outline::Indent(int index) const { return 4 + (m_items.Level(index) - 1) * m_indentPixels; }

void Outline::SetIndentPixels(int pixels) {
  m_indentPixels = std::max(0, pixels);
  UpdateScrollBars();
  viewport()->update();
}

// Tests across only, with 2 pixels to spare on both sides: a box at x = 20 takes 18 to 31. The
// caller has already found the row through ItemAt, so its whole height counts as the box.
bool Outline::InBox(int index, const QPoint& p) const {
  if (!m_items.HasSubItems(index)) return false;
  const int x = Indent(index) - horizontalScrollBar()->value();
  return p.x() >= x - 2 && p.x() <= x + kBoxPixels + 2;
}

void Outline::EnsureShown(int index) {
  // A pending layout means the scroll ranges may be stale, and setValue would clamp to them.
  if (m_layoutPending) LayOut();
  const int row = RowOf(index);
  if (row < 0) return;
  const int top = row * RowHeight();
  QScrollBar* bar = verticalScrollBar();
  // Scrolls by the least amount that brings the row in. With rows 17 high, a view of 100 and no
  // scrolling, row 10 ends at 187, so the bar goes to 87.
  const auto down = [&] {
    if (top < bar->value()) {
      bar->setValue(top);
    } else if (top + RowHeight() > bar->value() + viewport()->height()) {
      bar->setValue(top + RowHeight() - viewport()->height());
    }
  };
  down();
  // The rows now in view may need the scroll bar across, which takes height from the view.
  UpdateScrollBars();
  down();
  // Across: the item's text, from its start as far as the width allows.
  const int textLeft = Indent(index) + kBoxPixels + 4 + kPicturePixels + 4;
  const int textRight = textLeft + fontMetrics().horizontalAdvance(m_items.List(index)) + 4;
  QScrollBar* across = horizontalScrollBar();
  if (textRight > across->value() + viewport()->width()) {
    // Text from 60 to 230 in a view of 200 scrolls to 30, which shows its end; text from 60 to 400
    // scrolls to 58, so that its start stays visible.
    across->setValue(std::min(textLeft - 2, textRight - viewport()->width()));
  } else if (textLeft < across->value()) {
    // Goes back to the item's indent rather than to its text, so the box comes into view too.
    across->setValue(std::max(0, Indent(index) - 2));
  }
}

void Outline::ItemsChanged() {
  // Many changes in a row (a fill) are laid out once, when the events run again.
  viewport()->update();
  if (m_layoutPending) return;
  m_layoutPending = true;
  // The flag lets one queued call serve the whole batch. If painting or EnsureShown lays out
  // earlier, the queued call finds the flag cleared and returns.
  QMetaObject::invokeMethod(this, &Outline::LayOut, Qt::QueuedConnection);
}

void Outline::LayOut() {
  if (!m_layoutPending) return;
  m_layoutPending = false;
  UpdateScrollBars();
}

// Sets the vertical range first, because that may clamp the value from which the rows in view are
// worked out. The width is measured for those rows alone, so the horizontal range depends on the
// vertical position. The box, picture and gap widths added here must match those in EnsureShown
// and paintEvent.
void Outline::UpdateScrollBars() {
  const int rows = static_cast<int>(Shown().size());
  const int total = rows * RowHeight();
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setSingleStep(RowHeight());
  verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
  int widest = 0;
  const QFontMetrics fm = fontMetrics();
  const int visibleFirst = verticalScrollBar()->value() / RowHeight();
  // The 2 extra rows cover those cut off at the top and bottom edges.
  const int visibleLast = std::min(rows, visibleFirst + viewport()->height() / RowHeight() + 2);
  for (int r = visibleFirst; r < visibleLast; ++r) {
    const int i = Shown()[static_cast<size_t>(r)];
    widest = std::max(widest, Indent(i) + kBoxPixels + 4 + kPicturePixels + 4 + fm.horizontalAdvance(m_items.List(i)) + 4);
  }
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setRange(0, std::max(0, widest - viewport()->width()));
}

void Outline::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

bool Outline::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize) {
    // A scroll bar that comes or goes resizes the view: a current item that was in view
    // stays in view.
    const int old = static_cast<QResizeEvent*>(event)->oldSize().height();
    // Row and position are taken before UpdateScrollBars, which may move the scroll value. Only an
    // item that lay wholly within the old height is brought back, so one the user scrolled away
    // stays away.
    const int row = m_items.ListIndex() >= 0 ? RowOf(m_items.ListIndex()) : -1;
    const int top = row * RowHeight() - verticalScrollBar()->value();
    UpdateScrollBars();
    if (row >= 0 && top >= 0 && top + RowHeight() <= old) EnsureShown(m_items.ListIndex());
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void Outline::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  UpdateScrollBars();
  // An item made current before the outline was shown is brought into view at the size it now has.
  if (m_items.ListIndex() >= 0) EnsureShown(m_items.ListIndex());
}

void Outline::paintEvent(QPaintEvent*) {
  if (!m_items.ReDraw()) return;
  // Must come before the scroll values are read, since a layout can change them.
  if (m_layoutPending) LayOut();
  QPainter painter(viewport());
  const auto& shown = Shown();
  const int rowHeight = RowHeight();
  const int scrollY = verticalScrollBar()->value();
  const int scrollX = horizontalScrollBar()->value();
  const int first = scrollY / rowHeight;
  const int last = std::min(static_cast<int>(shown.size()), first + viewport()->height() / rowHeight + 2);
  const QPalette pal = palette();
  for (int r = first; r < last; ++r) {
    const int index = shown[static_cast<size_t>(r)];
    const int y = r * rowHeight - scrollY;
    int x = Indent(index) - scrollX;
    if (m_items.HasSubItems(index)) {
      // drawRect outlines one pixel beyond the given size, hence the - 1 for a box 9 pixels wide.
      // In a row 17 high it starts 4 down.
      const QRect box(x, y + (rowHeight - kBoxPixels) / 2, kBoxPixels - 1, kBoxPixels - 1);
      painter.setPen(pal.color(QPalette::Mid));
      painter.drawRect(box);
      painter.setPen(pal.color(QPalette::Text));
      const int cy = box.center().y();
      painter.drawLine(box.left() + 2, cy, box.right() - 2, cy);
      // The upright stroke turns the minus into a plus for a collapsed item.
      if (!m_items.Expand(index)) painter.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    }
    // The box's room is kept even without a box, and the picture's likewise below, so texts of one
    // level line up.
    x += kBoxPixels + 4;
    const QIcon picture = Picture(m_items.Image(index));
    if (!picture.isNull()) {
      picture.paint(&painter, QRect(x, y + (rowHeight - kPicturePixels) / 2, kPicturePixels, kPicturePixels));
    }
    x += kPicturePixels + 4;
    QFont font = painter.font();
    // Set for both cases, because the painter's font carries over from the previous row.
    font.setBold(m_items.ItemFontBold(index));
    painter.setFont(font);
    const QString text = m_items.List(index);
    const QRect textRect(x, y, QFontMetrics(font).horizontalAdvance(text) + 4, rowHeight);
    if (index == m_items.ListIndex()) {
      painter.fillRect(textRect, pal.color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
      painter.setPen(pal.color(QPalette::HighlightedText));
    } else {
      painter.setPen(FromVbColour(m_items.ItemForeColor(index)));
    }
    painter.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
  }
}

void Outline::Toggle(int index) {
  if (!m_items.HasSubItems(index)) return;
  m_items.SetExpand(index, !m_items.Expand(index));
}

void Outline::mousePressEvent(QMouseEvent* event) {
  // Keeps m_inMousePress set through the signals raised below for a left press, and clears it on
  // leaving the method by whatever way.
  struct PressScope {
    bool& flag;
    PressScope(bool& f, bool on) : flag(f) { flag = on; }
    ~PressScope() { flag = false; }
  } scope(m_inMousePress, event->button() == Qt::LeftButton);
  const QPoint p = event->position().toPoint();
  const int index = ItemAt(p);
  if (index >= 0) {
    if (event->button() == Qt::LeftButton && InBox(index, p)) {
      // A press in the box expands or collapses without making the item current.
      Toggle(index);
    } else if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
      m_items.SetListIndex(index);
    }
  }
  // Comes after the current item has changed, so a handler already sees the pressed item. Click
  // then follows on the press itself, not on the release.
  emit MouseDown(event->button(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
  if (index >= 0 && event->button() == Qt::LeftButton && !InBox(index, p)) emit Click();
}

void Outline::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseMove(event->buttons(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
}

void Outline::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  emit MouseUp(event->button(), event->modifiers(), p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
}

// Qt delivers the second press of a quick pair here instead of to mousePressEvent, so the box must
// toggle here as well or every other fast click on it would be lost. Elsewhere on the row the item
// becomes current and toggles before DblClick is raised.
void Outline::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const int index = ItemAt(p);
  if (index < 0 || event->button() != Qt::LeftButton) return;
  if (InBox(index, p)) {
    Toggle(index);
    return;
  }
  m_items.SetListIndex(index);
  Toggle(index);
  emit DblClick();
}

void Outline::MoveCurrent(int shownRow) {
  const auto& shown = Shown();
  if (shown.empty()) return;
  // Callers may pass rows beyond either end; the clamp turns them into the first or last row.
  shownRow = std::clamp(shownRow, 0, static_cast<int>(shown.size()) - 1);
  const int index = shown[static_cast<size_t>(shownRow)];
  m_items.SetListIndex(index);
  EnsureShown(index);
}

void Outline::keyPressEvent(QKeyEvent* event) {
  const int current = m_items.ListIndex();
  const int row = current >= 0 ? RowOf(current) : -1;
  // One row less than fits, so a row of the old page stays in view: 170 pixels with rows 17 high
  // move by 9.
  const int page = std::max(1, viewport()->height() / RowHeight() - 1);
  switch (event->key()) {
    // With no current row, row is -1: Up needs its own case to choose the first row, while Down
    // reaches it through -1 + 1.
    case Qt::Key_Up: MoveCurrent(row < 0 ? 0 : row - 1); break;
    case Qt::Key_Down: MoveCurrent(row + 1); break;
    case Qt::Key_PageUp: MoveCurrent(row - page); break;
    case Qt::Key_PageDown: MoveCurrent(row + page); break;
    case Qt::Key_Home: MoveCurrent(0); break;
    case Qt::Key_End: MoveCurrent(static_cast<int>(Shown().size()) - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Plus:
      if (current >= 0 && m_items.HasSubItems(current) && !m_items.Expand(current)) m_items.SetExpand(current, true);
      break;
    case Qt::Key_Left:
    case Qt::Key_Minus:
      if (current >= 0 && m_items.Expand(current) && m_items.HasSubItems(current)) {
        m_items.SetExpand(current, false);
      } else if (event->key() == Qt::Key_Left && current >= 0 && m_items.Parent(current) >= 0) {
        m_items.SetListIndex(m_items.Parent(current));
        EnsureShown(m_items.ListIndex());
      }
      break;
    // Returns before accept, leaving the base class to decide about keys not handled here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
}

}  // namespace controls
