#pragma once
// Compiles an equation against the attached databases: every name must be an object they
// hold, every variable, relation and formula must be taken at the dimensions the equation
// is evaluated over (or qualified: SALES(TIME 'JAN')), and every operator must get the
// types it works on. A formula the equation names is compiled in with its own equation.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Equation.h"
#include "ExprError.h"
#include "NameResolver.h"

namespace divoze::expr {

// How deep formulas may name formulas, and how large an equation may grow with them.
inline constexpr int kMaxFormulaDepth = 16;
inline constexpr std::size_t kMaxEquationNodes = 100000;

struct Scope {
  std::vector<std::string> dimensions;  // what the equation is evaluated over, in page order
  // Only check that the equation parses and that its names are objects: the dimensions of
  // what it names are not checked, and it is not evaluated over a page.
  bool free = false;
  std::optional<DataType> result;  // a formula's data type, which its equation must suit
  std::string formula;             // the formula whose equation this is; it may not name itself
};

struct Compiled {
  std::optional<Equation> equation;
  std::optional<ExprError> error;
};

Compiled Compile(std::string_view text, const Scope& scope, const NameResolver& names);

}  // namespace divoze::expr
