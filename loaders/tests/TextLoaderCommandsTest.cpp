// The command texts of the text loader, letter by letter: the genload description for the
// cases of its generation, the samples, the name check and the settings query.
#include <gtest/gtest.h>

#include "LoaderFixture.h"
#include "TextLoaderCommands.h"

namespace {

// The vector is indexed by grid row, so the default of 6 makes seven records, 0 to 6, and those
// not listed stay as constructed. A row above last would write past the end, because the index is
// not checked.
std::vector<TextFieldMapping> Rows(std::initializer_list<std::pair<int, TextFieldMapping>> rows, int last = 6) {
  std::vector<TextFieldMapping> out(static_cast<std::size_t>(last + 1));
  for (const auto& [row, r] : rows) out[static_cast<std::size_t>(row)] = r;
  return out;
}

// The path keeps its backslashes here on purpose: the expected commands hold forward slashes, so
// each comparison also covers that conversion.
LoaderLayout Delimited() {
  LoaderLayout l;
  l.strDatabase = QStringLiteral("SALESDB");
  l.strFile = QStringLiteral("C:\\data\\sales.txt");
  l.startDelimiter = l.endDelimiter = QStringLiteral("\"");
  l.fieldDelimiter = QStringLiteral(",");
  return l;
}

// Builds the expected command around the parts that vary. The delimiters come in as one piece,
// already quoted and separated by commas, and the uneven blanks around the commas count, since the
// texts are compared whole.
QString Call(const QString& fields, const QString& decls = {}, const QString& appends = {},
             const QString& delimiters = QStringLiteral("'\"', '\"', ','"), const QString& kind = QStringLiteral("STRUCTURED")) {
  return QStringLiteral("Call dl.genload('LOADSALES', 'SALESDB', '") + kind + QStringLiteral("', 'C:/data/sales.txt' ,'") +
         fields + QStringLiteral("' ,'") + decls + QStringLiteral("', '") + appends + QStringLiteral("', ") + delimiters +
         QStringLiteral(", 'VT.CHANGEDATA')");
}

// Keeps the command and drops the join variables; a test that needs those calls
// GenerateLoaderCommand itself.
QString Generate(const std::vector<TextFieldMapping>& rows, const LoaderLayout& layout = Delimited()) {
  return GenerateLoaderCommand(QStringLiteral("LOADSALES"), layout, rows).command;
}

TextFieldMapping Dimension(const QString& name, const QString& spec, bool append) {
  TextFieldMapping r = MappedRecord(name, QStringLiteral("DIMENSION"), spec, 2);
  r.bAppend = append ? -1 : 0;
  return r;
}

TEST(loaders_GenLoad, TheDescriptionOfEachKindOfField) {
  const TextFieldMapping sales = MappedRecord("sales", "VARIABLE", "Field 1");
  struct Case {
    const char* what;
    std::vector<TextFieldMapping> rows;
    QString fields, decls, appends;
  };
  // The replacement text of the pair is left empty, so the comma is replaced by '' in changechars.
  // The lower-casing is nested inside that call and therefore comes before the replacement.
  TextFieldMapping label = MappedRecord("label", "VARIABLE", "Field 1", 2);
  label.iCase = 2;
  label.iReplaceCount = 1;
  label.astrReplaceFrom[0] = QStringLiteral(",");
  label.strPrefix = QStringLiteral("P");
  TextFieldMapping times = sales;
  times.strValueExpr = QStringLiteral("Value * 1000");
  // Two rows that name the same dimension make a joined pair. The first is read into a declared
  // text variable, and the second joins that variable with its own value.
  TextFieldMapping first = Dimension("region", "Field 3", false), second = Dimension("region", "Field 5", true);
  // Quoting happens twice here. Inside the description a quote or a backslash gets one backslash;
  // then the command turns each backslash into four and puts two before each quote. So the quote
  // of O'Brien arrives with six backslashes before it, and the one backslash of a\b becomes eight.
  TextFieldMapping obrien = MappedRecord("label", "VARIABLE", "Field 1", 2);
  obrien.strPrefix = QStringLiteral("O'Brien");
  obrien.strSuffix = QStringLiteral("a\\b");
  obrien.bStrip = -1;
  TextFieldMapping spelled = MappedRecord("instock", "VARIABLE", "Field 2", 1);
  FieldSpellings sp;
  // The three lists go out as NASPELL, YESSPELL and NOSPELL in that order. The empty entry in the
  // first is left out, so N/A and -- are joined by one line break, which is written as four
  // backslashes and an n.
  sp.rows = {QStringList{"N/A", "", "--"}, QStringList{"c:\\yes"}, QStringList{"it's"}};
  StoreFieldSpellings(spelled, sp);
  const Case cases[] = {
      {"a numeric variable", Rows({{2, sales}}), " Field 1  sales= value", "", ""},
      {"an APPEND dimension", Rows({{2, sales}, {3, Dimension("product", "Field 2", true)}}),
       " Field 1  sales= value - - -\r\n Field 2 APPEND  product= value", "", "product"},
      {"two APPEND dimensions",
       Rows({{2, sales}, {3, Dimension("product", "Field 2", true)}, {4, Dimension("region", "Field 3", true)}}),
       " Field 1  sales= value - - -\r\n Field 2 APPEND  product= value - - -\r\n Field 3 APPEND  region= value", "",
       "product\\\\\\\\nregion"},
      {"a text variable: lower case, a pair ignoring case, a prefix", Rows({{2, label}}),
       " Field 1  LSET \\\\'P\\\\' label=  - - -\r\n          changechars( lowcase(value),  - - -\r\n"
       "          \\\\',\\\\', \\\\'\\\\', UPCASE )",
       "", ""},
      {"a joined pair, the first row's text first", Rows({{4, first}, {6, second}}),
       " Field 3  _joinvar1= value - - -\r\n Field 5 APPEND  region= joinchars(_joinvar1, value)",
       "vrb _joinvar1   text   - -\r\n", "region"},
      {"a modification", Rows({{2, times}}), " Field 1  sales= Value * 1000", "", ""},
      {"a prefix with a quote, a suffix with a backslash", Rows({{2, obrien}}),
       " Field 1  LSET \\\\'O\\\\\\\\\\\\'Brien\\\\' RSET \\\\'a\\\\\\\\\\\\\\\\b\\\\' STRIP label= value", "", ""},
      {"spellings with a backslash and a quote", Rows({{3, spelled}}),
       " Field 2  NASPELL \\\\'N/A\\\\\\\\n--\\\\' YESSPELL \\\\'c:\\\\\\\\\\\\\\\\yes\\\\' NOSPELL \\\\'it\\\\\\\\\\\\'s\\\\' "
       "instock= value",
       "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Generate(c.rows), Call(c.fields, c.decls, c.appends)) << c.what;

  // The join order of the second row, and its row's variable kept for the record.
  second.bJoinOrder = -1;
  // With the join order set, the second row's value comes before the variable: joinchars(value,
  // _joinvar1) in place of joinchars(_joinvar1, value). The variable is returned under the row
  // that fills it, here 4.
  const GeneratedLoader g = GenerateLoaderCommand("LOADSALES", Delimited(), Rows({{4, first}, {6, second}}));
  EXPECT_TRUE(g.command.contains("region= joinchars(value, _joinvar1)")) << g.command.toStdString();
  EXPECT_EQ(g.joinVariables[4], "_joinvar1");
}

TEST(loaders_GenLoad, AFixedWidthSeriesWritesItsStartRowAlone) {
  TextFieldMapping start = MappedRecord("units", "VARIABLE", "Col 10 Width 6");
  start.bSeriesStart = start.bSeriesMember = -1;
  start.strSpacing = QStringLiteral("Sp 2");
  // The clause is stored with its quotes already escaped for the command and goes out unchanged;
  // escaping it again would double the backslashes.
  start.strAcross = QStringLiteral("ACROSS time \\\\'JAN96\\\\' to \\\\'DEC96\\\\':");
  start.vSeriesLength = 12;
  // Column 18 is the start column 10 plus width 6 plus spacing 2. The member rows are mapped too,
  // but none of their text may reach the command, because the start row's clause covers them.
  TextFieldMapping member = MappedRecord("units", "VARIABLE", "Col 18 Width 6");
  member.bSeriesMember = -1;
  LoaderLayout fixed = Delimited();
  fixed.fixedWidth = true;
  // For fixed width the clause goes between the column and the width, and the spacing follows the
  // width. The three delimiters go out empty although the copied layout still holds some, and the
  // kind becomes RULED.
  EXPECT_EQ(Generate(Rows({{2, Dimension("product", "Col 1 Width 9", false)}, {3, start}, {4, member}, {5, member}}), fixed),
            Call(" Col 1 Width 9  product= value - - -\r\n"
                 " Col 10  ACROSS time \\\\'JAN96\\\\' to \\\\'DEC96\\\\': Width 6 Sp 2  units= value",
                 "", "", "'', '', ''", "RULED"));
  // A delimited series: the column spec and its ACROSS clause.
  start.strColumnSpec = QStringLiteral("Field 3");
  // In a delimited series nothing stands between the clause and the target, so the spacing still
  // set in the record is not written.
  EXPECT_TRUE(Generate(Rows({{3, start}, {4, member}})).contains(" Field 3 ACROSS time \\\\'JAN96\\\\' to \\\\'DEC96\\\\':  units="));
}

TEST(loaders_GenLoad, DelimitersAndPathsAreQuotedForTheDirector) {
  const std::vector<TextFieldMapping> rows = Rows({{2, MappedRecord("sales", "VARIABLE", "Field 1")}});
  struct Case {
    QString start, end, general, sent;
  };
  // A backslash is sent as four and a quote with two before it, while a tab goes as the character
  // itself. An empty box gives '' and keeps its place in the list.
  const Case cases[] = {
      {"\"", "\"", ",", "'\"', '\"', ','"},
      {"\\", "'", "\t", "'\\\\\\\\', '\\\\'', '\t'"},
      {"", "", "", "'', '', ''"},
      {"[x", "]", "%", "'[', ']', '%'"},  // the first character of a box
  };
  for (const Case& c : cases) {
    LoaderLayout l = Delimited();
    l.startDelimiter = c.start;
    l.endDelimiter = c.end;
    l.fieldDelimiter = c.general;
    EXPECT_EQ(Generate(rows, l), Call(" Field 1  sales= value", "", "", c.sent)) << c.start.toStdString();
  }
  LoaderLayout l = Delimited();
  // The backslashes of the path become slashes before it is quoted, so the apostrophe alone is
  // escaped.
  l.strFile = QStringLiteral("C:\\it's\\data.txt");
  EXPECT_TRUE(Generate(rows, l).contains("'C:/it\\\\'s/data.txt' ,'"));
}

TEST(loaders_Commands, SamplesNameChecksAndSettings) {
  EXPECT_EQ(FileCheckCommand("C:\\data\\sales.txt"), "Call dl.GetSample('C:/data/sales.txt')");
  // The ruled sample ends in an empty last argument, so the comma and blank before the bracket
  // belong to the command.
  EXPECT_EQ(RuledSampleCommand("C:\\data\\sales.txt", "1"), "Call dl.GetSample('C:/data/sales.txt', '1', 'ruled', )");
  EXPECT_EQ(StructuredSampleCommand("C:\\d\\s.txt", "2", "\"", "\"", "\t"),
            "Call dl.GetSample('C:/d/s.txt', '2','structured', '\"', '\"', '\t', 'VT.CHANGEDATA')");
  // Here the start delimiter is a quote and the end delimiter a backslash, so all three escapes
  // meet in one command: the path's apostrophe, the quote and the backslash.
  EXPECT_EQ(StructuredSampleCommand("C:\\o'dir\\s.txt", "1", "'", "\\", ","),
            "Call dl.GetSample('C:/o\\\\'dir/s.txt', '1','structured', '\\\\'', '\\\\\\\\', ',', 'VT.CHANGEDATA')");
  EXPECT_EQ(ValidObjCommand("LOADSALES"), "call vdl.ValidObj('LOADSALES','PROGRAM')");
  EXPECT_EQ(GetPropsCommand("LOADSALES"), "call DL.GETPROPS ('LOADSALES')");
}

}  // namespace
