#pragma once
// The writer and reader of cells (table cells). A cell belongs to a variable (its value:
// a number or a text) or to a relation (its target: a value id of the relation's
// dimension), and sits at coordinates of value ids, kept as one key whose byte order is
// the numeric order of the ids: cells written in the order of their coordinates go to
// the end of the index, and the cells of a value are found from that index.
#include <optional>
#include <string>
#include <vector>

#include "Statement.h"
#include "StoreTypes.h"
#include "Wire.h"

namespace divoze::store {

class CellTable {
 public:
  explicit CellTable(sqlite3* db);

  // Sets a variable's cell; NA removes it (a cell not there reads as NA).
  void Set(ObjectId object, const Coordinates& at, const wire::Value& value);
  wire::Value Get(ObjectId object, const Coordinates& at);
  // One value per coordinates given, in their order.
  std::vector<wire::Value> Page(ObjectId object, const std::vector<Coordinates>& page);

  // A relation's value at the coordinates; none removes it.
  void SetTarget(ObjectId object, const Coordinates& at, std::optional<ValueId> target);
  std::vector<std::optional<ValueId>> Targets(ObjectId object, const std::vector<Coordinates>& page);

  // Removes every cell that has the value as a coordinate or as its target (the value
  // must still be in its dimension).
  void DeleteWithValue(ValueId value);
  void DeleteOf(ObjectId object);
  std::int64_t Count(ObjectId object);

 private:
  // Removes the object's cells whose coordinate at the position (from 0) is the value.
  void DeleteAtPosition(ObjectId object, std::size_t position, ValueId value);

  Statement putValue_, putTarget_, get_, getTarget_, deleteAt_;
  Statement dimensionOf_, placesOf_, firstFrom_, deleteRange_, deleteWithTarget_, deleteOf_, count_;
};

// The key of coordinates: each value id as 8 bytes, the most significant first.
Blob CoordinatesKey(const Coordinates& at);
Coordinates ParseCoordinatesKey(const Blob& key);

}  // namespace divoze::store
