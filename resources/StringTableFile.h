#pragma once
// The text form of the string table (strings.tsv) and its translation into C++ source.
// Plain C++: the build runs it as a host tool before Qt is involved.
//
// Format: one entry a line, "ID<TAB>TEXT", ids strictly ascending; TEXT is everything after
// the first tab (blanks included) with the escapes \t, \n and \\; empty lines and lines that
// start with '#' are skipped; a CR before the line feed is ignored.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace strtable {

inline constexpr int kFirstId = 1001;
inline constexpr int kLastId = 8502;

struct Entry {
  int id = 0;
  std::string text;  // UTF-8, escapes decoded
};

struct ParseResult {
  std::vector<Entry> entries;
  int errorLine = 0;  // 1-based line of the first fault; 0 when the file is sound
  std::string error;  // what is wrong on that line
  bool ok() const { return error.empty(); }
};

// Reads a whole table. Stops at the first fault: a line without an id and a tab, an id
// outside kFirstId..kLastId or not above the one before, an unknown escape, a raw tab or
// control character in the text, or text that is not UTF-8.
ParseResult ParseStringTable(std::string_view file);

// A u"..." literal holding utf8 (valid UTF-8) as UTF-16, every character outside printable
// ASCII written as an escape; *units receives the length in UTF-16 code units.
std::string Utf16Literal(std::string_view utf8, std::size_t* units);

// The C++ source that defines the compiled table (see ResStringTable.h).
std::string TableSource(const std::vector<Entry>& entries);

}  // namespace strtable
