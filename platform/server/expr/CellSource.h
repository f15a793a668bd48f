#pragma once
// Where evaluation reads the data of the variables and relations an equation names.
#include <string>
#include <vector>

#include "Wire.h"

namespace divoze::expr {

// A point: one value text per dimension of an object, in the object's order.
using Point = std::vector<std::string>;

class CellSource {
 public:
  virtual ~CellSource() = default;
  // The object's cells at the points, one value per point (NA where it holds none, or the
  // point names a value its dimension lacks). Evaluation asks once per object per page.
  virtual std::vector<wire::Value> Cells(const std::string& object, const std::vector<Point>& points) = 0;
};

}  // namespace divoze::expr
