#pragma once
// One axis of a grid (its rows or its columns): how many data entries it has (1..Count,
// entry 0 being the heading), the size of each in the grid's unit, which are hidden and how
// many of the first data entries are frozen. AxisLayout turns an axis into pixel positions
// without a pass over every entry: only entries with their own size or hidden cost work.
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace controls {

class GridAxis {
 public:
  GridAxis(double defaultSize, double headingSize);

  int Count() const { return m_count; }
  // Entries cut off lose their sizes and hidden marks.
  void SetCount(int count);
  // `count` new entries of the default size before entry `at` (1..Count() + 1).
  void Insert(int at, int count);
  void Remove(int at, int count);

  // The size of entry i (0 = the heading); the default size for an entry out of range.
  double Size(int i) const;
  // i = -1 sets the default size of every data entry (own sizes are dropped); i = 0 the
  // heading's size. Negative sizes count as 0. Other i out of range are ignored.
  void SetSize(int i, double size);
  double DefaultSize() const { return m_default; }

  bool Hidden(int i) const { return m_hidden.count(i) != 0; }
  void SetHidden(int i, bool hidden);

  // The number of data entries from entry 1 that stay in place when the grid scrolls.
  int Frozen() const { return m_frozen; }
  void SetFrozen(int count) { m_frozen = std::max(0, count); }

  // Calls f(i, size, hidden) for entry 0 and for every data entry with its own size or
  // hidden, in order.
  void ForEachSpecial(const std::function<void(int, double, bool)>& f) const;

 private:
  int m_count = 0;
  double m_default;
  double m_heading;
  int m_frozen = 0;
  std::map<int, double> m_sizes;
  std::set<int> m_hidden;
};

// Pixel positions of an axis's entries: entry i starts at Start(i) counted from the start of
// entry 0 and is Extent(i) pixels long (0 when hidden).
class AxisLayout {
 public:
  void Build(const GridAxis& axis, const std::function<int(double)>& pixels);

  int Count() const { return m_count; }
  qint64 Start(int i) const;
  int Extent(int i) const;
  // Where entry Count() ends.
  qint64 Total() const { return Start(m_count + 1); }
  // The entry that covers pixel `px` (entries of no extent never do); -1 beyond the last.
  int IndexAt(qint64 px) const;
  // The next entry after i with an extent, or -1; the previous one, or -1.
  int NextShown(int i) const;
  int PreviousShown(int i) const;

 private:
  struct Special {
    int index;
    int px;
    qint64 start;
  };
  const Special* LastAtOrBefore(int i) const;
  int m_count = 0;
  int m_defaultPx = 0;
  std::vector<Special> m_special;
};

}  // namespace controls
