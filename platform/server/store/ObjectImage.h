#pragma once
// Everything a database keeps of one object, written with names and texts instead of ids,
// so that it can leave its file and be made again in another database: the definition,
// the supporting names, the properties, a dimension's values (with their labels) and
// hierarchies, a variable's cells, a relation's values, and the lines of its text.
//
// Texts are the database's bytes as they are: nothing is recoded on the way.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace divoze::store {

// A cell's value as the file keeps it: a whole number, a real or a text.
struct CellValue {
  enum class Kind { Integer, Real, Text };
  Kind kind = Kind::Text;
  std::int64_t integer = 0;
  double real = 0.0;
  std::string text;
  bool operator==(const CellValue&) const = default;
};

struct ValueImage {
  std::string value;
  std::optional<std::string> shortLabel;
  std::optional<std::string> longLabel;
  bool operator==(const ValueImage&) const = default;
};

// A value's place in a hierarchy, by value texts.
struct PlaceImage {
  std::string value;
  std::optional<std::string> parent;
  int order = 0;
  int level = 0;
  bool operator==(const PlaceImage&) const = default;
};

struct HierarchyImage {
  std::string name;
  std::string description;
  bool isDefault = false;
  std::vector<std::pair<int, std::string>> levels;
  std::vector<PlaceImage> places;
  bool operator==(const HierarchyImage&) const = default;
};

// A variable's cell, or a relation's value: the value texts of the object's dimensions
// in their order, and the value (for a relation a text: a value of its dimension).
struct CellImage {
  std::vector<std::string> coords;
  CellValue value;
  bool operator==(const CellImage&) const = default;
};

struct ObjectImage {
  std::string name;
  std::string kind;      // DIMENSION, FORMULA, MODEL, PROGRAM, RELATION, VALUESET, VARIABLE
  std::string dataType;  // for a relation or a valueset the name of its dimension
  std::vector<std::string> dimensions;
  std::optional<int> width;
  std::string storageClass;
  std::string sparsity;
  std::string ld;
  std::string equation;
  bool installed = false;
  std::vector<std::pair<std::string, std::string>> support;     // role, name
  std::vector<std::pair<std::string, std::string>> properties;  // key, value
  std::vector<ValueImage> values;
  std::vector<HierarchyImage> hierarchies;
  std::vector<CellImage> cells;
  std::vector<std::string> lines;
  bool operator==(const ObjectImage&) const = default;
};

// The dimensions an object cannot be made without: its own, and the dimension a relation
// or a valueset takes its values from.
inline std::vector<std::string> NeededDimensions(const ObjectImage& image) {
  std::vector<std::string> dims = image.dimensions;
  if ((image.kind == "RELATION" || image.kind == "VALUESET") && !image.dataType.empty())
    dims.push_back(image.dataType);
  return dims;
}

}  // namespace divoze::store
