// The loader library's sample, name check, genload and settings, through the Director as
// the administrator sends them.
#include <gtest/gtest.h>

#include "LoaderFixture.h"

namespace divoze {
namespace {

using LoaderRooms = LoaderFixture;

// The helpers here build Director commands, Log or Run sends them, and a test reads the answer
// from the log or from the reply's first block. A ruled sample comes back as one text in the first
// cell, a structured one as values along the first edge. A refusal is an ordinary reply, with
// outcome 0 and an ERROR line in the log. The ruled call leaves its last argument empty, and the
// record number travels as quoted text.
std::string Ruled(const std::string& file, const std::string& record) {
  return "Call dl.GetSample(" + Quote(file) + ", " + Quote(record) + ", 'ruled', )";
}
// The string d packs the opening text delimiter, the closing one and the general field delimiter,
// one character each. It must hold at least two characters, since substr(2, 1) throws on a shorter
// string. With exactly two it yields an empty text, which sends no general delimiter.
std::string Structured(const std::string& file, const std::string& record, const std::string& d = "\"\",") {
  return "Call dl.GetSample(" + Quote(file) + ", " + Quote(record) + ",'structured', " + Quote(d.substr(0, 1)) + ", " +
         Quote(d.substr(1, 1)) + ", " + Quote(d.substr(2, 1)) + ", 'VT.CHANGEDATA')";
}

// Both kinds of line end are tried, and the last record appears once without a line end and once
// with one. The comma in "two, 2" stays in the text because a ruled sample is not split into
// fields.
TEST_F(LoaderRooms, TheRuledSampleIsTheRecordWithoutItsLineEnd) {
  for (const char* bytes : {"one\r\ntwo, 2\r\nthree", "one\ntwo, 2\nthree\n"}) {
    WriteFile("s.txt", bytes);
    for (auto [record, text] : {std::pair{"1", "one"}, {"2", "two, 2"}, {"3", "three"}}) {
      const wire::Reply r = Run(Director(Ruled("s.txt", record)));
      // A refusal would show up in the log, so the log is checked first. The block count is
      // asserted before rows[0] is read.
      ASSERT_EQ(r.log, "");
      ASSERT_EQ(r.blocks.size(), 1u);
      EXPECT_EQ(r.blocks[0].rows[0].cells[0].text, text) << bytes;
    }
  }
}

// Record 1 has a comma inside a quoted text and doubled quotes inside another. Three fields must
// come out: the first keeps its comma, and the third holds single quotes around hi.
TEST_F(LoaderRooms, TheStructuredSampleIsOneListOfTheRecordsFields) {
  WriteFile("s.txt", "\"Tent, large\",12,\"say \"\"hi\"\"\"\nx\ty\n");
  wire::Reply r = Run(Director(Structured("s.txt", "1")));
  ASSERT_EQ(r.log, "");
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0].edges[0].values, (std::vector<std::string>{"Tent, large", "12", "say \"hi\""}));
  // The third delimiter is now a tab, so x and y part into two fields. The next call drops that
  // delimiter and gets the same record back whole, tab included.
  r = Run(Director(Structured("s.txt", "2", "\"\"\t")));
  EXPECT_EQ(r.blocks[0].edges[0].values, (std::vector<std::string>{"x", "y"}));
  r = Run(Director(Structured("s.txt", "2", "\"\"")));  // no general delimiter: the record is one field
  EXPECT_EQ(r.blocks[0].edges[0].values, (std::vector<std::string>{"x\ty"}));
}

