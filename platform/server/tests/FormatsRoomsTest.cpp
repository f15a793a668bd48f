// The data-driven formats of an object as the definition window and the formatting formula
// dialog send them (vdl.SetFmtFrm, FORMATFOR and FORMATFORMULA through vdl.SetProperty, the
// EDIT shape's lists), the dialog's multi-line explanation, and the sparsity check of
// VDL.DfnObj.
#include <map>
#include <tuple>

#include "ServerFixture.h"

namespace divoze {
namespace {

// Every test here starts from a database SALES, attached for writing, that holds four TEXT
// dimensions, the variable units by time and product, and the variable price by product. Nearly
// every change goes through D, which hands the command to the Director, and its effect is then
// read back with Properties or Lists, so a test checks the stored state as well as the empty or
// telling log. DefineFormatFormula builds a formula linked to an object, which is the starting
// point for the tests of links, defaults and refusals.
class server_FormatsRooms : public ServerFixture {
 protected:
  // The base fixture must be up before the first Run. The dimensions come before the variables
  // because the variables' dimension lists name them. An ASSERT that fails here ends SetUp, and
  // GoogleTest then skips the test body.
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(Run("dtb create 'SALES.DB'\ndtb attach 'SALES.DB' rw").log, "");
    for (const char* dim : {"time", "product", "region", "area"})
      ASSERT_EQ(D(Define(dim, "DIMENSION", "TEXT", "")).log, "") << dim;
    ASSERT_EQ(D(Define("units", "VARIABLE", "DECIMAL", "<time product > ", "-1,-1")).log, "");
    ASSERT_EQ(D(Define("price", "VARIABLE", "DECIMAL", "<product > ", "-1,-1")).log, "");
  }

  // Sends one command through the Director. Tests call Run directly for what goes outside it, such
  // as update, detach or a fetch.
  wire::Reply D(const std::string& command) { return Run(Director(command)); }

  // Name and dims pass through Quote, while flags and sparsity are pasted in as they are. The
  // flags therefore hold two numbers with their comma, and a sparsity text must bring its own
  // quotes; the default is an empty literal.
  static std::string Define(const std::string& name, const std::string& kind, const std::string& type,
                            const std::string& dims, const std::string& flags = "-1,0",
                            const std::string& sparsity = "''") {
    return "Call VDL.DfnObj('SALES'," + Quote(name) + ",'" + kind + "','" + type + "','',"+ flags + "," + Quote(dims) +
           "," + sparsity + ",' ',0,' ',)";
  }

  // A formatting formula of `object` as the dialog defines it: the equation, the define and
  // the property list naming the object in FORMATFOR.
  void DefineFormatFormula(const std::string& name, const std::string& object) {
    // The equation has to be in vb.Text before the define, since the DfnObj call below carries
    // none. Without the C++ escapes the line is vb.Text='\'\\\\cb(255,0,0)\'', so the equation is
    // '\\cb(255,0,0)', itself a quoted text whose value starts with one backslash.
    ASSERT_EQ(D("vb.Text='\\'\\\\\\\\cb(255,0,0)\\''").log, "");
    ASSERT_EQ(D("Call VDL.DfnObj('SALES','" + name + "','FORMULA','TEXT','',0,0,'<time product > ',' ',' ',0,' ', )").log,
              "");
    // One property list holds several pairs: a comma parts key from value and >>> ends a pair. For
    // UNITS this sets FORMATFOR to UNITS and USERDATA to False.
    ASSERT_EQ(D("Call vdl.SetProperty('SALES','" + name + "','FORMATFOR," + object + ">>>USERDATA,False>>>')").log, "");
  }

  // The checks in here are EXPECT and not ASSERT, because GoogleTest's ASSERT needs a function
  // that returns void.
  std::map<std::string, std::string> Properties(const std::string& name) {
    const wire::Reply r = D("Call vdl.GetProperty(" + Quote(name) + ", 'ALL','STANDARD','EDIT')");
    EXPECT_EQ(r.log, "") << name;
    return PropertyValues(r);
  }

