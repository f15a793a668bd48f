// The relational reach-through of formulas over a real ODBC source (the SQLite driver and a
// private odbc.ini): the server's two options, vdl.SQLInst's checks and what it keeps, and
// the page read a data table makes of such a formula. Skipped without the SQLite driver.
#include <algorithm>
#include <map>
#include <tuple>

#include "Database.h"
#include "Interpreter.h"
#include "OdbcSandbox.h"
#include "ReachThrough.h"
#include "ServerFixture.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {
namespace {

// Installs formulas on tables of a SQLite source and reads their values back, both straight from
// ReachThroughPage and through the data table commands. SetUp makes two text dimensions and four
// formulas with placeholder equations, then opens the connection to Sales that installs and page
// reads depend on. Install sends the command as the definition window would, Property shows what
// was kept, and Page and TablePage turn values into texts so that NA can be compared like the
// rest. Options, installs and the connection belong to the running server and session, so the
// order of steps within a test matters.
class server_ReachThrough : public ServerFixture {
 protected:
  // The skip comes first, so nothing is set up without the driver. SandboxDir is called for its
  // effect, its result unused, before the server fixture starts.
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::SandboxDir();
    ServerFixture::SetUp();
    ASSERT_EQ(Run("dtb create 'SALES.DB'\ndtb attach 'SALES.DB' rw").log, "");
    ASSERT_EQ(Run("call db.Define('SALES', 'region', 'DIMENSION', 'TEXT')").log, "");
    // O'Neil holds a quote on purpose: the page read has to carry it into the query as part of a
    // key value and still find the row.
    ASSERT_EQ(Run("call db.AddValues('SALES', 'region', 'North', 'South', 'O\\'Neil', 'West')").log, "");
    ASSERT_EQ(Run("call db.Define('SALES', 'code', 'DIMENSION', 'TEXT')").log, "");
    ASSERT_EQ(Run("call db.AddValues('SALES', 'code', '1', '2', '3')").log, "");
    // Each with the placeholder equation the window defines it with.
    for (const auto& [f, type, dims] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"amounts", "DECIMAL", "<region > "}, {"twice", "DECIMAL", "<region code > "},
             {"plain", "DECIMAL", ""}, {"notes", "TEXT", "<region > "}}) {
      // The equation is not among the arguments of VDL.DfnObj, so vb.Text has to be assigned
      // before each definition.
      ASSERT_EQ(D("vb.Text='convert(NA, " + type + ")'").log, "");
      ASSERT_EQ(
          D("Call VDL.DfnObj('SALES','" + f + "','FORMULA','" + type + "','',-1,0,'" + dims + "','',' ',0,' ',)").log,
          "")
          << f;
    }
    // The answer 1 means connected. Without this every install would be refused as not connected
    // to the data source.
    ASSERT_EQ(FirstValue(Run("fetch TV_SQLCNCT('Sales','SQLITE','sales.db','','')")).integer, 1);
  }

  wire::Reply D(const std::string& command) { return Run(Director(command)); }

  // The install as the definition window composes it (blank-separated, each argument on a
  // line of its own), wrapped for the Director as the window wraps it.
  wire::Reply Install(const std::string& formula, const std::string& table, const std::string& data,
                      const std::string& keys, const std::string& script = "", const std::string& dsn = "Sales") {
    // Keys are one argument even when there are several: callers part them with the same hyphens
    // and line break that part the arguments, as in region and id for twice.
    const std::string command = "Call vdl.SQLInst( '" + formula + "'--\r\n '" + dsn + "'--\r\n 'SQLITE'--\r\n 'sales.db'--\r\n '" +
                                table + "'--\r\n '" + data + "'--\r\n '" + keys + "'  '" + script + "'--\r\n)";
    // Makes the command fit inside the Director's quoted text: each quote gets a backslash, and so
    // does the hyphen right before a carriage return, so of two hyphens at a line end only the
    // second is escaped. Backslashes pass as they are, which is why a caller writes the script's
    // own quotes and backslashes already escaped for the inner level.
    std::string wrapped;
    for (std::size_t i = 0; i < command.size(); ++i) {
      if (command[i] == '\'') wrapped += "\\'";
      else if (command[i] == '-' && i + 1 < command.size() && command[i + 1] == '\r') wrapped += "\\-";
      else wrapped += command[i];
    }
    return Run("Call VDL.Director('LOCAL', '" + wrapped + "')");
  }

  // The cells of the data table's page as shown texts, row-major.
  std::vector<std::string> TablePage(const std::string& command) {
    const wire::Reply r = D(command);
    EXPECT_EQ(r.log, "") << command;
    std::vector<std::string> shown;
    // Each row gives its first cell, from the first block only. A reply without blocks gives an
    // empty list, so the caller's comparison fails instead of the access to blocks[0].
    for (const wire::Row& row : r.blocks.empty() ? std::vector<wire::Row>{} : r.blocks[0].rows)
      shown.push_back(row.cells.at(0).na ? "NA" : ValueText(row.cells.at(0)));
    return shown;
  }

  // The property comes first and the object second. An unset property reads as an empty text here.
  std::string Property(const std::string& key, const std::string& object) {
    return FirstValue(Run("fetch obj(property '" + key + "' '" + object + "')")).text;
  }

  // The formula's values at the points, as shown texts.
  std::vector<std::string> Page(const std::string& formula, const std::vector<expr::Point>& points) {
    // Calls the page read directly, with an Exec over the fixture's session, so it sees the same
    // connection and options as the commands. SALES must be attached and the formula defined. The
    // values come back one per point, in the order of the points.
    wire::Reply reply;
    Exec x(library, *state, *session, reply);
    Database& db = *session->databases().Find("SALES");
    std::vector<std::string> shown;
    for (const wire::Value& v : ReachThroughPage(x, db, *db.store().Object(formula), points))
      shown.push_back(v.na ? "NA" : ValueText(v));
    return shown;
  }
};

