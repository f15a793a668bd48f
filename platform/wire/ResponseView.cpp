/*
 * Turns an encoded response into an index over its own bytes and serves texts and rows from it.
 * Parse moves the payload into the object and then runs Index, whose views and offsets refer to
 * that stored copy. Rows vary in length, so the index holds just where a block's first row starts;
 * ReadRow decodes one row and reports where the next begins. ToResponse follows that chain to
 * build an owned copy.
 */
#include "ResponseView.h"

#include <utility>

#include "WireReader.h"

namespace wire {

std::shared_ptr<const ResponseView> ResponseView::Parse(std::string payload, std::string* error) {
  // One allocation for the view and its count (the constructor is private to Parse).
  struct Made : ResponseView {};
  std::shared_ptr<ResponseView> view = std::make_shared<Made>();
  // The move must come before Index: a short string may keep its characters inside the string
  // object, so views taken earlier would point into the wrong one.
  view->payload_ = std::move(payload);
  if (!view->Index(error)) return nullptr;
  return view;
}

// One pass over the payload with the checks of DecodeResponse: it keeps the shape of every
// block and where its edge values and first row lie, and reads each row's cells only to
// check them.
bool ResponseView::Index(std::string* error) {
  Reader r(payload_);
  code_ = r.I32();
  std::uint32_t n = r.Count(4);
  for (std::uint32_t i = 0; i < n && r.ok(); ++i) args_.push_back(r.Str());
  outcome_ = r.I32();
  log_ = r.StrView();
  // A block takes at least 12 bytes, namely its edge, field and row counts of 4 bytes each. An
  // announced 10 blocks with 119 bytes left is refused before the loop starts.
  std::uint32_t nb = r.Count(12);
  for (std::uint32_t i = 0; i < nb && r.ok(); ++i) {
    BlockView& b = blocks_.emplace_back();
    std::uint32_t ne = r.Count(8);
    for (std::uint32_t e = 0; e < ne && r.ok(); ++e) {
      EdgeView& edge = b.edges.emplace_back();
      edge.name = r.StrView();
      std::uint32_t nv = r.Count(4);
      edge.values.reserve(nv);
      for (std::uint32_t k = 0; k < nv && r.ok(); ++k) {
        // The offset is that of the text's 4-byte length, not of its first character; StrView then
        // checks the text and steps past it.
        edge.values.push_back(static_cast<std::uint32_t>(r.Pos()));
        r.StrView();
      }
    }
    std::uint32_t nf = r.Count(5);
    for (std::uint32_t f = 0; f < nf && r.ok(); ++f) {
      FieldView& field = b.fields.emplace_back();
      field.name = r.StrView();
      std::uint8_t t = r.U8();
      if (!IsValidFieldType(t)) r.Fail("bad field type");
      field.type = static_cast<FieldType>(t);
    }
    // A row needs 4 bytes for its coordinate count and a type byte per field: with 3 fields that
    // is 7, so 70 remaining bytes admit at most 10 rows.
    b.rowCount = r.Count(4 + nf);
    b.firstRow = r.Pos();
    for (std::uint32_t k = 0; k < b.rowCount && r.ok(); ++k) {
      std::uint32_t nc = r.Count(4);
      r.Skip(std::size_t{4} * nc);
      for (std::uint32_t f = 0; f < nf && r.ok(); ++f) ReadValue<CellView>(r);
    }
  }
  if (r.ok() && !r.AtEnd()) r.Fail("trailing bytes after the payload");
  if (!r.ok() && error) *error = r.error();
  return r.ok();
}

std::string_view ResponseView::EdgeValue(const EdgeView& edge, std::size_t k) const {
  if (k >= edge.values.size()) return {};
  // Checked when the payload was indexed; the bounds are checked again all the same.
  std::size_t at = edge.values[k];
  // The size test comes first because payload_.size() - 4 would wrap around for a shorter payload.
  if (payload_.size() < 4 || at > payload_.size() - 4) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(payload_.data()) + at;
  // Little-endian: bytes 05 01 00 00 give 5 + 256 = 261. The top byte is widened before its shift,
  // as 0x80 or more would reach the sign bit of an int.
  std::size_t n = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::size_t>(p[3]) << 24);
  if (n > payload_.size() - at - 4) return {};
  return std::string_view(payload_).substr(at + 4, n);
}

void ResponseView::ReadRow(const BlockView& block, std::size_t at, RowView& row) const {
  Reader r(payload_);
  r.Seek(at);
  row.coords.clear();
  std::uint32_t nc = r.Count(4);
  for (std::uint32_t c = 0; c < nc && r.ok(); ++c) row.coords.push_back(r.U32());
  row.cells.clear();
  for (std::size_t f = 0; f < block.fields.size() && r.ok(); ++f) row.cells.push_back(ReadValue<CellView>(r));
  // A row with 2 coordinates and one non-NA Long takes 4 + 8 + 1 + 4 = 17 bytes, so next is at +
  // 17. Cell texts remain views into payload_ and must not outlive this object.
  row.next = r.Pos();
}

Response ResponseView::ToResponse() const {
  Response out;
  out.code = code_;
  out.args = args_;
  out.reply.outcome = outcome_;
  out.reply.log = std::string(log_);
  RowView row;
  for (const BlockView& b : blocks_) {
    DataBlock& block = out.reply.blocks.emplace_back();
    for (const EdgeView& e : b.edges) {
      Edge& edge = block.edges.emplace_back();
      edge.name = std::string(e.name);
      for (std::size_t k = 0; k < e.values.size(); ++k) edge.values.emplace_back(EdgeValue(e, k));
    }
    for (const FieldView& f : b.fields) block.fields.push_back(Field{std::string(f.name), f.type});
    std::size_t at = b.firstRow;
    for (std::uint32_t k = 0; k < b.rowCount; ++k) {
      ReadRow(b, at, row);
      at = row.next;
      Row& decoded = block.rows.emplace_back();
      decoded.coords = row.coords;
      for (const CellView& c : row.cells) {
        Value v;
        v.type = c.type;
        v.na = c.na;
        v.boolean = c.boolean;
        v.integer = c.integer;
        v.single = c.single;
        v.dbl = c.dbl;
        v.text = std::string(c.text);
        decoded.cells.push_back(std::move(v));
      }
    }
  }
  return out;
}

}  // namespace wire
