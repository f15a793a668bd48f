/*
 * Keeps a tree as one flat list in display order: each item stores only its level, and its subtree
 * is the run of deeper items right after it. Parents, paths, children and visibility are worked
 * out by scanning neighbours. Item setters that alter the look end in Changed, which bumps the
 * revision and calls onChanged or holds it back while drawing is off; insertions and removals pass
 * through StructureChanged first. Callbacks run inside the call that triggers them, after the list
 * has been updated.
 */
#include "OutlineItems.h"

#include <algorithm>
#include <utility>

namespace controls {

struct OutlineItems::Node {
  QString text;
  int level = 1;
  bool expanded = false;
  bool bold = false;
  int colour = 0;
  QString image;
  QVariant data;
};

OutlineItems::OutlineItems() = default;
OutlineItems::~OutlineItems() = default;

// Gives null for an index out of range, which is how the callers ignore bad indexes. Nodes are
// allocated one by one, so the pointer survives insertions and ends only with its item.
OutlineItems::Node* OutlineItems::At(int index) const {
  if (index < 0 || index >= ListCount()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

void OutlineItems::Changed() {
  // The revision moves even while drawing is off, so a cached layout can be found stale before
  // onChanged arrives.
  ++m_revision;
  if (!m_redraw) {
    m_pendingChange = true;
    return;
  }
  if (onChanged) onChanged();
}

void OutlineItems::StructureChanged() {
  ++m_structure;
  Changed();
}

int OutlineItems::InsertNode(int position, std::unique_ptr<Node> node) {
  m_items.insert(m_items.begin() + position, std::move(node));
  // The current item keeps its identity, not its number: inserting at 2 turns a current index of 2
  // into 3. With no current item, -1 is below any position and stays.
  if (m_listIndex >= position) ++m_listIndex;
  StructureChanged();
  return position;
}

int OutlineItems::AddItem(const QString& text) {
  auto node = std::make_unique<Node>();
  node->text = text;
  node->level = 1;
  return InsertNode(ListCount(), std::move(node));
}

int OutlineItems::AddItem(const QString& text, int parent) {
  const Node* p = At(parent);
  if (!p) return AddItem(text);
  int position;
  // The remembered end holds only while nothing has been inserted or removed since, because either
  // could shift the parent or its subtree.
  if (m_appendStructure == m_structure && m_appendParent == parent) {
    position = m_appendEnd;
  } else {
    position = SubtreeEnd(parent);
  }
  auto node = std::make_unique<Node>();
  node->text = text;
  node->level = p->level + 1;
  InsertNode(position, std::move(node));
  // Read after InsertNode, which bumps m_structure; a value taken before it would not match on the
  // next append.
  m_appendStructure = m_structure;
  m_appendParent = parent;
  m_appendEnd = position + 1;
  return position;
}

int OutlineItems::InsertItem(int index, const QString& text) {
  if (index == ListCount()) return AddItem(text);
  const Node* at = At(index);
  if (!at) return -1;
  auto node = std::make_unique<Node>();
  node->text = text;
  node->level = at->level;
  return InsertNode(index, std::move(node));
}

int OutlineItems::AddItemAtLevel(const QString& text, int level) {
  if (level < 1) return -1;
  if (level > 1) {
    int parent = -1;
    // Walks back to the nearest item one level up and gives up at a shallower one. After rows of
    // levels 1 and 2, level 3 finds the 2 as its parent, but level 4 meets 2 < 3 and is refused.
    for (int i = ListCount() - 1; i >= 0; --i) {
      const int l = m_items[static_cast<size_t>(i)]->level;
      if (l == level - 1) {
        parent = i;
        break;
      }
      if (l < level - 1) break;
    }
    if (parent < 0) return -1;
  }
  auto node = std::make_unique<Node>();
  node->text = text;
  node->level = level;
  return InsertNode(ListCount(), std::move(node));
}

void OutlineItems::RemoveItem(int index) {
  if (!At(index)) return;
  const int end = SubtreeEnd(index);
  m_items.erase(m_items.begin() + index, m_items.begin() + end);
  if (m_listIndex >= end) {
    m_listIndex -= end - index;
  } else if (m_listIndex >= index) {
    // The current item was in the removed run. Removing items 3 and 4 of five gives min(3, 2) = 2;
    // emptying the list gives min(0, -1) = -1.
    m_listIndex = std::min(index, ListCount() - 1);
  }
  StructureChanged();
}

void OutlineItems::Clear() {
  m_items.clear();
  const bool had = m_listIndex != -1;
  m_listIndex = -1;
  StructureChanged();
  if (had && onCurrentChanged) onCurrentChanged();
}

QString OutlineItems::List(int index) const {
  const Node* n = At(index);
  return n ? n->text : QString();
}

void OutlineItems::SetList(int index, const QString& text) {
  if (Node* n = At(index)) {
    n->text = text;
    Changed();
  }
}

void OutlineItems::SetListIndex(int index) {
  if (index != -1 && !At(index)) return;
  if (index == m_listIndex) return;
  m_listIndex = index;
  Changed();
  if (onCurrentChanged) onCurrentChanged();
}

QString OutlineItems::FullPath(int index) const {
  const Node* n = At(index);
  if (!n) return QString();
  QStringList parts;
  int level = n->level;
  parts.prepend(n->text);
  // The first item met at each next lower level is the ancestor; siblings and their descendants
  // fail the test. For a, b, c on levels 1, 2, 3 the path of c is \a\b\c with the default
  // separator.
  for (int i = index - 1; i >= 0 && level > 1; --i) {
    const Node* a = m_items[static_cast<size_t>(i)].get();
    if (a->level == level - 1) {
      parts.prepend(a->text);
      level = a->level;
    }
  }
  return m_separator + parts.join(m_separator);
}

int OutlineItems::Level(int index) const {
  const Node* n = At(index);
  return n ? n->level : 0;
}

int OutlineItems::Parent(int index) const {
  const Node* n = At(index);
  if (!n || n->level == 1) return -1;
  for (int i = index - 1; i >= 0; --i) {
    if (m_items[static_cast<size_t>(i)]->level == n->level - 1) return i;
  }
  return -1;
}

bool OutlineItems::HasSubItems(int index) const {
  const Node* n = At(index);
  const Node* next = At(index + 1);
  return n && next && next->level > n->level;
}

int OutlineItems::SubtreeEnd(int index) const {
  const Node* n = At(index);
  if (!n) return index;
  int end = index + 1;
  while (end < ListCount() && m_items[static_cast<size_t>(end)]->level > n->level) ++end;
  return end;
}

bool OutlineItems::Expand(int index) const {
  const Node* n = At(index);
  return n && n->expanded;
}

void OutlineItems::SetExpand(int index, bool expanded) {
  Node* n = At(index);
  if (!n) return;
  const bool changed = n->expanded != expanded;
  n->expanded = expanded;
  if (changed) Changed();
  if (expanded) {
    if (onExpand) onExpand(index);
  } else if (changed && onCollapse) {
    onCollapse(index);
  }
}

bool OutlineItems::ItemFontBold(int index) const {
  const Node* n = At(index);
  return n && n->bold;
}

void OutlineItems::SetItemFontBold(int index, bool bold) {
  Node* n = At(index);
  if (n && n->bold != bold) {
    n->bold = bold;
    Changed();
  }
}

int OutlineItems::ItemForeColor(int index) const {
  const Node* n = At(index);
  return n ? n->colour : 0;
}

void OutlineItems::SetItemForeColor(int index, int colour) {
  Node* n = At(index);
  if (n && n->colour != colour) {
    n->colour = colour;
    Changed();
  }
}

QString OutlineItems::Image(int index) const {
  const Node* n = At(index);
  return n ? n->image : QString();
}

void OutlineItems::SetImage(int index, const QString& key) {
  Node* n = At(index);
  if (n && n->image != key) {
    n->image = key;
    Changed();
  }
}

QVariant OutlineItems::ItemData(int index) const {
  const Node* n = At(index);
  return n ? n->data : QVariant();
}

void OutlineItems::SetItemData(int index, const QVariant& data) {
  if (Node* n = At(index)) n->data = data;
}

void OutlineItems::SetReDraw(bool on) {
  if (m_redraw == on) return;
  m_redraw = on;
  if (on && m_pendingChange) {
    // Cleared before the call, so a handler that switches drawing off and on again does not raise
    // the held-back change twice.
    m_pendingChange = false;
    if (onChanged) onChanged();
  }
}

void OutlineItems::SetVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  if (onVisibleChanged) onVisibleChanged();
}

bool OutlineItems::IsShown(int index) const {
  const Node* n = At(index);
  if (!n) return false;
  int level = n->level;
  for (int i = index - 1; i >= 0 && level > 1; --i) {
    const Node* a = m_items[static_cast<size_t>(i)].get();
    if (a->level == level - 1) {
      if (!a->expanded) return false;
      level = a->level;
    }
  }
  return true;
}

std::vector<int> OutlineItems::ShownItems() const {
  std::vector<int> shown;
  const int count = ListCount();
  int i = 0;
  while (i < count) {
    shown.push_back(i);
    if (m_items[static_cast<size_t>(i)]->expanded) {
      ++i;
    } else {
      // Jumps over the whole subtree, so expanded flags below a collapsed item have no effect. For
      // an item without children this is simply the next index.
      i = SubtreeEnd(i);
    }
  }
  return shown;
}

}  // namespace controls