TEST_F(server_ReachThrough, TheOptionsAreDoublesThatRefuseWhatTheyCannotHoldAndLast) {
  // Two fetches in one Director text give two blocks, TV_NULL first. Both must be doubles, the row
  // limit too, although it accepts whole numbers only.
  const auto fetched = [&] {
    const wire::Reply r = D("Fetch TV_NULL-\nFetch TV_SQLCAT(TV_SQLPROP 'MAXFETCH')");
    EXPECT_EQ(r.blocks.size(), 2u) << r.log;
    std::vector<std::string> out;
    for (const wire::DataBlock& b : r.blocks) {
      const wire::Value& v = b.rows.at(0).cells.at(0);
      EXPECT_EQ(v.type, wire::FieldType::Double);
      out.push_back(v.na ? "NA" : ValueText(v));
    }
    return out;
  };
  // The values before anything is assigned: no null value and a limit of 1000 rows.
  EXPECT_EQ(fetched(), (std::vector<std::string>{"NA", "1000"}));
  ASSERT_EQ(D("TV_NULL=-999-\nTV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 25").log, "");
  EXPECT_EQ(fetched(), (std::vector<std::string>{"-999", "25"}));
  const struct {
    std::string command, says;
  } refused[] = {
      {"TV_NULL='none'", "TV_NULL takes a number or NA"},
      {"TV_NULL=yes", "TV_NULL takes a number or NA"},
      {"TV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 0", "whole number above 0"},
      {"TV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 2.5", "whole number above 0"},
      {"TV_SQLCAT(TV_SQLPROP 'MAXFETCH') = '7'", "whole number above 0"},
      {"TV_SQLCAT(TV_SQLPROP 'MAXROWS') = 7", "knows only TV_SQLPROP 'MAXFETCH'"},
  };
  for (const auto& c : refused) EXPECT_NE(D(c.command).log.find(c.says), std::string::npos) << c.command;
  // Every refused assignment left the earlier values in force, among them '7', which is refused
  // for being text.
  EXPECT_EQ(fetched(), (std::vector<std::string>{"-999", "25"}));
  ASSERT_EQ(D("TV_NULL=na").log, "");
  Start("UNIX");  // the server again, on the same home
  // 25 is not the starting limit of 1000, so it must have been kept over the restart. TV_NULL was
  // set to -999 and then to NA, and it is the later value that lasts.
  EXPECT_EQ(fetched(), (std::vector<std::string>{"NA", "25"}));
}

