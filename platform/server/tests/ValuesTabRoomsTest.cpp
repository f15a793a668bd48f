// What the definition window's values tab sends: the values added, renamed and deleted in
// each form, periods of the time types, hierarchies with their parents, orders, levels and
// descriptions, the paged value lists, and objects qualified by values, read and assigned.
#include <map>

#include "Lexer.h"
#include "ServerFixture.h"
#include "Store.h"
#include "TimePeriods.h"
#include "Values.h"

namespace divoze {
namespace {

// Runs dimension maintenance commands through a server session and checks both the reply and what
// the store then holds. SetUp attaches a new SALES database with five dimensions and gives city
// three values and region one, and the fixture's tests build on that. Ok, Refusal and Page pass
// their text through D, which wraps it with Director, while Sent builds the wrapper itself to test
// nested quoting. Within one test the commands share a session, so later expectations rest on the
// values, hierarchies, sorts and lists that earlier lines left behind. The TimePeriods test stands
// apart and calls the period functions directly.
class server_ValuesTabRooms : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(Run("dtb create 'SALES.DB'\ndtb attach 'SALES.DB' rw").log, "");
    // An installed hierarchical TEXT dimension of width 12 with labels, a plain one, an
    // ID, an INTEGER and a conjoint dimension over two of them.
    Define("city", "TEXT", "-1,-1", "'','',' ',-1,' ',12");
    // The fourth piece of this text is 0 here and -1 for city. The tests later see the difference:
    // city takes hierarchies, while region refuses them with "no hierarchy support".
    Define("region", "TEXT", "-1,-1", "'','',' ',0,' ',");
    Define("code", "ID", "-1,0", "'','',' ',0,' ',");
    Define("step", "INTEGER", "-1,0", "'','',' ',0,' ',");
    Define("route", "CONJOINT", "-1,0", "'<city region>','',' ',0,' ',");
    Ok("Call vdl.HierMntDim('ADD','city','Oslo','OS','Oslo city')");
    Ok("Call vdl.HierMntDim('ADD','city','Bergen','','')");
    Ok("Call vdl.HierMntDim('ADD','city','Tromso','TR','')");
    Ok("Call vdl.HierMntDim('ADD','region','North','','')");
  }

  // The rest text is pasted in unquoted, so callers bring their own quotes and commas. It may end
  // in a comma, which leaves the last argument empty; city puts its width of 12 there. A conjoint
  // dimension sends a blank type and names its bases at the start of rest. A failed assertion
  // leaves only this helper, but when that happens during SetUp, GoogleTest skips the test body.
  void Define(const std::string& name, const std::string& type, const std::string& flags, const std::string& rest) {
    const std::string text = "Call VDL.DfnObj('SALES'," + Quote(name) + ",'DIMENSION'," +
                             Quote(type == "CONJOINT" ? " " : type) + ",''," + flags + "," + rest + ")";
    ASSERT_EQ(D(text).log, "") << text;
  }

  wire::Reply D(const std::string& command) { return Run(Director(command)); }
  // A command as the administrator sends it: its values quoted for the Director's command
  // (Nested), and every quote of it written \' around it.
  wire::Reply Sent(const std::string& command) {
    // Only quotes are escaped here. Backslashes pass through as they are, so a value holding one
    // must go through Nested first.
    std::string wrapped;
    for (char c : command) wrapped += c == '\'' ? std::string("\\'") : std::string(1, c);
    return Run("Call VDL.Director('LOCAL', '" + wrapped + "')");
  }
  // Prepares a value for two rounds of unquoting. A backslash becomes four, which the rounds halve
  // to two and then one. The quote in O'Neil gets two backslashes here and a third from Sent; the
  // first round leaves \' and the second leaves the plain quote.
  static std::string Nested(const std::string& value) {
    std::string out;
    for (char c : value) out += c == '\\' ? std::string("\\\\\\\\") : c == '\'' ? std::string("\\\\'") : std::string(1, c);
    return out;
  }
  // The assertion returns from Ok, not from the calling test, so the test runs on after a failure
  // and later mismatches may just follow from the first one.
  void Ok(const std::string& command) { ASSERT_EQ(D(command).log, "") << command; }
  // Uses EXPECT because the ASSERT macros need a function returning void. The log is returned so
  // that callers can search it; an empty log fails here and again in their search.
  std::string Refusal(const std::string& command) {
    const wire::Reply r = D(command);
    EXPECT_NE(r.log, "") << command;
    return r.log;
  }

