// The command texts of the setup, properties, languages, selections, default relations and
// shutdown program, letter by letter, and the small rules they rest on.
#include <gtest/gtest.h>

#include "SetupCommands.h"
#include "frmDBPropRules.h"
#include "frmDBSetupRules.h"
#include "frmLangRules.h"
#include "frmRelRules.h"
#include "frmSelRules.h"

namespace {

// Entry index is row minus 2, so row 2 fills entry 0 and row 12 the last, entry 10; a row outside
// 2 to 12 would index beyond the list. Rows not named stay empty, which the command sends as NA.
QStringList Values(std::initializer_list<std::pair<int, QString>> set) {
  QStringList values(11);
  for (const auto& [row, text] : set) values[row - 2] = text;
  return values;
}

// Pins which rows go out bare and which in quotes: row 2 as a whole number, rows 3 and 12 as yes
// or no words, rows 4 to 7 and 10 as quoted text, row 11 translated. The values stand in row
// order, so one left out would shift those after it.
TEST(SetupTexts, SetPropertiesSendsEachRowByItsRule) {
  const QString na = QStringLiteral("NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA");
  struct Case {
    QStringList values;
    QString sent;  // after "Call vdl.DBMntProp('SETPROP','SALES',"
  };
  // Row 11 is entry 9, hence the tenth value. Yes in any of the three casings becomes 'RO' and
  // other filled text 'RW', even the text RO, because the row takes the shown word and not the
  // database's code. In quoted text a quote gains two backslashes and a backslash becomes four.
  const Case cases[] = {
      {Values({}), na},
      {Values({{11, "Yes"}}), "NA,NA,NA,NA,NA,NA,NA,NA,NA,'RO',NA"},
      {Values({{11, "yes"}}), "NA,NA,NA,NA,NA,NA,NA,NA,NA,'RO',NA"},
      {Values({{11, "YES"}}), "NA,NA,NA,NA,NA,NA,NA,NA,NA,'RO',NA"},
      {Values({{11, "No"}}), "NA,NA,NA,NA,NA,NA,NA,NA,NA,'RW',NA"},
      {Values({{11, "RO"}}), "NA,NA,NA,NA,NA,NA,NA,NA,NA,'RW',NA"},
      {Values({{2, "1"}, {3, "Yes"}, {12, "no"}}), "1,Yes,NA,NA,NA,NA,NA,NA,NA,NA,no"},
      {Values({{2, " -3 "}}), "-3,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA"},
      {Values({{4, "It's C:\\data caf\u00e9"}, {5, "LANG"}, {6, "C:/DATA/S.DB"}}),
       "NA,NA,'It\\\\'s C:\\\\\\\\data caf\u00e9','LANG','C:/DATA/S.DB',NA,NA,NA,NA,NA,NA"},
      {Values({{7, "pre"}, {10, "post"}}), "NA,NA,NA,NA,NA,'pre',NA,NA,'post',NA,NA"},
  };
  for (const Case& c : cases) {
    const SetPropertiesText t = SetPropertiesCommand(QStringLiteral("SALES"), c.values);
    EXPECT_EQ(t.problem, QString()) << c.values.join('|').toStdString();
    EXPECT_EQ(t.command, QStringLiteral("Call vdl.DBMntProp('SETPROP','SALES',") + c.sent + QLatin1Char(')'))
        << c.values.join('|').toStdString();
  }
  // What does not have its row's form is refused before anything is sent.
  const std::pair<int, QString> refused[] = {
      {2, "two"}, {2, "1.5"}, {2, "1);dtb detach SALES;call x(1"}, {3, "maybe"}, {3, "1"}, {12, "Yes,NA"}};
  // Rows 2, 3 and 12 are sent without quotes, so their text becomes part of the command itself:
  // the third entry for row 2 would close the call and start further statements. A refusal gives
  // an empty command together with a problem to show.
  for (const auto& [row, text] : refused) {
    const SetPropertiesText t = SetPropertiesCommand(QStringLiteral("SALES"), Values({{row, text}}));
    EXPECT_EQ(t.command, QString()) << text.toStdString();
    EXPECT_FALSE(t.problem.isEmpty());
  }
}

TEST(SetupTexts, PropertyValuesShownAndTheirRows) {
  // The codes are matched in upper case: "yes" comes back unchanged, and an empty value stays
  // empty.
  EXPECT_EQ(ShownPropertyValue("RW"), "No");
  EXPECT_EQ(ShownPropertyValue("NO"), "No");
  EXPECT_EQ(ShownPropertyValue("RO"), "Yes");
  EXPECT_EQ(ShownPropertyValue("YES"), "Yes");
  EXPECT_EQ(ShownPropertyValue("yes"), "yes");
  EXPECT_EQ(ShownPropertyValue(""), "");
  // A database that answers RO and YES, sent back unchanged.
  const SetPropertiesText t = SetPropertiesCommand("SALES", Values({{3, ShownPropertyValue("YES")},
                                                                    {11, ShownPropertyValue("RO")}}));
  // Both rows show Yes, yet row 3 goes back as the bare word and row 11 as 'RO', so the row and
  // not the text decides the form.
  EXPECT_EQ(t.command, "Call vdl.DBMntProp('SETPROP','SALES',NA,Yes,NA,NA,NA,NA,NA,NA,NA,'RO',NA)");
  // From row 2 on, the ids tested are the row plus 2909; row 1 has 2909 itself, so 2910 belongs to
  // neither.
  EXPECT_EQ(PropertyNameId(1), 2909);
  EXPECT_EQ(PropertyNameId(2), 2911);
  EXPECT_EQ(PropertyNameId(12), 2921);
  EXPECT_EQ(PropertyDescription(1), "");
  EXPECT_EQ(PropertyDescription(5), "Database Language Dimension");
  EXPECT_EQ(GetPropertiesCommand("O'NEIL"), "Call vdl.DBMntProp('GETPROP','O\\\\'NEIL')");
  // The two queries put one backslash before a quote, where the Call texts put two, so the escapes
  // cannot be swapped.
  EXPECT_EQ(LanguageDimensionQuery("LANG'X", "SALES"), "VDL.VLDLANGDIM ('LANG\\'X', 'SALES')");
  EXPECT_EQ(PathExistsQuery("c:\\a'b.db"), "filequery('c:\\\\a\\'b.db', exists)");
}

TEST(SetupTexts, SetupListInstallAndButtons) {
  EXPECT_EQ(SetupListCommand(), "Call vdl.DBMntProp('LIST')");
  EXPECT_EQ(InstallCommand("SALES"), "Call vdl.DBInst('SALES')");
  EXPECT_EQ(UninstallCommand("O'NEIL"), "Call vdl.DBUnInst('O\\\\'NEIL')");
  // The result follows the reply's order and not that of the second list, so SALES precedes DEMO.
  // OTHER is not in that list, "odd" has no state after a comma, and SALES appears once although
  // "sales,0" follows.
  EXPECT_EQ(ListedDatabases({"SALES,-1", "OTHER,0", "DEMO,0", "odd", "sales,0"}, {"DEMO", "SALES"}),
            (QList<SetupEntry>{{"SALES", -1}, {"DEMO", 0}}));
  struct Case {
    std::optional<int> state;
    SetupButtons buttons;
  };
  const Case cases[] = {
      {std::nullopt, {false, false, false, false}},
      {0, {true, false, false, false}},
      {-1, {false, true, true, true}},
      {1, {true, true, true, true}},
  };
  // The 99 only labels the case without a state in a failure message.
  for (const Case& c : cases) EXPECT_EQ(SetupButtonStates(c.state), c.buttons) << c.state.value_or(99);
}

TEST(SetupTexts, LanguageCommandsInBothScopes) {
  EXPECT_EQ(LanguageListCommand("SYSTEM", ""), "Call vdl.LangMnt('SYSTEM','LIST', NA, NA, '')");
  EXPECT_EQ(LanguageListCommand("DATABASE", "SALES"), "Call vdl.LangMnt('DATABASE','LIST', NA, NA, 'SALES')");
  // An empty language goes out as a bare NA, but an empty database as '', so the two blanks are
  // not interchangeable.
  EXPECT_EQ(CurrentLanguageCommand("DATABASE", "", "SALES"), "Call vdl.LangMnt('DATABASE','CURLANG', na,NA, 'SALES')");
  EXPECT_EQ(CurrentLanguageCommand("SYSTEM", "FRENCH", ""), "Call vdl.LangMnt('SYSTEM','CURLANG', na,'FRENCH', '')");
  EXPECT_EQ(DeleteLanguageCommand("DATABASE", "FRENCH", "SALES"),
            "Call vdl.LangMnt('DATABASE','DELETE','FRENCH', NA, 'SALES')");
  EXPECT_EQ(AddLanguageCommand("SYSTEM", "french", ""), "Call vdl.LangMnt('SYSTEM','ADD','FRENCH',NA, '')");
  // The new language is put in upper case and escaped, the database name only escaped.
  EXPECT_EQ(AddLanguageCommand("DATABASE", "l'\\x", "O'NEIL"),
            "Call vdl.LangMnt('DATABASE','ADD','L\\\\'\\\\\\\\X',NA, 'O\\\\'NEIL')");
}

TEST(SetupTexts, SelectionCommandsWithTheirBlanks) {
  EXPECT_EQ(SelectionsInitCommand(), "Call vdl.SelMnt('INIT')");
  EXPECT_EQ(SelectionDatabasesCommand(), "Call vdl.SelMnt('GET_DB')");
  EXPECT_EQ(SelectionDimensionsCommand("SALES"), "Call vdl.SelMnt('GET_DIM','SALES')");
  EXPECT_EQ(SelectionsCommand("SALES", "PRODUCT"), "Call vdl.SelMnt('GET_SEL','SALES','PRODUCT')");
  EXPECT_EQ(SelectionInfoCommand("SALES", "PRODUCT", 3), "Call vdl.SelMnt('GET_SELINFO','SALES','PRODUCT', 3)");
  EXPECT_EQ(ValidSelectionCommand("SALES", "PRODUCT", "TOP_SELLERS"),
            "Call vdl.SelMnt('VALID_SEL','SALES','PRODUCT', NA, 'TOP_SELLERS')");
  EXPECT_EQ(NewSelectionCommand("SALES", "PRODUCT", "it's"), "Call vdl.SelMnt('NEW_SEL','SALES','PRODUCT', NA, 'it\\\\'s')");
  // The flag before the name is sent as -1 or 0, the three after it as 1 or 0, so one conversion
  // would not serve both.
  EXPECT_EQ(SaveSelectionCommand("SALES", "PRODUCT", 3, true, "H1", true, false, false),
            "Call vdl.SelMnt('SAVE_SEL','SALES','PRODUCT',3, NA, -1,'H1',1,0,0)");
  EXPECT_EQ(SaveSelectionCommand("SALES", "PRODUCT", 12, false, "None", false, true, true),
            "Call vdl.SelMnt('SAVE_SEL','SALES','PRODUCT',12, NA, 0,'None',0,1,1)");
  EXPECT_EQ(DeleteSelectionCommand("SALES", "PRODUCT", 3), "Call vdl.SelMnt('DEL_SEL','SALES','PRODUCT',3)");
  EXPECT_EQ(RenameSelectionCommand("SALES", "PRODUCT", 3, "BEST"),
            "Call vdl.SelMnt('RENAME_SEL','SALES','PRODUCT', 3, 'BEST')");
  EXPECT_EQ(SelectionTextVariable(3), "TV_SELVALUE(TV_SEL 3)");
  EXPECT_EQ(SelectionDescriptionVariable(3), "TV_SELLANGSCRIPT(TV_SEL 3)");
}

TEST(SetupTexts, RelationCommandsWithTheirBlanks) {
  EXPECT_EQ(RelationsInitCommand(), "Call vdl.RelMnt('INIT')");
  EXPECT_EQ(RelationIdsCommand(), "Call vdl.RelMnt('GET_REL')");
  EXPECT_EQ(RelationDatabasesCommand(), "Call vdl.RelMnt('GET_DB')");
  // NA holds the second place here and in GET_RELOBJ, while the selections' GET_DIM has the
  // database right after the action.
  EXPECT_EQ(RelationDimensionsCommand("SALES"), "Call vdl.RelMnt('GET_DIM', NA,'SALES')");
  EXPECT_EQ(RelationObjectsCommand("SALES", "PRODUCT", "MARKET"),
            "Call vdl.RelMnt('GET_RELOBJ',NA,'SALES','PRODUCT','MARKET')");
  EXPECT_EQ(RelationInfoCommand("REL1"), "Call vdl.RelMnt('GET_RELINFO','REL1')");
  EXPECT_EQ(AddRelationCommand(), "Call vdl.RelMnt('ADD_REL')");
  EXPECT_EQ(SetRelationCommand("REL1", "SALES", "PRODUCT", "MARKET", "prod'mkt"),
            "Call vdl.RelMnt('SET_REL','REL1','SALES','PRODUCT','MARKET','prod\\\\'mkt')");
  EXPECT_EQ(RemoveRelationCommand("REL1"), "Call vdl.RelMnt('DEL_REL','REL1')");
}

TEST(SetupTexts, ShutdownProgramAndInitNumbers) {
  EXPECT_EQ(ShutdownProgramCommand("SHUTPRG"), "TV_SYSCLOSEPRG = 'SHUTPRG'");
  EXPECT_EQ(ShutdownProgramCommand("  it's C:\\x  "), "TV_SYSCLOSEPRG = 'it\\\\'s C:\\\\\\\\x'");
  // The text is trimmed first, so blanks alone count as empty and give a bare NA instead of ''.
  EXPECT_EQ(ShutdownProgramCommand("   "), "TV_SYSCLOSEPRG = NA");
  EXPECT_EQ(ShutdownProgramCommand(""), "TV_SYSCLOSEPRG = NA");
  // The count is the number the log begins with: "12 dims" gives 12, a line break after the digits
  // is ignored, and a log without a number gives 0.
  const std::pair<const char*, int> logs[] = {{"3\n", 3}, {"2", 2}, {"0\n", 0}, {"", 0}, {"none", 0}, {"12 dims", 12}};
  for (const auto& [log, n] : logs) EXPECT_EQ(InitCount(log), n) << log;
}

}  // namespace
