/*
 * Makes wire values and converts them to text, Booleans and whole numbers. The conversions test
 * the NA flag before the type, since an NA has a type as well, and those that can fail return
 * nothing instead of throwing.
 */
#include "Values.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Lexer.h"

namespace divoze {

wire::Value NA() { return wire::Value::NA(wire::FieldType::String); }
wire::Value Text(std::string s) { return wire::Value::String(std::move(s)); }
// Looks at the type alone, so the result of NA() counts as text.
bool IsText(const wire::Value& v) { return v.type == wire::FieldType::String || v.type == wire::FieldType::ID; }

namespace {
// Without a format, to_chars gives the fewest digits that read back as the same T, whatever the
// locale. A Single is therefore passed unwidened: 0.1 prints as 0.1, while as a double it would
// print 0.10000000149011612.
template <class T>
std::string Shortest(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("NA");
}
}  // namespace

std::string ValueText(const wire::Value& v) {
  if (v.na) return "NA";
  switch (v.type) {
    case wire::FieldType::Boolean: return v.boolean ? "YES" : "NO";
    // A Date prints its stored number, as a Long does.
    case wire::FieldType::Date:
    case wire::FieldType::Long: return std::to_string(v.integer);
    case wire::FieldType::Single: return Shortest(v.single);
    case wire::FieldType::Double: return Shortest(v.dbl);
    case wire::FieldType::ID:
    case wire::FieldType::String: return v.text;
  }
  return v.text;
}

std::optional<bool> AsBoolean(const wire::Value& v) {
  if (v.na) return std::nullopt;
  switch (v.type) {
    case wire::FieldType::Boolean: return v.boolean;
    case wire::FieldType::Long: return v.integer != 0;
    case wire::FieldType::Single: return v.single != 0.0f;
    case wire::FieldType::Double: return v.dbl != 0.0;
    case wire::FieldType::ID:
    case wire::FieldType::String:
      if (SameName(v.text, "YES") || SameName(v.text, "TRUE")) return true;
      if (SameName(v.text, "NO") || SameName(v.text, "FALSE")) return false;
      return std::nullopt;
    case wire::FieldType::Date: return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::int32_t> AsLong(const wire::Value& v) {
  if (v.na) return std::nullopt;
  double d = 0;
  if (v.type == wire::FieldType::Long) return v.integer;
  if (v.type == wire::FieldType::Double) d = v.dbl;
  else if (v.type == wire::FieldType::Single) d = v.single;
  else return std::nullopt;
  // The range is tested before the cast, which is undefined for a double outside it. 3.0 gives 3;
  // 3.5 and 2147483648.0 give nothing.
  if (!std::isfinite(d) || std::trunc(d) != d || d < std::numeric_limits<std::int32_t>::min() ||
      d > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(d);
}

}  // namespace divoze
