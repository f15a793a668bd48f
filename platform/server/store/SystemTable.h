#pragma once
// The writer and reader of the system's own state, which only the administration database
// TVADMIN holds (tables system_state and default_relations, see Schema.h): values by key
// (the upper-cased key), and the default relations, numbered once and never again, each
// known by the id REL<number>.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class SystemTable {
 public:
  explicit SystemTable(sqlite3* db);

  std::optional<std::string> Value(std::string_view key);
  void SetValue(std::string_view key, std::string_view value);
  void RemoveValue(std::string_view key);

  std::vector<DefaultRelation> Relations();
  std::optional<DefaultRelation> Relation(std::string_view id);
  DefaultRelation AddRelation();
  // False when no relation has the id.
  bool SetRelation(const DefaultRelation& relation);
  bool DeleteRelation(std::string_view id);

  // The number of an id "REL<n>" (any case); nothing for any other text.
  static std::optional<std::int64_t> NumberOf(std::string_view id);

 private:
  sqlite3* db_;
  Statement value_, setValue_, removeValue_, relations_, relation_, addRelation_, setRelation_, deleteRelation_;
};

}  // namespace divoze::store
