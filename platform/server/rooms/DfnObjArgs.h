#pragma once
// The thirteen arguments of VDL.DfnObj read and checked against the database they define
// in, before anything is stored:
//    1 database   2 name   3 kind   4 data type ('' none, ' ' a conjoint dimension, a
//    dimension's name for a relation, valueset or program)   5 LD   6 user visible (-1/0)
//    7 install (-1/0)   8 dimensions '<A B ... > ' or ''   9 sparsity '<TEXT>' or '' / ' '
//   10 ' TEMP ' or ' '   11 hierarchical (-1/0)   12 ' INPLACE ' or ' '   13 width or nothing
// Each check that fails refuses the define with a message naming what is wrong.
#include <string>
#include <vector>

#include "StoreTypes.h"

namespace divoze {

class Args;
class Database;
class Exec;

struct NewObject {
  std::string name;
  store::ObjectDefinition definition;      // kind, type, width, storage, sparsity, LD, installed
  std::vector<std::string> dimensions;     // as the database holds them, in order
  bool userVisible = false;
  bool hierarchical = false;
};

// At most this many dimensions.
inline constexpr std::size_t kMaxDimensions = 32;

// Reads the arguments of the definition; the equation of a formula is not read here.
NewObject ReadDfnObjArgs(Args& a, Database& db);

}  // namespace divoze
