#pragma once
// What the store hands out: objects with their definition, and the ids that cells,
// relations and hierarchies use for objects and dimension values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace divoze::store {

using ObjectId = std::int64_t;
using ValueId = std::int64_t;
using HierarchyId = std::int64_t;

// A cell's place: one value id per dimension of its object, in the object's order (none
// for an object without dimensions).
using Coordinates = std::vector<ValueId>;

struct ObjectDefinition {
  std::string kind;      // DIMENSION, FORMULA, MODEL, PROGRAM, RELATION, VALUESET, VARIABLE
  std::string dataType;  // DECIMAL, TEXT, ...; for a relation or valueset its dimension's name
  std::vector<ObjectId> dimensions;  // dimension objects of the same database, in order
  std::optional<int> width;
  std::string storageClass;  // TEMPORARY, INPLACE, or empty for a permanent object
  std::string sparsity;      // as the definition gave it
  std::string ld;
  std::string equation;
  bool installed = false;
};

struct ObjectInfo {
  ObjectId id = 0;
  std::string name;
  ObjectDefinition definition;
  std::vector<std::string> dimensionNames;  // beside definition.dimensions
};

struct HierarchyInfo {
  HierarchyId id = 0;
  std::string name;
  std::string description;
  bool isDefault = false;
};

// A saved selection of a dimension's values: a script that computes them, or a list of
// values one a line. Its number is given once for the whole database and never again.
struct SelectionInfo {
  int number = 0;
  ObjectId dimension = 0;
  std::string name;
  bool script = false;
  std::string text;         // the script, or the values
  std::string description;
  std::optional<HierarchyId> hierarchy;
  std::string hierarchyName;  // read back beside the id; "" for none
  bool sortByHierarchy = false;
  bool limitToHierarchy = false;
  bool isDefault = false;
};

// A default relation of the system (kept in TVADMIN): an id REL<n> and what it stands
// for, by name, as the administrator set it; "" where nothing is set yet.
struct DefaultRelation {
  std::string id;
  std::string database;
  std::string dimension1;
  std::string dimension2;
  std::string relation;
};

// A value's place in a hierarchy: its parent (none at the top), its order among its
// siblings (a decimal number, 0 for none) and its level.
struct HierarchyPlace {
  std::optional<ValueId> parent;
  double order = 0;
  int level = 0;
};

}  // namespace divoze::store