  // The three lists of the data-driven format tab.
  std::vector<std::string> Lists(const std::string& object) {
    // Indexing the map gives an empty text for a key the reply lacks, so an absent list and an
    // empty one look the same to the tests.
    std::map<std::string, std::string> p = Properties(object);
    return {p["VDLFMTAVAIL"], p["VDLFMTSEL"], p["FORMATFORMULA"]};
  }
  using L = std::vector<std::string>;
};

// Follows two formulas of units and one of price through one chain of changes; each step starts
// from the lists the step before left, so the order of the statements matters.
TEST_F(server_FormatsRooms, FormulasMoveBetweenAvailableAndSelectedAndTheDefaultFollows) {
  DefineFormatFormula("red_fmt", "UNITS");
  DefineFormatFormula("bold_fmt", "UNITS");
  DefineFormatFormula("cheap_fmt", "PRICE");
  // A FORMATFOR set after the define selects the formula, in the order of the defines.
  EXPECT_EQ(Lists("units"), (L{"", "red_fmt\tbold_fmt", ""}));
  EXPECT_EQ(Lists("price"), (L{"", "cheap_fmt", ""}));

  // DELETE only moves the formula from the selected list to the available one; the formula itself
  // stays defined.
  ASSERT_EQ(D("Call vdl.SetFmtFrm('units','DELETE','RED_FMT')").log, "");
  EXPECT_EQ(Lists("units"), (L{"red_fmt", "bold_fmt", ""}));
  // ADD puts the formula at the end, so red_fmt, first before its removal, now follows bold_fmt.
  // The second ADD succeeds without a second entry.
  ASSERT_EQ(D("Call vdl.SetFmtFrm('units','ADD','RED_FMT')").log, "");
  ASSERT_EQ(D("Call vdl.SetFmtFrm('units','ADD','RED_FMT')").log, "") << "selected once";
  EXPECT_EQ(Lists("units"), (L{"", "bold_fmt\tred_fmt", ""}));

  // The default is named in capitals and reads back as red_fmt, the name as defined.
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','units','FORMATFORMULA,RED_FMT')").log, "");
  EXPECT_EQ(Lists("units"), (L{"", "bold_fmt\tred_fmt", "red_fmt"}));
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','units','FORMATFORMULA,')").log, "") << "NONE";
  EXPECT_EQ(Lists("units")[2], "");
  // Taking out the default takes the default with it.
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','units','FORMATFORMULA,BOLD_FMT')").log, "");
  ASSERT_EQ(D("Call vdl.SetFmtFrm('units','DELETE','BOLD_FMT')").log, "");
  EXPECT_EQ(Lists("units"), (L{"bold_fmt", "red_fmt", ""}));

  // A formula pointed at another object leaves the first one's lists.
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','red_fmt','FORMATFOR,PRICE')").log, "");
  // red_fmt was selected for units until now. It leaves both lists of units and joins the end of
  // price's selected list.
  EXPECT_EQ(Lists("units"), (L{"bold_fmt", "", ""}));
  EXPECT_EQ(Lists("price"), (L{"", "cheap_fmt\tred_fmt", ""}));

  // What is selected lasts, and a selected formula cannot be deleted under its object.
  ASSERT_EQ(Run("update\ndtb detach SALES\ndtb attach 'SALES.DB' rw").log, "");
  EXPECT_EQ(Lists("price"), (L{"", "cheap_fmt\tred_fmt", ""}));
  // A log that is not empty is the sign of the refusal; its wording is left open here.
  EXPECT_NE(D("Call vdl.DictChange('DELETE', 'SALES', 'cheap_fmt')").log, "");
}

// Runs refused commands one after another on the same objects and looks at the state once at the
// end, so a single command that slipped through would show in the lists.
TEST_F(server_FormatsRooms, RefusedLinksChangeNothing) {
  DefineFormatFormula("red_fmt", "UNITS");
  DefineFormatFormula("cheap_fmt", "PRICE");
  // double is a formula without a FORMATFOR, which gets its case past the check that price fails,
  // the one for being a formula at all.
  ASSERT_EQ(D("vb.Text='units * 2'").log, "");
  ASSERT_EQ(D(Define("double", "FORMULA", "DECIMAL", "<time product > ")).log, "");
  const struct {
    std::string command, says;
  } cases[] = {
      {"Call vdl.SetFmtFrm('units','ADD','CHEAP_FMT')", "its FORMATFOR names PRICE"},
      {"Call vdl.SetFmtFrm('units','ADD','DOUBLE')", "its FORMATFOR names no object"},
      {"Call vdl.SetFmtFrm('units','ADD','PRICE')", "price is not a formula"},
      {"Call vdl.SetFmtFrm('units','DELETE','CHEAP_FMT')", "not a selected formatting formula of units"},
      {"Call vdl.SetFmtFrm('units','MOVE','RED_FMT')", "ADD or DELETE"},
      {"Call vdl.SetFmtFrm('nothing','ADD','RED_FMT')", "nothing is not an object"},
      {"Call vdl.SetProperty('SALES','units','FORMATFORMULA,CHEAP_FMT')", "one of its selected formatting formulas"},
      {"Call vdl.SetProperty('SALES','red_fmt','USERDATA,True>>>FORMATFOR,NOWHERE>>>')", "NOWHERE, which is not an object"},
      {"Call vdl.SetProperty('SALES','units','FORMATFOR,PRICE')", "only a formula formats another object"},
  };
  for (const auto& c : cases) {
    const wire::Reply r = D(c.command);
    EXPECT_NE(r.log.find(c.says), std::string::npos) << c.command << ": " << r.log;
  }
  EXPECT_EQ(Lists("units"), (L{"", "red_fmt", ""}));
  EXPECT_EQ(Lists("price"), (L{"", "cheap_fmt", ""}));
  // DefineFormatFormula set USERDATA to False. The refused list had USERDATA,True ahead of the bad
  // FORMATFOR, so applying the pairs one by one would have left TRUE here.
  EXPECT_EQ(Properties("red_fmt")["USERDATA"], "FALSE") << "the list was refused whole";
}

TEST_F(server_FormatsRooms, TheExplanationKeepsItsLinesQuotesAndBackslashes) {
  DefineFormatFormula("red_fmt", "UNITS");
  // As the dialog sends it: nested quoting, then the text block's continued lines, inside
  // the Director's literal (whose own line marks are escaped).
  const std::string command = "Call vdl.SetProperty('SALES','red_fmt','DESCRIPTION,Red when O\\\\'Neil\\\\'s--\r\n"
                              "share \\\\\\\\ sales is low')";
  // The outer literal is built by hand. Quotes gain a backslash, but backslashes are not doubled
  // again, as the command already holds them doubled: O\\'Neil becomes O\\\'Neil, which the outer
  // literal reads as O\'Neil and the inner one as O'Neil.
  std::string wrapped;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '\'') wrapped += "\\'";
    else if (command[i] == '-' && i + 1 < command.size() && command[i + 1] == '\r') wrapped += "\\-";
    else wrapped += command[i];
  }
  ASSERT_EQ(Run("Call VDL.Director('LOCAL', '" + wrapped + "')").log, "");
  // GetProperty shows the line break within the text as a TAB, while obj(property ...) below gives
  // the break itself.
  EXPECT_EQ(Properties("red_fmt")["DESCRIPTION"], "Red when O'Neil's\tshare \\ sales is low");
  const wire::Reply r = Run("fetch obj(property 'DESCRIPTION' 'red_fmt')");
  EXPECT_EQ(FirstValue(r).text, "Red when O'Neil's\nshare \\ sales is low");
}

