#pragma once
// The bounds-checked reader of payloads, shared by the decoders: every read checks what is
// left, and the first failure sticks (later reads give zeros and empty texts).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "Wire.h"

namespace wire {

// Set on a value's type byte when the value is NA.
inline constexpr std::uint8_t kNaMarker = 0x80;

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ == in_.size(); }
  const char* error() const { return error_; }

  std::uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::uint32_t U32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return v;
  }
  float F32() {
    std::uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
  double F64() {
    std::uint64_t u = U64();
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
  }
  std::string Str() { return std::string(StrView()); }
  // A text read straight into its place (no temporary copy of it is left behind).
  void StrInto(std::string& s) { s.assign(StrView()); }
  // A text's bytes where they lie in the payload.
  std::string_view StrView() {
    std::uint32_t n = U32();
    if (!Need(n)) return {};
    std::string_view s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  void Skip(std::size_t n) {
    if (Need(n)) pos_ += n;
  }
  std::size_t Pos() const { return pos_; }
  // Goes on reading at an offset already read past once (within the payload).
  void Seek(std::size_t pos) {
    if (pos <= in_.size()) pos_ = pos;
    else Fail("offset outside the payload");
  }
  // A count of items that each take at least minBytes: refused when the rest cannot hold them.
  std::uint32_t Count(std::size_t minBytes) {
    std::uint32_t n = U32();
    // n items of minBytes each fit in what is left (no overflow: n < 2^32, minBytes small).
    if (ok_ && std::uint64_t{n} * minBytes > in_.size() - pos_) Fail("count larger than the frame");
    return ok_ ? n : 0;
  }
  void Fail(const char* why) {
    if (ok_) {
      ok_ = false;
      error_ = why;
    }
  }

 private:
  bool Need(std::size_t n) {
    if (!ok_) return false;
    if (in_.size() - pos_ < n) {
      Fail("truncated payload");
      return false;
    }
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  const char* error_ = "";  // a text of the program, never of the payload
};

// Reads one value: its type byte (with the NA mark) and, unless it is NA, its bytes. V is
// Value, or a value type whose text is a view into the payload.
template <class V>
V ReadValue(Reader& r) {
  std::uint8_t t = r.U8();
  bool na = (t & kNaMarker) != 0;
  t = static_cast<std::uint8_t>(t & ~kNaMarker);
  if (!IsValidFieldType(t)) {
    r.Fail("bad field type");
    return {};
  }
  V v;
  v.type = static_cast<FieldType>(t);
  v.na = na;
  if (na) return v;
  switch (v.type) {
    case FieldType::Boolean: v.boolean = r.U8() != 0; break;
    case FieldType::Date:
    case FieldType::Long: v.integer = r.I32(); break;
    case FieldType::Single: v.single = r.F32(); break;
    case FieldType::Double: v.dbl = r.F64(); break;
    case FieldType::ID:
    case FieldType::String: v.text = r.StrView(); break;
  }
  return v;
}

}  // namespace wire
