#pragma once
// The equation of a number field's modification reads the field's value by the name
// Value, beside the objects of the attached databases: these wrap the engine's name and
// cell interfaces with that one name added.
#include "CellSource.h"
#include "NameResolver.h"
#include "Wire.h"

namespace divoze::loader {

class FieldValueNames : public expr::NameResolver {
 public:
  explicit FieldValueNames(const expr::NameResolver& inner) : inner_(inner) {}
  std::optional<expr::NameInfo> Resolve(std::string_view name) const override;
  std::optional<std::string> ValueOf(std::string_view object, std::string_view dimension,
                                     std::string_view value) const override {
    return inner_.ValueOf(object, dimension, value);
  }

 private:
  const expr::NameResolver& inner_;
};

// The loaded variable's own cells read as 0 where they hold nothing, so that a
// modification such as "sales + Value" adds to what is there, or starts from nothing.
class FieldValueCells : public expr::CellSource {
 public:
  FieldValueCells(expr::CellSource& inner, wire::Value value, std::string variable)
      : inner_(inner), value_(std::move(value)), variable_(std::move(variable)) {}
  std::vector<wire::Value> Cells(const std::string& object, const std::vector<expr::Point>& points) override;

 private:
  expr::CellSource& inner_;
  wire::Value value_;
  std::string variable_;
};

}  // namespace divoze::loader
