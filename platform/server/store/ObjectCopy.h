#pragma once
// The copier of one object under a new name: its row, dimensions, supporting names,
// properties, program lines and cells, and for a dimension its values (labels included)
// and hierarchies with their levels and places. The copy's values get ids of their own,
// so its hierarchy places are mapped value by value.
#include <string_view>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class ObjectCopy {
 public:
  explicit ObjectCopy(sqlite3* db);

  // Copies object `from` as a new object named `name`; returns the new id. The caller has
  // checked the name and runs this inside one write.
  ObjectId Copy(ObjectId from, std::string_view name);

 private:
  sqlite3* db_;
  Statement object_, dims_, support_, props_, lines_, cells_;
  Statement values_, hierarchies_, levels_, places_;
};

}  // namespace divoze::store
