#pragma once
// The cursor of one data block: the current row (numbered from 1) and the current edge
// (the edge last asked about, 1 at first), and what the block holds at that position. The
// cursor reads its rows from the response as it arrived, one row at a time, and keeps the
// response alive.
#include <cstddef>
#include <memory>
#include <string_view>

#include "ResponseView.h"

namespace mdlink {

class DataCursor {
 public:
  DataCursor(std::shared_ptr<const wire::ResponseView> reply, std::size_t block);

  // Back to row 1; the current edge stays.
  void Rewind();
  // Back to row 1 and edge 1, as a freshly selected block.
  void Restart();
  // To the next row; false (and no move) when the current row is the last.
  bool Next();
  int Row() const { return row_; }

  int NumEdges() const { return Count(block_->edges.size()); }
  int NumFields() const { return Count(block_->fields.size()); }
  // Edge e (from 1), or nothing; naming a valid edge makes it the current edge.
  const wire::EdgeView* Edge(int e) const {
    if (e < 1 || static_cast<std::size_t>(e) > block_->edges.size()) return nullptr;
    return &block_->edges[static_cast<std::size_t>(e) - 1];
  }
  bool SelectEdge(int e) {
    if (!Edge(e)) return false;
    edge_ = e;
    return true;
  }
  const wire::EdgeView* CurrentEdge() const { return Edge(edge_); }
  int NumCurrentEdgeValues() const {
    const wire::EdgeView* edge = CurrentEdge();
    return edge ? Count(edge->values.size()) : 0;
  }
  // The text of the current edge's value at the current row: the row's coordinate on the
  // edge when it has one, else the value parallel to the row. False when neither exists.
  bool EdgeValueAtRow(std::string_view& text) const;

  const wire::FieldView* FieldDecl(int f) const {
    if (f < 1 || static_cast<std::size_t>(f) > block_->fields.size()) return nullptr;
    return &block_->fields[static_cast<std::size_t>(f) - 1];
  }
  // The value of field f at the current row; nothing for a bad field or no such row.
  const wire::CellView* Cell(int f) const {
    if (!HasRow() || !FieldDecl(f)) return nullptr;
    std::size_t i = static_cast<std::size_t>(f) - 1;
    return i < current_.cells.size() ? &current_.cells[i] : nullptr;
  }

 private:
  // Counts as the interface reports them (32-bit, never negative).
  static int Count(std::size_t n) { return n > 0x7fffffffu ? 0x7fffffff : static_cast<int>(n); }
  bool HasRow() const { return row_ >= 1 && static_cast<std::size_t>(row_) <= block_->rowCount; }
  void ReadFirstRow();

  std::shared_ptr<const wire::ResponseView> reply_;
  const wire::BlockView* block_;
  int row_ = 1;
  int edge_ = 1;
  wire::RowView current_;  // row row_, when there is one
};

}  // namespace mdlink
