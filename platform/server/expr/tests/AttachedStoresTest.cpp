// Equations compiled and evaluated against real database files: names found in the order
// the databases were attached, cells and relation values read a page at a time.
#include <gtest/gtest.h>

#include <filesystem>

#include "AttachedStores.h"
#include "Compiler.h"
#include "Database.h"
#include "Evaluator.h"
#include "ScratchDirectory.h"

namespace divoze::expr {
namespace {

// Builds two database files in a scratch directory for each test and attaches them in the order
// they were made, SHOP before ARCHIVE. Page then takes a text through compiling and evaluation
// against them.
class AttachedStoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::Store& shop = Made("SHOP");
    shop.Define("time", "DIMENSION", "TEXT");
    shop.AddValues("time", {"Jan", "Feb"});
    shop.Define("product", "DIMENSION", "TEXT");
    shop.AddValues("product", {"Tents", "Canoes"});
    shop.Define("vendor", "DIMENSION", "TEXT");
    shop.AddValues("vendor", {"Kestrel", "Osprey"});
    shop.Define("units", "VARIABLE", "DECIMAL <time product>");
    shop.Define("price", "VARIABLE", "DECIMAL <product>");
    shop.Define("supplier", "RELATION", "VENDOR <product>");
    // The hyphen that ends the line after the operator only joins the two lines, so the formula is
    // units times price; a minus would turn the 62 expected below into -38.
    shop.Define("revenue", "FORMULA", "DECIMAL <time product> units * -\nprice");
    shop.SetData("units", "TIME=Jan;PRODUCT=Tents", wire::Value::Long(10));
    shop.SetData("units", "TIME=Feb;PRODUCT=Tents", wire::Value::Double(12));
    shop.SetData("units", "TIME=Jan;PRODUCT=Canoes", wire::Value::String("n/a"));
    shop.SetData("price", "PRODUCT=Tents", wire::Value::Double(5));
    shop.SetData("price", "PRODUCT=Canoes", wire::Value::Double(80));
    // Stored in lower case while the dimension holds Kestrel; the test compares with 'Kestrel' and
    // so expects the dimension's spelling back.
    shop.SetData("supplier", "PRODUCT=Tents", wire::Value::String("kestrel"));
    store::Store& archive = Made("ARCHIVE");  // attached second: its price is not the one seen
    archive.Define("product", "DIMENSION", "TEXT");
    archive.AddValues("product", {"Tents"});
    archive.Define("price", "VARIABLE", "DECIMAL <product>");
    // The value differs from SHOP's on purpose of the check: read from here, the first result
    // below would be 10 * 1 + 12 = 22 and not 62.
    archive.SetData("price", "PRODUCT=Tents", wire::Value::Double(1));
  }

  store::Store& Made(const std::string& name) {
    Database::Create(dir_ / (name + ".DB"));
    dbs_.push_back(Database::Open(dir_ / (name + ".DB"), false));
    return dbs_.back()->store();
  }

  // The order of dbs_ is the order in which names are searched. Only pointers are handed over, so
  // the databases must stay open while the result is in use.
  AttachedStores Attached() {
    std::vector<store::Store*> stores;
    for (auto& db : dbs_) stores.push_back(&db->store());
    return AttachedStores(stores);
  }

  // Gives one text per point, or the error text as the only element. Asking for a Decimal result
  // is what makes dbl the field to read; its fraction is cut off.
  std::vector<std::string> Page(const std::string& text, const std::vector<std::string>& dims,
                                const std::vector<Point>& page) {
    AttachedStores attached = Attached();
    Scope scope;
    scope.dimensions = dims;
    scope.result = DataType::Decimal;
    Compiled c = Compile(text, scope, attached);
    if (c.error) return {c.error->Text()};
    std::vector<std::string> out;
    for (const wire::Value& v : EvaluatePage(*c.equation, page, attached))
      out.push_back(v.na ? "NA" : std::to_string(static_cast<int>(v.dbl)));
    return out;
  }

  // Must stay ahead of dir_, which is initialised from it.
  ScratchDirectory scratch_{"divoze-expr-"};
  const std::filesystem::path dir_ = scratch_.path();
  std::vector<std::unique_ptr<Database>> dbs_;  // closed before the directory goes
};

TEST_F(AttachedStoresTest, AFormulaPageReadsCellsAndRelationsOfTheFirstDatabaseHoldingEachName) {
  // At Jan and Tents this is 10 * 5 + 12 = 62, at Feb 12 * 5 + 12 = 72. Canoes have no units for
  // Feb, and Mar is no value of the dimension, so both give NA. JAN and tents check that case does
  // not matter.
  const std::vector<Point> page = {{"JAN", "tents"}, {"Feb", "Tents"}, {"Jan", "Canoes"}, {"Mar", "Tents"}};
  EXPECT_EQ(Page("revenue + units(time 'feb')", {"TIME", "PRODUCT"}, page),
            (std::vector<std::string>{"62", "72", "NA", "NA"}));
  // Canoes have no supplier, so the condition is NA and the if gives NA, not the 0 of its else.
  EXPECT_EQ(Page("if supplier eq 'Kestrel' then price else 0", {"PRODUCT"}, {{"Tents"}, {"Canoes"}}),
            (std::vector<std::string>{"5", "NA"}));
  // A result of 0 from rfind with start 0 means the text begins with the pattern, which leaves the
  // rest of the message open.
  EXPECT_EQ(Page("price +\n  archived", {"PRODUCT"}, {{"Tents"}}).at(0).rfind("line 2 at 'archived':", 0), 0u);
  EXPECT_EQ(Page("units(time 'Mar')", {"PRODUCT"}, {{"Tents"}}).at(0).rfind("line 1 at ''Mar'':", 0), 0u);
}

}  // namespace
}  // namespace divoze::expr
