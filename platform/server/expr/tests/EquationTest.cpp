// The equation language end to end: text -> the value at a point, or the error with its
// line and word, over a small outdoor-shop fixture.
#include <gtest/gtest.h>

#include <charconv>
#include <map>

#include "Compiler.h"
#include "EquationParser.h"
#include "Evaluator.h"
#include "Lexer.h"

namespace divoze::expr {
namespace {

using wire::Value;

// An in-memory resolver whose maps are keyed by upper-case name, so keys put into values directly
// must be in upper case too.
struct FakeNames : NameResolver {
  std::map<std::string, NameInfo> objects;
  std::map<std::string, std::vector<std::string>> values;

  void Add(ObjectKind kind, std::string name, std::string type, std::vector<std::string> dims = {},
           std::string equation = {}) {
    objects[UpperCase(name)] = NameInfo{kind, name, std::move(type), std::move(dims), std::move(equation)};
  }
  std::optional<NameInfo> Resolve(std::string_view name) const override {
    auto it = objects.find(UpperCase(name));
    return it == objects.end() ? std::nullopt : std::optional<NameInfo>(it->second);
  }
  // Returns the spelling held, not the one asked for: 'feb' comes back as FEB, which FakeCells
  // needs because it matches points exactly. The object is ignored, so a dimension has the same
  // values everywhere.
  std::optional<std::string> ValueOf(std::string_view, std::string_view dim, std::string_view value) const override {
    auto it = values.find(UpperCase(dim));
    if (it != values.end())
      for (const std::string& v : it->second)
        if (SameName(v, value)) return v;
    return std::nullopt;
  }
};

// Answers from a map and counts, per object, the calls made and the points asked for, which lets a
// test check how cells are read as well as the result.
struct FakeCells : CellSource {
  std::map<std::string, std::map<Point, Value>> cells;
  std::map<std::string, int> calls;
  std::map<std::string, std::size_t> pointsAsked;

