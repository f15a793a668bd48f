#pragma once
// What the rooms of the definition window's values tab share: a dimension found by name in
// the search order, its supporting objects by role (rooms/DfnObjSupport.h), its
// hierarchies by name, and what one of the objects a value list shows means for a value.
#include <optional>
#include <string>
#include <string_view>

#include "StoreTypes.h"

namespace divoze {

class Database;
class Exec;

namespace store {
class Store;
}

struct DimensionRef {
  Database* db = nullptr;
  store::ObjectInfo info;
  store::Store& store() const;
};

// The dimension of db of that name; refused when db holds no dimension of that name.
DimensionRef DimensionIn(Database& db, std::string_view name);
// The dimension of that name, first in the search order; nothing when no attached database
// holds an object of that name, refused when the object is no dimension.
std::optional<DimensionRef> FindDimension(Exec& x, std::string_view name);
// Refuses also when no database holds it ("month is not a dimension of any attached
// database").
DimensionRef NeedDimension(Exec& x, std::string_view name);
// The same, written by the session: refused when its database is attached read-only.
DimensionRef NeedWritableDimension(Exec& x, std::string_view name);

// The name of the dimension's supporting object of a role ("" when it has none, or the
// object is gone).
std::string SupportOf(const DimensionRef& d, std::string_view role);

std::optional<store::HierarchyInfo> FindHierarchy(const DimensionRef& d, std::string_view name);
// Refused when the dimension has no hierarchy of that name (any case).
store::HierarchyInfo NeedHierarchy(const DimensionRef& d, std::string_view name);

// What an object means for each value of a dimension, by the dimension's supporting
// objects: the value itself, its labels, its parent or its order in a hierarchy.
enum class ValueColumn { Value, LongLabel, ShortLabel, Parent, Order, None };
ValueColumn ColumnOf(const DimensionRef& d, std::string_view object);

}  // namespace divoze
