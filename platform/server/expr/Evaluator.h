#pragma once
// Evaluates a compiled equation over a page of points at once. Each variable and relation
// it names is read with one CellSource call for the whole page, however often the
// equation names it and however many points the page holds. NA goes through every
// operator and comparison; a division by zero, and any result that is no finite number,
// gives NA.
#include <vector>

#include "CellSource.h"
#include "Equation.h"
#include "Wire.h"

namespace divoze::expr {

// The equation's value at each point of the page. A point holds one value of each of the
// equation's dimensions, in their order. The values are typed as the equation's result
// type, or else as they come (numbers as Double, texts as String).
std::vector<wire::Value> EvaluatePage(const Equation& eq, const std::vector<Point>& page, CellSource& cells);

}  // namespace divoze::expr
