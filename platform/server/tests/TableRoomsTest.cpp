// The data table program VT against the SALES database of the dictionary fixture (units
// DECIMAL <month product> with cells at JAN26/Tents 120 and FEB26/Canoes 4.5, price
// SHORTDECIMAL <product>, revenue = units * price, product.area AREA <product>, scratch
// TEXT without dimensions), through the Director as the administrator sends them.
#include "DictionaryFixture.h"
#include "Lexer.h"
#include "TableView.h"
#include "Values.h"

namespace divoze {
namespace {

class server_Table : public DictionaryFixture {
 protected:
  // Runs the command, which must succeed with an empty log.
  wire::Reply Ok(const std::string& command) {
    wire::Reply r = D(command);
    EXPECT_EQ(r.outcome, 0) << command;
    EXPECT_EQ(r.log, "") << command;
    return r;
  }
  // The values of a dimension at a position (the log names it).
  std::vector<std::string> DimValues(const std::string& command) {
    const wire::Reply r = D(command);
    EXPECT_EQ(r.outcome, 0) << command;
    return Rows(r);
  }
  // The cells of a page reply as texts ("NA" for none), row-major.
  static std::vector<std::string> Cells(const wire::Reply& r) {
    std::vector<std::string> out;
    if (r.blocks.empty()) return out;
    for (const wire::Row& row : r.blocks[0].rows) out.push_back(ValueText(row.cells.at(0)));
    return out;
  }
  // The cell of a variable at values in its dimensions' order, read from the store.
  wire::Value CellAt(const std::string& object, const std::vector<std::string>& values) {
    const store::ObjectInfo o = *Sales().Object(object);
    store::Coordinates at;
    for (std::size_t i = 0; i < values.size(); ++i) at.push_back(*Sales().ValueIdOf(o.definition.dimensions[i], values[i]));
    return Sales().Cells(o.id, {at}).at(0);
  }
  void Define(const std::string& name, const std::string& kind, const std::string& definition) {
    ASSERT_EQ(Run("call db.Define('SALES', '" + name + "', '" + kind + "', '" + definition + "')").log, "");
  }
  void AddValues(const std::string& dim, int count, const std::string& prefix) {
    for (int first = 1; first <= count; first += 500) {
      std::string args;
      for (int i = first; i <= count && i < first + 500; ++i) args += ", '" + prefix + std::to_string(i) + "'";
      ASSERT_EQ(Run("call db.AddValues('SALES', '" + dim + "'" + args + ")").log, "");
    }
  }
};

TEST_F(server_Table, ValidateAnswersTheStatusTokenAndTheDimensionCount) {
  Define("empty", "DIMENSION", "TEXT");
  Define("bare", "VARIABLE", "DECIMAL <month empty>");
  for (const char* d : {"d1", "d2", "d3", "d4", "d5", "d6", "d7"}) {
    Define(d, "DIMENSION", "TEXT");
    AddValues(d, 2, std::string(d) + "v");
  }
  Define("seven", "VARIABLE", "DECIMAL <d1 d2 d3 d4 d5 d6 d7>");
  Define("long", "DIMENSION", "TEXT");
  AddValues("long", 1001, "v");
  Define("tall", "VARIABLE", "DECIMAL <long month>");
  for (const char* d : {"w1", "w2", "w3"}) {
    Define(d, "DIMENSION", "TEXT");
    AddValues(d, 50, std::string(d) + "v");  // 125,000 cells in all
  }
  Define("wide", "VARIABLE", "DECIMAL <w1 w2 w3>");

  const struct {
    const char* name;
    const char* log;
    int dims;
  } cases[] = {
      {"units", "", 2},     {"revenue", "", 2},         {"product.area", "", 1},       {"scratch", "", 0},
      {"bare", "**NO_STATUS**\n", 2}, {"seven", "**TOO_MANY_DIMS**\n", 7}, {"tall", "**TOO_BIG**\n", 2},
      {"wide", "**TOO_BIG**\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const wire::Reply r = D(std::string("Call vt.Validate('") + c.name + "')");
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(r.log, c.log);
    EXPECT_EQ(Value(r).integer, c.dims);
  }
  EXPECT_EQ(D("Call vt.Validate('product')").log,
            "ERROR: PRODUCT is a DIMENSION: only variables, formulas and relations are tabled\n");
  EXPECT_EQ(D("Call vt.Validate('nosuch')").log, "ERROR: no attached database holds nosuch\n");

  // Too big: every dimension shows its first 40 values, however few it has.
  Ok("call vt.initialize(1,'tall')");
  EXPECT_EQ(DimValues("call vt.FetchDimVals(1,1)").size(), 40u);
  EXPECT_EQ(DimValues("call vt.FetchDimVals(1,1)").back(), "v40");
  EXPECT_EQ(DimValues("call vt.FetchDimVals(1,2)"), (std::vector<std::string>{"JAN26", "FEB26"}));
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(1)")).size(), 80u);
  // What cannot be tabled takes no slot.
  EXPECT_EQ(D("call vt.initialize(2,'seven')").log, "ERROR: SEVEN has more than 6 dimensions: it cannot be tabled\n");
  EXPECT_EQ(D("call vt.FetchDimVals(2,1)").log, "ERROR: table slot 2 holds no table (vt.initialize first)\n");
}

TEST_F(server_Table, PagesComeRowMajorTypedWithBothEdgesAndFollowARotation) {
  Ok("call vt.initialize(1,'units')");
  const wire::Reply across = D("call vt.FetchDimVals(1,1)");
  EXPECT_EQ(across.blocks.at(0).edges.at(0).name, "MONTH");
  EXPECT_EQ(Rows(across), (std::vector<std::string>{"JAN26", "FEB26"}));
  EXPECT_EQ(D("call vt.FetchDimVals(1,2)").log, "PRODUCT\n");  // the log names the dimension

  wire::Reply page = Ok("Call vt.FetchPageData(1)");
  const wire::DataBlock& b = page.blocks.at(0);
  ASSERT_EQ(b.edges.size(), 2u);
  EXPECT_EQ(b.edges[0].values, (std::vector<std::string>{"JAN26", "FEB26"}));
  EXPECT_EQ(b.edges[1].values, (std::vector<std::string>{"Tents", "Canoes", "Sportswear"}));
  EXPECT_EQ(b.fields.at(0).type, wire::FieldType::Double);
  // Rows: Tents JAN26, Tents FEB26, Canoes JAN26, ...
  EXPECT_EQ(Cells(page), (std::vector<std::string>{"120", "NA", "NA", "4.5", "NA", "NA"}));
  EXPECT_EQ(b.rows[3].coords, (std::vector<std::uint32_t>{1, 1}));
  EXPECT_EQ(b.rows[2].cells[0], wire::Value::NA(wire::FieldType::Double));

  Ok("call VT.Rotate(1,'1','2')");
  page = Ok("Call vt.FetchPageData(1)");
  EXPECT_EQ(page.blocks.at(0).edges[0].name, "PRODUCT");
  EXPECT_EQ(Cells(page), (std::vector<std::string>{"120", "NA", "NA", "NA", "4.5", "NA"}));
  EXPECT_EQ(D("call vt.FetchDimVals(1,1)").log, "PRODUCT\n");

  // A position the table lacks is refused and changes nothing.
  EXPECT_EQ(D("call VT.Rotate(1,'1','3')").log, "ERROR: position 3 is not a position of this table (1 to 2)\n");
  EXPECT_EQ(D("call VT.Rotate(1,'0','1')").log, "ERROR: position 0 is not a position of this table (1 to 2)\n");
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(1)"))[4], "4.5");
  EXPECT_EQ(D("Call vt.FetchPageData(1,'Tents')").log,
            "ERROR: table UNITS has 0 page dimensions, and 1 page values came\n");

  // One dimension: its values on edge 1; none: one cell and no edge.
  Ok("call vt.initialize(2,'price')");
  Ok("call db.SetData('SALES', 'price', 'PRODUCT=Canoes', 640)");
  page = Ok("Call vt.FetchPageData(2)");
  EXPECT_EQ(page.blocks.at(0).edges.size(), 1u);
  EXPECT_EQ(page.blocks.at(0).fields.at(0).type, wire::FieldType::Single);
  EXPECT_EQ(Cells(page), (std::vector<std::string>{"NA", "640", "NA"}));
  Ok("call vt.initialize(3,'scratch')");
  page = Ok("Call vt.FetchPageData(3)");
  EXPECT_TRUE(page.blocks.at(0).edges.empty());
  EXPECT_EQ(page.blocks.at(0).fields.at(0).type, wire::FieldType::String);
  EXPECT_EQ(Cells(page), (std::vector<std::string>{"NA"}));
  EXPECT_EQ(D("call vt.FetchDimVals(3,1)").log, "ERROR: position 1 is not a position of this table (1 to 0)\n");
}

TEST_F(server_Table, AFormulaIsEvaluatedFromWhatTheDatabaseHoldsAtEachFetch) {
  Ok("call vt.initialize(1,'revenue')");
  Ok("call db.SetData('SALES', 'price', 'PRODUCT=Tents', 2)");
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(1)")), (std::vector<std::string>{"240", "NA", "NA", "NA", "NA", "NA"}));
  Ok("call db.SetData('SALES', 'price', 'PRODUCT=Canoes', 10)");
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(1)"))[3], "45");
  // A new equation under the same name is the one the next page shows.
  Ok("call vdl.DictChange('DELETE', 'SALES', 'REVENUE')");
  Define("revenue", "FORMULA", "DECIMAL <month product> units + 1");
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(1)")), (std::vector<std::string>{"121", "NA", "NA", "5.5", "NA", "NA"}));
  EXPECT_EQ(D("Call vt.ChangeData(1,'REVENUE', '1', 'JAN26' 'Tents' '' '' '' '' )").log,
            "ERROR: REVENUE is a formula: its values come from its equation and cannot be changed\n");
}

TEST_F(server_Table, AChangeLandsWhereThePositionsNameItInTheObjectsType) {
  for (const char* d : {"a", "b", "c", "e", "f", "g"}) {
    Define(d, "DIMENSION", "TEXT");
    AddValues(d, 2, d);
  }
  Define("six", "VARIABLE", "INTEGER <a b c e f g>");
  Ok("call vt.initialize(4,'six')");
  // Positions 1 a, 2 b, 3 c, 4 e, 5 f, 6 g; then g across, c down, a on page 1.
  Ok("call VT.Rotate(4,'1','6')");
  Ok("call VT.Rotate(4,'2','3')");
  Ok("call VT.Rotate(4,'6','3')");
  EXPECT_EQ(D("call vt.FetchDimVals(4,3)").log, "A\n");
  const wire::Reply r = Ok("Call vt.ChangeData(4,'SIX', '1,234', 'g2' 'c1' 'a2' 'e1' 'f2' 'b1' )");
  EXPECT_EQ(Value(r).text, "DATA_CHANGED");
  EXPECT_EQ(CellAt("six", {"a2", "b1", "c1", "e1", "f2", "g2"}), wire::Value::Long(1234));
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(4,'a2','e1','f2','b1')"))[1], "1234");  // row c1, column g2

  const struct {
    const char* command;
    const char* log;
  } refusals[] = {
      {"Call vt.ChangeData(4,'SIX', 'abc', 'g2' 'c1' 'a2' 'e1' 'f2' 'b1' )",
       "ERROR: 'abc' is not a INTEGER value, as SIX holds\n"},
      {"Call vt.ChangeData(4,'SIX', '5', 'g3' 'c1' 'a2' 'e1' 'f2' 'b1' )", "ERROR: 'g3' is not a value of dimension G\n"},
      {"Call vt.ChangeData(4,'UNITS', '5', 'g2' 'c1' 'a2' 'e1' 'f2' 'b1' )",
       "ERROR: UNITS is not the object of table slot 4 (SIX)\n"},
  };
  for (const auto& c : refusals) EXPECT_EQ(D(c.command).log, c.log) << c.command;
  EXPECT_EQ(CellAt("six", {"a2", "b1", "c1", "e1", "f2", "g2"}), wire::Value::Long(1234));

  // An empty text takes the value away.
  Ok("Call vt.ChangeData(4,'SIX', '', 'g2' 'c1' 'a2' 'e1' 'f2' 'b1' )");
  EXPECT_TRUE(CellAt("six", {"a2", "b1", "c1", "e1", "f2", "g2"}).na);
}

TEST_F(server_Table, TextsBecomeValuesOfTheObjectsTypeOrAreRefusedNamingBoth) {
  Define("flag", "VARIABLE", "BOOLEAN <product>");
  const struct {
    const char* object;
    const char* text;
    const char* log;    // "" accepted
    const char* shown;  // the cell as the next page shows it
  } cases[] = {
      {"units", "1234.5678", "", "1234.5678"},
      {"units", "-1,234.5", "", "-1234.5"},
      {"units", "12,34", "ERROR: '12,34' is not a DECIMAL value, as UNITS holds\n", "NA"},
      {"flag", "-1", "", "YES"},
      {"flag", "no", "", "NO"},
      {"flag", "maybe", "ERROR: 'maybe' is not a BOOLEAN value, as FLAG holds\n", "NA"},
  };
  int slot = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.text);
    const std::string s = std::to_string(++slot);
    Ok("call vt.initialize(" + s + ",'" + c.object + "')");
    // FEB26 Tents of units (page row 1, column 2); Canoes of flag (row 2).
    const bool units = std::string(c.object) == "units";
    const std::string coords = units ? "'FEB26' 'Tents' '' '' '' ''" : "'Canoes' '' '' '' '' ''";
    const wire::Reply r = D("Call vt.ChangeData(" + s + ",'" + UpperCase(c.object) + "', '" + c.text + "', " + coords + " )");
    EXPECT_EQ(r.log, c.log);
    EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(" + s + ")")).at(1), c.shown);
    if (*c.log == '\0') Ok("Call vt.ChangeData(" + s + ",'" + UpperCase(c.object) + "', '', " + coords + " )");
  }

