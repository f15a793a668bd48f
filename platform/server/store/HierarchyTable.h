#pragma once
// The writer and reader of a dimension's hierarchies (tables hierarchies,
// hierarchy_levels, hierarchy_values): each hierarchy has a name (unique within its
// dimension, without regard to case), a description and a default flag, named levels,
// and for its values a parent, an order and a level, all keyed by value ids.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class HierarchyTable {
 public:
  explicit HierarchyTable(sqlite3* db);

  // Makes the hierarchy, or gives an existing one of that name its description and flag;
  // one made the default takes the flag from the others of its dimension.
  HierarchyId Put(ObjectId dimension, std::string_view name, std::string_view description, bool isDefault);
  std::optional<HierarchyId> Find(ObjectId dimension, std::string_view name);
  std::vector<HierarchyInfo> OfDimension(ObjectId dimension);

  void SetLevel(HierarchyId hierarchy, int level, std::string_view name);
  std::vector<std::pair<int, std::string>> Levels(HierarchyId hierarchy);

  void SetPlace(HierarchyId hierarchy, ValueId value, const HierarchyPlace& place);
  std::optional<HierarchyPlace> Place(HierarchyId hierarchy, ValueId value);
  // The values whose parent is the one given, in their order.
  std::vector<ValueId> Children(HierarchyId hierarchy, ValueId parent);

  // A value deleted leaves every hierarchy; its children move to the top.
  void DeleteValue(ValueId value);
  void DeleteOf(ObjectId dimension);

 private:
  sqlite3* db_;
  Statement insert_, update_, clearDefault_, find_, ofDimension_, setLevel_, levels_, setPlace_, place_, children_;
  Statement deleteValue_, orphan_, idsOf_, deleteLevels_, deleteValues_, deleteOf_;
};

}  // namespace divoze::store
