#pragma once
// A compiled equation: its names resolved and its types checked, the formulas it names
// taken in, ready to be evaluated a page at a time (Evaluator.h).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Scalar.h"

namespace divoze::expr {

// Where the value of one dimension comes from when a page is evaluated.
struct Slot {
  enum class From { Page, Fixed, None };
  From from = From::None;  // None: the equation is not evaluated over it (parse only)
  std::size_t index = 0;   // Page: the dimension's place in the page's points
  std::string value;       // Fixed: a qualifier's value
};

// One use of a variable or relation: the object and where each of its dimensions' values
// come from.
struct CellRef {
  std::string object;
  std::vector<Slot> slots;         // one per dimension of the object, in its order
  std::optional<DataType> as;      // the object's data type, when it has one
};

struct Node {
  enum class Op {
    Constant, Cell, DimensionValue, Negate, Chain, Add, Subtract, Multiply, Divide,
    Eq, Ne, Lt, Le, Gt, Ge, If, NaFill, Convert,
  };
  Op op = Op::Constant;
  Kind kind = Kind::Any;   // what it gives
  Scalar constant;         // Constant
  std::size_t ref = 0;     // Cell: an index into Equation::refs
  Slot slot;               // DimensionValue
  DataType to = DataType::Text;  // Convert
  std::vector<Node> args;
  std::vector<Op> chain;   // Chain: args[0] chain[0] args[1] ..., each Add, Subtract, Multiply or Divide
};

struct Equation {
  std::vector<std::string> dimensions;  // a page's points hold one value of each, in this order
  std::optional<DataType> result;       // the values come out in this type (else in their own)
  Node root;
  std::vector<CellRef> refs;
};

}  // namespace divoze::expr