  std::vector<Value> Cells(const std::string& object, const std::vector<Point>& points) override {
    ++calls[object];
    pointsAsked[object] += points.size();
    std::vector<Value> out;
    for (const Point& p : points) {
      // An object without data gets an empty map here, so all its points come back NA.
      auto& held = cells[object];
      auto it = held.find(p);
      out.push_back(it == held.end() ? Value::NA(wire::FieldType::Double) : it->second);
    }
    return out;
  }
};

// The shop: units sold by month and product, prices and labels by product.
struct Shop {
  FakeNames names;
  FakeCells cells;
  // The data has gaps the cases depend on: no units for FEB and CANOE, a CANOE price of 0 to
  // divide by, and no stock flag or supplier for CANOE. LOOPA and LOOPB name each other, BROKEN
  // does not parse, and REPORT is a program and has no value.
  Shop() {
    names.Add(ObjectKind::Dimension, "TIME", "TEXT");
    names.Add(ObjectKind::Dimension, "PRODUCT", "TEXT");
    names.Add(ObjectKind::Dimension, "VENDOR", "TEXT");
    names.values = {{"TIME", {"JAN", "FEB"}}, {"PRODUCT", {"TENT", "CANOE"}}, {"VENDOR", {"KESTREL"}}};
    names.Add(ObjectKind::Variable, "UNITS", "DECIMAL", {"TIME", "PRODUCT"});
    names.Add(ObjectKind::Variable, "PRICE", "DECIMAL", {"PRODUCT"});
    names.Add(ObjectKind::Variable, "LABEL", "TEXT", {"PRODUCT"});
    names.Add(ObjectKind::Variable, "INSTOCK", "BOOLEAN", {"PRODUCT"});
    names.Add(ObjectKind::Relation, "SUPPLIER", "VENDOR", {"PRODUCT"});
    // The line-end hyphen follows an operator and only joins the lines, so revenue at JAN and TENT
    // is 10 * 5 = 50.
    names.Add(ObjectKind::Formula, "REVENUE", "DECIMAL", {"TIME", "PRODUCT"}, "units * -\nprice");
    names.Add(ObjectKind::Formula, "HALFPRICE", "DECIMAL", {"PRODUCT"}, "price / 2");
    names.Add(ObjectKind::Formula, "LOOPA", "DECIMAL", {"PRODUCT"}, "loopb + 1");
    names.Add(ObjectKind::Formula, "LOOPB", "DECIMAL", {"PRODUCT"}, "loopa");
    names.Add(ObjectKind::Formula, "BROKEN", "DECIMAL", {}, "1 +");
    names.Add(ObjectKind::Program, "REPORT", "");
    cells.cells["UNITS"] = {{{"JAN", "TENT"}, Value::Double(10)},
                            {{"FEB", "TENT"}, Value::Double(12)},
                            {{"JAN", "CANOE"}, Value::Double(4)}};
    cells.cells["PRICE"] = {{{"TENT"}, Value::Double(5)}, {{"CANOE"}, Value::Double(0)}};
    cells.cells["LABEL"] = {{{"TENT"}, Value::String("Tent")}, {{"CANOE"}, Value::String("Canoe")}};
    cells.cells["INSTOCK"] = {{{"TENT"}, Value::Bool(true)}};
    cells.cells["SUPPLIER"] = {{{"TENT"}, Value::String("KESTREL")}};
  }
};

// The form shows the type as well as the value: a Long gets a # and a String gets quotes, so 3 as
// an integer reads #3 and cannot be mistaken for the Double 3.
std::string Show(const Value& v) {
  if (v.na) return "NA";
  switch (v.type) {
    case wire::FieldType::Boolean: return v.boolean ? "YES" : "NO";
    case wire::FieldType::Long: return "#" + std::to_string(v.integer);
    case wire::FieldType::Double: {
      char buf[64];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.dbl);
      return std::string(buf, ec == std::errc() ? end : buf);
    }
    case wire::FieldType::String: return "'" + v.text + "'";
    default: return "?";
  }
}

const std::vector<std::string> kShopDims = {"TIME", "PRODUCT"};

Scope Over(std::vector<std::string> dims) {
  Scope s;
  s.dimensions = std::move(dims);
  return s;
}

// One row of the table below. The defaults give an equation over TIME and PRODUCT with no result
// type, so most rows need only the text and what is expected.
struct Case {
  const char* text;
  const char* expected;  // the value at (JAN, TENT), or the start of the error text
  std::vector<std::string> dims = kShopDims;
  bool free = false;
  std::optional<DataType> result = std::nullopt;
};

TEST(Equation, TextGivesValueOrErrorWithLineAndWord) {
  const Scope product = Over({"PRODUCT"});
  // With units 10 and price 5, revenue + halfprice is 50 + 2.5 = 52.5, and -units + 1e1 / 4 is -10
  // + 2.5 = -7.5. A hyphen at a line's end still subtracts in units and price (10 - 5 = 5), but
  // after the * it only joins the lines (10 * 5 = 50). As an Integer result, units / 4 is 2.5 and
  // rounds away from zero to #3. Error rows quote the word as written, so a text literal shows its
  // own quotes inside those of the message.
  const std::vector<Case> cases = {
      // operators, precedence and NA
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3 - -1", "10"},
      {"-units + 1e1 / 4", "-7.5"},
      {"NA * 2", "NA"},
      {"units(time 'FEB', product 'CANOE') + 1", "NA"},  // no such cell
      {"units / 0", "NA"},
      {"units(product 'CANOE') / price(product 'CANOE')", "NA"},
      {"nafill(units(time 'FEB', product 'CANOE'), 0) + units", "10"},
      // comparisons and if
      {"if units gt 5 then 'many' else 'few'", "'many'"},
      {"if NA eq 1 then 1 else 2", "NA"},
      {"label = 'Tent'", "YES"},
      {"instock ne yes", "NO"},
      {"units >= 10", "YES"},
      // names: qualified, dimensions, relations, formulas
      {"UNITS(TIME 'feb')", "12"},
      {"convert(time, text)", "'JAN'"},
      {"supplier eq 'KESTREL'", "YES"},
      {"revenue + halfprice", "52.5"},
      // convert and the time-series words
      {"convert('12.5', decimal) * 2", "25"},
      {"convert('dozen', decimal)", "NA"},
      {"convert(units, text)", "'10'"},
      {"convert(NA, DECIMAL)", "NA"},
      {"convert(-2.5, integer)", "-3"},
      {"convert(40000, shortinteger)", "NA"},
      {"convert('Yes', boolean)", "YES"},
      {"lag(units, 1, time) + 1", "NA"},
      {"movingtotal(units, 1, 3, time)", "NA"},
      {"'it\\'s'", "'it's'"},
      // hyphen-continued lines
      {"units -\nprice", "5"},
      {"if units gt 5 -\r\nthen 1 --\nelse 2", "1"},
      {"units * -  \nprice", "50"},
      // results in the formula's own type
      {"units / 4", "#3", kShopDims, false, DataType::Integer},
      {"label", "'Tent'", kShopDims, false, DataType::Text},
      {"'abc'", "line 1 at ''abc''", kShopDims, false, DataType::Decimal},
      // syntax errors
      {"", "line 1:"},
      {"1 +", "line 1 at '+'"},
      {"units -", "line 1 at '-'"},
      {"(1 + 2", "line 1 at '2'"},
      {"units price", "line 1 at 'price'"},
      {"1 lt 2 lt 3", "line 1 at 'lt'"},
      {"if units gt 1 then 1", "line 1 at '1'"},
      {"'open\n+ 1", "line 1 at ''open'"},
      {"units # 2", "line 1 at '#'"},
      {"2x", "line 1 at '2x'"},
      // names and types
      {"units + bogus", "line 1 at 'bogus'"},
      {"units +\n\n   bogus", "line 3 at 'bogus'"},
      {"report + 1", "line 1 at 'report'"},
      {"lag + 1", "line 1 at 'lag'"},
      {"price(time 'JAN')", "line 1 at 'time'"},
      {"units(time 'MAR')", "line 1 at ''MAR''"},
      {"units + label", "line 1 at '+'"},
      {"yes lt no", "line 1 at 'lt'"},
      {"if units then 1 else 2", "line 1 at 'if'"},
      {"if yes then 1 else 'a'", "line 1 at 'if'"},
      {"convert(1, money)", "line 1 at 'money'"},
      {"loopa", "line 1 at 'loopa'"},
      {"1 +\nbroken", "line 2 at 'broken'"},
      // what the equation is evaluated over
      {"units", "line 1 at 'units'", product.dimensions},
      {"time", "line 1 at 'time'", product.dimensions},
      {"revenue", "line 1 at 'revenue'", product.dimensions},
      {"units(time 'JAN') + halfprice", "12.5", product.dimensions},
      {"units * time", "line 1 at '*'", {}, true},  // free: names need only exist
      {"units * 2", "NA", {}, true},
      {"abc", "line 1 at 'abc'", {}, true},
  };
  for (const Case& c : cases) {
    // A new shop for each row keeps cells and counters from carrying over.
    Shop shop;
    Scope scope{c.dims, c.free, c.result, {}};
    Compiled compiled = Compile(c.text, scope, shop.names);
    std::string got;
    if (compiled.error) {
      got = compiled.error->Text();
    } else {
      Point at;
      // The point follows the order of the row's dimensions. With no dimensions it is empty, yet
      // the page still holds one point, so there is one value to show.
      for (const std::string& d : c.dims) at.push_back(d == "TIME" ? "JAN" : "TENT");
      got = Show(EvaluatePage(*compiled.equation, {at}, shop.cells).at(0));
    }
    // Only the start is compared, so an error row fixes the line and the word and leaves the
    // wording of the message free.
    EXPECT_EQ(got.substr(0, std::string(c.expected).size()), c.expected) << "equation: " << c.text << "\n got: " << got;
  }
}

// The equation uses units three times, once through revenue, yet a single call must serve them
// all.
TEST(Equation, PageReadsEachObjectOnceWhateverItsUses) {
  Shop shop;
  Compiled c = Compile("units + units(time 'FEB') + nafill(revenue, -1) + price", Over(kShopDims), shop.names);
  ASSERT_FALSE(c.error) << c.error->Text();
  std::vector<Point> page = {{"JAN", "TENT"}, {"FEB", "TENT"}, {"JAN", "CANOE"}, {"FEB", "CANOE"}};
  std::vector<std::string> shown;
  for (const Value& v : EvaluatePage(*c.equation, page, shop.cells)) shown.push_back(Show(v));
  // At JAN and TENT the sum is 10 + 12 + 50 + 5 = 77, and at FEB 12 + 12 + 60 + 5 = 89. Both CANOE
  // points are NA because units for FEB and CANOE has no cell; nafill covers only revenue, not the
  // whole sum.
  EXPECT_EQ(shown, (std::vector<std::string>{"77", "89", "NA", "NA"}));
  // REVENUE does not appear, since the formula is worked out from units and price and is not read
  // as cells.
  EXPECT_EQ(shop.cells.calls, (std::map<std::string, int>{{"PRICE", 1}, {"UNITS", 1}}));
  EXPECT_EQ(shop.cells.pointsAsked["UNITS"], 4u);  // the FEB points are asked once
  // Four page points hold only two different products, and price depends on the product alone.
  EXPECT_EQ(shop.cells.pointsAsked["PRICE"], 2u);
}

TEST(Equation, CyclesAndDeepNestingAreRefusedLongSumsAreNot) {
  Shop shop;
  Scope own = Over({"PRODUCT"});
  // Tells the compiler which formula the text belongs to. The stored HALFPRICE does not name
  // itself, so the cycle can only be noticed through this field.
  own.formula = "HALFPRICE";
  Compiled self = Compile("halfprice + 1", own, shop.names);
  ASSERT_TRUE(self.error);
  EXPECT_NE(self.error->message.find("names itself"), std::string::npos) << self.error->Text();

  // One parenthesis more than the limit, so the nesting is refused although the brackets balance.
  std::string deep(kMaxEquationDepth + 1, '(');
  deep += "1" + std::string(kMaxEquationDepth + 1, ')');
  Compiled nested = Compile(deep, Over(kShopDims), shop.names);
  ASSERT_TRUE(nested.error);
  EXPECT_NE(nested.error->message.find("too deeply"), std::string::npos);

  // The 20000 terms alternate between minus 2 and plus 1, 10000 of each, so the result is 10 -
  // 20000 + 10000 = -9990. A chain is held as one flat node and evaluated in a loop, so its length
  // does not count as depth. Every other operator is a hyphen at a line's end, which here must
  // stay a minus.
  std::string sum = "units";
  for (int i = 0; i < 20000; ++i) sum += i % 2 ? " + 1" : " -\n2";
  Compiled longSum = Compile(sum, Over(kShopDims), shop.names);
  ASSERT_FALSE(longSum.error) << longSum.error->Text();
  EXPECT_EQ(Show(EvaluatePage(*longSum.equation, {{"JAN", "TENT"}}, shop.cells).at(0)), "-9990");
}

}  // namespace
}  // namespace divoze::expr
