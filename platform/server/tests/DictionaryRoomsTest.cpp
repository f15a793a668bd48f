// vdl.DictCheck and vdl.DictChange on the store: what a copy takes along, what a rename
// keeps, and what is refused.
#include "DictionaryFixture.h"

namespace divoze {
namespace {

// Adds one reader to the SALES session that goes straight to the store, so a test can compare
// single cells without relying on the commands it is testing.
class server_Dictionary : public DictionaryFixture {
 protected:
  // Locate turns text such as MONTH=JAN26;PRODUCT=Tents into a position in this variable, and
  // Cells is asked for that one position, so the answer is its first entry. The variable must
  // exist, since the looked-up object is dereferenced unchecked.
  wire::Value CellOf(const std::string& variable, const std::string& coords) {
    store::Store& s = Sales();
    const store::ObjectInfo v = *s.Object(variable);
    return s.Cells(v.id, {s.Locate(v, coords)}).at(0);
  }
};

TEST_F(server_Dictionary, ACopyTakesEverythingTheDatabaseKeepsForTheObject) {
  ASSERT_EQ(D("Call vdl.DictChange('COPY','SALES','units','units2')").log, "");
  store::Store& s = Sales();
  // Asked for in capitals on purpose: names are found whatever their case, while the stored name
  // keeps the spelling given to the copy.
  const store::ObjectInfo copy = *s.Object("UNITS2");
  EXPECT_EQ(copy.name, "units2");
  EXPECT_EQ(copy.definition.kind, "VARIABLE");
  EXPECT_EQ(copy.definition.dataType, "DECIMAL");
  EXPECT_EQ(copy.dimensionNames, (std::vector<std::string>{"month", "product"}));
  EXPECT_EQ(CellOf("units2", "MONTH=JAN26;PRODUCT=Tents"), wire::Value::Long(120));
  EXPECT_EQ(CellOf("units2", "MONTH=FEB26;PRODUCT=Canoes"), wire::Value::Double(4.5));
  // Two months by three products would make six cells, but the fixture filled only two, so the
  // copy must hold exactly those and no empty ones.
  EXPECT_EQ(s.CellCount(copy.id), 2);
  EXPECT_EQ(s.Property("units2", "DESCRIPTION"), "Units sold");
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Variable','YES')")), (std::vector<std::string>{"price", "units", "units2"}));
  EXPECT_EQ(Value(Run("fetch Obj(Type 'units2')")), wire::Value::String("VARIABLE"));
  // The copy's cells are its own: a value deleted later takes the cells of both.
  ASSERT_EQ(D("call db.SetData('SALES', 'units2', 'MONTH=JAN26;PRODUCT=Tents', 7)").log, "");
  EXPECT_EQ(CellOf("units", "MONTH=JAN26;PRODUCT=Tents"), wire::Value::Long(120));
  // Takes FEB26/Canoes out of both variables, so units2 keeps only JAN26/Tents, now 7. It is also
  // why the copy of product further down has two values and not three.
  s.DeleteValue("product", "Canoes");
  EXPECT_EQ(s.CellCount(copy.id), 1);

  // A dimension: its values with their labels, and its hierarchies mapped onto the copy's values.
  const store::ObjectInfo product = *s.Object("product");
  // Tents is given no parent and Sportswear is put under Tents, so the copy has one parent link
  // that must be translated.
  const store::HierarchyId h = s.PutHierarchy("product", "standard", "by use", true);
  s.SetHierarchyPlace(h, *s.ValueIdOf(product.id, "Tents"), {std::nullopt, 1, 1});
  s.SetHierarchyPlace(h, *s.ValueIdOf(product.id, "Sportswear"), {*s.ValueIdOf(product.id, "Tents"), 1, 2});
  s.SetLabels("product", "Tents", "T", "Tents and shelters");
  ASSERT_EQ(D("Call vdl.DictChange('COPY','SALES','product','goods')").log, "");
  const store::ObjectInfo goods = *s.Object("goods");
  EXPECT_EQ(s.Values("goods"), (std::vector<std::string>{"Tents", "Sportswear"}));
  const store::ValueId tents = *s.ValueIdOf(goods.id, "tents");
  // The copy's values have ids of their own. The parent check below depends on this difference.
  EXPECT_NE(tents, *s.ValueIdOf(product.id, "Tents"));
  EXPECT_EQ(s.Labels(tents).second, "Tents and shelters");
  const std::vector<store::HierarchyInfo> hierarchies = s.Hierarchies(goods.id);
  ASSERT_EQ(hierarchies.size(), 1u);
  EXPECT_TRUE(hierarchies[0].isDefault);
  const auto place = s.HierarchyPlaceOf(hierarchies[0].id, *s.ValueIdOf(goods.id, "Sportswear"));
  ASSERT_TRUE(place.has_value());
  // The parent must be the id of Tents in goods. A copy that carried the parent ids over unchanged
  // would give the id in product and fail here.
  EXPECT_EQ(place->parent, tents);

  // A program: its lines.
  ASSERT_EQ(D("Call vdl.DictChange('COPY','SALES','report','report2')").log, "");
  EXPECT_EQ(s.ProgramLines("report2"), s.ProgramLines("report"));
}

TEST_F(server_Dictionary, ARenameKeepsLinesCellsAndPropertiesAndADeleteTakesThem) {
  // Held as a copy taken before the rename, because the name report finds nothing afterwards.
  const auto lines = Sales().ProgramLines("report");
  ASSERT_EQ(D("Call vdl.DictCheck('RENAME','SALES','report')").log, "");
  ASSERT_EQ(D("Call vdl.DictChange('RENAME','SALES','report','summary')").log, "");
  EXPECT_EQ(Sales().ProgramLines("summary"), lines);
  EXPECT_FALSE(Sales().Object("report").has_value());
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Program','YES')")), (std::vector<std::string>{"summary"}));
  // Names are compared without regard to case, so the new name matches the object's own old one.
  // The check for a name already taken must not count the object against itself.
  ASSERT_EQ(D("Call vdl.DictChange('RENAME','SALES','summary','Summary')").log, "") << "a change of case only";

  // Nothing in the fixture refers to scratch, so this rename is allowed, and its USERDATA mark has
  // to follow it to the new name.
  ASSERT_EQ(D("Call vdl.DictChange('RENAME','SALES','scratch','work')").log, "");
  EXPECT_EQ(Sales().Property("work", "USERDATA"), "NO");
  // The equation of revenue is units * price, so renaming price would leave the formula naming an
  // object that is gone.
  EXPECT_NE(D("Call vdl.DictCheck('RENAME','SALES','price')").log.find("revenue uses it"), std::string::npos);
}

TEST_F(server_Dictionary, RefusalsLeaveTheDatabaseAsItWas) {
  // A second attached database supplies the name plan2, which a copy made in SALES must not take
  // either.
  ASSERT_EQ(Run("dtb create 'BUDGET.DB'\ndtb attach 'BUDGET.DB'\ncall db.Define('BUDGET', 'plan2', 'MODEL')").log, "");
  // Each row pairs a command with a fragment its log must contain. Users of an object are found in
  // several places: month in the dimension lists of units and revenue and in the text of plan,
  // units in the equation of revenue and in the FORMATFOR property of units_fmt.
  const struct {
    const char* command;
    const char* logHolds;
  } cases[] = {
      {"Call vdl.DictCheck('DELETE','SALES','month')", "month cannot be deleted: plan, revenue and units use it"},
      {"Call vdl.DictChange('DELETE','SALES','month')", "month cannot be deleted"},
      {"Call vdl.DictCheck('RENAME','SALES','units')", "units cannot be renamed: revenue and units_fmt use it"},
      {"Call vdl.DictChange('RENAME','SALES','units','sold')", "cannot be renamed"},
      {"Call vdl.DictCheck('DELETE','SALES','area')", "area cannot be deleted: product.area uses it"},
      {"Call vdl.DictChange('COPY','SALES','units','PRICE')", "already"},
      {"Call vdl.DictChange('COPY','SALES','units','plan2')", "object of database BUDGET already"},
      {"Call vdl.DictChange('COPY','SALES','units','9lives')", "not a valid object name"},
      {"Call vdl.DictChange('COPY','SALES','units','no')", "not a valid object name"},
      {"Call vdl.DictChange('COPY','SALES','units','a b')", "not a valid object name"},
      {"Call vdl.DictChange('COPY','SALES','nothing','x')", "nothing is not an object of database SALES"},
      {"Call vdl.DictChange('COPY','NONE','units','x')", "database NONE is not attached"},
      {"Call vdl.DictChange('MOVE','SALES','units','x')", "knows no operation MOVE"},
      {"Call vdl.DictCheck('COPY','SALES','units')", "knows no operation COPY"},
  };
  // A refusal is told in the log while the outcome stays 0, so the outcome alone would not show
  // that a command was turned down.
  for (const auto& c : cases) {
    const wire::Reply r = D(c.command);
    EXPECT_EQ(r.outcome, 0) << c.command;
    EXPECT_NE(r.log.find(c.logHolds), std::string::npos) << c.command << ": " << r.log;
  }
  // No refused copy, rename or delete may have left a trace. With NO the hidden scratch is listed
  // too, which YES leaves out.
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Dimension','NO')")), (std::vector<std::string>{"area", "month", "product"}));
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Variable','NO')")), (std::vector<std::string>{"price", "scratch", "units"}));

  // The same file comes back read-only. Nothing uses scratch, so the read-only attachment is the
  // only ground for refusing its deletion, and the check must say so just as the change does.
  ASSERT_EQ(Run("update\ndtb detach SALES\ndtb attach SALES.DB ro").log, "");
  EXPECT_NE(D("Call vdl.DictChange('DELETE','SALES','scratch')").log.find("read-only"), std::string::npos);
  EXPECT_NE(D("Call vdl.DictCheck('DELETE','SALES','scratch')").log.find("read-only"), std::string::npos);
}

TEST_F(server_Dictionary, ADeleteTakesTheObjectAndWhatIsItsOnly) {
  // units_fmt and revenue both refer to units, so they have to go first; with either one left, the
  // deletion of units would be refused.
  ASSERT_EQ(D("Call vdl.DictCheck('DELETE','SALES','units_fmt')").log, "");
  ASSERT_EQ(D("Call vdl.DictChange('DELETE','SALES','units_fmt')").log, "");
  ASSERT_EQ(D("Call vdl.DictChange('DELETE','SALES','revenue')").log, "");
  // units is named by nothing now.
  ASSERT_EQ(D("Call vdl.DictChange('DELETE','SALES','units')").log, "");
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Variable','NO')")), (std::vector<std::string>{"price", "scratch"}));
  EXPECT_TRUE(Value(Run("fetch Obj(Type 'units')")).na);
  // Deleting units takes its cells but leaves the dimension it was laid out over, with all its
  // values.
  EXPECT_EQ(Sales().Values("month"), (std::vector<std::string>{"JAN26", "FEB26"}));
}

}  // namespace
}  // namespace divoze