  // Reads the store directly instead of sending a command, so it shows the stored order and
  // spelling. SALES must be attached, as the result of Find is dereferenced unchecked.
  std::vector<std::string> Values(const std::string& dim) {
    return session->databases().Find("SALES")->store().Values(dim);
  }
  // The at() calls throw when a block, row or cell is missing, which fails the test instead of
  // reading past the end. A missing value reads as "NA", so it cannot be told from the text NA.
  static std::string Field(const wire::Reply& r, std::size_t block = 0, std::size_t row = 0, std::size_t field = 0) {
    const wire::Value& v = r.blocks.at(block).rows.at(row).cells.at(field);
    return v.na ? "NA" : ValueText(v);
  }
  // A page of a list as "value|field 2|...", one text a row.
  std::vector<std::string> Page(const std::string& kind, const std::string& objects, const std::string& list,
                                int first = 1, int size = 100) {
    const wire::Reply r = D("Call vdl.GetVList('" + kind + "','" + objects + "','city','" + list + "'," +
                            std::to_string(first) + "," + std::to_string(size) + ")");
    EXPECT_EQ(r.log, "");
    std::vector<std::string> rows;
    if (r.blocks.empty()) return rows;
    for (std::size_t i = 0; i < r.blocks[0].rows.size(); ++i) {
      std::string row = r.blocks[0].edges.at(0).values.at(i);
      // Starts at cell 1 because the row's first column is taken from the edge values instead. A
      // list asked for CITY alone therefore gives bare names without a bar.
      for (std::size_t f = 1; f < r.blocks[0].rows[i].cells.size(); ++f) row += "|" + Field(r, 0, i, f);
      rows.push_back(row);
    }
    return rows;
  }
  // A new list of city: its name.
  std::string NewList(int slot = 0) {
    const wire::Reply r = D("Call VDL.CreateVList('CITY', " + std::to_string(slot) + ")");
    EXPECT_EQ(r.log, "");
    const std::string reply = Field(r);
    // The reply is the list's name, a comma and a number; only the part before the comma is used
    // in later commands.
    return reply.substr(0, reply.find(','));
  }
};

TEST(server_TimePeriods, EachTypeReadsItsOneFormAndCountsAcrossYearEnds) {
  struct Case {
    PeriodType type;
    const char* text;
    const char* next;
    const char* previous;
  };
  // The rows sit on the edges where counting goes wrong: the leap day before 01MAR24, week 53,
  // which 2026 has, and week 52, which ends 2024. Input may be in lower case, but the text that
  // comes back is upper case.
  const Case cases[] = {
      {PeriodType::Day, "31dec26", "01JAN27", "30DEC26"},   {PeriodType::Day, "01MAR24", "02MAR24", "29FEB24"},
      {PeriodType::Week, "W5226", "W5326", "W5126"},        {PeriodType::Week, "W5326", "W0127", "W5226"},
      {PeriodType::Week, "W0125", "W0225", "W5224"},        {PeriodType::Month, "jan26", "FEB26", "DEC25"},
      {PeriodType::Quarter, "Q426", "Q127", "Q326"},        {PeriodType::Year, "2026", "2027", "2025"},
  };
  for (const Case& c : cases) {
    const std::optional<std::int64_t> i = PeriodIndex(c.type, c.text);
    // Must be fatal, since the next lines dereference the index. Adding or taking 1 and converting
    // back shows that neighbouring periods have neighbouring indexes, also across a year end.
    ASSERT_TRUE(i) << c.text;
    EXPECT_EQ(PeriodText(c.type, *i + 1), std::optional<std::string>(c.next)) << c.text;
    EXPECT_EQ(PeriodText(c.type, *i - 1), std::optional<std::string>(c.previous)) << c.text;
  }
  // Each text breaks one rule of its form: a date that does not exist, a day of one digit, week 53
  // in a year of 52 weeks, week 0, a month name of four letters, another notation, a fifth
  // quarter, and a year of two digits.
  for (const auto& [type, text] : std::vector<std::pair<PeriodType, const char*>>{
           {PeriodType::Day, "30FEB26"}, {PeriodType::Day, "1JAN26"}, {PeriodType::Week, "W5325"},
           {PeriodType::Week, "W0026"},  {PeriodType::Month, "JANU26"}, {PeriodType::Month, "2026-01"},
           {PeriodType::Quarter, "Q526"}, {PeriodType::Year, "26"}})
    EXPECT_FALSE(PeriodIndex(type, text)) << text;
  // Outside the years the two digits can write there is no period.
  EXPECT_FALSE(PeriodText(PeriodType::Month, *PeriodIndex(PeriodType::Month, "JAN00") - 1));
  // Year 00 is the first and 99 the last, so the day after 31DEC99 has no text. The index is
  // dereferenced unchecked, which is sound only as long as 31DEC99 itself can be read.
  EXPECT_FALSE(PeriodText(PeriodType::Day, *PeriodIndex(PeriodType::Day, "31DEC99") + 1));
}

