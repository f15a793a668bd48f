#pragma once
// Values inside an equation. An equation computes with NA, numbers (doubles), texts,
// Booleans and dates (day numbers); the wire's typed values are read in and written out
// at its edges, in the data type of the object or of a convert.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Wire.h"

namespace divoze::expr {

// The data types of variables and formulas, and the targets of convert.
enum class DataType { Boolean, Date, Decimal, Id, Integer, ShortDecimal, ShortInteger, Text };
// The type a word names (BOOLEAN, DATE, DECIMAL, ID, INTEGER, SHORTDECIMAL, SHORTINTEGER,
// TEXT in any case).
std::optional<DataType> DataTypeNamed(std::string_view word);
const char* DataTypeName(DataType t);

// What an operand is known to be when the equation is compiled; Any is the literal NA,
// which suits every type.
enum class Kind : std::uint8_t { Any, Number, Text, Boolean, Date };
Kind KindOf(DataType t);
const char* KindName(Kind k);  // "a number", "a text", ...

struct Scalar {
  Kind kind = Kind::Any;  // Any: NA
  double number = 0;      // Number, and Date as its day number
  bool boolean = false;
  std::string text;

  static Scalar NA() { return {}; }
  static Scalar Number(double d);  // not finite: NA
  static Scalar Text(std::string s);
  static Scalar Boolean(bool b);
  static Scalar Date(double day);
  bool na() const { return kind == Kind::Any; }
};

// convert(value, type): a value in the data type's form, NA where it has none (a text that
// is no number, a number outside the type's range).
Scalar Convert(const Scalar& v, DataType to);

Scalar FromWire(const wire::Value& v);
// The value as the wire carries the data type (NA of that type where the value has none).
wire::Value ToWire(const Scalar& v, DataType as);
// The value in its own form: numbers as Double, texts as String.
wire::Value ToWire(const Scalar& v);

}  // namespace divoze::expr
