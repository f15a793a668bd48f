#pragma once
// The outline list window: shows the items of an OutlineItems (the window owns them) with a
// +/- box for items that have children, a picture per item, per-item bold font and fore
// colour, and a current item. It answers the mouse and the keyboard as an outline does
// (click selects, the box or a double-click expands and collapses, arrow keys move and
// expand) and reports them with the positions in twips (15 twips to a pixel).
//
// A drag is started by the program (BeginDrag), never by the window itself. Receivers of a
// drop find the outline as the drop's source and read its Tag.
#include <QAbstractScrollArea>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <functional>
#include <vector>

#include "OutlineItems.h"

class QMimeData;

namespace controls {

class Outline : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit Outline(QWidget* parent = nullptr);
  ~Outline() override;

  OutlineItems& Items() { return m_items; }
  const OutlineItems& Items() const { return m_items; }

  // The control's Tag (also the dynamic property "Tag", which drop receivers read).
  QString Tag() const { return m_tag; }
  void SetTag(const QString& tag);

  // The picture of an item whose Image key is key; the default picture for items without
  // a key (none when it is null).
  void SetPicture(const QString& key, const QIcon& picture);
  void SetDefaultPicture(const QIcon& picture);
  QIcon Picture(const QString& key) const;

  // The drag icon the next BeginDrag shows.
  void SetDragIcon(const QPixmap& icon) { m_dragIcon = icon; }
  QPixmap DragIcon() const { return m_dragIcon; }
  // Starts a drag of the current item with the outline as its source (a no-op without a
  // current item). The drag carries the current item's text and full path.
  void BeginDrag();
  // Tests replace the drag itself: the hook gets the outline and answers nothing. Returns
  // the previous hook (an empty hook stands for the real drag).
  using DragStarter = std::function<void(Outline&)>;
  static DragStarter SetDragStarter(DragStarter starter);

  // Geometry, in the window's pixels: the row of the item (-1 when not shown) and the item
  // under a point of the viewport (-1 for none).
  int RowOf(int index) const;
  int ItemAt(const QPoint& viewportPoint) const;
  QRect ItemRect(int index) const;
  int RowHeight() const;
  // Scrolls so that the item shows, its text as far as the width allows. The current item
  // is brought into view again whenever the window is shown.
  void EnsureShown(int index);
  // The step by which each level is indented, in pixels (16 unless set).
  void SetIndentPixels(int pixels);
  // Whether a left press is being answered (a CurrentChanged then comes before the Click
  // of the same press).
  bool InMousePress() const { return m_inMousePress; }

  // The MIME type of a drag started here, and the data a drag of the current item carries
  // (its text, and its full path under DragMimeType()); the caller owns it.
  static QString DragMimeType();
  QMimeData* DragData() const;

 signals:
  // A left press on an item (after CurrentChanged when the press made it current).
  void Click();
  void DblClick();
  // The current item changed (by the program, the mouse or the keyboard).
  void CurrentChanged();
  void Expanded(int index);
  void Collapsed(int index);
  // Mouse notifications with the position in twips (viewport coordinates).
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, double x, double y);
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void ItemsChanged();
  void LayOut();
  const std::vector<int>& Shown() const;
  void UpdateScrollBars();
  bool InBox(int index, const QPoint& viewportPoint) const;
  int Indent(int index) const;
  void Toggle(int index);
  void MoveCurrent(int shownRow);

  OutlineItems m_items;
  QString m_tag;
  QMap<QString, QIcon> m_pictures;
  QIcon m_defaultPicture;
  QPixmap m_dragIcon;
  mutable std::vector<int> m_shown;
  mutable quint64 m_shownRevision = ~quint64{0};
  bool m_layoutPending = false;
  bool m_inMousePress = false;
  int m_indentPixels = 16;
};

}  // namespace controls
