#pragma once
// The cursor of one data block: the current row (numbered from 1) and the current edge
// (the edge last asked about, 1 at first), and what the block holds at that position.
#include <string>

#include "Wire.h"

namespace mdlink {

class DataCursor {
 public:
  explicit DataCursor(const wire::DataBlock& block) : block_(&block) {}

  // Back to row 1; the current edge stays.
  void Rewind() { row_ = 1; }
  // Back to row 1 and edge 1, as a freshly selected block.
  void Restart();
  // To the next row; false (and no move) when the current row is the last.
  bool Next();
  int Row() const { return row_; }

  int NumEdges() const;
  int NumFields() const;
  // Edge e (from 1), or nothing; naming a valid edge makes it the current edge.
  const wire::Edge* Edge(int e) const;
  bool SelectEdge(int e);
  const wire::Edge* CurrentEdge() const { return Edge(edge_); }
  int NumCurrentEdgeValues() const;
  // The text of the current edge's value at the current row: the row's coordinate on the
  // edge when it has one, else the value parallel to the row. Nothing when neither exists.
  const std::string* EdgeValueAtRow() const;

  const wire::Field* FieldDecl(int f) const;
  // The value of field f at the current row; nothing for a bad field or no such row.
  const wire::Value* Cell(int f) const;

 private:
  const wire::Row* CurrentRow() const;
  const wire::DataBlock* block_;
  int row_ = 1;
  int edge_ = 1;
};

}  // namespace mdlink
