#pragma once
// The records of a text data file, read as a stream: one record per line (LF or CR LF;
// the last line may lack its line end), numbered from 1. A record longer than
// kMaxRecordBytes is not held: the reader steps over it and says so.
//
// A delimited record is split into fields by three delimiters, each one character or
// none: a field that opens with the start delimiter is a text field and runs to the end
// delimiter (a doubled end delimiter inside it is one character of the text); any other
// field runs to the next general delimiter. With no general delimiter the whole record is
// one field. The sample and the run split with this one splitter.
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divoze::loader {

inline constexpr std::size_t kMaxRecordBytes = 1u << 20;

class LineReader {
 public:
  // Why the file cannot be read ("does not exist", "is a directory", "cannot be read:
  // ..."), or nothing when it opens.
  static std::optional<std::string> Check(const std::filesystem::path& file);
  explicit LineReader(const std::filesystem::path& file);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool ok() const { return f_ != nullptr; }
  // The next record into line, without its line end; false at the end of the file. When
  // the record is too long, tooLong is set and line is left empty.
  bool Next(std::string& line, bool& tooLong);
  // The number of the record Next gave last (0 before the first).
  std::int64_t number() const { return number_; }
  // A read failure met on the way (the reader then ends).
  const std::optional<std::string>& error() const { return error_; }

 private:
  bool Fill();

  std::FILE* f_ = nullptr;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  std::int64_t number_ = 0;
  std::optional<std::string> error_;
};

struct Delimiters {
  std::string start, end, general;  // each empty or one character
};

// Splits a record into out (cleared first). An error text when a text field is not closed.
std::optional<std::string> SplitRecord(std::string_view record, const Delimiters& d, std::vector<std::string>& out);

}  // namespace divoze::loader