TEST_F(server_ValuesTabRooms, PeriodsGoBeforeTheFirstAndAfterTheLastOfEachTimeType) {
  struct Case {
    const char* type;
    const char* first;
    std::vector<std::string> expected;  // after 2 before and 2 after
  };
  // The first periods lie at the start of 2026, so the two added before them fall in 2025 (2024
  // and 2025 for YEAR). For weeks this also shows that 2025 ends with W5225.
  const Case cases[] = {
      {"DAY", "01jan26", {"30DEC25", "31DEC25", "01JAN26", "02JAN26", "03JAN26"}},
      {"WEEK", "W0126", {"W5125", "W5225", "W0126", "W0226", "W0326"}},
      {"MONTH", "JAN26", {"NOV25", "DEC25", "JAN26", "FEB26", "MAR26"}},
      {"QUARTER", "Q126", {"Q325", "Q425", "Q126", "Q226", "Q326"}},
      {"YEAR", "2026", {"2024", "2025", "2026", "2027", "2028"}},
  };
  for (const Case& c : cases) {
    const std::string dim = std::string("t_") + c.type;
    Define(dim, c.type, "-1,0", "'','',' ',0,' ',");
    // An empty dimension takes its first period; a number is no period then.
    EXPECT_NE(Refusal("Call vdl.HierMntDim('ADD','" + dim + "','2',FALSE)").find("write it as"), std::string::npos);
    // The last argument picks the end: TRUE adds before the first value and FALSE after the last.
    // For DAY, 01JAN26 first gains 30DEC25 and 31DEC25, then 02JAN26 and 03JAN26, five values in
    // all.
    Ok("Call vdl.HierMntDim('ADD','" + dim + "','" + c.first + "',FALSE)");
    Ok("Call vdl.HierMntDim('ADD','" + dim + "','2',TRUE)");
    Ok("Call vdl.HierMntDim('ADD','" + dim + "','2',FALSE)");
    EXPECT_EQ(Values(dim), c.expected) << c.type;
    // Adding before the first value takes a count only, so a period's name is refused here even
    // for the MONTH dimension.
    EXPECT_NE(Refusal("Call vdl.HierMntDim('ADD','" + dim + "','JAN26',TRUE)").find("no number of periods"),
              std::string::npos);
  }
  // A refusal names the form; the years end where two digits end.
  Define("month", "MONTH", "-1,0", "'','',' ',0,' ',");
  EXPECT_NE(Refusal("Call vdl.HierMntDim('ADD','month','January',FALSE)").find("JAN26"), std::string::npos);
  Ok("Call vdl.HierMntDim('ADD','month','FEB00',FALSE)");
  // Two months before FEB00 would need one before JAN00. The add is refused as a whole, so JAN00
  // is not added either, as the next check shows.
  EXPECT_NE(Refusal("Call vdl.HierMntDim('ADD','month','2',TRUE)").find("before FEB00"), std::string::npos);
  EXPECT_EQ(Values("month"), std::vector<std::string>{"FEB00"});
  // A period that is there already refuses the whole add.
  Ok("Call vdl.HierMntDim('ADD','month','1',TRUE)");
  // A rename leaves the value in its place, so FEB00 stays last while MAR00 stands before it.
  // Adding two periods after FEB00 would give MAR00 and APR00; the first is taken, so neither is
  // added.
  Ok("Call vdl.HierMntDim('RENAME','month','JAN00','MAR00')");
  EXPECT_NE(Refusal("Call vdl.HierMntDim('ADD','month','2',FALSE)").find("MAR00 is a value"), std::string::npos);
  EXPECT_EQ(Values("month"), (std::vector<std::string>{"MAR00", "FEB00"}));
}

