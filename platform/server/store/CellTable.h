#pragma once
// The writer and reader of cells (tables cells and cell_coords). A cell belongs to a
// variable (its value: a number or a text) or to a relation (its target: a value id of
// the relation's dimension), and sits at coordinates of value ids. cell_coords lists,
// for each value id, the cells it is a coordinate of, so that deleting a value finds its
// cells from the index.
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

  // Removes every cell that has the value as a coordinate or as its target.
  void DeleteWithValue(ValueId value);
  void DeleteOf(ObjectId object);
  std::int64_t Count(ObjectId object);

 private:
  // Lists the cell under each of its coordinates (those it is listed under already stay).
  void IndexCell(std::int64_t cell, const Coordinates& at);
  void RemoveAt(ObjectId object, const std::string& key);
  // Removes cells given by id and coordinates key, with their cell_coords rows.
  void Remove(const std::vector<std::pair<std::int64_t, std::string>>& cells);
  std::vector<std::pair<std::int64_t, std::string>> Collect(Statement& s, std::int64_t id);

  sqlite3* db_;
  Statement putValue_, putTarget_, insertCoord_, get_, getTarget_;
  Statement find_, deleteCell_, deleteCoord_, withValue_, withTarget_, ofObject_, count_;
};

// The text key of coordinates: the value ids joined by ','.
std::string CoordinatesKey(const Coordinates& at);
Coordinates ParseCoordinatesKey(const std::string& key);

}  // namespace divoze::store
