#pragma once
// The writer and reader of object properties (table object_props): one value text per
// object and key, the key upper-cased. Which keys mean what is the rooms' business.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class PropertyTable {
 public:
  explicit PropertyTable(sqlite3* db);

  std::optional<std::string> Get(ObjectId object, std::string_view key);
  void Set(ObjectId object, std::string_view key, std::string_view value);
  void Remove(ObjectId object, std::string_view key);
  // Every property of the object, by key.
  std::vector<std::pair<std::string, std::string>> All(ObjectId object);
  // The names of the objects of a kind whose property key holds value (without regard to
  // case), in upper-case name order.
  std::vector<std::string> NamesHolding(std::string_view kind, std::string_view key, std::string_view value);
  void DeleteOf(ObjectId object);

 private:
  Statement get_, set_, remove_, all_, deleteOf_, namesHolding_;
};

}  // namespace divoze::store