  // A relation takes only a value of its dimension.
  Ok("call vt.initialize(20,'product.area')");
  Ok("Call vt.ChangeData(20,'PRODUCT.AREA', 'inland', 'Canoes' '' '' '' '' '' )");
  EXPECT_EQ(Cells(Ok("Call vt.FetchPageData(20)")), (std::vector<std::string>{"Coastal", "Inland", "NA"}));
  EXPECT_EQ(D("Call vt.ChangeData(20,'PRODUCT.AREA', 'Nowhere', 'Canoes' '' '' '' '' '' )").log,
            "ERROR: 'Nowhere' is not a value of dimension AREA\n");

  // A database attached read-only takes no change.
  Ok("dtb detach SALES");
  ASSERT_EQ(Run("dtb attach " + Quote((root / "home" / "SALES.DB").string()) + " ro").log, "");
  Ok("call vt.initialize(21,'units')");
  EXPECT_EQ(D("Call vt.ChangeData(21,'UNITS', '5', 'JAN26' 'Tents' '' '' '' '' )").log,
            "ERROR: database SALES is attached read-only\n");
}

TEST(server_TableFit, TheLimitsOfATableThatShowsWhole) {
  using table::Fit;
  const struct {
    std::vector<std::int64_t> counts;
    Fit fit;
  } cases[] = {
      {{}, Fit::Whole},
      {{1000, 100}, Fit::Whole},
      {{1000, 101}, Fit::TooBig},
      {{1001}, Fit::TooBig},
      {{2, 0, 5000}, Fit::NoValues},
      {{1, 1, 1, 1, 1, 1, 1}, Fit::TooManyDimensions},
      {{1000, 1000, 1000, 1000, 1000, 1000}, Fit::TooBig},
  };
  for (const auto& c : cases) EXPECT_EQ(table::FitOf(c.counts), c.fit);
}

}  // namespace
}  // namespace divoze
