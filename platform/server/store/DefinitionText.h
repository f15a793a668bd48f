#pragma once
// The short definition text that db.Define takes after the kind:
//   DIMENSION   TYPE                     e.g. TEXT, MONTH
//   VARIABLE    TYPE <DIM DIM ...>        e.g. DECIMAL <month product>
//   FORMULA     TYPE <DIM ...> EQUATION   e.g. DECIMAL <product> units * price
//   RELATION    DIM <DIM ...>             the related dimension, then its dimensions
//   VALUESET    DIM [<DIM ...>]
//   PROGRAM     [TYPE]
//   MODEL       EQUATION                  the whole text
// Every part may be left out. The dimension list takes blanks or commas between names.
#include <string>
#include <string_view>
#include <vector>

#include "StoreTypes.h"

namespace divoze::store {

struct DefinitionText {
  std::string dataType;  // upper-cased
  std::vector<std::string> dimensions;
  std::string equation;
  std::string rest;      // text the kind has no place for (a refusal, unless tolerated)
  bool unclosedList = false;
};

DefinitionText ReadDefinitionText(std::string_view kind, std::string_view text);

// The definition text of an object as ReadDefinitionText reads it back: "DECIMAL <month
// product>", a formula's equation after its list, a model's whole equation.
std::string DefinitionTextOf(const ObjectInfo& object);

}  // namespace divoze::store
