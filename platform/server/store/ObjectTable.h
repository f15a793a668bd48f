#pragma once
// The writer and reader of objects, their dimensions in order and the names of their
// supporting objects (tables objects, object_dims, object_support). Names are matched
// by their upper-cased key.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"

namespace divoze::store {

class ObjectTable {
 public:
  explicit ObjectTable(sqlite3* db);

  std::optional<ObjectInfo> Find(std::string_view name);
  std::optional<ObjectInfo> Find(ObjectId id);
  // The id and kind alone, without the dimensions.
  std::optional<std::pair<ObjectId, std::string>> Kind(std::string_view name);

  ObjectId Insert(std::string_view name, const ObjectDefinition& definition);
  void Rename(ObjectId id, std::string_view name);
  // The definition's settings (not its kind or dimensions).
  void Update(ObjectId id, const ObjectDefinition& definition);
  void Delete(ObjectId id);

  // Names of the objects of a kind (every kind when empty), in upper-case ordinal order;
  // with visibleOnly, only those whose USERDATA property is not NO.
  std::vector<std::string> Names(std::string_view kind, bool visibleOnly);
  // Every object's upper-cased name key (in no order); those of `keys` that are taken,
  // looked up a few hundred at a time; at least the number of objects (the highest id
  // given out).
  std::vector<std::string> Keys();
  std::vector<std::string> HeldKeys(const std::vector<std::string>& keys);
  std::int64_t CountBound();
  // The objects that have the dimension among theirs.
  std::vector<ObjectId> UsersOf(ObjectId dimension);

  void SetSupport(ObjectId id, std::string_view role, std::string_view name);
  void RemoveSupport(ObjectId id, std::string_view role);
  std::vector<std::pair<std::string, std::string>> Support(ObjectId id);

 private:
  std::optional<ObjectInfo> Read(Statement::Use& row);

  sqlite3* db_;
  Statement byKey_, byId_, kindByKey_, insert_, insertDim_, rename_, delete_, deleteDims_, deleteSupport_;
  Statement dims_, names_, allNames_, visibleNames_, allVisibleNames_, usersOf_, setSupport_, support_;
  Statement keys_, heldKeys_, countBound_;
  Statement update_, removeSupport_;
};

}  // namespace divoze::store
