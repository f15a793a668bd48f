/*
 * Turns child and parent pairs into levels. The first pass walks up from each value to fill in
 * depths from the top and gives up at a cycle; for drilling up, a second pass works out heights in
 * the order of those depths, so it needs the first one finished.
 */
#include "HierarchyLevels.h"

#include <algorithm>
#include <unordered_map>

namespace divoze {

HierarchyLevelsResult HierarchyLevels(const std::vector<store::ValueId>& values,
                                      const std::vector<std::pair<store::ValueId, store::ValueId>>& parents,
                                      bool drillUp) {
  std::unordered_map<store::ValueId, store::ValueId> parentOf;
  std::unordered_map<store::ValueId, std::size_t> position;
  for (std::size_t i = 0; i < values.size(); ++i) position.emplace(values[i], i);
  // A pair with either end outside values is dropped, and of two pairs for one child the last
  // counts.
  for (const auto& [child, parent] : parents)
    if (position.count(child) && position.count(parent)) parentOf[child] = parent;

  // Depth from the top, walking up once per value: 0 not yet, -1 on the walk now.
  std::unordered_map<store::ValueId, int> depth;
  HierarchyLevelsResult out;
  std::vector<store::ValueId> walk;
  for (store::ValueId start : values) {
    if (depth.count(start)) continue;
    walk.clear();
    store::ValueId v = start;
    int base = 0;
    for (;;) {
      auto d = depth.find(v);
      if (d != depth.end()) {
        if (d->second < 0) {
          // v is on the walk a second time: the values from its first visit make the cycle.
          auto from = std::find(walk.begin(), walk.end(), v);
          out.cycle = *std::min_element(from, walk.end(), [&](store::ValueId a, store::ValueId b) {
            return position[a] < position[b];
          });
          out.levels.clear();
          return out;
        }
        base = d->second;
        break;
      }
      depth[v] = -1;
      walk.push_back(v);
      auto p = parentOf.find(v);
      if (p == parentOf.end()) break;
      v = p->second;
    }
    // The walk runs from child to top, so it is numbered backwards. With A under B under C and
    // nothing known, C gets 1, B 2 and A 3; had C been 1 already, base would start at 1 and B get
    // 2.
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) depth[*it] = ++base;
  }

  std::unordered_map<store::ValueId, int> height;
  if (drillUp) {
    // Deepest first, so that each child is done before its parent.
    std::vector<store::ValueId> byDepth = values;
    std::stable_sort(byDepth.begin(), byDepth.end(), [&](store::ValueId a, store::ValueId b) { return depth[a] > depth[b]; });
    for (store::ValueId v : byDepth) {
      int& h = height[v];
      // Still 0 means no child has raised it, so the value is a leaf.
      if (h == 0) h = 1;
      // This may insert, but references into an unordered_map survive a rehash, so h stays valid.
      if (auto p = parentOf.find(v); p != parentOf.end()) height[p->second] = std::max(height[p->second], h + 1);
    }
  }
  std::unordered_map<store::ValueId, bool> linked;
  for (const auto& [child, parent] : parentOf) linked[child] = linked[parent] = true;
  for (store::ValueId v : values)
    if (linked.count(v)) out.levels.emplace_back(v, drillUp ? height[v] : depth[v]);
  return out;
}

}  // namespace divoze
