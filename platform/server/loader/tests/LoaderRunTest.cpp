// Loader programs run on small files: what lands in the cells and values, the log and the
// reject file; and the runs refused before their first record.
#include <gtest/gtest.h>

#include "LoaderFixture.h"

namespace divoze {
namespace {

// The tests here write a small data file, build a loader with GenLoad, run it through Call and
// then compare what it left behind. Results are read straight from the session's database, while
// the log and the reject file show what was refused and why. Run arguments passed in a call take
// the place of the loader's stored settings, and a bare call falls back on those settings.
class LoaderRun : public LoaderFixture {
 protected:
  std::string Call(const std::string& name, const std::string& args) { return Log("call " + name + "(" + args + ")"); }
};

// One run and its expected results. The entries of logHas are searched for inside the log, whereas
// cells and rejected must match exactly. An empty rejected also fits a reject file that was never
// made, because ReadFile returns an empty text for a file it cannot open.
struct RunCase {
  const char* what;
  const char* kind;
  std::string fields, decls, appends, delimiters;
  std::string data;
  // In order: first record, last record, error limit, log file, reject file, save interval, and
  // whether the settings are kept. A -1 stands for no last record, no limit, no file or a save at
  // the end only; in the last place 0 keeps nothing and -1 keeps the settings.
  std::string args;  // after the file
  std::vector<std::pair<std::string, std::string>> cells;  // object -> its cells
  std::vector<std::string> logHas;
  std::string rejected;
};

TEST_F(LoaderRun, RecordsLoadIntoCellsAndValuesAndTheRestIsRejected) {
  // Some results need tracing. In the own-cell case tent gets 1, then 1 + 2 = 3, then 3 + 4 = 7,
  // so an empty cell counts as 0 there. In the fixed-width case, columns 6-7, 10-11 and 14-15 of
  // "stove10  20  30" give 10, 20 and 30, with two columns skipped between them. In the
  // bad-records case, records 2, 3, 4, 5 and 7 fail, which leaves 3 of 8 loaded. A blank series
  // field, as in "stove,4,,6", leaves its cell empty and does not reject the record.
  const RunCase cases[] = {
      {"append and match",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= value", "", "product", "\"\",",
       "tent,5\nStove,7.5\nTENT,6\n", "1,-1,-1,'-1','rej.txt',-1,0",
       {{"product", "tent Stove "}, {"sales", "tent=6\nStove=7.5\n"}},
       {"records read: 3, loaded: 3, rejected: 0"}, ""},
      {"a delimited series over three values",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2 ACROSS time 'JAN' to 'MAR':  units= value", "", "", "\"\",",
       "tent,1,2,3\nstove,4,,6\n", "1,-1,-1,'-1','rej.txt',-1,0",
       {{"units", "tent,JAN=1\ntent,FEB=2\ntent,MAR=3\nstove,JAN=4\nstove,MAR=6\n"}},
       {"records read: 2, loaded: 2, rejected: 0"}, ""},
      {"a fixed-width series with spacing 2",
       "RULED", " Col 1 Width 5 APPEND  product= value - - \n Col 6  ACROSS time 'FEB' 'MAR' 'APR': Width 2 Sp 2  units= value",
       "", "", "", "tent  1   2   3\nstove10  20  30\n", "1,-1,-1,'-1','rej.txt',-1,0",
       {{"units", "tent,FEB=1\ntent,MAR=2\ntent,APR=3\nstove,FEB=10\nstove,MAR=20\nstove,APR=30\n"}}, {}, ""},
      {"a joined pair, this row's text first",
       "STRUCTURED", " Field 1  _joinvar1= value - - \n Field 2 APPEND  product= joinchars(value, _joinvar1) - - \n"
                     " Field 3  sales= value",
       "vrb _joinvar1   text   - \n", "product", "\"\",", "A,B,3\n", "1,-1,-1,'-1','rej.txt',-1,0",
       {{"product", "BA "}, {"sales", "BA=3\n"}}, {}, ""},
      {"a joined pair, the first row's text first",
       "STRUCTURED", " Field 1  _joinvar1= value - - \n Field 2 APPEND  product= joinchars(_joinvar1, value) - - \n"
                     " Field 3  sales= value",
       "vrb _joinvar1   text   - \n", "product", "\"\",", "A,B,3\n", "1,-1,-1,'-1','rej.txt',-1,0",
       {{"product", "AB "}, {"sales", "AB=3\n"}}, {}, ""},
      {"modifications and spellings",
       "STRUCTURED",
       " Field 1 APPEND LSET 'x-' RSET '-y' product= upcase(value) - - \n"
       " Field 2  sales= Value * 1000 - - \n"
       " Field 3 NASPELL 'N/A\\n--' ZSPELL 'none' small= 2 * Value - - \n"
       " Field 4 STRIP LSET 'O\\'Brien ' RSET ' \\\\' label= - - \n"
       "          changechars( lowcase(value), - - \n"
       "          'AB', 'z', UPCASE ) - - \n"
       " Field 5 NASPELL 'n/a' YESSPELL 'ja\\nsi' NOSPELL 'nein' instock= value",
       "", "", "\"\",",
       "tent,1.5,4,  Ab-ab-AB  ,JA\nstove,2,none,Q,nein\nlamp,3,N/A,R,n/a\nrope,4,--,S,yes\n",
       "1,-1,-1,'-1','rej.txt',-1,0",
       {{"product", "x-TENT-y x-STOVE-y x-LAMP-y x-ROPE-y "},
        {"sales", "x-TENT-y=1500\nx-STOVE-y=2000\nx-LAMP-y=3000\nx-ROPE-y=4000\n"},
        {"small", "x-TENT-y=8\nx-STOVE-y=0\n"},
        {"label", "x-TENT-y=O'Brien z-z-z \\\nx-STOVE-y=O'Brien q \\\nx-LAMP-y=O'Brien r \\\nx-ROPE-y=O'Brien s \\\n"},
        {"instock", "x-TENT-y=1\nx-STOVE-y=0\nx-ROPE-y=1\n"}},
       {"records read: 4, loaded: 4, rejected: 0"}, ""},
      {"the modification reads the variable's own cell",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= sales + Value", "", "", "\"\",",
       "tent,1\ntent,2\nstove,5\ntent,4\n", "1,-1,-1,'-1','rej.txt',-1,0", {{"sales", "tent=7\nstove=5\n"}}, {}, ""},
      {"an equation over Value",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= if Value gt 10 then 10 else Value + 0.5", "", "",
       "\"\",", "tent,1\nstove,50\n", "1,-1,-1,'-1','rej.txt',-1,0", {{"sales", "tent=1.5\nstove=10\n"}}, {}, ""},
      {"records 2 to 4",
       "STRUCTURED", " Field 1 APPEND  product= value", "", "", "\"\",", "a\nb\nc\nd\ne\n", "2,4,-1,'-1','rej.txt',-1,0",
       {{"product", "b c d "}}, {"records read: 3, loaded: 3, rejected: 0", "saved at the end of the run, after record 4"}, ""},
      {"bad records are rejected and counted while the rest load",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  time= value - - \n Field 3  units= value", "", "",
       "\"\",", "tent,JAN,1\nshort,FEB\ntent,FEB,many\ntent,MAR,99999999999\ntent,DEC,4\nlamp,jan,5\ntent,APR,2.5\ntent,MAY,9\n",
       "1,-1,-1,'-1','rej.txt',-1,0", {{"units", "tent,JAN=1\ntent,MAY=9\nlamp,JAN=5\n"}, {"product", "tent lamp "}},
       {"record 2, the record has 2 fields, too few for Field 3",
        "record 3, Field 3 (units): 'many' is not a number",
        "record 4, Field 3 (units): 99999999999 is outside the range of INTEGER of variable units",
        "record 5, Field 2 (time): 'DEC' is not a value of dimension time",
        "record 7, Field 3 (units): 2.5 is not a whole number, as INTEGER takes of variable units",
        "records read: 8, loaded: 3, rejected: 5"},
       "short,FEB\ntent,FEB,many\ntent,MAR,99999999999\ntent,DEC,4\ntent,APR,2.5\n"},
      {"the error limit stops the run, and what was loaded stays",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= value", "", "", "\"\",",
       "a,1\nb,x\nc,3\nd,y\ne,5\n", "1,-1,2,'-1','rej.txt',-1,0", {{"sales", "a=1\nc=3\n"}},
       {"stopped after 2 rejected records, at record 4", "records read: 4, loaded: 2, rejected: 2"}, "b,x\nd,y\n"},
      {"limit 1",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= value", "", "", "\"\",",
       "a,1\nb,x\nc,3\n", "1,-1,1,'-1','rej.txt',-1,0", {{"sales", "a=1\n"}}, {"stopped after 1 rejected record, at record 2"},
       "b,x\n"},
      {"saves every 2 records and at the end",
       "STRUCTURED", " Field 1 APPEND  product= value", "", "", "\"\",", "a\nb\nc\nd\ne\n", "1,-1,-1,'-1','rej.txt',2,0",
       {{"product", "a b c d e "}},
       {"saved after record 2\nsaved after record 4\nrecords read: 5, loaded: 5, rejected: 0\n"
        "saved at the end of the run, after record 5"},
       ""},
      {"relations and INTEGER dimensions",
       "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  prodline= value - - \n Field 3 APPEND  year= value", "",
       "", "\"\",", "tent,north,1996\nstove,WEST,1997\nlamp,south,19.5\n", "1,-1,-1,'-1','rej.txt',-1,0",
       {{"prodline", "tent=NORTH\n"}, {"year", "1996 "}},
       {"record 2, Field 2 (prodline): 'WEST' is not a value of dimension region",
        "record 3, Field 3 (year): '19.5' is not a whole number, as INTEGER dimension year takes"},
       "stove,WEST,1997\nlamp,south,19.5\n"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so that state is torn down before a new one is
    // built. Without a fresh database and home, values, cells and the reject file of one case
    // would leak into the next.
    TearDown();
    root.clear();
    SetUp();
    WriteFile("data.txt", c.data);
    // The loader is generated with data.txt as its default file, and the call below names the same
    // file, so the run depends on the arguments of the case alone.
    ASSERT_EQ(GenLoad("L", c.kind, c.fields, c.decls, c.appends, c.delimiters), "");
    const std::string log = Call("L", "'data.txt'," + c.args);
    for (const std::string& line : c.logHas) EXPECT_NE(log.find(line), std::string::npos) << log;
    for (const auto& [object, want] : c.cells) {
      // A dimension has values but no cells, so the object's type decides which reader is used.
      // Values ends each entry with a space, as in "tent Stove ", and Cells writes one line for
      // each filled cell.
      const bool dimension = session->databases().Find("SALES")->ObjectType(object) == std::optional<std::string>("DIMENSION");
      EXPECT_EQ(dimension ? Values(object) : Cells(object), want) << object;
    }
    // Rejected records are written as they stood in the data file, in file order, so the file
    // could be corrected and loaded again.
    EXPECT_EQ(ReadFile("rej.txt"), c.rejected);
    // Nothing may be left uncommitted, even when the error limit stopped the run early.
    EXPECT_FALSE(session->databases().Find("SALES")->Pending()) << "the run ends committed";
  }
}

// Quotes and backslashes pass through two layers of escaping, the C++ literal and the server's
// quoted text, and must reach file names, prefixes and spellings unchanged.
TEST_F(LoaderRun, QuotesAndBackslashesInPathsSpellingsAndPrefixesLoadAsTyped) {
  // On a POSIX system a backslash is an ordinary character in a name, so this makes one directory,
  // not two nested ones.
  std::filesystem::create_directories(Home() / "it's a\\dir");
  // The second field of the tent record is n, a backslash and a. Field 2's NASPELL is that same
  // text once unescaped, so tent counts as loaded but gets no sales cell.
  WriteFile("it's a\\dir/d'a\\ta.txt", "tent,n\\a\nstove,5\n");
  ASSERT_EQ(GenLoad("L", "STRUCTURED",
                    " Field 1 APPEND LSET 'O\\'Brien\\\\' product= value - - \n Field 2 NASPELL 'n\\\\a' sales= value"),
            "");
  const std::string log = Call("L", "'it\\'s a\\\\dir/d\\'a\\\\ta.txt',1,-1,-1,'it\\'s a\\\\dir/l\\'og.txt','-1',-1,0");
  EXPECT_NE(log.find("records read: 2, loaded: 2, rejected: 0"), std::string::npos) << log;
  EXPECT_EQ(Values("product"), "O'Brien\\tent O'Brien\\stove ");
  EXPECT_EQ(Cells("sales"), "O'Brien\\stove=5\n");
  // The log file holds exactly the text that the call returned.
  EXPECT_EQ(ReadFile("it's a\\dir/l'og.txt"), log);
}

TEST_F(LoaderRun, TheSettingsOfARunAreKeptWhenAskedAndABareCallUsesThem) {
  WriteFile("d.txt", "a,1\nb,x\nc,3\n");
  ASSERT_EQ(GenLoad("L", "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= value"), "");
  // The final -1 keeps these settings in the loader. The run starts at record 2, so a is not read,
  // b,x is rejected because x is not a number, and only c=3 lands.
  Call("L", "'d.txt',2,-1,-1,'run.log','rej.txt',-1,-1");
  const wire::Reply props = Run(Director("call DL.GETPROPS ('L')"));
  std::vector<std::string> values;
  for (const auto& row : props.blocks.at(0).rows) values.push_back(row.cells[0].text);
  // The order is data file, log file, reject file, start, end, save interval and error limit. The
  // three -1 arguments read back as EOF, EOF and "Never stop".
  EXPECT_EQ(values, (std::vector<std::string>{"d.txt", "run.log", "rej.txt", "2", "EOF", "EOF", "Never stop"}));
  EXPECT_EQ(Cells("sales"), "c=3\n");

  // The file now has one record while the saved start is 2, so the bare call finds nothing to load
  // and the earlier cell stays.
  WriteFile("d.txt", "d,4\n");
  const std::string log = Log("call L");
  EXPECT_EQ(Cells("sales"), "c=3\n") << "the bare call starts at the saved record 2: " << log;
  WriteFile("d.txt", "d,4\ne,5\n");
  const std::string second = Log("Call L");
  // Several runs have written run.log by now, yet it equals the last log alone: a run replaces the
  // file instead of adding to it.
  EXPECT_EQ(second, ReadFile("run.log"));
  EXPECT_EQ(Cells("sales"), "c=3\ne=5\n");
  // This call passes other settings but ends with 0. The loader must still show run.log, not the
  // '-1' given here.
  Call("L", "'d.txt',1,1,1,'-1','-1',1000,0");
  EXPECT_EQ(Run(Director("call DL.GETPROPS ('L')")).blocks.at(0).rows[1].cells[0].text, "run.log") << "not kept";
}

TEST_F(LoaderRun, ARunThatCannotStartChangesNothing) {
  WriteFile("d.txt", "a,1\n");
  ASSERT_EQ(GenLoad("L", "STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2  sales= value"), "");
  struct Case {
    std::string args, log;
  };
  // Apart from its one bad argument, a case could run. They all ask for the settings to be kept,
  // so the check of the stored data file further down also proves that a refused run keeps none.
  const Case cases[] = {
      {"'none.txt',1,-1,-1,'-1','-1',-1,-1", "the data file none.txt does not exist"},
      {"'d.txt',1,-1,-1,'no/dir/x.log','-1',-1,-1", "the log file no/dir/x.log cannot be made: its directory does not exist"},
      {"'d.txt',1,-1,-1,'-1','.',-1,-1", "the reject file . is a directory"},
      {"'d.txt',0,-1,-1,'-1','-1',-1,-1", "the starting record must be 1 or more"},
      {"'d.txt',5,4,-1,'-1','-1',-1,-1", "the ending record must not be before the starting record"},
      {"'d.txt',1,-1,0,'-1','-1',-1,-1", "the error limit must be 1 or more, or -1 for none"},
      {"'d.txt',1,-1,-1,'-1','-1',0,-1", "the save interval must be 1 or more, or -1 for the end only"},
  };
  for (const Case& c : cases) EXPECT_EQ(Call("L", c.args), "ERROR: " + c.log + "\n") << c.args;
  // The variable is removed directly in the store, after the loader was accepted. The run has to
  // check its targets again and refuse before Field 1 can append a product.
  session->databases().Find("SALES")->store().DeleteObject("sales");
  EXPECT_EQ(Call("L", "'d.txt',1,-1,-1,'-1','-1',-1,-1"),
            "ERROR: Field 2 (sales): sales is not an object of database SALES\n");
  // Record 1 would have appended a to product, so an empty dimension shows that no record was
  // processed in any of these calls.
  EXPECT_EQ(Values("product"), "");
  EXPECT_EQ(Run(Director("call DL.GETPROPS ('L')")).blocks.at(0).rows[0].cells[0].text, "data.txt");
  EXPECT_FALSE(std::filesystem::exists(Home() / "x.log"));

  // The update comes first so that the program L is still in the database when it is attached
  // again, this time read-only.
  ASSERT_EQ(Run("update\ndtb detach SALES\ndtb attach 'SALES.DB' ro").outcome, 0);
  EXPECT_EQ(Call("L", "'d.txt',1,-1,-1,'-1','-1',-1,-1"),
            "ERROR: database SALES is attached read-only: nothing can be loaded into it\n");
}

}  // namespace
}  // namespace divoze
