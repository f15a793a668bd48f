#pragma once
// The writer and reader of saved selections (table selections): per dimension, each with
// a number given once for the whole database (never handed out again), a name unique
// within its dimension without regard to case, a script or a list of values, a
// description, a hierarchy (by id) with its sort and limit flags, and a default flag that
// at most one selection of a dimension carries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class SelectionTable {
 public:
  explicit SelectionTable(sqlite3* db);

  std::vector<SelectionInfo> OfDimension(ObjectId dimension);
  std::optional<SelectionInfo> Find(int number);
  std::optional<int> Named(ObjectId dimension, std::string_view name);

  int Insert(ObjectId dimension, std::string_view name);
  // Writes everything but the number, the dimension and the name.
  void Update(const SelectionInfo& selection);
  void Rename(int number, std::string_view name);
  void Delete(int number);
  void DeleteOf(ObjectId dimension);

 private:
  std::optional<SelectionInfo> Read(Statement::Use& row);

  sqlite3* db_;
  Statement insert_, update_, clearDefault_, rename_, delete_, deleteOf_, find_, ofDimension_, named_;
};

}  // namespace divoze::store
