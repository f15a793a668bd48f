/*
 * Converts values between the wire's typed form and the few kinds an equation computes with.
 * FromWire reads a cell into a Scalar, Convert reshapes it for a data type, and ToWire converts
 * once more before it writes the typed value. Numbers and dates are built by factories that answer
 * NA for what they cannot hold, so a failed conversion travels on as NA and needs no separate
 * error path.
 */
#include "Scalar.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Lexer.h"

namespace divoze::expr {

namespace {

struct TypeName {
  DataType type;
  const char* name;
};
// Both lookups between type and word scan this table, so a new data type needs a row here; without
// one it cannot be named and its name comes back empty.
constexpr TypeName kTypeNames[] = {
    {DataType::Boolean, "BOOLEAN"},   {DataType::Date, "DATE"},
    {DataType::Decimal, "DECIMAL"},   {DataType::Id, "ID"},
    {DataType::Integer, "INTEGER"},   {DataType::ShortDecimal, "SHORTDECIMAL"},
    {DataType::ShortInteger, "SHORTINTEGER"}, {DataType::Text, "TEXT"},
};

// Without a format argument, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 10 gives 10 and 12.5 gives 12.5.
std::string NumberText(double d) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

// The number a whole text spells (blanks around it allowed), if any.
std::optional<double> NumberIn(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // from_chars takes a leading minus but no plus, so the plus is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole text must be used up, so 12x is refused. from_chars also reads inf and nan, which
  // the finite test turns away.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// A whole number within [lo, hi], rounded half away from zero.
Scalar Whole(double d, double lo, double hi) {
  // Rounding comes before the range test: for a short integer 32767.4 becomes 32767 and is kept,
  // while 32767.5 becomes 32768 and gives NA.
  double r = std::round(d);
  return r < lo || r > hi ? Scalar::NA() : Scalar::Number(r);
}

// A date counts as its day number and a Boolean as 1 or 0; NA, and a text that spells no number,
// give nothing.
std::optional<double> AsNumber(const Scalar& v) {
  switch (v.kind) {
    case Kind::Number:
    case Kind::Date: return v.number;
    case Kind::Boolean: return v.boolean ? 1.0 : 0.0;
    case Kind::Text: return NumberIn(v.text);
    case Kind::Any: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<DataType> DataTypeNamed(std::string_view word) {
  for (const TypeName& t : kTypeNames)
    if (SameName(word, t.name)) return t.type;
  return std::nullopt;
}

const char* DataTypeName(DataType t) {
  for (const TypeName& n : kTypeNames)
    if (n.type == t) return n.name;
  return "";
}

// Several data types share one kind, so a Scalar does not remember whether it was an integer or a
// decimal, an ID or a text. Only Convert and ToWire, which are told the data type, make that
// difference.
Kind KindOf(DataType t) {
  switch (t) {
    case DataType::Boolean: return Kind::Boolean;
    case DataType::Date: return Kind::Date;
    case DataType::Id:
    case DataType::Text: return Kind::Text;
    case DataType::Decimal:
    case DataType::Integer:
    case DataType::ShortDecimal:
    case DataType::ShortInteger: return Kind::Number;
  }
  return Kind::Any;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Any: return "NA";
    case Kind::Number: return "a number";
    case Kind::Text: return "a text";
    case Kind::Boolean: return "a Boolean";
    case Kind::Date: return "a date";
  }
  return "";
}

// Arithmetic relies on this: a result that overflows to infinity becomes NA here, and comparisons
// never meet a NaN from such a result.
Scalar Scalar::Number(double d) {
  Scalar s;
  if (!std::isfinite(d)) return s;
  s.kind = Kind::Number;
  s.number = d;
  return s;
}

Scalar Scalar::Text(std::string t) {
  Scalar s;
  s.kind = Kind::Text;
  s.text = std::move(t);
  return s;
}

Scalar Scalar::Boolean(bool b) {
  Scalar s;
  s.kind = Kind::Boolean;
  s.boolean = b;
  return s;
}

// A day must be whole and fit 32 bits, so 1.5 gives NA. The casts to int32 in ToWire depend on
// this range.
Scalar Scalar::Date(double day) {
  Scalar s;
  if (!std::isfinite(day) || std::trunc(day) != day || day < std::numeric_limits<std::int32_t>::min() ||
      day > std::numeric_limits<std::int32_t>::max())
    return s;
  s.kind = Kind::Date;
  s.number = day;
  return s;
}

Scalar Convert(const Scalar& v, DataType to) {
  // NA stays NA for every target, so the cases below only see real values.
  if (v.na()) return v;
  switch (to) {
    case DataType::Text:
    case DataType::Id:
      switch (v.kind) {
        case Kind::Text: return v;
        case Kind::Boolean: return Scalar::Text(v.boolean ? "YES" : "NO");
        // Numbers and dates arrive here; a date is written as its day number.
        default: return Scalar::Text(NumberText(v.number));
      }
    case DataType::Boolean:
      if (v.kind == Kind::Boolean) return v;
      if (v.kind == Kind::Number) return Scalar::Boolean(v.number != 0);
      if (v.kind == Kind::Text) {
        if (SameName(v.text, "YES") || SameName(v.text, "TRUE")) return Scalar::Boolean(true);
        if (SameName(v.text, "NO") || SameName(v.text, "FALSE")) return Scalar::Boolean(false);
      }
      // A date, or a text other than the four words above, has no Boolean form.
      return Scalar::NA();
    case DataType::Date: {
      // AsNumber would turn a Boolean into day 0 or 1, so it is refused first.
      if (v.kind == Kind::Boolean) return Scalar::NA();
      std::optional<double> d = AsNumber(v);
      return d ? Scalar::Date(*d) : Scalar::NA();
    }
    case DataType::Decimal: {
      std::optional<double> d = AsNumber(v);
      return d ? Scalar::Number(*d) : Scalar::NA();
    }
    case DataType::ShortDecimal: {
      std::optional<double> d = AsNumber(v);
      // Passing through float drops the digits a single cannot hold, so 0.1 becomes about
      // 0.10000000149 and the equation computes with the value the type would store.
      return d ? Scalar::Number(static_cast<double>(static_cast<float>(*d))) : Scalar::NA();
    }
    case DataType::Integer: {
      std::optional<double> d = AsNumber(v);
      return d ? Whole(*d, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
               : Scalar::NA();
    }
    case DataType::ShortInteger: {
      std::optional<double> d = AsNumber(v);
      return d ? Whole(*d, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max())
               : Scalar::NA();
    }
  }
  return Scalar::NA();
}

// Long, Single and Double all become doubles, and ID and String both become texts. A date goes
// through the range check of Scalar::Date.
Scalar FromWire(const wire::Value& v) {
  if (v.na) return Scalar::NA();
  switch (v.type) {
    case wire::FieldType::Boolean: return Scalar::Boolean(v.boolean);
    case wire::FieldType::Date: return Scalar::Date(v.integer);
    case wire::FieldType::Long: return Scalar::Number(v.integer);
    case wire::FieldType::Single: return Scalar::Number(v.single);
    case wire::FieldType::Double: return Scalar::Number(v.dbl);
    case wire::FieldType::ID:
    case wire::FieldType::String: return Scalar::Text(v.text);
  }
  return Scalar::NA();
}

wire::Value ToWire(const Scalar& value, DataType as) {
  // Converting first brings the number into the range and precision of the target, which the casts
  // below need. An NA result still carries the wire type of the requested data type.
  Scalar v = Convert(value, as);
  switch (as) {
    case DataType::Boolean: return v.na() ? wire::Value::NA(wire::FieldType::Boolean) : wire::Value::Bool(v.boolean);
    case DataType::Date:
      return v.na() ? wire::Value::NA(wire::FieldType::Date) : wire::Value::Date(static_cast<std::int32_t>(v.number));
    case DataType::Decimal: return v.na() ? wire::Value::NA(wire::FieldType::Double) : wire::Value::Double(v.number);
    case DataType::ShortDecimal:
      return v.na() ? wire::Value::NA(wire::FieldType::Single) : wire::Value::Single(static_cast<float>(v.number));
    case DataType::Integer:
    case DataType::ShortInteger:
      return v.na() ? wire::Value::NA(wire::FieldType::Long) : wire::Value::Long(static_cast<std::int32_t>(v.number));
    case DataType::Id: return v.na() ? wire::Value::NA(wire::FieldType::ID) : wire::Value::Id(v.text);
    case DataType::Text: return v.na() ? wire::Value::NA(wire::FieldType::String) : wire::Value::String(v.text);
  }
  return wire::Value::NA(wire::FieldType::String);
}

// Without a data type to go by, NA is sent as a String NA.
wire::Value ToWire(const Scalar& v) {
  switch (v.kind) {
    case Kind::Any: return wire::Value::NA(wire::FieldType::String);
    case Kind::Number: return wire::Value::Double(v.number);
    case Kind::Text: return wire::Value::String(v.text);
    case Kind::Boolean: return wire::Value::Bool(v.boolean);
    case Kind::Date: return wire::Value::Date(static_cast<std::int32_t>(v.number));
  }
  return wire::Value::NA(wire::FieldType::String);
}

}  // namespace divoze::expr
