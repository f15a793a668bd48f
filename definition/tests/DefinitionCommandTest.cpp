// The definition command and the label properties, letter by letter.
#include <gtest/gtest.h>

#include <functional>

#include "DfnDefine.h"

// Pins down the text of the calls that create a server object and set its labels, with neither a
// server nor a window. The two table tests start from a common set of inputs, let a case's lambda
// change a few fields and compare the whole result, so that a stray blank, comma or change of
// order fails. The last test covers the check that reports input unfit for such a call. The
// printer comes first so that a failed comparison shows readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace dfn {
namespace {

// The baseline of the definition cases. Its true flags come out as -1,-1 after the LD,
// user-visible first and install second; Decimal comes out in capitals, and the sparsity None
// leaves its argument empty. A change here alters the expected text wherever a case does not
// override the field.
DefinitionInputs Units() {
  DefinitionInputs in;
  in.database = "SALES";
  in.name = "UNITS";
  in.kind = "VARIABLE";
  in.dataType = "Decimal";
  in.ld = "Units sold";
  in.userVisible = true;
  in.install = true;
  in.dimensions = {"TIME", "PRODUCT"};
  in.sparsity = "None";
  return in;
}

// Answers D1 to Dn, so that a case can sit on either side of the break after twelve names.
QStringList Names(int n) {
  QStringList names;
  for (int i = 1; i <= n; ++i) names << "D" + QString::number(i);
  return names;
}

TEST(dfn_DefinitionCommand, GoldenTexts) {
  // The twelfth name is followed by -- and a line break even when no name comes after it, which
  // leaves the closing > alone on the next line. With thirteen names, D13 stands there before it.
  const QString twelve = "'<D1 D2 D3 D4 D5 D6 D7 D8 D9 D10 D11 D12 --\r\n> '";
  const struct {
    const char* what;
    std::function<void(DefinitionInputs&)> change;
    QString expected;
  } cases[] = {
      {"the UNITS example", [](DefinitionInputs&) {},
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,'<TIME PRODUCT > ','',' ',0,' ',)"},
      {"no dimension", [](DefinitionInputs& in) { in.dimensions.clear(); },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,'','',' ',0,' ',)"},
      {"twelve dimensions", [](DefinitionInputs& in) { in.dimensions = Names(12); },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1," + twelve + ",'',' ',0,' ',)"},
      {"thirteen dimensions", [](DefinitionInputs& in) { in.dimensions = Names(13); },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,"
       "'<D1 D2 D3 D4 D5 D6 D7 D8 D9 D10 D11 D12 --\r\nD13 > ','',' ',0,' ',)"},
      {"a conjoint dimension",
       [](DefinitionInputs& in) {
         // Conjoint is sent as a type of one blank, while NONE in the program case becomes an
         // empty string. The lower-case names go out as they stand.
         in.kind = "DIMENSION";
         in.name = "prodgeo";
         in.dataType = "Conjoint";
         in.dimensions = {"product", "region"};
         in.install = false;
       },
       "Call VDL.DfnObj('SALES','prodgeo','DIMENSION',' ','Units sold',-1,0,'<product region > ','',' ',0,' ',)"},
      {"a program of type NONE",
       [](DefinitionInputs& in) {
         in.kind = "PROGRAM";
         in.dataType = "NONE";
         in.dimensions.clear();
         in.userVisible = in.install = false;
       },
       "Call VDL.DfnObj('SALES','UNITS','PROGRAM','','Units sold',0,0,'','',' ',0,' ',)"},
      {"a width", [](DefinitionInputs& in) { in.width = "8"; },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,'<TIME PRODUCT > ','',' ',0,' ',8)"},
      {"temporary and in place for a variable",
       [](DefinitionInputs& in) { in.temporary = in.inPlace = in.hierarchical = true; },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,'<TIME PRODUCT > ','',' TEMP ',-1,' "
       "INPLACE ',)"},
      {"temporary for a relation, never in place",
       [](DefinitionInputs& in) {
         // Both flags are set, yet a relation carries only TEMP; the place of INPLACE stays a
         // blank string.
         in.kind = "RELATION";
         in.dataType = "AREA";
         in.temporary = in.inPlace = true;
       },
       "Call VDL.DfnObj('SALES','UNITS','RELATION','AREA','Units sold',-1,-1,'<TIME PRODUCT > ','',' TEMP ',0,' ',)"},
      {"neither for a formula",
       [](DefinitionInputs& in) {
         in.kind = "FORMULA";
         in.temporary = in.inPlace = true;
       },
       "Call VDL.DfnObj('SALES','UNITS','FORMULA','DECIMAL','Units sold',-1,-1,'<TIME PRODUCT > ','',' ',0,' ',)"},
      {"sparsity on a server of version 1",
       [](DefinitionInputs& in) {
         // At version 1 the sparsity text is wrapped in < and >, with -- and a line break before
         // the closing one.
         in.serverVersion = 1;
         in.sparsity = "TIME, sparse <PRODUCT, GEOG>";
       },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,'<TIME PRODUCT > ',"
       "'<TIME, sparse <PRODUCT, GEOG>--\r\n>',' ',0,' ',)"},
      {"no sparsity on a server of version 0", [](DefinitionInputs& in) { in.sparsity = "TIME, sparse <PRODUCT>"; },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','Units sold',-1,-1,'<TIME PRODUCT > ','',' ',0,' ',)"},
      {"an LD with a quote, a backslash and a semicolon", [](DefinitionInputs& in) { in.ld = "O'Neil's \\net; x"; },
       "Call VDL.DfnObj('SALES','UNITS','VARIABLE','DECIMAL','O\\\\'Neil\\\\'s \\\\\\\\net; x',-1,-1,'<TIME PRODUCT "
       "> ','',' ',0,' ',)"},
  };
  for (const auto& c : cases) {
    // A fresh baseline per case keeps one case's changes out of the next.
    DefinitionInputs in = Units();
    c.change(in);
    EXPECT_EQ(DefinitionCommand(in), c.expected) << c.what;
  }
}

TEST(dfn_DefinitionCommand, LabelProperties) {
  const struct {
    const char* what;
    std::function<void(LabelInputs&)> change;
    QString expected;
  } cases[] = {
      {"the UNITS example", [](LabelInputs&) {}, "SHORTNAME,Units>>>LONGNAME,Units>>>USERDATA,True>>>"},
      {"every label, hidden, in the packaged database",
       [](LabelInputs& in) {
         in.shortPlural = "Unitss";
         in.longPlural = "Units sold";
         in.packagedDatabase = true;
         in.userVisible = false;
       },
       "SHORTNAME,Units>>>SHORTPLURNAME,Unitss>>>LONGNAME,Units>>>LONGPLURNAME,Units sold>>>REFRESH,Yes>>>"
       "USERDATA,False>>>"},
      {"the financial application's mode", [](LabelInputs& in) { in.generalMode = false; },
       "SHORTNAME,Units>>>LONGNAME,Units>>>"},
      {"a valueset has no user-visible mark", [](LabelInputs& in) { in.kind = "VALUESET"; },
       "SHORTNAME,Units>>>LONGNAME,Units>>>"},
      {"nothing to send",
       [](LabelInputs& in) {
         // userVisible is still true here, so the empty result also shows that a program gets no
         // USERDATA entry.
         in.shortName = in.longName = "";
         in.kind = "PROGRAM";
       },
       ""},
      {"quotes, backslashes and semicolons",
       [](LabelInputs& in) {
         // Escaped like the LD above: the quote gets two backslashes before it, one backslash
         // becomes four, and the semicolon stays. The C++ literals show twice as many.
         in.shortName = "O'Neil";
         in.longName = "a\\b; c";
       },
       "SHORTNAME,O\\\\'Neil>>>LONGNAME,a\\\\\\\\b; c>>>USERDATA,True>>>"},
  };
  for (const auto& c : cases) {
    LabelInputs in;
    in.shortName = in.longName = "Units";
    in.kind = "VARIABLE";
    in.userVisible = true;
    c.change(in);
    EXPECT_EQ(LabelPropertyList(in), c.expected) << c.what;
  }
  // This command puts the object's name in capitals, whereas DefinitionCommand sends prodgeo as
  // typed.
  EXPECT_EQ(LabelPropertyCommand("SALES", "units", "SHORTNAME,Units>>>"),
            "Call vdl.SetProperty('SALES','UNITS','SHORTNAME,Units>>>')");
}

TEST(dfn_DefinitionCommand, InputThatCannotBeSentIsNamed) {
  DefinitionInputs in = Units();
  LabelInputs labels;
  EXPECT_EQ(DefinitionInputProblem(in, labels), "");
  // The width goes unquoted into the last argument; 1e3 is reported although a floating-point
  // parser would accept it.
  in.width = "1e3";
  EXPECT_NE(DefinitionInputProblem(in, labels), "");
  // A valid width again, so that the next answer can come only from the label. Since >>> ends an
  // entry of the property list, a>>>b would be split after a.
  in.width = "12";
  labels.longName = "a>>>b";
  EXPECT_TRUE(DefinitionInputProblem(in, labels).contains(">>>"));
}

}  // namespace
}  // namespace dfn