TEST_F(server_ReachThrough, AnInstallIsCheckedOverTheSessionsConnectionAndKeptWhole) {
  // The script as the window escapes it for the Director: \\' for a quote, four backslashes for one.
  ASSERT_EQ(Install("twice", "SALES", "Amount", "region--\r\nid",
                    "limit region to \\\\'North\\\\'--\r\nshow \\\\'a\\\\\\\\b\\\\'")
                .log,
            "");
  // SALES and Amount were given, sales and amount are kept. The key columns end up one per line,
  // and the four backslashes in the script have become one.
  const std::map<std::string, std::string> kept{{"SQL_ODBC", "Sales"},    {"SQL_TABLE", "sales"},
                                                {"SQL_DIM", "region\nid"}, {"SQL_DATA", "amount"},
                                                {"SQL_IQSELECT", "limit region to 'North'\nshow 'a\\b'"}};
  for (const auto& [key, value] : kept) EXPECT_EQ(Property(key, "twice"), value) << key;

  // The text with the semicolon is looked up whole as a table name and not found. The key count
  // must equal the formula's dimensions: amounts has one, so two keys and none are both refused.
  const struct {
    std::string formula, table, data, keys, says;
  } refused[] = {
      {"amounts", "nowhere", "amount", "region", "has no table nowhere"},
      {"amounts", "sales; drop table sales", "amount", "region", "has no table sales; drop table sales"},
      {"amounts", "sales", "price", "region", "has no column price"},
      {"amounts", "sales", "amount", "region--\r\nid", "has 1 dimension and needs a key column for each, not 2"},
      {"amounts", "sales", "amount", "", "not 0"},
      {"region", "sales", "amount", "region", "region is not a formula"},
  };
  for (const auto& c : refused) {
    const wire::Reply r = Install(c.formula, c.table, c.data, c.keys);
    EXPECT_NE(r.log.find(c.says), std::string::npos) << c.table << ": " << r.log;
  }
  EXPECT_NE(Install("amounts", "sales", "amount", "region", "", "Missing").log.find("not connected to the data source Missing"),
            std::string::npos);
  EXPECT_EQ(Property("SQL_TABLE", "amounts"), "") << "nothing kept of a refused install";
  // An install without a data column, as a client that shifts its arguments would send it.
  const wire::Reply seven = D("Call vdl.SQLInst('amounts' 'Sales' 'SQLITE' 'sales.db' 'sales' 'region' '')");
  EXPECT_NE(seven.log.find("needs the data column"), std::string::npos) << seven.log;
}

TEST_F(server_ReachThrough, APageReadsTheDataColumnByItsKeysWithNullsTvNullAndTheRowLimit) {
  ASSERT_EQ(Install("amounts", "sales", "amount", "region").log, "");
  ASSERT_EQ(Install("twice", "sales", "amount", "region--\r\nid").log, "");
  // plain has no dimensions, so an empty key list is right here, while the same list is refused
  // for amounts.
  ASSERT_EQ(Install("plain", "odd name", "v", "").log, "");
  const std::vector<expr::Point> regions{{"North"}, {"South"}, {"O'Neil"}, {"West"}};
  EXPECT_EQ(Page("amounts", regions), (std::vector<std::string>{"12.5", "-1.25", "7", "NA"}));
  // North with code 2 is NA because a value needs a row that matches both keys; North alone has
  // 12.5.
  EXPECT_EQ(Page("twice", {{"North", "1"}, {"North", "2"}, {"O'Neil", "2"}}),
            (std::vector<std::string>{"12.5", "NA", "7"}));
  // A formula without dimensions has a single cell, asked for by one point with no coordinates.
  EXPECT_EQ(Page("plain", {{}}), (std::vector<std::string>{"42"})) << "a table name with a blank, quoted";
  ASSERT_EQ(Install("notes", "sales", "note", "region").log, "");
  EXPECT_EQ(Page("notes", regions), (std::vector<std::string>{"first", "third", "NA", "NA"})) << "NULL is NA";

  ASSERT_EQ(D("TV_NULL=7").log, "");
  // O'Neil's amount is 7, the value TV_NULL now stands for, so it turns from 7 into NA while the
  // others stay.
  EXPECT_EQ(Page("amounts", regions), (std::vector<std::string>{"12.5", "-1.25", "NA", "NA"}));
  // The data table's page of the formula is this read, not its placeholder equation.
  ASSERT_EQ(D("call vt.initialize(1,'amounts')").log, "");
  EXPECT_EQ(TablePage("call vt.FetchPageData(1)"), (std::vector<std::string>{"12.5", "-1.25", "NA", "NA"}));
  ASSERT_EQ(D("call vt.initialize(2,'twice')").log, "");  // regions across, codes down
  // Four regions by three codes, row by row: 12.5 is North at code 1, and -1.25, the tenth cell,
  // is South at code 3. O'Neil at code 2 would show 7 but for TV_NULL.
  EXPECT_EQ(TablePage("call vt.FetchPageData(2)"),
            (std::vector<std::string>{"12.5", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "-1.25", "NA", "NA"}));
  // TV_NULL goes back to NA first; otherwise the single row fetched could be O'Neil's 7 and count
  // as a fourth NA.
  ASSERT_EQ(D("TV_NULL=NA-\nTV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 1").log, "");
  std::vector<std::string> limited = Page("amounts", regions);
  // Which region's row comes back is left open, so the NAs are counted and not placed.
  EXPECT_EQ(std::count(limited.begin(), limited.end(), "NA"), 3) << "one row selected";

  ASSERT_EQ(FirstValue(Run("fetch TV_SQLDISCNCT('Sales')")).integer, 1);
  wire::Reply reply;
  Exec x(library, *state, *session, reply);
  Database& db = *session->databases().Find("SALES");
  // With the connection closed the read throws. It does not answer NA for each point, which would
  // look like a table without matching rows.
  EXPECT_THROW(ReachThroughPage(x, db, *db.store().Object("amounts"), regions), CommandError);
}

}  // namespace
}  // namespace divoze
