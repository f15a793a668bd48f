#pragma once
// The interchange file (a JXF file): objects of a database as text, one record a line, so
// that an import gives back the objects as they were. The format:
//
//   TOLVAR-JXF <TAB> 1 <TAB> database         first line: the format, its version, and the
//                                             database the objects came from
//   records, one a line, fields separated by TAB
//   END <TAB> count                           last line: the number of records above it
//
// Every line ends in LF. In a field, \\ stands for a backslash, \t for a TAB, \n for a
// line feed and \r for a carriage return; a field that is exactly \- has no value (a
// label, a parent or a width that is not there). No other byte is changed: the texts are
// the database's bytes.
//
// Records (each belongs to the OBJECT before it):
//   OBJECT name kind dataType width storageClass sparsity installed(0|1)
//   DIMENSIONS dim ...                  once, before any CELL
//   LD text | EQUATION text             each at most once
//   SUPPORT role name | PROPERTY key value
//   VALUE value shortLabel longLabel    a dimension's values, in order
//   HIERARCHY name description default(0|1), then its LEVEL level name and
//   PLACE value parent order level      records (a dimension's, after its values)
//   CELL coordinate ... value           a variable's cell or a relation's value: one value
//                                       text per dimension, then I<whole number>,
//                                       R<real> or T<text> (a relation's is a T)
//   LINE text                           the object's text, line by line
//
// Reading checks the whole file before it hands anything over: a file that is not a JXF
// file, of a later version, cut short, or with a record out of place is refused with the
// line at fault.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ObjectImage.h"

namespace divoze::jxf {

inline constexpr std::string_view kMagic = "TOLVAR-JXF";
inline constexpr int kVersion = 1;

// Builds the text of a file: the first line at once, then each object, then Finish.
class Writer {
 public:
  explicit Writer(std::string_view database);
  void Add(const store::ObjectImage& object);
  // The whole text, with its last line.
  std::string Finish();

 private:
  void Record(std::string_view tag, std::initializer_list<std::optional<std::string_view>> fields);
  void Field(std::string_view text);

  std::string out_;
  std::size_t records_ = 0;
};

struct Contents {
  std::string database;
  std::vector<store::ObjectImage> objects;
};

// Reads a whole file. With namesOnly, each object keeps only its name and kind (every
// record is still checked, but not against the others). The message on failure names the
// line ("line 12: ...").
std::optional<std::string> Read(std::string_view text, Contents& out, bool namesOnly = false);

}  // namespace divoze::jxf
