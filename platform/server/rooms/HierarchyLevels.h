#pragma once
// The levels of a hierarchy's values, worked out from their parents. Drilling down, the
// values at the top are level 1 and a child is one level below its parent; drilling up,
// the values without children are level 1 and a parent is one above its highest child.
// Parents that lead round to the value they started from make a cycle, and then no level
// is given.
#include <optional>
#include <utility>
#include <vector>

#include "StoreTypes.h"

namespace divoze {

struct HierarchyLevelsResult {
  // A level for every value that has a parent or a child, in the order of `values`.
  std::vector<std::pair<store::ValueId, int>> levels;
  // The value on a cycle that comes first in `values`.
  std::optional<store::ValueId> cycle;
};

// `values`: the dimension's values in its order; `parents`: child and parent of every
// value that has one.
HierarchyLevelsResult HierarchyLevels(const std::vector<store::ValueId>& values,
                                      const std::vector<std::pair<store::ValueId, store::ValueId>>& parents,
                                      bool drillUp);

}  // namespace divoze
