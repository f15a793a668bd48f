#pragma once
// The paged value lists of one session (VDL.CreateVList, vdl.GetVList, vdl.HierSort,
// VDL.KillVList): each an ordered array of a dimension's value ids under a name of the
// server's, so that a page is a slice of it with one look-up per column. A rename needs
// nothing (a list that is sorted by the values takes the value to its new place); a
// deleted value leaves every list at once.
//
// A list is sorted by one field: 0 the dimension's own order, 1 the value, 2 its parent in
// the list's hierarchy, 3 its short label, 4 its long label; ascending or descending, texts
// without regard to case, equal keys in the dimension's order.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "StoreTypes.h"

namespace divoze {

class Session;

namespace store {
class Store;
}

struct ValueListSort {
  std::optional<store::HierarchyId> hierarchy;  // whose parents and orders the list shows
  int field = 0;
  bool descending = false;
};

struct ValueList {
  std::string name;
  std::string database;
  store::ObjectId dimension = 0;
  ValueListSort sort;
  std::vector<store::ValueId> ids;
};

struct SessionValueLists {
  std::map<std::string, ValueList> lists;  // by upper-case name
  int next = 1;
  // The sort an empty-name vdl.HierSort set, which the next list of that dimension takes.
  std::string currentDatabase;
  store::ObjectId currentDimension = 0;
  ValueListSort current;
};

SessionValueLists& ValueListsOf(Session& s);
// The list of that name (any case), nullptr when the session has none.
ValueList* FindValueList(Session& s, const std::string& name);

// The ids of the dimension's current values in the order of the sort.
std::vector<store::ValueId> SortedValueIds(store::Store& st, store::ObjectId dimension, const ValueListSort& sort);

// After a value of the dimension (of the database) was deleted, and after one was renamed.
void ValueDeleted(Session& s, const std::string& database, store::ObjectId dimension, store::ValueId id);
void ValueRenamed(Session& s, store::Store& st, const std::string& database, store::ObjectId dimension,
                  store::ValueId id);

}  // namespace divoze