// The file holds three records, the third with a quote that is never closed. Counting goes by
// lines, so the open quote does not change the total of 3 that the range messages name.
TEST_F(LoaderRooms, SamplesThatCannotBeGivenAreRefusedWithWhy) {
  WriteFile("s.txt", "a\nb\n\"open,1\n");
  struct Case {
    std::string command, log;
  };
  // In the last case the delimiters are a quote, a comma and a comma. The closing text delimiter
  // equals the general one, so the end of a text could not be told from the end of a field. The
  // two calls with only a file name check that file without asking for a record.
  const Case cases[] = {
      {Ruled("s.txt", "0"), "records are numbered from 1: s.txt has 3 records"},
      {Ruled("s.txt", "4"), "record 4 is past the end: s.txt has 3 records"},
      {Structured("s.txt", "9"), "record 9 is past the end: s.txt has 3 records"},
      {Ruled("none.txt", "1"), "the data file none.txt does not exist"},
      {"Call dl.GetSample('none.txt')", "the data file none.txt does not exist"},
      {"Call dl.GetSample('.')", "the data file . is a directory"},
      {Structured("s.txt", "3"), "record 3 of s.txt: field 1 opens a text at character 1 that is never closed"},
      {Structured("s.txt", "1", "\",,"), "the text delimiters and the general field delimiter must differ"},
  };
  // The whole log is compared, so a refusal must be exactly one ERROR line with nothing before or
  // after it.
  for (const Case& c : cases) EXPECT_EQ(Log(c.command), "ERROR: " + c.log + "\n") << c.command;
  // The same short call on a file that exists has nothing to report, and its log stays empty.
  EXPECT_EQ(Log("Call dl.GetSample('s.txt')"), "");
}

// The first record is 320 chunks of 65,536 bytes, which makes 20 MiB without a line end, far above
// the 1 MiB limit that the message names.
TEST_F(LoaderRooms, AHugeRecordIsRefusedAndTheRecordsAfterItStillRead) {
  {
    // The stream lives in its own block so that it is flushed and closed before the server opens
    // the file.
    std::ofstream f(Home() / "huge.txt", std::ios::binary);
    const std::string chunk(1 << 16, 'x');
    for (int i = 0; i < 320; ++i) f << chunk;
    f << "\nafter\n";
  }
  EXPECT_EQ(Log(Ruled("huge.txt", "1")), "ERROR: record 1 of huge.txt is longer than 1 MiB\n");
  // Record 2 can only be found if the reader skips the rest of the oversized record up to its line
  // end and still counts it as one.
  const wire::Reply r = Run(Director(Ruled("huge.txt", "2")));
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0].rows[0].cells[0].text, "after");
}

// The name check has three answers: an empty log for a free name, an ERROR line for a name that
// cannot be used, and a question in a block for a program that could be replaced.
TEST_F(LoaderRooms, ANewProgramsNameIsCheckedAndAnExistingOneNeedsConsent) {
  EXPECT_EQ(Log("call vdl.ValidObj('LOADSALES','PROGRAM')"), "");
  EXPECT_EQ(Log("call vdl.ValidObj('9lives','PROGRAM')"),
            "ERROR: 9lives is not a valid name: a name starts with a letter or _ and holds letters, digits, _ and .\n");
  EXPECT_EQ(Log("call vdl.ValidObj('dl.genload','PROGRAM')"), "ERROR: dl.genload is the name of a built-in program\n");
  EXPECT_EQ(Log("call vdl.ValidObj('update','PROGRAM')"), "ERROR: update is the name of a built-in program\n");
  EXPECT_EQ(Log("call vdl.ValidObj('units','PROGRAM')"), "ERROR: units is a VARIABLE in database SALES\n");
  // The name is sent as Report while the program was defined as report, so the look-up ignores
  // case. The log stays empty because an existing program is a matter for consent, not an error.
  const wire::Reply r = Run(Director("call vdl.ValidObj('Report','PROGRAM')"));
  EXPECT_EQ(r.log, "");
  ASSERT_EQ(r.blocks.size(), 1u);
  EXPECT_EQ(r.blocks[0].rows[0].cells[0].text,
            "The program REPORT exists already in database SALES. Do you want to replace it?");
}

