// The relational reach-through options (SqlOptions.h), as the SQL Setup dialog reads and
// sets them:
//   TV_NULL                              Double: the value standing for NA (NA for none)
//   TV_NULL = VALUE                      a number, or NA; refused otherwise
//   TV_SQLCAT(TV_SQLPROP 'MAXFETCH')     Double: the most records one fetch selects
//   TV_SQLCAT(TV_SQLPROP 'MAXFETCH') = N a whole number above 0; refused otherwise
// A refused assignment changes nothing.
#include <cmath>

#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "SqlOptions.h"
#include "Values.h"

namespace divoze {

namespace {

std::optional<double> Number(const wire::Value& v) {
  if (v.na) return std::nullopt;
  switch (v.type) {
    case wire::FieldType::Long: return static_cast<double>(v.integer);
    case wire::FieldType::Single: return static_cast<double>(v.single);
    case wire::FieldType::Double: return v.dbl;
    default: return std::nullopt;
  }
}

wire::Value GetNull(Exec& x, Args& a) {
  a.Expect(0, 0);
  const std::optional<double> null = RelationalNull(x.server());
  return null ? wire::Value::Double(*null) : wire::Value::NA(wire::FieldType::Double);
}

void SetNull(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  if (v.na) {
    SetRelationalNull(x.server(), std::nullopt);
    return;
  }
  const std::optional<double> n = Number(v);
  if (!n || !std::isfinite(*n)) Refuse("TV_NULL takes a number or NA, not " + ValueText(v));
  SetRelationalNull(x.server(), *n);
}

// The one catalogue property there is: TV_SQLPROP 'MAXFETCH'.
void NeedMaxFetch(Args& a) {
  a.Expect(2, 2);
  const std::optional<std::string> selector = a.Keyword(0);
  if (!selector || !SameName(*selector, "TV_SQLPROP") || !SameName(a.Text(1), "MAXFETCH"))
    Refuse("TV_SQLCAT knows only TV_SQLPROP 'MAXFETCH'");
}

wire::Value GetCatalogue(Exec& x, Args& a) {
  NeedMaxFetch(a);
  return wire::Value::Double(RelationalMaxFetch(x.server()));
}

void SetCatalogue(Exec& x, Args& a, const wire::Value& v) {
  NeedMaxFetch(a);
  const std::optional<std::int32_t> n = v.type == wire::FieldType::String ? std::nullopt : AsLong(v);
  if (!n || *n < 1) Refuse("MAXFETCH takes a whole number above 0, not " + ValueText(v));
  SetRelationalMaxFetch(x.server(), *n);
}

}  // namespace

void RegisterSqlOptionsRoom(Library& lib) {
  lib.AddProgram("TV_NULL", GetNull, SetNull);
  lib.AddProgram("TV_SQLCAT", GetCatalogue, SetCatalogue);
}

}  // namespace divoze
