#include "DataCursor.h"

namespace mdlink {

namespace {
// Counts as the interface reports them (32-bit, never negative).
int Count(std::size_t n) { return n > 0x7fffffffu ? 0x7fffffff : static_cast<int>(n); }
}  // namespace

void DataCursor::Restart() {
  row_ = 1;
  edge_ = 1;
}

bool DataCursor::Next() {
  if (static_cast<std::size_t>(row_) >= block_->rows.size()) return false;
  ++row_;
  return true;
}

int DataCursor::NumEdges() const { return Count(block_->edges.size()); }
int DataCursor::NumFields() const { return Count(block_->fields.size()); }

const wire::Edge* DataCursor::Edge(int e) const {
  if (e < 1 || static_cast<std::size_t>(e) > block_->edges.size()) return nullptr;
  return &block_->edges[static_cast<std::size_t>(e) - 1];
}

bool DataCursor::SelectEdge(int e) {
  if (!Edge(e)) return false;
  edge_ = e;
  return true;
}

int DataCursor::NumCurrentEdgeValues() const {
  const wire::Edge* edge = CurrentEdge();
  return edge ? Count(edge->values.size()) : 0;
}

const wire::Row* DataCursor::CurrentRow() const {
  if (row_ < 1 || static_cast<std::size_t>(row_) > block_->rows.size()) return nullptr;
  return &block_->rows[static_cast<std::size_t>(row_) - 1];
}

const std::string* DataCursor::EdgeValueAtRow() const {
  const wire::Edge* edge = CurrentEdge();
  if (!edge) return nullptr;
  std::size_t e = static_cast<std::size_t>(edge_) - 1;
  const wire::Row* row = CurrentRow();
  if (row && e < row->coords.size()) {
    std::size_t at = row->coords[e];
    return at < edge->values.size() ? &edge->values[at] : nullptr;
  }
  std::size_t parallel = static_cast<std::size_t>(row_) - 1;
  if (parallel < edge->values.size()) return &edge->values[parallel];
  return nullptr;
}

const wire::Field* DataCursor::FieldDecl(int f) const {
  if (f < 1 || static_cast<std::size_t>(f) > block_->fields.size()) return nullptr;
  return &block_->fields[static_cast<std::size_t>(f) - 1];
}

const wire::Value* DataCursor::Cell(int f) const {
  const wire::Row* row = CurrentRow();
  if (!row || !FieldDecl(f)) return nullptr;
  std::size_t i = static_cast<std::size_t>(f) - 1;
  return i < row->cells.size() ? &row->cells[i] : nullptr;
}

}  // namespace mdlink