TEST_F(LoaderRooms, GenloadRefusesWhatItCannotLoadNamingTheField) {
  struct Case {
    const char* kind;
    std::string fields, decls, appends;
    std::string log;
  };
  // In the field lists, " - - " before a line break carries the list on to the next line. The
  // variable units has the dimensions product and time, so loading product alone is refused naming
  // time, and a series across region does not supply time either. The series 'JAN' to 'DEC' fails
  // at DEC because the fixture's time ends at JUN.
  const Case cases[] = {
      {"STRUCTURED", " Field 1  nothere= value", "", "", "Field 1 (nothere): nothere is not an object of database SALES"},
      {"STRUCTURED", " Field 1  report= value", "", "",
       "Field 1 (report): report is a PROGRAM: a field loads a dimension, a variable or a relation"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2  units= value", "", "",
       "Field 2 (units): no field loads dimension time of units"},
      {"RULED", " Col 1 Width 0  product= value", "", "", "Col 1 Width 0 (product): its width must be above 0"},
      {"RULED", " Field 1  product= value", "", "",
       "Field 1 (product): a fixed-width loader reads fields by column (Col <s> Width <w>)"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2 ZSPELL '-' label= value", "", "",
       "Field 2 (label): ZSPELL does not apply to a text variable"},
      {"STRUCTURED", " Field 1 APPEND  product= value - - \n Field 2 APPEND  sales= value", "", "",
       "Field 2 (sales): APPEND does not apply to a number variable"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2  product= value", "", "",
       "Field 2 (product): dimension product is loaded by Field 1 (product) already"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2  sales= Value * bogus", "", "",
       "Field 2 (sales): its modification 'Value * bogus' is not an equation: line 1 at 'bogus': no attached database "
       "holds this name"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2 ACROSS time 'JAN' to 'DEC':  units= value", "", "",
       "Field 2 (units): DEC is not a value of dimension time"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2 ACROSS region 'NORTH':  units= value", "", "",
       "Field 2 (units): no field loads dimension time of units"},
      {"STRUCTURED", " Field 1  product= oddcase(value)", "", "",
       "Field 1 (product): 'oddcase' is neither value, a text variable nor a text function"},
      {"STRUCTURED", " Field 1  _joinvar1= value - - \n Field 2  product= joinchars(value, _joinvar1)", "", "",
       "Field 1 (_joinvar1): _joinvar1 is not an object of database SALES"},
      {"STRUCTURED", " Field 1  product= joinchars(value, _joinvar1)", "vrb _joinvar1   text   - \n", "",
       "no field loads the text variable _joinvar1"},
      {"STRUCTURED", " Field 1  product= value", "", "region", "the APPEND list names region, which no field loads as a dimension"},
      {"STRUCTURED", " Field 1  product= value sales", "", "", "Field 1 (product): 'sales' cannot follow its expression"},
      {"STRUCTURED", " Field 1  product= value - - \n Field 2  prodline= upcase(value)", "", "",
       "Field 2 (prodline): its expression can only be value"},
      {"BOXED", " Field 1  product= value", "", "", "the layout must be STRUCTURED or RULED, not 'BOXED'"},
  };
  // One loader name serves all the cases. That works because no refused genload leaves a program
  // behind, which the vb.GetText call at the end confirms.
  for (const Case& c : cases)
    EXPECT_EQ(GenLoad("L1", c.kind, c.fields, c.decls, c.appends), "ERROR: " + c.log + "\n") << c.fields;
  // A good field list does not help when the loader's own name belongs to a variable: genload
  // applies the name check as well.
  EXPECT_EQ(GenLoad("units", "STRUCTURED", " Field 1  product= value"), "ERROR: units is a VARIABLE in database SALES\n");
  EXPECT_EQ(Log("Call dl.genload('L1', 'NOSUCH', 'STRUCTURED', 'd.txt' ,' Field 1  product= value' ,'', '', '', '', ',', "
                "'VT.CHANGEDATA')"),
            "ERROR: database NOSUCH is not attached\n");
  EXPECT_EQ(Log("Call vb.GetText('L1')"), "ERROR: program L1 is not in any attached database\n");
}

