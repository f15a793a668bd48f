// What the definition window sends: VDL.DfnObj for each kind, read back through
// vdl.GetProperty's EDIT shape, its refusals, the supporting objects of an install, and
// vdl.SetProperty's lists with the server's default number format.
#include "DefinitionFixture.h"
#include "Lexer.h"
#include "Store.h"

namespace divoze {
namespace {

using server_DefinitionRooms = DefinitionFixture;

// Each row is defined, must answer with its name and kind, and is then read back. The rows build
// on each other: double is a formula over units, so units has to come first.
TEST_F(server_DefinitionRooms, EachKindDefinedAndReadBackAsTheWindowShowsIt) {
  // The define command carries no formula text; a FORMULA takes it from vb.Text, which must be set
  // beforehand.
  ASSERT_EQ(D("vb.Text='units * 2'").log, "");
  // The two flags come back as USERDATA and MSINSTALLED, with -1 for TRUE and 0 for FALSE, and a
  // number at the end of rest is the width. Dimensions sent as <TIME PRODUCT > return under their
  // stored names, separated by a tab. A DIMENSION with a blank type and a dimension list becomes a
  // CONJOINT.
  struct Case {
    std::string name, kind, type, flags, rest;
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"units", "VARIABLE", "DECIMAL", "-1,-1", "'<TIME PRODUCT > ','',' ',0,' ',",
       {{"DATA", "DECIMAL"}, {"DIMS", "time\tproduct"}, {"CLASS", "PERMANENT"}, {"WIDTH", ""},
        {"USERDATA", "TRUE"}, {"MSINSTALLED", "TRUE"}, {"DECIMALDIGITS", "2"}, {"ISCURRENCY", "FALSE"}}},
      {"notes", "VARIABLE", "TEXT", "0,0", "'<product > ','',' TEMP ',0,' ',12",
       {{"CLASS", "TEMPORARY"}, {"WIDTH", "12"}, {"USERDATA", "FALSE"}, {"MSINSTALLED", "FALSE"}}},
      {"stock", "VARIABLE", "INTEGER", "-1,0", "'<product > ','',' ',0,' INPLACE ',1",
       {{"CLASS", "INPLACE"}, {"WIDTH", "1"}}},
      {"double", "FORMULA", "DECIMAL", "-1,0", "'<time product > ','',' ',0,' ',",
       {{"FORMULA", "units * 2"}, {"DIMS", "time\tproduct"}}},
      {"code", "DIMENSION", "ID", "-1,0", "'','',' ',0,' ',", {{"DATA", "ID"}, {"DMINSTALLED", "FALSE"}}},
      {"label", "DIMENSION", "TEXT", "-1,0", "'','',' ',0,' ',8", {{"WIDTH", "8"}}},
      {"prodgeo", "DIMENSION", " ", "-1,0", "'<product region > ','',' ',0,' ',",
       {{"DATA", "CONJOINT"}, {"DIMS", "product\tregion"}}},
      {"region.area", "RELATION", "AREA", "-1,0", "'<region > ','',' TEMP ',0,' ',",
       {{"DATA", "area"}, {"DIMS", "region"}, {"CLASS", "TEMPORARY"}}},
  };
  for (const Case& c : cases) {
    const wire::Reply r = D(DfnObj(c.name, c.kind, c.type, "", c.flags, c.rest));
    ASSERT_EQ(r.log, "") << c.name;
    EXPECT_EQ(Rows(r), (std::vector<std::string>{c.name + "," + c.kind})) << c.name;
    std::map<std::string, std::string> p = Properties(c.name);
    EXPECT_EQ(p["DATABASE"], "SALES");
    // An absent key reads as an empty string, so an expected blank holds for a blank row and for
    // no row alike.
    for (const auto& [key, value] : c.expected) EXPECT_EQ(p[key], value) << c.name << " " << key;
  }
  // The formatting formula's shape: a blank sparsity and a blank width.
  ASSERT_EQ(D("vb.Text='convert(units, TEXT)'").log, "");
  ASSERT_EQ(D(DfnObj("highlight", "FORMULA", "TEXT", "", "0,0", "'<time product > ',' ',' ',0,' ', ")).log, "");
  EXPECT_EQ(Properties("highlight")["FORMULA"], "convert(units, TEXT)");
  EXPECT_EQ(Properties("highlight")["USERDATA"], "FALSE");
  // A program and a model have no EDIT window, but are defined all the same.
  EXPECT_EQ(Rows(D(DfnObj("report", "PROGRAM", "", "", "0,0"))), (std::vector<std::string>{"report,PROGRAM"}));
  EXPECT_EQ(Rows(D(DfnObj("plan", "MODEL", "", "", "0,0"))), (std::vector<std::string>{"plan,MODEL"}));
  EXPECT_EQ(Rows(D(DfnObj("picks", "VALUESET", "product", "", "0,0"))), (std::vector<std::string>{"picks,VALUESET"}));
  // The variable notes is left out because its first flag was 0; the others come in name order,
  // not in the order of their definition.
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Variable','YES')")), (std::vector<std::string>{"stock", "units"}))
      << "user visible as defined";
}

TEST_F(server_DefinitionRooms, TextsKeepQuotesBackslashesAndSemicolonsThroughTheDirector) {
  // The text passes through two layers of quoting, its own literal and the Director's. The
  // semicolon is the sharpest test, since outside a literal it separates two commands.
  const std::string ld = "O'Neil's \\net; sales";
  ASSERT_EQ(D(DfnObj("units", "VARIABLE", "DECIMAL", ld)).log, "");
  EXPECT_EQ(Properties("units")["LD"], ld);
  // Each pair is a key, a comma and a value closed by >>>, so the value itself may hold quotes,
  // blanks and semicolons.
  const std::string list = "SHORTNAME," + ld + ">>>LONGNAME,a\\b>>>";
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','UNITS'," + Quote(list) + ")").log, "");
  EXPECT_EQ(Properties("units")["SHORTNAME"], ld);
  EXPECT_EQ(Properties("units")["LONGNAME"], "a\\b");
}

TEST_F(server_DefinitionRooms, ADimensionListBrokenAfterEveryTwelfthNameArrivesWhole) {
  std::string list = "<";
  std::vector<std::string> names;
  // Thirteen is the smallest count with a name after the break, so the list reads d12, the break,
  // then d13. A lost name, or a dash taken for one, would change DIMS below.
  for (int i = 1; i <= 13; ++i) {
    names.push_back("d" + std::to_string(i));
    ASSERT_EQ(D(DfnObj(names.back(), "DIMENSION", "TEXT")).log, "");
    list += names.back() + " ";
    if (i == 12) list += "--\r\n";
  }
  list += "> ";
  // As the window sends it: the list nested in the Director's own literal.
  const std::string command = "Call VDL.DfnObj('SALES','wide','VARIABLE','DECIMAL','',-1,0,'" + list + "','',' ',0,' ',)";
  ASSERT_EQ(D(command).log, "");
  std::string dims;
  for (const std::string& n : names) dims += (dims.empty() ? "" : "\t") + n;
  EXPECT_EQ(Properties("wide")["DIMS"], dims);
}

TEST_F(server_DefinitionRooms, RefusalsSayWhyStoreNothingAndNeverSpeakOfReadWriteStatus) {
  std::string many = "<";
  // One dimension more than the limit of 32.
  for (int i = 1; i <= 33; ++i) {
    ASSERT_EQ(D(DfnObj("m" + std::to_string(i), "DIMENSION", "TEXT")).log, "");
    many += "m" + std::to_string(i) + " ";
  }
  many += "> ";
  ASSERT_EQ(D("vb.Text='units + bogus'").log, "");
  // With units defined, bogus is the only unknown name in the formula, so the error must point at
  // it.
  ASSERT_EQ(D(DfnObj("units", "VARIABLE", "DECIMAL", "", "-1,0", "'<product > ','',' ',0,' ',")).log, "");
  // All but the first row try to define cost, so the single exists check after the loop covers
  // them together. MONTH is refused for a variable but is a type of a dimension, where the fault
  // is the width. In the last row the database name itself is the forbidden phrase, so the refusal
  // must not repeat it.
  const struct {
    std::string command, says;
  } cases[] = {
      {DfnObj("PRODUCT", "VARIABLE", "DECIMAL"), "already exists in database SALES"},
      {DfnObj("cost", "VARIABLE", "MONTH"), "no data type of a VARIABLE"},
      {DfnObj("cost", "DIMENSION", "DECIMAL"), "no data type of a DIMENSION"},
      {DfnObj("cost", "RELATION", "NOWHERE"), "no data type of a RELATION"},
      {DfnObj("cost", "VARIABLE", "DECIMAL", "", "-1,0", "'<product nowhere > ','',' ',0,' ',"),
       "nowhere is not a dimension of database SALES"},
      {DfnObj("cost", "VARIABLE", "DECIMAL", "", "-1,0", "'" + many + "','',' ',0,' ',"), "at most 32 dimensions"},
      {DfnObj("cost", "VARIABLE", "DECIMAL", "", "-1,0", "'','',' ',0,' ',10"), "takes no width"},
      {DfnObj("cost", "DIMENSION", "MONTH", "", "-1,0", "'','',' ',0,' ',10"), "takes no width"},
      {DfnObj("cost", "FORMULA", "DECIMAL", "", "-1,0", "'<product > ','',' ',0,' ',"), "at 'bogus'"},
      {DfnObj("cost", "DIMENSION", "TEXT", "", "-1,0", "'','',' TEMP ',0,' ',"), "cannot be temporary"},
      {"Call VDL.DfnObj('read/write status','cost','VARIABLE','DECIMAL','',-1,0,'','',' ',0,' ',)", "is not attached"},
  };
  for (const auto& c : cases) {
    const wire::Reply r = D(c.command);
    // The Director reports outcome 0 for a refusal too, so the log and the missing block are what
    // is checked.
    EXPECT_EQ(r.outcome, 0) << c.command;
    EXPECT_NE(r.log.find(c.says), std::string::npos) << r.log;
    // Upper-casing the log first finds the phrase in whatever case it is written.
    EXPECT_EQ(UpperCase(r.log).find("READ/WRITE STATUS"), std::string::npos) << r.log;
    EXPECT_TRUE(r.blocks.empty()) << c.command;
  }
  EXPECT_EQ(Run("fetch exists('cost')").blocks.at(0).rows.at(0).cells.at(0), wire::Value::Bool(false));

  // Without the update, detach would discard the dimensions and units, and the file attached again
  // would lack them.
  ASSERT_EQ(Run("update\ndtb detach SALES\ndtb attach 'SALES.DB' ro").log, "");
  const wire::Reply ro = D(DfnObj("cost", "VARIABLE", "DECIMAL"));
  EXPECT_NE(ro.log.find("attached read-only"), std::string::npos) << ro.log;
  EXPECT_EQ(UpperCase(ro.log).find("READ/WRITE STATUS"), std::string::npos) << ro.log;
}

TEST_F(server_DefinitionRooms, InstallingAHierarchicalDimensionMakesItsSupportingObjects) {
  // The second flag of -1 installs the dimension, and the -1 near the end of the list makes it
  // hierarchical.
  const wire::Reply r = D(DfnObj("city", "DIMENSION", "TEXT", "", "-1,-1", "'','',' ',-1,' ',"));
  ASSERT_EQ(r.log, "");
  // The rows name the dimension first and then its supporting objects. city.hier comes before
  // city.parent, which has it as a dimension.
  EXPECT_EQ(Rows(r), (std::vector<std::string>{"city,DIMENSION", "city.long,VARIABLE", "city.short,VARIABLE",
                                               "city.hier,DIMENSION", "city.levels,DIMENSION", "city.parent,RELATION",
                                               "city.level,RELATION", "city.order,VARIABLE"}));
  std::map<std::string, std::string> p = Properties("city");
  EXPECT_EQ(p["DMINSTALLED"], "TRUE");
  EXPECT_EQ(p["HIERDIM"], "city.hier");
  EXPECT_EQ(p["LONGLABELVAR"], "city.long");
  EXPECT_EQ(p["SHORTLABELVAR"], "city.short");
  EXPECT_EQ(p["PARENTREL"], "city.parent");
  EXPECT_EQ(p["ORDER"], "city.order");
  EXPECT_EQ(Properties("city.parent")["DIMS"], "city\tcity.hier");

  // A month dimension has no labels; a taken supporting name refuses the whole define.
  EXPECT_EQ(Rows(D(DfnObj("period", "DIMENSION", "MONTH", "", "-1,-1", "'','',' ',0,' ',"))),
            (std::vector<std::string>{"period,DIMENSION"}));
  // town is not hierarchical, but installing it still needs town.long for its labels, and that
  // name is now taken.
  ASSERT_EQ(D(DfnObj("town.long", "VARIABLE", "TEXT")).log, "");
  const wire::Reply clash = D(DfnObj("town", "DIMENSION", "TEXT", "", "-1,-1", "'','',' ',0,' ',"));
  EXPECT_NE(clash.log.find("town.long already exists"), std::string::npos) << clash.log;
  // The name town was free, so its absence shows that the clash was found before anything was
  // kept.
  EXPECT_EQ(Run("fetch exists('town')").blocks.at(0).rows.at(0).cells.at(0), wire::Value::Bool(false));
}

TEST_F(server_DefinitionRooms, EveryKeyTheWindowSetsIsStoredAndReadBack) {
  ASSERT_EQ(D(DfnObj("units", "VARIABLE", "DECIMAL")).log, "");
  const std::string list =
      "SHORTNAME,Units>>>SHORTPLURNAME,Unitss>>>LONGNAME,Units sold>>>LONGPLURNAME,Units solds>>>REFRESH,Yes>>>"
      "USERDATA,False>>>";
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','UNITS','" + list + "')").log, "");
  std::map<std::string, std::string> p = Properties("units");
  EXPECT_EQ(p["SHORTNAME"], "Units");
  EXPECT_EQ(p["SHORTPLURNAME"], "Unitss");
  EXPECT_EQ(p["LONGNAME"], "Units sold");
  EXPECT_EQ(p["LONGPLURNAME"], "Units solds");
  EXPECT_EQ(p["USERDATA"], "FALSE");
  // REFRESH is read from the store itself: Yes was sent and YES is stored, under the object's own
  // spelling units although the command said UNITS.
  EXPECT_EQ(session->databases().Find("SALES")->store().Property("units", "REFRESH"), "YES");
  for (const char* spelling : {"True", "YES", "no", "FALSE"}) {
    // A single pair is accepted without the closing >>>.
    ASSERT_EQ(D("Call vdl.SetProperty('SALES','units','USERDATA," + std::string(spelling) + "')").log, "");
    // True and YES are found in the text and expect TRUE; no and FALSE are not found and expect
    // FALSE.
    const bool yes = std::string("True YES").find(spelling) != std::string::npos;
    EXPECT_EQ(Properties("units")["USERDATA"], yes ? "TRUE" : "FALSE") << spelling;
  }
  // The number format of the object, with no database named.
  ASSERT_EQ(D("Call vdl.SetProperty(na,'units','DECIMALDIGITS,4>>>ISCURRENCY,True>>>FORMATPOSCURR,$1+>>>')").log, "");
  p = Properties("units");
  EXPECT_EQ(p["DECIMALDIGITS"], "4");
  EXPECT_EQ(p["ISCURRENCY"], "TRUE");
  EXPECT_EQ(p["FORMATPOSCURR"], "$1+");

  // Refused whole: an unknown key, a Boolean that is none.
  for (const char* bad : {"SHORTNAME,x>>>COLOUR,red>>>", "SHORTNAME,x>>>USERDATA,maybe>>>"}) {
    const wire::Reply r = D("Call vdl.SetProperty('SALES','units','" + std::string(bad) + "')");
    EXPECT_NE(r.log, "") << bad;
    EXPECT_EQ(Properties("units")["SHORTNAME"], "Units") << bad;
  }
  EXPECT_NE(D("Call vdl.SetProperty('SALES','nothing','SHORTNAME,x>>>')").log, "");
}

TEST_F(server_DefinitionRooms, TheDefaultNumberFormatIsTheServersAndOutlivesARestart) {
  std::map<std::string, std::string> d = Properties("TV_MSDEFNUMFMT", "NUMFORMAT");
  // The count fixes the whole set of keys, so adding or dropping one in the default format must be
  // matched here.
  EXPECT_EQ(d.size(), 12u);
  EXPECT_EQ(d["CURRSYMBOL"], "") << "the workstation's own symbol";
  EXPECT_EQ(d["SHOWLEADZERO"], "TRUE");
  ASSERT_EQ(D("Call vdl.SetProperty(na,'TV_MSDEFNUMFMT','DECIMALDIGITS,0>>>FORMATNEGNUM,(1)>>>USEDECIMALSEP,False>>>')")
                .log,
            "");
  // SHORTNAME is a valid key for an object, but the default format takes number format keys and
  // refuses it.
  EXPECT_NE(D("Call vdl.SetProperty(na,'TV_MSDEFNUMFMT','SHORTNAME,x>>>')").log, "");
  ASSERT_EQ(D(DfnObj("units", "VARIABLE", "DECIMAL")).log, "");
  // units was defined after the change and never given a format, so (1) can only come from the
  // default.
  EXPECT_EQ(Properties("units")["FORMATNEGNUM"], "(1)") << "an object without its own format shows the default";

  Start("UNIX");  // the same home, a new server
  // No update was sent before the restart, so the default format does not depend on one as the
  // contents of a database do.
  d = Properties("TV_MSDEFNUMFMT", "NUMFORMAT");
  EXPECT_EQ(d["DECIMALDIGITS"], "0");
  EXPECT_EQ(d["FORMATNEGNUM"], "(1)");
  EXPECT_EQ(d["USEDECIMALSEP"], "FALSE");
}

}  // namespace
}  // namespace divoze
