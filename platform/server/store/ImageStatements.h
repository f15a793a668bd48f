#pragma once
// The statements the store's whole-object reads and writes need beyond its tables' own
// (StoreImages.cpp): a dimension's values with their labels, an object's cells, a
// hierarchy's places in value order, the definition's columns and value positions.
#include "Statement.h"

namespace divoze::store {

struct ImageStatements {
  explicit ImageStatements(sqlite3* db);

  Statement values, cells, places;
  Statement updateDefinition, deleteSupport;
  Statement findCell, insertCell, updateCell;
  Statement negatePositions, setPosition;
  Statement readBegin, readEnd;
};

}  // namespace divoze::store
