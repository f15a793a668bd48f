/*
 * Decides whether a table can be shown whole, and maps edge positions to an object's dimensions. A
 * View keeps the dimensions in the object's order and a separate list of which one stands where,
 * so swapping edges touches only that list. PagePoints walks rows and columns by position, and
 * PointAt puts each value back into the object's order.
 */
#include "TableView.h"

#include <utility>

namespace divoze::table {

Fit FitOf(const std::vector<std::int64_t>& valueCounts) {
  if (valueCounts.size() > kMaxDimensions) return Fit::TooManyDimensions;
  std::int64_t cells = 1;
  bool big = false;
  for (std::int64_t n : valueCounts) {
    // An empty dimension outranks size, so the loop goes on after a big one: counts 5000 and 0
    // give NoValues. No dimensions at all leave one cell, which is Whole.
    if (n <= 0) return Fit::NoValues;
    if (n > kMaxDimensionValues) big = true;
    // Each factor is at most kMaxDimensionValues + 1 and the product stops past kMaxCells,
    // so it never overflows.
    if (!big && cells <= kMaxCells) cells *= n;
  }
  return big || cells > kMaxCells ? Fit::TooBig : Fit::Whole;
}

View::View(std::vector<Dimension> dimensions) : dims_(std::move(dimensions)) {
  for (std::size_t i = 0; i < dims_.size(); ++i) at_.push_back(i);
}

const Dimension& View::At(int position) const { return dims_[at_[static_cast<std::size_t>(position - 1)]]; }

void View::Swap(int from, int to) {
  std::swap(at_[static_cast<std::size_t>(from - 1)], at_[static_cast<std::size_t>(to - 1)]);
}

expr::Point View::PointAt(const std::vector<std::string>& byPosition) const {
  expr::Point point(dims_.size());
  // After Swap(1, 2) at_ is {1, 0}, so the value for position 1 lands in point[1]. Positions
  // without a value keep an empty entry.
  for (std::size_t p = 0; p < at_.size() && p < byPosition.size(); ++p) point[at_[p]] = byPosition[p];
  return point;
}

std::vector<expr::Point> View::PagePoints(const std::vector<std::string>& pageValues) const {
  std::vector<expr::Point> points;
  if (dims_.empty()) {
    points.emplace_back();
    return points;
  }
  std::vector<std::string> byPosition(dims_.size());
  // Index 2 is position 3, the first page dimension; these values stay fixed while rows and
  // columns change.
  for (std::size_t p = 2; p < dims_.size() && p - 2 < pageValues.size(); ++p) byPosition[p] = pageValues[p - 2];
  if (dims_.size() == 1) {
    for (const std::string& v : At(1).values) {
      byPosition[0] = v;
      points.push_back(PointAt(byPosition));
    }
    return points;
  }
  const std::vector<std::string>& columns = At(1).values;
  const std::vector<std::string>& rows = At(2).values;
  points.reserve(columns.size() * rows.size());
  for (const std::string& r : rows) {
    byPosition[1] = r;
    for (const std::string& c : columns) {
      byPosition[0] = c;
      points.push_back(PointAt(byPosition));
    }
  }
  return points;
}

}  // namespace divoze::table
