#pragma once
// The items of an outline list, without a window: a tree kept in display order and
// addressed by index (0 = the first item, collapsed children counted), as the windows'
// outlines address it. The outline window (Outline.h) shows an OutlineItems; logic code
// works on the items alone.
//
// Levels count from 1 for a top-level item, so that an item's level is the number of
// separators in its full path (FullPath: the separator, then the texts of its ancestors and
// of the item, joined by the separator).
//
// Setting an item expanded raises onExpand with its index every time, also when it was
// expanded already; the windows rely on that notification to finish their items.
// The current item (ListIndex) stays the same item while others are added, inserted or
// removed before it (its index moves with it). When the current item itself is removed, the
// item that takes its index becomes current (the last item when it was at the end; -1 when
// none is left). These moves raise no onCurrentChanged: only SetListIndex does. Every index
// argument out of range is ignored (getters answer an empty value).
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace controls {

class OutlineItems {
 public:
  OutlineItems();
  ~OutlineItems();
  OutlineItems(const OutlineItems&) = delete;
  OutlineItems& operator=(const OutlineItems&) = delete;

  // Notifications. onExpand: the item was set expanded (index). onCurrentChanged: ListIndex
  // was set, by the program or the user. onChanged: items or their look changed (only while
  // drawing is on; switching drawing back on raises it once). onVisibleChanged: Visible was set.
  std::function<void(int)> onExpand;
  std::function<void(int)> onCollapse;
  std::function<void()> onCurrentChanged;
  std::function<void()> onChanged;
  std::function<void()> onVisibleChanged;

  // A new top-level item after all items; its index.
  int AddItem(const QString& text);
  // A new last child of the item at parent (a top-level item when parent is out of range);
  // its index.
  int AddItem(const QString& text, int parent);
  // A new item before the item at index, at that item's level (same parent); appended as a
  // top-level item when index is ListCount(). Its index, or -1 when index is out of range.
  int InsertItem(int index, const QString& text);
  // A new item at index whose parent is the nearest item before it with a level one lower
  // (a top-level item at level 1); -1 when no such parent exists. For lists that arrive as
  // (text, level) rows in display order.
  int AddItemAtLevel(const QString& text, int level);
  // Removes the item and all its descendants.
  void RemoveItem(int index);
  void Clear();

  int ListCount() const { return static_cast<int>(m_items.size()); }
  QString List(int index) const;
  void SetList(int index, const QString& text);

  int ListIndex() const { return m_listIndex; }
  // -1 clears the current item; other values out of range are ignored.
  void SetListIndex(int index);

  QString PathSeparator() const { return m_separator; }
  void SetPathSeparator(const QString& separator) { m_separator = separator; }
  QString FullPath(int index) const;
  // 1 for a top-level item, one more per ancestor; 0 for an index out of range.
  int Level(int index) const;
  // Index of the parent; -1 for a top-level item.
  int Parent(int index) const;
  bool HasSubItems(int index) const;
  // One past the last descendant of the item.
  int SubtreeEnd(int index) const;

  bool Expand(int index) const;
  void SetExpand(int index, bool expanded);

  bool ItemFontBold(int index) const;
  void SetItemFontBold(int index, bool bold);
  // A colour as 0x00BBGGRR (0 = black).
  int ItemForeColor(int index) const;
  void SetItemForeColor(int index, int colour);
  // The key of the item's picture (the window maps keys to pictures); "" = the default one.
  QString Image(int index) const;
  void SetImage(int index, const QString& key);
  QVariant ItemData(int index) const;
  void SetItemData(int index, const QVariant& data);

  // Drawing on or off: while off, onChanged is held back.
  bool ReDraw() const { return m_redraw; }
  void SetReDraw(bool on);
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);

  // Whether every ancestor of the item is expanded (the item shows when the list shows).
  bool IsShown(int index) const;
  // The shown items in display order.
  std::vector<int> ShownItems() const;
  // Bumped on every change of the items or their look; windows compare it to cache layout.
  quint64 Revision() const { return m_revision; }

 private:
  struct Node;
  Node* At(int index) const;
  void Changed();
  void StructureChanged();
  int InsertNode(int position, std::unique_ptr<Node> node);

  std::vector<std::unique_ptr<Node>> m_items;
  int m_listIndex = -1;
  QString m_separator = QStringLiteral("\\");
  bool m_redraw = true;
  bool m_visible = true;
  bool m_pendingChange = false;
  quint64 m_revision = 0;
  // The last append under one parent, so that filling an item child by child does not scan
  // its children again for every new one.
  quint64 m_structure = 0;
  quint64 m_appendStructure = ~quint64{0};
  int m_appendParent = -1;
  int m_appendEnd = -1;
};

}  // namespace controls