TEST_F(LoaderRooms, AnAcceptedLoaderIsAProgramWithTheSettingsOfANewLoader) {
  // The field list breaks lines between fields and also inside the changechars expression. After
  // C++ unescaping, Field 3 carries 'O\'Brien' and '\\', so both the quote and the backslash must
  // survive being stored.
  const std::string fields =
      " Field 1 APPEND  product= value - - \n"
      " Field 2  sales= sales + Value - - \n"
      " Field 3 LSET 'O\\'Brien' RSET '\\\\' label= - - \n"
      "          changechars( lowcase(value), - - \n"
      "          ',', '', UPCASE ) - - \n"
      " Field 4 NASPELL 'N/A\\n--' YESSPELL 'Y' NOSPELL 'N' instock= value";
  ASSERT_EQ(GenLoad("LoadSales", "STRUCTURED", fields, "", "product"), "");
  const wire::Reply text = Run(Director("Call vb.GetText('LOADSALES')"));
  ASSERT_EQ(text.blocks.size(), 1u);
  // The stored text is rewritten, not copied: one FIELD line for each field, continuations joined
  // and the spaces inside the parentheses dropped. The spellings keep their escapes, so the text
  // can be read again as it was meant.
  EXPECT_EQ(text.blocks[0].edges[0].values,
            (std::vector<std::string>{"LOADER STRUCTURED", "DELIMITERS '\"' '\"' ','", "APPEND product",
                                      "FIELD Field 1 APPEND product= value", "FIELD Field 2 sales= sales + Value",
                                      "FIELD Field 3 LSET 'O\\'Brien' RSET '\\\\' label= changechars(lowcase(value), ',', '', UPCASE)",
                                      "FIELD Field 4 NASPELL 'N/A\\n--' YESSPELL 'Y' NOSPELL 'N' instock= value"}));
  const wire::Reply props = Run(Director("call DL.GETPROPS ('loadsales')"));
  ASSERT_EQ(props.log, "");
  ASSERT_EQ(props.blocks.size(), 1u);
  EXPECT_EQ(props.blocks[0].edges[0].values, (std::vector<std::string>{"DLFILE", "DLERRFILE", "DLREJECTFILE", "DLSTART",
                                                                        "DLEND", "DLUPDATE", "DLERRORCOUNT"}));
  std::vector<std::string> values;
  for (const auto& row : props.blocks[0].rows) values.push_back(row.cells[0].text);
  // These values stand in the order of the names checked above. Only the data file comes from the
  // genload call; the others are what a new loader starts with, such as records 1 to EOF, a save
  // interval of 1000 and an error limit of 1.
  EXPECT_EQ(values, (std::vector<std::string>{"data.txt", "-1", "-1", "1", "EOF", "1000", "1"}));
  // With 'YES' the list leaves the loader out and shows report alone; without it both programs are
  // listed, the loader under the case it was created with.
  const wire::Reply visible = Run(Director("call db.GetObj('SALES', 'Program', 'YES')"));
  EXPECT_EQ(visible.blocks.at(0).edges[0].values, (std::vector<std::string>{"report"}));
  EXPECT_EQ(Run(Director("call db.GetObj('SALES', 'Program')")).blocks.at(0).edges[0].values,
            (std::vector<std::string>{"LoadSales", "report"}));
  // Saving again replaces the program.
  ASSERT_EQ(GenLoad("LOADSALES", "RULED", " Col 1 Width 5  product= value", "", "", "", "other.txt"), "");
  // The second genload wrote the name in another case and still replaced the first program.
  // Nothing of the old text remains: the APPEND line is gone and the three delimiters are empty.
  EXPECT_EQ(Run(Director("Call vb.GetText('LOADSALES')")).blocks[0].edges[0].values,
            (std::vector<std::string>{"LOADER RULED", "DELIMITERS '' '' ''", "FIELD Col 1 Width 5 product= value"}));
  EXPECT_EQ(Log("call DL.GETPROPS ('report')"), "ERROR: report in database SALES is not a loader program\n");
}

}  // namespace
}  // namespace divoze
