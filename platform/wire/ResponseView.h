#pragma once
// A response read where it lies: the payload is checked whole, as DecodeResponse checks it,
// and kept; texts are views into it, and the rows of a block are read one at a time when a
// reader comes to them. A large reply thus costs its payload and four bytes per edge value,
// not a decoded copy of every row.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Wire.h"

namespace wire {

// One cell as it travels: texts (String and ID) point into the payload.
struct CellView {
  FieldType type = FieldType::String;
  bool na = true;
  bool boolean = false;
  std::int32_t integer = 0;  // Long and Date
  float single = 0.0f;
  double dbl = 0.0;
  std::string_view text;
};

struct FieldView {
  std::string_view name;
  FieldType type = FieldType::String;
};

struct EdgeView {
  std::string_view name;
  std::vector<std::uint32_t> values;  // where each value's text starts in the payload
};

struct BlockView {
  std::vector<EdgeView> edges;
  std::vector<FieldView> fields;
  std::uint32_t rowCount = 0;
  std::size_t firstRow = 0;  // where row 1 starts in the payload
};

// One row, read from the payload: a cell per field and the row's edge coordinates.
struct RowView {
  std::vector<CellView> cells;
  std::vector<std::uint32_t> coords;
  std::size_t next = 0;  // where the following row starts
};

class ResponseView {
 public:
  // The response held in payload, or nothing (and the reason in error) when it is not one.
  static std::shared_ptr<const ResponseView> Parse(std::string payload, std::string* error = nullptr);

  ResponseView(const ResponseView&) = delete;
  ResponseView& operator=(const ResponseView&) = delete;

  std::int32_t code() const { return code_; }
  const std::vector<std::string>& args() const { return args_; }
  std::int32_t outcome() const { return outcome_; }
  std::string_view log() const { return log_; }
  const std::vector<BlockView>& blocks() const { return blocks_; }

  // Value k (from 0) of an edge of this response.
  std::string_view EdgeValue(const EdgeView& edge, std::size_t k) const;
  // Reads the row of `block` that starts at `at` (firstRow, or an earlier row's next) into
  // row, reusing its storage.
  void ReadRow(const BlockView& block, std::size_t at, RowView& row) const;

  // Everything decoded, as DecodeResponse gives it.
  Response ToResponse() const;

 private:
  ResponseView() = default;
  bool Index(std::string* error);

  std::string payload_;
  std::int32_t code_ = 0;
  std::vector<std::string> args_;
  std::int32_t outcome_ = 0;
  std::string_view log_;
  std::vector<BlockView> blocks_;
};

}  // namespace wire