TEST_F(server_ValuesTabRooms, EachFormOfHierMntDimAndItsRefusals) {
  // For an INTEGER dimension the text is a count of values to add, not a value: 3 gives 1 to 3,
  // and 2 more give 4 and 5.
  Ok("Call vdl.HierMntDim('ADD','step','3')");
  Ok("Call vdl.HierMntDim('ADD','step','2')");
  EXPECT_EQ(Values("step"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  Ok("Call vdl.HierMntDim('ADD','code','AB12','','')");
  // The combination is typed in lower case, but it is stored with the spelling of the base values.
  Ok("Call vdl.HierMntDim('ADD','route','<oslo north>','','')");
  EXPECT_EQ(Values("route"), std::vector<std::string>{"<Oslo North>"});
  // The labels of the plain form, in their order: short, then long.
  EXPECT_EQ(Field(D("fetch city.short(city 'Oslo')")), "OS");
  EXPECT_EQ(Field(D("fetch city.long(CITY 'oslo')")), "Oslo city");

  struct Refused {
    std::string command;
    std::string says;
  };
  // The arguments after the value choose the form, and with it the refusal. With none, the value
  // is a count for an INTEGER dimension; with TRUE or FALSE it means periods; with two texts it is
  // one new value with its labels. The lengths go one past the limit: Lillehammer-X has 13
  // characters against 12, and ABCDEFGHI has 9 against 8.
  const Refused refused[] = {
      {"Call vdl.HierMntDim('ADD','city','OSLO','','')", "OSLO is a value of dimension city already"},
      {"Call vdl.HierMntDim('ADD','city','','','')", "cannot be empty"},
      {"Call vdl.HierMntDim('ADD','city','Lillehammer-X','','')", "longer than the 12 characters"},
      {"Call vdl.HierMntDim('ADD','code','ABCDEFGHI','','')", "longer than the 8 characters"},
      {"Call vdl.HierMntDim('ADD','route','<Oslo>','','')", "one value of each of 2 dimensions"},
      {"Call vdl.HierMntDim('ADD','route','<Oslo South>','','')", "'South' is not a value of dimension region"},
      {"Call vdl.HierMntDim('ADD','route','Oslo North','','')", "write it as <value-of-city value-of-region>"},
      {"Call vdl.HierMntDim('ADD','step','0')", "no number of values"},
      {"Call vdl.HierMntDim('ADD','city','2')", "is added to an INTEGER dimension"},
      {"Call vdl.HierMntDim('ADD','city','2',TRUE)", "periods are added to a time dimension"},
      {"Call vdl.HierMntDim('ADD','step','x','','')", "no whole number"},
      {"Call vdl.HierMntDim('DELETE','city','Paris')", "'Paris' is not a value of dimension city"},
      {"Call vdl.HierMntDim('RENAME','city','Oslo',NA)", "cannot be empty"},
      {"Call vdl.HierMntDim('RENAME','city','Oslo','bergen')", "bergen is a value of dimension city already"},
      {"Call vdl.HierMntDim('RENAME','step','1','one')", "no whole number"},
      {"Call vdl.HierMntDim('ADD','nowhere','x','','')", "nowhere is not a dimension of any attached database"},
  };
  for (const Refused& r : refused) EXPECT_NE(Refusal(r.command).find(r.says), std::string::npos) << r.command;
  // None of the refused commands may leave a trace, so city still holds exactly the values from
  // SetUp.
  EXPECT_EQ(Values("city"), (std::vector<std::string>{"Oslo", "Bergen", "Tromso"}));

  Ok("Call vdl.HierMntDim('RENAME','city','oslo','OSLO')");  // its own name in another case
  Ok("Call vdl.HierMntDim('DELETE','city','Bergen')");
  EXPECT_EQ(Values("city"), (std::vector<std::string>{"OSLO", "Tromso"}));

  // The update comes before the detach so that the changes are saved before the database returns
  // as read-only.
  ASSERT_EQ(Run("update\ndtb detach SALES\ndtb attach 'SALES.DB' ro").log, "");
  EXPECT_NE(Refusal("Call vdl.HierMntDim('ADD','city','Bodo','','')").find("read-only"), std::string::npos);
}

TEST_F(server_ValuesTabRooms, HierarchiesWithParentsOrdersDescriptionDefaultAndLevels) {
  // The mode follows from the type and the hierarchy support together: TEXT gives 4 with
  // hierarchies and 3 without, MONTH gives 2 and 1. The region call also shows that the database
  // name may be left empty.
  EXPECT_EQ(Field(D("fetch vdl.HierMntMode('CITY','SALES')")), "4");
  EXPECT_EQ(Field(D("fetch vdl.HierMntMode('region','')")), "3");
  Define("period", "MONTH", "-1,-1", "'','',' ',-1,' ',");
  EXPECT_EQ(Field(D("fetch vdl.HierMntMode('period','SALES')")), "2");
  Define("plain", "MONTH", "0,0", "'','',' ',0,' ',");
  EXPECT_EQ(Field(D("fetch vdl.HierMntMode('plain','SALES')")), "1");

  Ok("Call vdl.HierMnt(4,'CITY','STANDARD')");
  Ok("Call vdl.HierMnt(4,'CITY','COAST')");
  // Hierarchy names compare without regard to case, so coast collides with COAST. The names are
  // also the values of city.hier, in the order they were added.
  EXPECT_NE(Refusal("Call vdl.HierMnt(4,'CITY','coast')").find("already"), std::string::npos);
  EXPECT_EQ(Values("city.hier"), (std::vector<std::string>{"STANDARD", "COAST"}));
  const wire::Reply setup = D("Call vdl.HierSetup('CITY')");
  ASSERT_EQ(setup.blocks.size(), 4u);
  EXPECT_EQ(setup.blocks[0].edges.at(0).values, (std::vector<std::string>{"STANDARD", "COAST"}));
  EXPECT_EQ(Field(setup, 1), "city.parent");
  EXPECT_EQ(Field(setup, 2), "city.hier");
  EXPECT_EQ(Field(setup, 3), "city.order");

  // Parents typed and picked, an order, a description and the default flag.
  Ok("city.parent(CITY 'Bergen', city.hier 'STANDARD') = 'Oslo'");
  // Operation 0 takes the value and then its parent, the same effect as the assignment above. The
  // chain is now Oslo, Bergen, Tromso from the top down, and the level checks below rely on it.
  Ok("call vdl.HierMnt(0, 'CITY','STANDARD','Tromso','Bergen')");
  Ok("city.order(CITY 'Tromso', city.hier 'STANDARD') = CONVERT('2.5', DECIMAL)");
  ASSERT_EQ(Sent("Call vdl.HierMnt(3,'city','STANDARD','" + Nested("Main \\ O'Neil") + "')").log, "");
  Ok("Call vdl.SetProperty('SALES','city','HIERDEFAULT,COAST')");
  // Setting the default a second time moves it: STANDARD then answers YES and COAST NO.
  Ok("Call vdl.SetProperty('SALES','city','HIERDEFAULT,STANDARD')");
  wire::Reply info = D("Call vdl.HierGetInfo('CITY','STANDARD')");
  ASSERT_EQ(info.blocks.size(), 3u);
  EXPECT_EQ(Field(info, 0), "Main \\ O'Neil");
  EXPECT_EQ(Field(info, 1), "YES");
  EXPECT_EQ(Field(D("Call vdl.HierGetInfo('CITY','COAST')"), 1), "NO");
  EXPECT_TRUE(D("Call vdl.HierGetInfo('CITY','STANDARD')").blocks.at(2).rows.empty()) << "not calculated yet";

  // Calculate gives levels, drilling down from the top.
  Ok("Call vdl.HierMnt(1, 'CITY','STANDARD')");
  // Level descriptions arrive in one text, separated by >>>. Here the pieces are Land, the county
  // text and then empty ones, so level 3 reads back as an empty text and not as NA.
  ASSERT_EQ(Sent("Call vdl.HierMnt(7,'CITY','STANDARD','Land>>>" + Nested("County \\ O'Hara") + ">>>>>>')").log, "");
  info = D("Call vdl.HierGetInfo('CITY','STANDARD')");
  EXPECT_EQ(info.blocks.at(2).edges.at(0).values, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Field(info, 2, 0), "Land");
  EXPECT_EQ(Field(info, 2, 1), "County \\ O'Hara");
  EXPECT_EQ(Field(info, 2, 2), "");

  // A cycle is refused and nothing is calculated; NA removes a parent.
  Ok("city.parent(CITY 'Oslo', city.hier 'STANDARD') = 'Tromso'");
  // The assignment that closes the circle was accepted; only the calculation finds it. NA in place
  // of a hierarchy name still takes in STANDARD, as the message shows.
  EXPECT_NE(Refusal("Call vdl.HierMnt(1, 'CITY',NA)").find("'Oslo' is its own ancestor in STANDARD"), std::string::npos);
  Ok("city.parent(CITY 'Oslo', city.hier 'STANDARD') = NA");
  // Drilling up: the values without children are level 1.
  Ok("Call vdl.SetProperty('SALES','city','DRILLDIR,0')");
  Ok("Call vdl.HierMnt(1, 'CITY',NA)");
  store::Store& st = session->databases().Find("SALES")->store();
  const store::ObjectId city = st.Object("city")->id;
  // STANDARD was added first, so it is entry 0. The two checks below dereference their lookups, so
  // both cities must exist and have a place. With Oslo, Bergen, Tromso as the chain, counting from
  // the bottom gives Tromso 1 and Oslo 3.
  const store::HierarchyId standard = st.Hierarchies(city).at(0).id;
  EXPECT_EQ(st.HierarchyPlaceOf(standard, *st.ValueIdOf(city, "Oslo"))->level, 3);
  EXPECT_EQ(st.HierarchyPlaceOf(standard, *st.ValueIdOf(city, "Tromso"))->level, 1);

  // Deleting a hierarchy takes its value of the hierarchy dimension along.
  Ok("Call vdl.HierMnt(5,'CITY','COAST')");
  EXPECT_EQ(Values("city.hier"), std::vector<std::string>{"STANDARD"});
  EXPECT_NE(Refusal("Call vdl.HierMnt(5,'CITY','COAST')").find("no hierarchy COAST"), std::string::npos);
  EXPECT_NE(Refusal("Call vdl.HierMnt(4,'REGION','H')").find("no hierarchy support"), std::string::npos);
  EXPECT_NE(Refusal("Call vdl.HierMnt(9,'CITY','H')").find("no operation 9"), std::string::npos);
}

TEST_F(server_ValuesTabRooms, ListsShowParentsLabelsAndOrdersAndFollowRenamesAndDeletes) {
  Ok("Call vdl.HierMnt(4,'CITY','STANDARD')");
  // The first view: the sort for the lists to come, then the lists take it.
  Ok("Call vdl.HierSort('CITY','STANDARD',0,'A','','')");
  const std::string grid = NewList(0);
  const std::string picker = NewList(1);
  EXPECT_NE(grid, picker);
  // After the three-character list name comes the comma and a 3, which matches the three values of
  // city.
  EXPECT_EQ(Field(D("Call VDL.CreateVList('CITY', 2)")).substr(3), ",3");

  Ok("city.parent(CITY 'Bergen', city.hier 'STANDARD') = 'Oslo'");
  Ok("city.order(CITY 'Bergen', city.hier 'STANDARD') = CONVERT('2', DECIMAL)");
  ASSERT_EQ(Sent("city.long(CITY 'Tromso') = '" + Nested("Arctic \\ O'Brien") + "'").log, "");
  Ok("city.short(CITY 'Oslo') = NA");
  // The fields of a row follow the order of this text, so the long label comes before the short
  // one in the rows expected below.
  const std::string all = "CITY city.parent city.order city.long city.short";
  EXPECT_EQ(Page("HIERARCHY", all, grid),
            (std::vector<std::string>{"Oslo|NA|NA|Oslo city|NA", "Bergen|Oslo|2|NA|NA", "Tromso|NA|NA|Arctic \\ O'Brien|TR"}));
  // The first row counts from 1. Starting at 2 leaves two of the three values although five were
  // asked for, and starting past the end gives an empty page, not a refusal.
  EXPECT_EQ(Page("PULLDOWN", "CITY", picker, 2, 5), (std::vector<std::string>{"Bergen", "Tromso"}));
  EXPECT_TRUE(Page("PULLDOWN", "CITY", picker, 4, 5).empty());

  // A rename shows at once, in the lists and in a variable's data.
  ASSERT_EQ(D("Call VDL.DfnObj('SALES','visits','VARIABLE','INTEGER','',-1,0,'<city>','',' ',0,' ',)").log, "");
  Ok("visits(CITY 'Tromso') = 7");
  Ok("Call vdl.HierMntDim('RENAME','CITY','Tromso','Alta')");
  EXPECT_EQ(Page("PULLDOWN", "CITY", picker), (std::vector<std::string>{"Oslo", "Bergen", "Alta"}));
  EXPECT_EQ(Field(D("fetch visits(city 'ALTA')")), "7");
  EXPECT_NE(Refusal("fetch visits(city 'Tromso')").find("'Tromso' is not a value"), std::string::npos);

  // Sorted by the value descending; a rename takes the value to its new place at once.
  Ok("Call vdl.HierSort('CITY','STANDARD',1,'D','" + grid + "','" + picker + "')");
  EXPECT_EQ(Page("PULLDOWN", "CITY", grid), (std::vector<std::string>{"Oslo", "Bergen", "Alta"}));
  Ok("Call vdl.HierMntDim('RENAME','CITY','Alta','Zurich')");
  // Both lists were named in the descending sort, so the picker follows as well: Zurich moves from
  // last place to first.
  EXPECT_EQ(Page("PULLDOWN", "CITY", picker), (std::vector<std::string>{"Zurich", "Oslo", "Bergen"}));
  // By long name ascending: no label first, in the dimension's order.
  Ok("Call vdl.HierSort('CITY','STANDARD',4,'A','" + grid + "','')");
  EXPECT_EQ(Page("PULLDOWN", "CITY", grid), (std::vector<std::string>{"Bergen", "Zurich", "Oslo"}));

  // A delete leaves the lists at once; an add waits for the next sort.
  Ok("Call vdl.HierMntDim('DELETE','CITY','Oslo')");
  EXPECT_EQ(Page("LIST", "CITY city.long", grid), (std::vector<std::string>{"Bergen|NA", "Zurich|Arctic \\ O'Brien"}));
  Ok("Call vdl.HierMntDim('ADD','CITY','Narvik','','')");
  EXPECT_EQ(Page("PULLDOWN", "CITY", picker).size(), 2u);
  Ok("Call vdl.HierSort('CITY','STANDARD',0,'A','" + grid + "','" + picker + "')");
  EXPECT_EQ(Page("PULLDOWN", "CITY", picker), (std::vector<std::string>{"Bergen", "Zurich", "Narvik"}));

  Ok("Call VDL.KillVList('" + grid + "')");
  EXPECT_NE(Refusal("Call vdl.GetVList('LIST','CITY','CITY','" + grid + "',1,10)").find("no value list"), std::string::npos);
  EXPECT_NE(Refusal("Call vdl.HierSort('CITY','NONE',0,'A','','')").find("no hierarchy NONE"), std::string::npos);
  // Uses the picker because the grid has just been deleted; otherwise the missing list would be
  // refused and not the field.
  EXPECT_NE(Refusal("Call vdl.GetVList('LIST','CITY region','CITY','" + picker + "',1,10)").find("region is not an object"),
            std::string::npos);
}

TEST_F(server_ValuesTabRooms, ADimensionByPositionAndQualifiedAssignmentsTheirRefusals) {
  EXPECT_EQ(Field(D("fetch Convert(CITY(CITY 1),Text)")), "Oslo");
  EXPECT_EQ(Field(D("fetch Convert(city(city 3),Text)")), "Tromso");
  // Positions count from 1. One past the last value gives NA, whereas an unknown name is refused.
  EXPECT_EQ(Field(D("fetch Convert(CITY(CITY 4),Text)")), "NA");
  EXPECT_NE(Refusal("fetch CITY(REGION 1)").find("qualified by itself"), std::string::npos);
  Ok("Call vdl.HierMnt(4,'CITY','STANDARD')");
  EXPECT_NE(Refusal("city.parent(CITY 'Bergen', city.hier 'STANDARD') = 'Paris'").find("'Paris' is not a value"),
            std::string::npos);
  EXPECT_NE(Refusal("city.parent(CITY 'Bergen', city.hier 'STANDARD') = 'Bergen'").find("its own parent"),
            std::string::npos);
  EXPECT_NE(Refusal("city.order(CITY 'Bergen', city.hier 'STANDARD') = 'soon'").find("an order is a number"),
            std::string::npos);
  // A label has city as its only dimension, so a second qualifier is refused even though North is
  // a value of region.
  EXPECT_NE(Refusal("city.long(CITY 'Bergen', REGION 'North') = 'x'").find("each of its 1 dimensions"),
            std::string::npos);
  EXPECT_NE(Refusal("nosuch(CITY 'Bergen') = 1").find("unknown variable nosuch"), std::string::npos);
}

}  // namespace
}  // namespace divoze
