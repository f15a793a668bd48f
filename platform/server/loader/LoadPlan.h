#pragma once
// What a text loader loads, resolved against its database: every field's target object,
// how each dimension of a variable or relation gets its value for a record, the members
// of each series, and how each field's text becomes a value. dl.genload plans a loader
// before it writes it, and the run plans it again before its first record, so that an
// object gone refuses the run with nothing changed. A refusal names the field.
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "Equation.h"
#include "FieldValues.h"
#include "LoaderSpec.h"
#include "Store.h"

namespace divoze::loader {

// A dimension's value for a record, read from a field (or built with a text variable).
struct DimensionLoad {
  std::size_t field = 0;  // in the spec's fields
  store::ObjectId dimension = 0;
  std::string name;
  bool append = false;   // a value the dimension lacks is added at its end (else refused)
  bool integer = false;  // an INTEGER dimension takes whole numbers
  TextTerm term;
  std::optional<std::string> prefix, suffix;
};

// A run-local text variable loaded from a field (the first field of a joined pair).
struct JoinLoad {
  std::size_t field = 0;
  std::size_t variable = 0;
  TextTerm term;
  std::optional<std::string> prefix, suffix;
};

// One member of a series (a field that is no series has one member without a value).
struct Member {
  Place place;
  store::ValueId value = 0;
  std::string valueText;
};

// How a number field is modified: Value, numbers and the cell of its own variable (0 where
// it holds nothing) on the two sides of one operator; or any equation over Value and the
// attached databases.
struct Modification {
  enum class Kind { Unchanged, Simple, Equation };
  struct Side {
    enum class What { Value, Number, Cell };
    What what = What::Value;
    double number = 0;
  };
  Kind kind = Kind::Unchanged;
  Side left, right;
  char op = '+';
  std::optional<expr::Equation> equation;
};

enum class DataKind { Number, Text, Boolean, Relation };

// A variable's cell, or a relation's value, read from a field or from each member of a series.
struct DataLoad {
  std::size_t field = 0;
  store::ObjectId object = 0;
  std::string name;
  DataKind kind = DataKind::Number;
  NumberType numberType = NumberType::Decimal;
  store::ObjectId relatedDimension = 0;   // a relation's values are values of this dimension
  std::vector<std::string> dimensionNames;  // the object's, in its order
  std::vector<int> coordinates;  // per dimension: the DimensionLoad giving it, or -1 for the series
  std::vector<Member> members;
  TextTerm term;  // texts
  Modification modification;  // numbers
  bool sum = false;  // numbers: the run's values at a coordinate are added up
};

struct LoadPlan {
  LoaderSpec spec;
  std::vector<JoinLoad> joins;
  std::vector<DimensionLoad> dimensions;
  std::vector<DataLoad> data;
};

// Plans the loader against db (which must be attached read/write); stores are the
// attached databases' stores, in their order, which the equations of modifications read.
LoadPlan PlanLoad(LoaderSpec spec, Database& db, const std::vector<store::Store*>& stores);

// The name a modification equation reads the field's value by.
inline constexpr const char* kFieldValueName = "VALUE";

}  // namespace divoze::loader
