// Relational loaders over real ODBC (the SQLite driver, from a private setup): the column
// checks, a save through its command sequence, the program it writes and its run, and the
// saves and runs refused with nothing changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "LoaderFixture.h"
#include "LoaderSandbox.h"
#include "OdbcSandbox.h"

namespace divoze {
namespace {

// A loader is saved here by one SQ.SaveLoader call for each column and a closing call that builds
// the program; calling that program then reads the source table and fills the database. The
// choices made through sq.Sum and DL.SetMore are shared by these calls, so they have to be set
// before the first column. Refusals arrive in the log, at the column call, the closing call or the
// run. This source name puts both characters that need escaping into that whole path.
const std::string kQuoted = "Mc'Kay\\Ledger";  // a source named with a quote and a backslash

class SqlLoader : public LoaderFixture {
 protected:
  // The driver is looked for first, because a skip returns from SetUp at once and the test body
  // does not run. The three variables added here have the dimensions region and product, so a
  // loader for them needs a column for both.
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::LoaderSandboxDir();
    LoaderFixture::SetUp();
    const wire::Reply r = Run(
        "call db.Define('SALES', 'amount', 'VARIABLE', 'DECIMAL <region product>')\n"
        "call db.Define('SALES', 'qty', 'VARIABLE', 'INTEGER <region product>')\n"
        "call db.Define('SALES', 'note', 'VARIABLE', 'TEXT <region product>')\nupdate");
    ASSERT_EQ(r.outcome, 0) << r.log;
  }
  // A null session means the fixture's own. The result is true only when TV_SQLCNCT answers 1; an
  // empty reply counts as a failed connection.
  bool Connect(const std::string& dsn, Session* s = nullptr) {
    const wire::Reply r = RunIn(s ? *s : *session, "fetch TV_SQLCNCT(" + Quote(dsn) + ",'SQLITE','ledger','','')");
    return !r.blocks.empty() && FirstValue(r).integer == 1;
  }
  // The type code goes in unquoted, while the object and the column are quoted. A refusal comes
  // back as the log and an accepted type as the first value, so a caller can compare one string in
  // both cases.
  std::string Check(const std::string& object, const std::string& code, const std::string& column) {
    const wire::Reply r = Run(Director("call sq.CheckType(" + Quote(object) + ", " + code + ", " + Quote(column) + ")"));
    EXPECT_EQ(r.outcome, 0) << r.log;
    return r.log.empty() ? FirstValue(r).text : r.log;
  }
  // One column call, as the designer sends it.
  std::string Column(const std::string& column, const std::string& target, int index,
                     const std::string& dsn = kQuoted, const std::string& table = "sales",
                     const std::string& name = "LOADSQL") {
    // The answer is the log, which stays empty when the column is accepted. The index starts at 1
    // and counts the columns in the order they are saved.
    return Log("Call SQ.SaveLoader(" + Quote(name) + ", " + Quote(table) + ", " + Quote(column) + ", " + Quote(target) +
               ", 'SALES', " + Quote(dsn) + ", " + std::to_string(index) + ", 'SQLITE', 'ledger')");
  }
  // The end marker takes the place of a column name, and the target and source are empty. Only
  // this call creates the program, from the columns saved before it under the same name.
  std::string Close(const std::string& name = "LOADSQL", const std::string& table = "sales") {
    return Log("Call SQ.SaveLoader(" + Quote(name) + ", " + Quote(table) + ", '** END FILEREAD **', '', 'SALES','')");
  }
  // The save of the five-row loader of the sales table: region and product appended, the
  // amounts summed, qty and it's into their variables.
  void SaveSales(const std::string& end = "5", const std::string& every = "2") {
    // Setting sq.Sum also starts a new save and drops columns collected earlier, so it has to
    // precede the column calls.
    Log("sq.Sum = Yes");
    Log("call DL.SetMore('1','" + end + "','" + every + "')");
    Log("vb.Text = na");
    // An ASSERT that fails here leaves only this helper, not the test that called it. That is why
    // callers wrap SaveSales in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(Column("region", "APPEND region", 1), "");
    ASSERT_EQ(Column("product", "APPEND product", 2), "");
    ASSERT_EQ(Column("it's", "note", 3), "");
    ASSERT_EQ(Column("amount", "Sum(amount)", 4), "");
    ASSERT_EQ(Column("qty", "qty", 5), "");
    ASSERT_EQ(Close(), "");
  }
  std::vector<std::string> Text(const std::string& program) { return ListRows(Run("call vb.GetText(" + Quote(program) + ")")); }
};

TEST_F(SqlLoader, CheckTypeAnswersOkOrNamesBothTypes) {
  // These two objects cover types the fixture lacks. The relation cal points to year, an INTEGER
  // dimension, so it is judged by the type of year's values and not as text.
  ASSERT_EQ(Run("call db.Define('SALES', 'flag', 'VARIABLE', 'BOOLEAN <product>')\n"
                "call db.Define('SALES', 'cal', 'RELATION', 'year <product>')").outcome, 0);
  // The same code can suit one target and not another: 7 loads the DECIMAL variable sales but not
  // the INTEGER dimension year, and 8 loads the text variable label but not sales. A code outside
  // the known ones, such as 13, is refused before types are compared.
  const struct {
    const char* object;
    const char* code;
    const char* answer;  // OK, or what the refusal says
  } cases[] = {
      {"sales", "7", "OK"},
      {"sales", "2", "OK"},
      {"sales", "1", "column AMOUNT holds Boolean, which cannot load variable sales of type DECIMAL"},
      {"sales", "10", "column AMOUNT holds Text, which cannot load variable sales of type DECIMAL"},
      {"sales", "8", "holds Date"},
      {"flag", "1", "OK"},
      {"flag", "4", "OK"},
      {"flag", "5", "holds Currency, which cannot load variable flag of type BOOLEAN"},
      {"label", "12", "OK"},
      {"label", "8", "OK"},
      {"label", "11", "holds Long binary, which cannot load variable label of type TEXT"},
      {"product", "10", "OK"},
      {"product", "9", "holds Binary, which cannot load dimension product of type TEXT"},
      {"year", "4", "OK"},
      {"year", "7", "holds Double, which cannot load dimension year of type INTEGER"},
      {"prodline", "10", "OK"},
      {"cal", "6", "relation cal (values of year) of type INTEGER"},
      {"report", "10", "report is a PROGRAM: a column loads a dimension, a variable or a relation"},
      {"nothing", "10", "no attached database holds nothing"},
      {"sales", "13", "'13' is no column type code"},
  };
  for (const auto& c : cases) {
    const std::string answer = Check(c.object, c.code, "AMOUNT");
    // An accepted type must answer exactly OK, while a refusal needs only to contain the expected
    // words. The table can therefore give the full message once and just its telling part
    // elsewhere.
    if (std::string(c.answer) == "OK") EXPECT_EQ(answer, "OK") << c.object << " " << c.code;
    else EXPECT_NE(answer.find(c.answer), std::string::npos) << c.object << " " << c.code << ": " << answer;
  }
  // The column's name arrives whole through the Director's quoting.
  EXPECT_NE(Check("sales", "10", "it's \\ odd").find("column it's \\ odd holds Text"), std::string::npos);
}

TEST_F(SqlLoader, ASavedLoaderIsAProgramWhoseRunLoadsTheRows) {
  ASSERT_TRUE(Connect(kQuoted));
  ASSERT_NO_FATAL_FAILURE(SaveSales());
  const std::vector<std::string> text = Text("loadsql");
  // Five lines describe the loader as a whole and five its columns. The count is asserted so that
  // the indexed checks below stay inside the vector.
  ASSERT_EQ(text.size(), 10u);
  EXPECT_EQ(text[0], "SQLLOADER");
  EXPECT_EQ(text[1], "SOURCE 'Mc\\'Kay\\\\Ledger' DBMS 'SQLITE' DATABASE 'ledger'");
  EXPECT_EQ(text[2], "TABLE 'sales'");
  EXPECT_EQ(text[3], "SUM YES");
  EXPECT_EQ(text[4], "ROWS 1 TO 5 EVERY 2");
  EXPECT_EQ(text[5], "COLUMN 'region' APPEND region");
  EXPECT_EQ(text[7], "COLUMN 'it\\'s' note");
  // The target was sent as Sum(amount) and is stored as SUM before the variable's name, so summing
  // is recorded for the single column as well as in the SUM YES line.
  EXPECT_EQ(text[8], "COLUMN 'amount' SUM amount");
  EXPECT_EQ(text[9], "COLUMN 'qty' qty");
  EXPECT_EQ(FirstValue(Run("fetch Obj(type 'LOADSQL')")).text, "PROGRAM");
  EXPECT_TRUE(ListRows(Run("call db.GetObj('SALES', 'Program', 'YES')")) == std::vector<std::string>{"report"})
      << "a loader is not user-visible";

  // The rows run from 1 to 5 with a save every 2, so saves follow records 2 and 4. Record 5 has a
  // NULL region, which cannot name a dimension value, and is rejected, leaving 4 of 5 loaded.
  const std::string log = Log("Call LOADSQL");
  EXPECT_NE(log.find("record 5, column 'region' (region): NULL is no value of dimension region"), std::string::npos) << log;
  EXPECT_NE(log.find("saved after record 2\nsaved after record 4\n"), std::string::npos) << log;
  EXPECT_NE(log.find("records read: 5, loaded: 4, rejected: 1"), std::string::npos) << log;
  // The fixture already has NORTH and SOUTH, so matching rows reuse them, and only West is
  // appended, in the case the source gives it.
  EXPECT_EQ(Values("region"), "NORTH SOUTH West ");
  EXPECT_EQ(Cells("amount"), "NORTH,Tents=13\nSOUTH,Tents=4\nWest,Kayaks=7\n") << "rows 1 and 3 summed, row 6 past the end";
  EXPECT_EQ(Cells("qty"), "NORTH,Tents=2\nWest,Kayaks=4\n") << "the last row's value; a NULL is NA";
  EXPECT_EQ(Cells("note"), "NORTH,Tents=x\nSOUTH,Tents=a\\b\nWest,Kayaks=y\n");

  // A second run sums the run's rows again, not onto the first run's sums.
  Log("Call loadsql");
  // Sums carried over from the first run would give 26 for NORTH,Tents. The result is 13 again, so
  // a run starts its sums from nothing.
  EXPECT_EQ(Cells("amount"), "NORTH,Tents=13\nSOUTH,Tents=4\nWest,Kayaks=7\n");
}

// The table's name has a quote and a space, and it must still be found and read. The names that
// follow show that it is matched as a whole name.
TEST_F(SqlLoader, TableAndColumnNamesAreIdentifiersOnly) {
  ASSERT_TRUE(Connect("Ledger"));
  Log("sq.Sum = No");
  // This loader has no sum and reads to the end of the table, and its name PRICES keeps it apart
  // from the default LOADSQL used below.
  Log("call DL.SetMore('1','EOF','5000')");
  ASSERT_EQ(Column("code", "APPEND product", 1, "Ledger", "price's list", "PRICES"), "");
  ASSERT_EQ(Column("price", "sales", 2, "Ledger", "price's list", "PRICES"), "");
  ASSERT_EQ(Close("PRICES", "price's list"), "");
  EXPECT_NE(Log("call PRICES").find("records read: 1, loaded: 1, rejected: 0"), std::string::npos);
  EXPECT_EQ(Cells("sales"), "A1=2.5\n");

  // A name that would be SQL if it were pasted in is only a name the source lacks.
  Log("sq.Sum = No");
  // The text with the semicolon is looked up as one table name. The answer that there is no such
  // table shows it was not run as a statement.
  EXPECT_NE(Column("code", "APPEND product", 1, "Ledger", "sales; drop table sales").find("has no table"),
            std::string::npos);
  EXPECT_NE(Column("1 or 1=1", "APPEND product", 1, "Ledger").find("table sales has no column 1 or 1=1"),
            std::string::npos);
  // In ODBC catalogue searches an underscore can match one arbitrary character. Read that way,
  // price_s list would find the table price's list, so the refusal proves an exact match.
  EXPECT_NE(Column("code", "APPEND product", 1, "Ledger", "price_s list").find("has no table price_s list"),
            std::string::npos)
      << "an underscore is no pattern";
  // Here the table item_s does exist. Taken as a pattern, its name would also bring in columns of
  // tables that differ from it only at the underscore, and other could then seem to be present.
  EXPECT_NE(Column("other", "APPEND product", 1, "Ledger", "item_s").find("table item_s has no column other"),
            std::string::npos)
      << "nor in the columns' look-up";
}

TEST_F(SqlLoader, ASaveIsRefusedWithWhatIsWrong) {
  ASSERT_TRUE(Connect("Ledger"));
  // The rows differ in where the check fails: the source, the table, the column, or the target and
  // its form. A dimension needs APPEND or MATCH, a variable must not have them, and a sum needs a
  // number variable.
  const struct {
    const char* what;
    std::string column, target, dsn, table;
    const char* refusal;
  } cases[] = {
      {"source not connected", "region", "APPEND region", "Stock", "sales",
       "data source Stock is not connected in this session: connect it in SQL Connections"},
      {"no such table", "region", "APPEND region", "Ledger", "gone", "data source Ledger has no table gone"},
      {"no such column", "nowhere", "APPEND region", "Ledger", "sales", "table sales has no column nowhere"},
      {"target gone", "region", "APPEND area", "Ledger", "sales", "area is not an object of database SALES"},
      {"dimension without its form", "region", "region", "Ledger", "sales", "dimension region is loaded with APPEND or MATCH"},
      {"sum of a text", "it's", "Sum(note)", "Ledger", "sales", "only a number variable is summed"},
      {"APPEND of a variable", "qty", "APPEND qty", "Ledger", "sales", "only a dimension is loaded with APPEND or MATCH"},
      {"no target", "qty", "Sum()", "Ledger", "sales", "is none of an object's name"},
  };
  for (const auto& c : cases) {
    // Resetting sq.Sum makes the following call the first column of a new save, so one case cannot
    // affect the next.
    Log("sq.Sum = No");
    EXPECT_NE(Column(c.column, c.target, 1, c.dsn, c.table).find(c.refusal), std::string::npos) << c.what;
  }
  // The bad ending row is reported by the column call that follows, not by SetMore itself, whose
  // reply is not examined here.
  Log("call DL.SetMore('1','x','5000')");
  EXPECT_NE(Column("region", "APPEND region", 1, "Ledger").find("the ending row must be EOF or a whole number"),
            std::string::npos);
  // Both numbers are valid by themselves; only their order is wrong, since row 2 comes before row
  // 3.
  Log("call DL.SetMore('3','2','5000')");
  EXPECT_NE(Column("region", "APPEND region", 1, "Ledger").find("the ending row 2 is before the starting row 3"),
            std::string::npos);

  // The closing call builds nothing that does not hold: a variable's dimension no column loads.
  Log("sq.Sum = No");
  // Valid rows are restored first, so that the closing call can fail only because of its columns.
  Log("call DL.SetMore('1','EOF','5000')");
  ASSERT_EQ(Column("product", "APPEND product", 1, "Ledger"), "");
  ASSERT_EQ(Column("qty", "qty", 2, "Ledger"), "");
  // The variable qty has the dimensions region and product. Both column calls pass, because a
  // later column could still load region; only the closing call can tell that none did.
  EXPECT_NE(Close().find("no column loads dimension region of qty"), std::string::npos);
  Log("sq.Sum = No");
  EXPECT_NE(Close().find("no column of loader LOADSQL has been saved"), std::string::npos) << "sq.Sum starts afresh";
  // Neither failed closing call may leave a program behind, not even a partly built one.
  EXPECT_NE(Run(Director("call vb.GetText('LOADSQL')")).log.find("not in any attached database"), std::string::npos);

  ASSERT_EQ(Run("dtb detach SALES\ndtb attach 'SALES.DB' ro").outcome, 0);
  Log("sq.Sum = No");
  // A read-only database is refused at the first column, long before a program would have to be
  // written.
  EXPECT_NE(Column("region", "APPEND region", 1, "Ledger").find("read-only"), std::string::npos);
}

TEST_F(SqlLoader, ARunIsRefusedBeforeItsFirstRowWithNothingChanged) {
  ASSERT_TRUE(Connect(kQuoted));
  ASSERT_NO_FATAL_FAILURE(SaveSales("EOF", "5000"));
  // The program must be saved in the database before another session can attach it and call it.
  ASSERT_EQ(Run("update").outcome, 0);

  // A session of its own, without the connection.
  Session other(*state);
  // Only one session at a time may hold the database for writing. The first has to detach before
  // the second attach succeeds, and the two swap back in the same way further down.
  ASSERT_EQ(RunIn(other, "dtb attach 'SALES.DB' rw").outcome, 1) << "the first session holds it for writing";
  ASSERT_EQ(Run("dtb detach SALES").outcome, 0);
  ASSERT_EQ(RunIn(other, "dtb attach 'SALES.DB' rw").outcome, 0);
  const wire::Reply r = RunIn(other, Director("Call LOADSQL"));
  // The program stores the name of its source but not a connection. A session that has not
  // connected the source itself is refused, even though the loader was saved by one that had.
  EXPECT_NE(r.log.find("data source " + kQuoted + " is not connected in this session: connect it in SQL Connections"),
            std::string::npos)
      << r.log;
  ASSERT_TRUE(Connect(kQuoted, &other));
  RunIn(other, "dtb detach SALES");
  ASSERT_EQ(Run("dtb attach 'SALES.DB' rw").outcome, 0);

  // A column gone, then the table.
  const QString ledger = daotest::LedgerFile();
  // This changes the ledger file directly through SQLite, outside the ODBC connection, so the
  // loader meets a source that altered after it was saved.
  auto change = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ledger.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  // A full copy of the table is made before qty is dropped, so that the original rows and columns
  // can be put back later.
  change("create table sales_kept as select * from sales; alter table sales drop column qty");
  EXPECT_NE(Log("Call LOADSQL").find("table sales has no column qty"), std::string::npos);
  change("drop table sales");
  EXPECT_NE(Log("Call LOADSQL").find("has no table sales"), std::string::npos);
  // The copy takes over the name sales, and the table again has the columns that the loader
  // expects.
  change("alter table sales_kept rename to sales");
  // West comes only from the source table. Its absence shows that neither refused run appended a
  // region before noticing the missing column or table.
  EXPECT_EQ(Values("region"), "NORTH SOUTH ") << "nothing was loaded";

  // The source is whole again and the connection still stands, so the refusal that follows can
  // only come from the read-only database.
  ASSERT_EQ(Run("dtb detach SALES\ndtb attach 'SALES.DB' ro").outcome, 0);
  EXPECT_NE(Log("Call LOADSQL").find("attached read-only"), std::string::npos);
}

}  // namespace
}  // namespace divoze
