/*
 * Lets an equation read a field's value under one added name and passes requests for other names
 * to the wrapped resolver or cell source.
 */
#include "FieldEquation.h"

#include "LoadPlan.h"
#include "Lexer.h"

namespace divoze::loader {

std::optional<expr::NameInfo> FieldValueNames::Resolve(std::string_view name) const {
  // Tested first, so it hides a database object of the same name.
  if (SameName(name, kFieldValueName)) return expr::NameInfo{expr::ObjectKind::Variable, kFieldValueName, "DECIMAL", {}, {}};
  return inner_.Resolve(name);
}

std::vector<wire::Value> FieldValueCells::Cells(const std::string& object, const std::vector<expr::Point>& points) {
  if (SameName(object, kFieldValueName)) return std::vector<wire::Value>(points.size(), value_);
  std::vector<wire::Value> cells = inner_.Cells(object, points);
  // Only the loaded variable gets zeros; empty cells of other objects stay NA.
  if (SameName(object, variable_))
    for (wire::Value& v : cells)
      if (v.na) v = wire::Value::Double(0);
  return cells;
}

}  // namespace divoze::loader
