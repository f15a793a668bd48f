#pragma once
// The data table of one table slot: an object's dimensions, the values of each that the
// table shows, and which dimension stands at each edge position (1 across, 2 down, 3 to 6
// the page dimensions). A one-dimensional object has only position 1; an object without
// dimensions has none. The rules here read nothing of a database: the room (LibTable)
// fills a view from the store and reads the cells of the points it gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CellSource.h"

namespace divoze::table {

inline constexpr std::size_t kMaxDimensions = 6;
// Past either limit a table is too big to show whole: every dimension then shows its
// first kLimitedValues values.
inline constexpr std::int64_t kMaxCells = 100000;
inline constexpr std::int64_t kMaxDimensionValues = 1000;
inline constexpr std::size_t kLimitedValues = 40;

enum class Fit { Whole, NoValues, TooManyDimensions, TooBig };
// How an object with dimensions of these value counts can be tabled. A count above
// kMaxDimensionValues may stand for any larger one.
Fit FitOf(const std::vector<std::int64_t>& valueCounts);

struct Dimension {
  std::string name;
  std::vector<std::string> values;  // those the table shows, in the dimension's order
};

class View {
 public:
  // The dimensions in the object's order, placed at positions 1..n in that order.
  explicit View(std::vector<Dimension> dimensions);

  std::size_t Count() const { return dims_.size(); }
  bool ValidPosition(int position) const { return position >= 1 && static_cast<std::size_t>(position) <= Count(); }
  // The dimension at a valid position.
  const Dimension& At(int position) const;
  // Swaps the dimensions at two valid positions.
  void Swap(int from, int to);

  // The points of a page, each in the object's dimension order: with one dimension its
  // values in order; with two or more every column (position 1) of the first row
  // (position 2), then of the next row, the page dimensions (positions 3 on) at
  // `pageValues`, one for each; without dimensions one point.
  std::vector<expr::Point> PagePoints(const std::vector<std::string>& pageValues) const;
  // One point from a value for each position 1..n, in the object's dimension order.
  expr::Point PointAt(const std::vector<std::string>& byPosition) const;

 private:
  std::vector<Dimension> dims_;
  std::vector<std::size_t> at_;  // at_[p - 1]: the index in dims_ of the dimension at position p
};

}  // namespace divoze::table
