/*
 * Keeps the sizes and hidden flags of one row or column axis sparsely, so cost follows the number
 * of entries that differ from the default, not the count. Index 0 is the heading and 1 to the
 * count are the entries. AxisLayout::Build turns an axis into a sorted table of special entries
 * with pixel starts, and the lookups binary-search that table and compute the plain entries
 * between. The table is a snapshot: after a change to the axis, Build has to run again before
 * positions match.
 */
#include "GridAxis.h"

#include <climits>
#include <type_traits>

namespace controls {

GridAxis::GridAxis(double defaultSize, double headingSize) : m_default(defaultSize), m_heading(headingSize) {}

void GridAxis::SetCount(int count) {
  m_count = std::max(0, count);
  // Dropping what lies past the end means entries added by a later growth start with the default
  // size and shown.
  m_sizes.erase(m_sizes.upper_bound(m_count), m_sizes.end());
  m_hidden.erase(m_hidden.upper_bound(m_count), m_hidden.end());
}

namespace {
// Moves the keys from `at` on by `delta`; keys that land before `at` (a removal) are dropped.
template <typename Container>
Container Shifted(const Container& in, int at, int removed, int inserted) {
  Container out;
  for (auto it = in.begin(); it != in.end(); ++it) {
    int key;
    if constexpr (std::is_same_v<Container, std::set<int>>) {
      key = *it;
    } else {
      key = it->first;
    }
    // With at 3 and removed 2, keys 3 and 4 vanish and 5 becomes 3; with inserted 2 instead, 3
    // becomes 5 and 2 stays.
    if (key >= at && key < at + removed) continue;
    const int moved = key < at ? key : key - removed + inserted;
    if constexpr (std::is_same_v<Container, std::set<int>>) {
      out.insert(moved);
    } else {
      out.emplace(moved, it->second);
    }
  }
  return out;
}
}  // namespace

void GridAxis::Insert(int at, int count) {
  if (count <= 0 || at < 1 || at > m_count + 1) return;
  m_sizes = Shifted(m_sizes, at, 0, count);
  m_hidden = Shifted(m_hidden, at, 0, count);
  m_count += count;
}

void GridAxis::Remove(int at, int count) {
  if (count <= 0 || at < 1 || at > m_count) return;
  // Cut to what exists: removing 5 at 9 from 10 entries removes 2.
  count = std::min(count, m_count - at + 1);
  m_sizes = Shifted(m_sizes, at, count, 0);
  m_hidden = Shifted(m_hidden, at, count, 0);
  m_count -= count;
}

double GridAxis::Size(int i) const {
  if (i == 0) return m_heading;
  auto it = m_sizes.find(i);
  return it == m_sizes.end() ? m_default : it->second;
}

void GridAxis::SetSize(int i, double size) {
  size = std::max(0.0, size);
  // Index -1 sets the default and discards individual sizes; the heading size and hidden flags
  // stay.
  if (i == -1) {
    m_default = size;
    m_sizes.clear();
  } else if (i == 0) {
    m_heading = size;
  } else if (i >= 1 && i <= m_count) {
    m_sizes[i] = size;
  }
}

void GridAxis::SetHidden(int i, bool hidden) {
  if (i < 0 || i > m_count) return;
  if (hidden) {
    // The size is kept apart, so showing the entry again restores it.
    m_hidden.insert(i);
  } else {
    m_hidden.erase(i);
  }
}

void GridAxis::ForEachSpecial(const std::function<void(int, double, bool)>& f) const {
  f(0, m_heading, Hidden(0));
  auto size = m_sizes.begin();
  // Starts past 0 because the heading was already reported.
  auto hidden = m_hidden.upper_bound(0);
  while (size != m_sizes.end() || hidden != m_hidden.end()) {
    const int a = size != m_sizes.end() ? size->first : INT_MAX;
    const int b = hidden != m_hidden.end() ? *hidden : INT_MAX;
    const int i = std::min(a, b);
    f(i, Size(i), b == i);
    // Both iterators advance when an index is sized and hidden, so it is reported once.
    if (a == i) ++size;
    if (b == i) ++hidden;
  }
}

void AxisLayout::Build(const GridAxis& axis, const std::function<int(double)>& pixels) {
  m_count = axis.Count();
  m_defaultPx = std::max(0, pixels(axis.DefaultSize()));
  m_special.clear();
  qint64 start = 0;
  int previous = -1;
  int previousPx = 0;
  axis.ForEachSpecial([&](int i, double size, bool hidden) {
    // Sums sizes already converted to pixels, so starts agree with extents. With heading 30,
    // default 20 and entry 3 sized 50, entry 3 starts at 30 + 2 * 20 = 70.
    if (previous >= 0) start += previousPx + static_cast<qint64>(i - previous - 1) * m_defaultPx;
    const int px = hidden ? 0 : std::max(0, pixels(size));
    m_special.push_back({i, px, start});
    previous = i;
    previousPx = px;
  });
}

const AxisLayout::Special* AxisLayout::LastAtOrBefore(int i) const {
  auto it = std::upper_bound(m_special.begin(), m_special.end(), i,
                             [](int index, const Special& s) { return index < s.index; });
  if (it == m_special.begin()) return nullptr;
  return &*(it - 1);
}

qint64 AxisLayout::Start(int i) const {
  const Special* s = LastAtOrBefore(i);
  if (!s) return 0;
  if (s->index == i) return s->start;
  // Not limited to the count, so the index after the last entry gives the total length.
  return s->start + s->px + static_cast<qint64>(i - s->index - 1) * m_defaultPx;
}

int AxisLayout::Extent(int i) const {
  if (i < 0 || i > m_count) return 0;
  const Special* s = LastAtOrBefore(i);
  return s && s->index == i ? s->px : m_defaultPx;
}

int AxisLayout::IndexAt(qint64 px) const {
  if (px < 0 || m_special.empty()) return -1;
  // Among entries sharing a start this finds the last, which passes over zero-width ones.
  auto it = std::upper_bound(m_special.begin(), m_special.end(), px,
                             [](qint64 p, const Special& s) { return p < s.start; });
  if (it == m_special.begin()) return -1;
  const Special& s = *(it - 1);
  int index;
  if (px < s.start + s.px) {
    index = s.index;
  } else {
    // Also prevents a division by zero.
    if (m_defaultPx == 0) return -1;
    // In the example at Build, pixel 60 gives 0 + 1 + (60 - 30) / 20 = 2.
    index = s.index + 1 + static_cast<int>((px - s.start - s.px) / m_defaultPx);
    // A plain entry past the next special one cannot be: the next one starts later.
    if (it != m_special.end() && index >= it->index) return -1;
  }
  return index <= m_count ? index : -1;
}

int AxisLayout::NextShown(int i) const {
  // Passing -1 lets the heading be found too.
  for (int j = std::max(i + 1, 0); j <= m_count;) {
    const Special* s = LastAtOrBefore(j);
    if (s && s->index == j) {
      if (s->px > 0) return j;
      ++j;
      continue;
    }
    if (m_defaultPx > 0) return j;
    // Every plain entry is empty: jump to the next special entry.
    auto next = std::upper_bound(m_special.begin(), m_special.end(), j,
                                 [](int index, const Special& sp) { return index < sp.index; });
    if (next == m_special.end()) return -1;
    j = next->index;
  }
  return -1;
}

int AxisLayout::PreviousShown(int i) const {
  for (int j = std::min(i - 1, m_count); j >= 0; --j) {
    if (Extent(j) > 0) return j;
  }
  return -1;
}

}  // namespace controls
