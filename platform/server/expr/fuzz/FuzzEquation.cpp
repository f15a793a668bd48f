// Any equation text is compiled or refused with its line and word, and a compiled one
// evaluates over a page, never trusting the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Compiler.h"
#include "Evaluator.h"
#include "Lexer.h"

namespace {

using namespace divoze::expr;

// A fixed set of names covering dimensions, variables, a relation, formulas and a program. F and G
// name each other, so an equation that uses either leads the compiler into a cycle.
struct Names : NameResolver {
  std::optional<NameInfo> Resolve(std::string_view name) const override {
    std::string n = divoze::UpperCase(name);
    if (n == "D") return NameInfo{ObjectKind::Dimension, "D", "TEXT", {}, {}};
    if (n == "N") return NameInfo{ObjectKind::Dimension, "N", "INTEGER", {}, {}};
    if (n == "V") return NameInfo{ObjectKind::Variable, "V", "DECIMAL", {"D", "N"}, {}};
    if (n == "T") return NameInfo{ObjectKind::Variable, "T", "TEXT", {"D"}, {}};
    if (n == "R") return NameInfo{ObjectKind::Relation, "R", "D", {"N"}, {}};
    if (n == "F") return NameInfo{ObjectKind::Formula, "F", "DECIMAL", {"D"}, "v(n '1') * 2 + g"};
    if (n == "G") return NameInfo{ObjectKind::Formula, "G", "DECIMAL", {"D"}, "if t eq 'x' then f else 1"};
    if (n == "P") return NameInfo{ObjectKind::Program, "P", "", {}, {}};
    return std::nullopt;
  }
  // Any value one byte long exists in every dimension, so '1' is found and '12' is not; both
  // outcomes are within easy reach of short inputs.
  std::optional<std::string> ValueOf(std::string_view, std::string_view, std::string_view value) const override {
    return value.size() == 1 ? std::optional<std::string>(value) : std::nullopt;
  }
};

// T answers with the point's first value as text. Other objects answer with the number of values
// in the point, so V, asked with two, gives 2.
struct Page : CellSource {
  std::vector<wire::Value> Cells(const std::string& object, const std::vector<Point>& points) override {
    std::vector<wire::Value> out;
    for (const Point& p : points)
      out.push_back(object == "T" ? wire::Value::String(p.empty() ? "" : p[0]) : wire::Value::Double(static_cast<double>(p.size())));
    return out;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  Names names;
  Scope scope;
  scope.dimensions = {"D", "N"};
  Compiled c = Compile(in, scope, names);
  // Equal flags mean that both or neither of equation and error are set; exactly one is required.
  if (c.equation.has_value() == c.error.has_value()) __builtin_trap();
  if (c.equation) {
    Page cells;
    // Each point lists its values in the order of scope.dimensions, D and then N.
    std::vector<Point> page = {{"a", "1"}, {"b", "2"}};
    // The evaluator owes one value for each point, whatever the equation.
    if (EvaluatePage(*c.equation, page, cells).size() != page.size()) __builtin_trap();
  }
  return 0;
}
