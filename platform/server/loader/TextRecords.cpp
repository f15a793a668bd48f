/*
 * Reads a data file in blocks, hands out its lines and splits a line into fields. Next takes bytes
 * from the shared buffer between pos_ and end_ and calls Fill when they run out, so a line may
 * span several blocks. A failure to open or read is kept in error_, and Next then runs out of data
 * as at the end of the file; callers must look at error() to tell the two apart. SplitRecord keeps
 * no state between records.
 */
#include "TextRecords.h"

#include <cerrno>
#include <cstring>

namespace divoze::loader {

namespace {
constexpr std::size_t kBufferBytes = 64 * 1024;
}

std::optional<std::string> LineReader::Check(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::string("does not exist");
  if (std::filesystem::is_directory(file, ec)) return std::string("is a directory");
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return std::string("cannot be read: ") + std::strerror(errno);
  std::fclose(f);
  return std::nullopt;
}

LineReader::LineReader(const std::filesystem::path& file) : f_(std::fopen(file.c_str(), "rb")), buffer_(kBufferBytes) {
  if (!f_) error_ = std::string("cannot be read: ") + std::strerror(errno);
}

LineReader::~LineReader() {
  if (f_) std::fclose(f_);
}

bool LineReader::Fill() {
  if (!f_) return false;
  pos_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), f_);
  if (end_ == 0 && std::ferror(f_)) error_ = std::string("cannot be read: ") + std::strerror(errno);
  return end_ > 0;
}

bool LineReader::Next(std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool any = false;
  std::size_t length = 0;
  for (;;) {
    if (pos_ >= end_ && !Fill()) break;
    // Set even for an empty line, which counts as a record. A file ending in a line end gives no
    // extra record, as the next call finds no byte.
    any = true;
    const char* start = buffer_.data() + pos_;
    const void* lf = std::memchr(start, '\n', end_ - pos_);
    const std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : end_ - pos_;
    length += n;
    // length keeps growing over later blocks, so once past the limit the rest of the line is
    // skipped without being stored.
    if (length > kMaxRecordBytes + 1) {  // one byte more for a CR before the LF
      tooLong = true;
      line.clear();
    } else {
      line.append(start, n);
    }
    pos_ += n;
    if (lf) {
      ++pos_;
      break;
    }
  }
  if (!any) return false;
  if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
  // The loop let one extra byte through; if it was not a CR, the record is still one byte too
  // long.
  if (!tooLong && line.size() > kMaxRecordBytes) {
    tooLong = true;
    line.clear();
  }
  if (tooLong) line.shrink_to_fit();
  ++number_;
  return true;
}

std::optional<std::string> SplitRecord(std::string_view record, const Delimiters& d, std::vector<std::string>& out) {
  out.clear();
  if (d.general.empty()) {
    out.emplace_back(record);
    return std::nullopt;
  }
  const char general = d.general[0];
  const bool texts = !d.start.empty();
  const char open = texts ? d.start[0] : '\0';
  // Without an end delimiter, the start delimiter also closes the text.
  const char close = d.end.empty() ? open : d.end[0];
  std::size_t i = 0;
  for (;;) {
    std::string field;
    if (texts && i < record.size() && record[i] == open) {
      const std::size_t opened = i++;
      bool closed = false;
      while (i < record.size()) {
        const char c = record[i++];
        if (c != close) {
          field.push_back(c);
          continue;
        }
        // With ' around texts and a comma between fields, 'it''s',5 gives it's and 5. When the
        // closing and general delimiters are the same character, a second one separates fields
        // instead.
        if (i < record.size() && record[i] == close && close != general) {
          field.push_back(close);
          ++i;
          continue;
        }
        closed = true;
        break;
      }
      if (!closed)
        return "field " + std::to_string(out.size() + 1) + " opens a text at character " + std::to_string(opened + 1) +
               " that is never closed";
      // Whatever stands between the closing delimiter and the next field belongs to it.
      while (i < record.size() && record[i] != general) field.push_back(record[i++]);
    } else {
      while (i < record.size() && record[i] != general) field.push_back(record[i++]);
    }
    out.push_back(std::move(field));
    // Checked before the delimiter is stepped over, so "a," gives "a" and an empty field, and an
    // empty record gives one empty field.
    if (i >= record.size()) break;
    ++i;  // the general delimiter
  }
  return std::nullopt;
}

}  // namespace divoze::loader
