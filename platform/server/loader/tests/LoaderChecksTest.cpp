// What the text loader's drops and data-property dialogs ask the server, against a real
// database: object data types and dimensions, the count of a series' values, and whether a
// modification's operand compiles.
#include <gtest/gtest.h>

#include "Lexer.h"
#include "LoaderFixture.h"

namespace divoze {

namespace {

using LoaderChecks = LoaderFixture;

// The variable rate is defined without dimensions, for the empty list in the second table. An
// unknown name, and one holding a quote, must give an empty value.
TEST_F(LoaderChecks, DataTypesAndDimensionsOfTheObjectsADropMaps) {
  ASSERT_EQ(Run("call db.Define('SALES', 'rate', 'VARIABLE', 'DECIMAL')").outcome, 0);
  const struct {
    const char* fetch;
    wire::Value value;
  } types[] = {
      {"Obj(data 'units')", wire::Value::String("INTEGER")},
      {"Obj(data 'LABEL')", wire::Value::String("TEXT")},
      {"Obj(data 'instock')", wire::Value::String("BOOLEAN")},
      {"Obj(data 'year')", wire::Value::String("INTEGER")},
      {"Obj(data 'product')", wire::Value::String("TEXT")},
      {"Obj(data, Obj(data 'prodline'))", wire::Value::String("TEXT")},  // the relation's dimension region
      {"Obj(data 'nosuch')", wire::Value{}},
      {"Obj(data 'it\\'s')", wire::Value{}},
  };
  for (const auto& t : types) EXPECT_EQ(FirstValue(Run(std::string("fetch ") + t.fetch)), t.value) << t.fetch;
  // The relation's data type is the name of a dimension, so it is compared as a name; the nested
  // Obj call above follows it one step further to that dimension's own type.
  EXPECT_TRUE(SameName(FirstValue(Run("fetch Obj(data 'prodline')")).text, "region"));

  // The lists are compared in order, so product must come before time. For rate the call must
  // still succeed and return no rows.
  const struct {
    const char* object;
    std::vector<std::string> dims;
  } dims[] = {{"units", {"product", "time"}}, {"SALES", {"product"}}, {"rate", {}}};
  for (const auto& d : dims) {
    const wire::Reply r = Run(Director(std::string("Call Vdl.Obj('dims','") + d.object + "')"));
    ASSERT_EQ(r.outcome, 0) << r.log;
    EXPECT_EQ(ListRows(r), d.dims) << d.object;
  }
}

TEST_F(LoaderChecks, TestLimitCountsTheValuesASeriesNames) {
  // One value holds a quote and one a backslash, so the region case below shows that escaped
  // characters in a series reach the stored values.
  ASSERT_EQ(Run("call db.AddValues('SALES', 'region', 'O\\'NEIL', 'back\\\\slash')").outcome, 0);
  const struct {
    const char* dimension;
    const char* values;  // as the user types them
    int count;
  } cases[] = {
      {"time", "'JAN' to 'MAR'", 3},
      {"TIME", "'feb' to 'feb'", 1},
      {"time", "'JAN' to 'FEB', 'MAY' to 'JUN'", 4},
      {"time", "'FEB', 'APR' 'JUN'", 3},
      {"time", "MAR", 1},
      {"time", "'XYZ'", 0},
      {"time", "'JAN' to 'XYZ'", 0},
      {"time", "'MAR' to 'JAN'", 0},
      {"time", "'JAN' to", 0},
      {"time", "'JAN", 0},
      {"region", "'O\\'NEIL', 'back\\\\slash'", 2},
      {"units", "'JAN'", 0},
      {"nosuch", "'JAN'", 0},
  };
  // A series that cannot be read counts as 0 and the fetch still succeeds, so outcome is expected
  // to be 0 for the bad cases too. Ranges add up: JAN to FEB and MAY to JUN are 2 + 2 = 4.
  for (const auto& c : cases) {
    const wire::Reply r = Run(std::string("fetch dl.testlimit(") + Quote(c.dimension) + ", " + Quote(c.values) + ")");
    EXPECT_EQ(r.outcome, 0) << r.log;
    EXPECT_EQ(FirstValue(r), wire::Value::Long(c.count)) << c.values;
  }
  // A loader's series reads its values the same way.
  EXPECT_EQ(GenLoad("L1", "STRUCTURED", " Field 1  product= value - - \n Field 2 ACROSS time 'MAR' to 'JAN':  units= value"),
            "ERROR: Field 2 (units): MAR to JAN runs backwards: JAN comes before MAR in dimension time\n");
}

// The verdict outlives the command that made it: parse runs in one request and info reads it in
// the next. Each fetch must therefore directly follow its own parse.
TEST_F(LoaderChecks, ParseCompilesAnOperandForTheNextInfoFetch) {
  const struct {
    const char* text;
    bool parseable;
  } cases[] = {
      {"1000", true}, {"1*2", true}, {"units", true}, {"sales * 2", true},
      {"abc", false}, {"1 +", false}, {"label + 1", false}, {"", false},
  };
  // A text that does not compile is no error of parse itself: outcome stays 0 and the log empty,
  // and only parseable tells. The false cases come after the true ones, so a verdict left over
  // from an earlier text would show.
  for (const auto& c : cases) {
    const wire::Reply parsed = Run(Director(std::string("parse ") + Quote(c.text)));
    EXPECT_EQ(parsed.outcome, 0);
    EXPECT_EQ(parsed.log, "") << c.text;
    EXPECT_EQ(FirstValue(Run("fetch info(parse, parseable)")), wire::Value::Bool(c.parseable)) << c.text;
  }
  // A keyword other than parseable must fail instead of giving an empty value.
  EXPECT_NE(Run("fetch info(parse, other)").outcome, 0);
}

}  // namespace

}  // namespace divoze
