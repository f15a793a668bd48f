#pragma once
// The writer and reader of dimension values (table dim_values): each value has a stable
// id, a position within its dimension (from 1, in the order appended), its text as
// given, an upper-cased key (values are matched without regard to case) and its short
// and long labels. Appending finds the next position from the index, never by reading
// the dimension.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class ValueTable {
 public:
  explicit ValueTable(sqlite3* db);

  // Appends the values the dimension does not hold yet; returns how many were added.
  int Append(ObjectId dimension, const std::vector<std::string>& values);
  // Appends one value at the dimension's end; its id, or nothing when the dimension holds
  // it already.
  std::optional<ValueId> AppendOne(ObjectId dimension, std::string_view value);
  std::optional<ValueId> Find(ObjectId dimension, std::string_view value);
  std::optional<std::string> Text(ValueId id);
  std::optional<ObjectId> DimensionOf(ValueId id);
  // The dimension's values in position order: texts, or ids with their texts.
  std::vector<std::string> Texts(ObjectId dimension);
  std::vector<std::pair<ValueId, std::string>> Entries(ObjectId dimension);
  // The first `limit` values' texts, and the number of values counted up to `limit`: both
  // read no further into a large dimension.
  std::vector<std::string> FirstTexts(ObjectId dimension, std::int64_t limit);
  std::int64_t CountUpTo(ObjectId dimension, std::int64_t limit);

  void Rename(ValueId id, std::string_view value);
  void Delete(ValueId id);
  void DeleteOf(ObjectId dimension);

  void SetLabels(ValueId id, std::optional<std::string> shortLabel, std::optional<std::string> longLabel);
  std::pair<std::optional<std::string>, std::optional<std::string>> Labels(ValueId id);

 private:
  Statement lastPosition_, insert_, find_, text_, dimensionOf_, entries_, rename_, delete_, deleteOf_;
  Statement setLabels_, labels_, firstTexts_, countUpTo_;
  sqlite3* db_;
};

}  // namespace divoze::store
