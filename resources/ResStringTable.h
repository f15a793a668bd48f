#pragma once
// The compiled string table, generated at build time from strings.tsv; read it through
// ResStrings.h.
#include <cstddef>

namespace resources_detail {

struct ResEntry {
  int id;
  const char16_t* text;  // UTF-16, zero-terminated
  std::size_t length;    // in UTF-16 code units, without the terminator
};

// Ascending by id, each id once.
extern const ResEntry kResEntries[];
extern const std::size_t kResEntryCount;

}  // namespace resources_detail