TEST_F(server_FormatsRooms, SparsityNamesTheVariablesOwnDimensionsInNeighbouringComposites) {
  // prodgeo exists but is not in dims, so its case tests membership in the variable's own
  // dimensions and not an unknown name.
  ASSERT_EQ(D(Define("prodgeo", "DIMENSION", "TEXT", "")).log, "");
  const std::string dims = "<time product region area > ";
  const struct {
    // Quoted as Define needs it; the dashes before a line break are the marks of a continued line,
    // and they are gone from the stored text.
    std::string sparsity;
    std::string says;  // "" accepted, read back as stored
    std::string stored;
  } cases[] = {
      {"'<time, sparse <product, region>--\r\n, area>'", "", "time, sparse <product, region>, area"},
      {"'<sparse <time>--\r\n, product, sparse <region, area>--\r\n>'", "", "sparse <time>, product, sparse <region, area>"},
      {"'<time, product, region, area>'", "", "time, product, region, area"},
      {"'<time, sparse <product, area>, region>'", "not made of neighbouring dimensions", ""},
      {"'<time, sparse <region, product>, area>'", "not made of neighbouring dimensions", ""},
      {"'<time, sparse <product, prodgeo>>'", "prodgeo, which is not one of its dimensions", ""},
      {"'<time, time>'", "names time twice", ""},
      {"'<time, sparse <product, region>'", "lacks its closing >", ""},
      {"'<time product>'", "not a list separated by commas", ""},
  };
  // Numbers the variables v1, v2 and so on, so an accepted define never clashes with a later case.
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "v" + std::to_string(++n);
    const wire::Reply r = D(Define(name, "VARIABLE", "DECIMAL", dims, "-1,0", c.sparsity));
    if (c.says.empty()) {
      EXPECT_EQ(r.log, "") << c.sparsity;
      EXPECT_EQ(Properties(name)["SPARSEDIMS"], c.stored) << c.sparsity;
    } else {
      EXPECT_NE(r.log.find(c.says), std::string::npos) << c.sparsity << ": " << r.log;
      // A refused sparsity must refuse the whole define: no variable may be left without it.
      EXPECT_FALSE(FirstValue(Run("fetch exists('" + name + "')")).boolean) << c.sparsity;
    }
  }
}

