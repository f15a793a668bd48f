/*
 * Walks one block's rows forward, decoding each into current_, whose next position is where the
 * following read starts; going back therefore means rereading from the first row.
 */
#include "DataCursor.h"

#include <utility>

namespace mdlink {

DataCursor::DataCursor(std::shared_ptr<const wire::ResponseView> reply, std::size_t block)
    : reply_(std::move(reply)), block_(&reply_->blocks()[block]) {
  ReadFirstRow();
}

void DataCursor::ReadFirstRow() {
  row_ = 1;
  if (HasRow()) reply_->ReadRow(*block_, block_->firstRow, current_);
}

void DataCursor::Rewind() { ReadFirstRow(); }

void DataCursor::Restart() {
  ReadFirstRow();
  edge_ = 1;
}

bool DataCursor::Next() {
  if (static_cast<std::size_t>(row_) >= block_->rowCount) return false;
  reply_->ReadRow(*block_, current_.next, current_);
  ++row_;
  return true;
}

bool DataCursor::EdgeValueAtRow(std::string_view& text) const {
  const wire::EdgeView* edge = CurrentEdge();
  if (!edge) return false;
  std::size_t e = static_cast<std::size_t>(edge_) - 1;
  std::size_t at = static_cast<std::size_t>(row_) - 1;  // the value parallel to the row
  // On row 3 with coords {0, 1}, edge 2 takes value index 1, while edge 3 has no coordinate and
  // keeps index 2.
  if (HasRow() && e < current_.coords.size()) at = current_.coords[e];
  if (at >= edge->values.size()) return false;
  text = reply_->EdgeValue(*edge, at);
  return true;
}

}  // namespace mdlink
