// sch.Build: each criterion on the store, criteria joined left to right, the databases
// searched, and the rows of EXECUTE.
#include "DictionaryFixture.h"

namespace divoze {
namespace {

class server_Search : public DictionaryFixture {
 protected:
  void SetUp() override {
    DictionaryFixture::SetUp();
    ASSERT_EQ(Run("dtb create 'BUDGET.DB'\ndtb attach 'BUDGET.DB'\ncall db.Define('BUDGET', 'product', 'DIMENSION')\n"
                  "call db.Define('BUDGET', 'plan', 'VARIABLE', 'DECIMAL <product>')\nupdate\ndtb detach BUDGET")
                  .log,
              "");
    ASSERT_EQ(D("Call vdl.UserDBList").log, "");
  }

  // One search as the dialog sends it: INITIALIZE, one call per row, EXECUTE.
  std::vector<std::string> Search(const std::vector<std::vector<std::string>>& rows) {
    EXPECT_EQ(D("Call sch.Build('', 'INITIALIZE')").log, "");
    for (const auto& r : rows) {
      const std::string call = "Call sch.Build('" + r[0] + "', '" + r[1] + "', '" + r[2] + "', '" + r[3] + "')";
      const wire::Reply reply = D(call);
      EXPECT_EQ(reply.log, "") << call;
    }
    return Rows(D("Call sch.Build(NA, 'EXECUTE')"));
  }
};

using Lines = std::vector<std::string>;

TEST_F(server_Search, EachCriterionOnItsOwn) {
  const struct {
    const char* criterion;
    const char* text;
    Lines found;
  } cases[] = {
      {"Dimensioned by", "MONTH", {"Formula,2", "revenue,3", "Variable,2", "units,3"}},
      {"Object type", "Valueset", {"Valueset,2", "topproducts,3"}},
      {"Data type", "Short", {"Variable,2", "price,3"}},
      {"Data type", "Date", {"Dimension,2", "month,3"}},
      {"Data type", "Text", {"Dimension,2", "area,3", "product,3", "Formula,2", "units_fmt,3", "Variable,2",
                             "scratch,3"}},
      {"Name contains ", "UNIT", {"Formula,2", "units_fmt,3", "Variable,2", "units,3"}},
      {"Referenced by", "revenue", {"Dimension,2", "month,3", "product,3", "Variable,2", "price,3", "units,3"}},
      {"Referenced by", "report", {"Variable,2", "price,3"}},
      {"User Visible", "No", {"Variable,2", "scratch,3"}},
  };
  for (const auto& c : cases) {
    Lines expected{"SALES,1"};
    expected.insert(expected.end(), c.found.begin(), c.found.end());
    EXPECT_EQ(Search({{"SALES", c.criterion, c.text, ""}}), expected) << c.criterion << " " << c.text;
  }
}

TEST_F(server_Search, CriteriaJoinLeftToRightOverTheDatabasesTheyName) {
  // (type Variable Or type Formula) And name contains "u": not ((Variable) Or (Formula And u)).
  EXPECT_EQ(Search({{"SALES", "Object type", "Variable", "Or"},
                    {"SALES", "Object type", "Formula", "And"},
                    {"SALES", "Name contains ", "u", ""}}),
            (Lines{"SALES,1", "Formula,2", "revenue,3", "units_fmt,3", "Variable,2", "units,3"}));
  // Two databases as the dialog joins them; each stands at level 1, with hits or without.
  EXPECT_EQ(Search({{"SALES-\\nBUDGET", "Dimensioned by", "product", ""}}),
            (Lines{"SALES,1", "Formula,2", "revenue,3", "Relation,2", "product.area,3", "Variable,2", "price,3",
                   "units,3", "BUDGET,1", "Variable,2", "plan,3"}));
  EXPECT_EQ(Search({{"BUDGET", "Object type", "Model", ""}}), (Lines{"BUDGET,1"}));
  // '' is every attached user database; EXECUTE runs the same criteria again.
  EXPECT_EQ(Search({{"", "Name contains ", "plan", ""}}),
            (Lines{"SALES,1", "Model,2", "plan,3", "BUDGET,1", "Variable,2", "plan,3"}));
  EXPECT_EQ(Rows(D("Call sch.Build(NA, 'EXECUTE')")).size(), 6u);
  // No criteria: every user database, nothing under it.
  EXPECT_EQ(Search({}), (Lines{"SALES,1", "BUDGET,1"}));
}

TEST_F(server_Search, ACriterionTheSearchCannotAskIsRefusedWhenAdded) {
  for (const char* call : {"Call sch.Build('SALES', 'Colour', 'red', '')",
                           "Call sch.Build('SALES', 'Object type', 'Chair', '')",
                           "Call sch.Build('SALES', 'Data type', 'Long', '')",
                           "Call sch.Build('SALES', 'User Visible', 'Maybe', '')",
                           "Call sch.Build('SALES', 'Object type', 'Model', 'Xor')",
                           "Call sch.Build('NONE', 'Object type', 'Model', '')",
                           "Call sch.Build('', 'FINISH')"}) {
    const wire::Reply r = D(call);
    EXPECT_EQ(r.outcome, 0) << call;
    EXPECT_NE(r.log, "") << call;
  }
}

}  // namespace
}  // namespace divoze