TEST_F(server_FormatsRooms, TheKeysTheFormatsSendAreKnownAndReadBack) {
  DefineFormatFormula("red_fmt", "UNITS");
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','units','FORMATFORMULA,red_fmt')").log, "");
  // The arguments are parted by blanks here instead of commas, and the call must work all the
  // same.
  ASSERT_EQ(D("Call vdl.SetProperty( 'SALES' 'red_fmt' 'SQL_IQSELECT,limit time to first 2' )").log, "");
  for (const auto& [object, key, value] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"red_fmt", "FORMATFOR", "UNITS"},
                                                                     {"units", "FORMATFORMULA", "red_fmt"},
                                                                     {"red_fmt", "SQL_IQSELECT", "limit time to first 2"}})
    EXPECT_EQ(FirstValue(Run("fetch obj(property '" + key + "' '" + object + "')")).text, value) << key;
  // The mapping itself comes only from vdl.SQLInst.
  for (const char* key : {"SQL_ODBC", "SQL_TABLE", "SQL_DIM", "SQL_DATA", "VDLFMTSEL", "VDLFMTAVAIL"}) {
    // The two VDLFMT keys are readable through GetProperty, but the lists behind them change
    // through SetFmtFrm and FORMATFOR, so setting them directly is refused like the mapping keys.
    const wire::Reply r = D(std::string("Call vdl.SetProperty('SALES','red_fmt','") + key + ",x')");
    EXPECT_NE(r.log.find("cannot be set"), std::string::npos) << key << ": " << r.log;
  }
}

}  // namespace
}  // namespace divoze
