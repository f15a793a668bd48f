#pragma once
// The writer and reader of program texts (table program_lines): an object's lines,
// numbered from 1.
#include <string>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class ProgramTable {
 public:
  explicit ProgramTable(sqlite3* db);

  std::vector<std::string> Lines(ObjectId object);
  void Replace(ObjectId object, const std::vector<std::string>& lines);
  void DeleteOf(ObjectId object);

 private:
  Statement lines_, insert_, deleteOf_;
};

}  // namespace divoze::store
