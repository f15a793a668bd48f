#pragma once
// The statements the values tab's reads and writes need beyond the tables' own
// (StoreValuesTab.cpp): value ids in position order, the first position, a value put at a
// position of its own, and a hierarchy's places, levels and depth.
#include "Statement.h"

namespace divoze::store {

struct ValuesTabStatements {
  explicit ValuesTabStatements(sqlite3* db);

  Statement valueIds, labels, firstPosition, insertAt;
  Statement places, depth, setLevel, deleteLevels, deletePlaces, deleteHierarchy, forgetSelections;
};

}  // namespace divoze::store
