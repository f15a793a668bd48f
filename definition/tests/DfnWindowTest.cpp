// Opening, filling, defining and closing the definition window, the user played by a
// scripted view and the server by a scripted client interface.
#include "CommandChannel.h"
#include "DfnFixture.h"
#include "ResStrings.h"

namespace dfn {
namespace {

// Runs the definition window from opening to unloading. Each test stores the user's actions in a
// function that runs while the window is open, and sets the server's replies by the beginning of
// the command they answer. Checks inside that function look at the form, those after the open call
// look at the commands sent, the messages shown and the global state left behind. The sent list is
// usually emptied just before the click under test, because opening and filling the window may
// send commands too.
class dfn_Window : public DfnTest {
 protected:
  // The user's part of a new variable SALES.units2 <time product>, Install ticked.
  static void FillVariable(DfnForm& f) {
    f.UserTyped(f.txtDfn(0), "units2");
    f.UserPicked(f.cboDfn(1), f.cboDfn(1).Find("Decimal"));
    for (const char* dim : {"time", "product"}) {
      // The position is looked up again for each dimension, since every move shifts the entries
      // left behind. The order of the moves becomes the order in the command, '<time product >'.
      f.UserPicked(f.lstDfn(0), f.lstDfn(0).Find(dim));
      f.UserClicked(f.cmdDfn(3));
    }
    f.UserClicked(f.chkDfn(3));
    // The comma shows that a description passes through as one quoted argument and does not split
    // the argument list.
    f.UserTyped(f.txtDfn(1), "Units, 2nd");
  }
};

TEST_F(dfn_Window, DefiningAVariableSendsTheDefinitionThenItsLabelsAndResets) {
  bool resetChecked = false;
  user = [&](DfnForm& f, ScriptedView& view) {
    FillVariable(f);
    // From here on the list holds just what Define and the reset after it send.
    md.sent.clear();
    f.UserClicked(f.cmdDfn(1));
    EXPECT_EQ(f.txtDfn(0).text, "");
    EXPECT_EQ(f.lstDfn(1).Count(), 0);
    EXPECT_EQ(f.lstDfn(0).Texts(), (QStringList{"product", "region", "time"}));
    EXPECT_TRUE(f.chkDfn(3).value) << "Install keeps its state";
    EXPECT_FALSE(f.cmdDfn(1).enabled) << "until a new name is typed";
    EXPECT_TRUE(f.cmdDfn(0).enabled);
    EXPECT_EQ(view.focused, &f.txtDfn(0));
    EXPECT_FALSE(g_bDfnChanged);
    // Tested after the open call, so that the test fails if the user's function never ran, instead
    // of passing with its checks skipped.
    resetChecked = true;
    f.UserClicked(f.cmdDfn(0));
    EXPECT_TRUE(view.unloaded) << "nothing unsent: no question";
  };
  OpenNewDefinition(6);
  ASSERT_TRUE(resetChecked);
  // The definition goes first because the properties can be set only on an object that exists. The
  // name is sent as typed in the definition, 'units2', and in capitals for its properties,
  // 'UNITS2'. The labels come from typing the name, which gave "Units2".
  EXPECT_EQ(Sent(), (QStringList{
                        "Call VDL.DfnObj('SALES','units2','VARIABLE','DECIMAL','Units, 2nd',-1,-1,'<time product > ','',' ',0,' ',)",
                        "fetch OBJ(DATABASE 'kelmap')",
                        "Call vdl.SetProperty('SALES','UNITS2','SHORTNAME,Units2>>>LONGNAME,Units2>>>USERDATA,True>>>')",
                        "Call vdl.GetProperty('TV_MSDEFNUMFMT', 'ALL','STANDARD','NUMFORMAT')",
                    }));
  // The recorded command stays the definition itself, although three more commands were sent after
  // it.
  EXPECT_EQ(g_strCommand, Sent().front());
  QStringList variables;
  // The new variable is found in the folder under its database without opening anything again.
  GetFolderObjects("SALES", "Variable", variables);
  EXPECT_EQ(variables, (QStringList{"units", "units2"}));
  EXPECT_TRUE(busyUi.messages.isEmpty());
  // Each busy level taken on the way has been given back.
  EXPECT_EQ(g_iBusyDepth, 0);
}

TEST_F(dfn_Window, ARefusedDefinitionShowsTheLogAndKeepsTheInput) {
  // The line break inside the log is there to be flattened: "exists\r\nin" is shown as "exists
  // in", while the final line feed stays.
  answers = {{"Call VDL.DfnObj(", ScriptedReply::Log("ERROR: units2 already exists\r\nin database SALES\n")}};
  user = [&](DfnForm& f, ScriptedView& view) {
    FillVariable(f);
    md.sent.clear();
    f.UserClicked(f.cmdDfn(1));
    EXPECT_EQ(f.txtDfn(0).text, "units2");
    EXPECT_EQ(f.lstDfn(1).Texts(), (QStringList{"time", "product"}));
    EXPECT_TRUE(f.cmdDfn(1).enabled);
    f.UserTyped(f.txtDfn(1), "edited");
    // The reply to the question that Close asks while a definition is unsent: Yes keeps the window
    // open, No lets it unload.
    busyUi.answers = {MsgAnswer::Yes};
    f.UserClicked(f.cmdDfn(0));
    EXPECT_FALSE(view.unloaded) << "Yes: finish the definition first";
    busyUi.answers = {MsgAnswer::No};
    f.UserClicked(f.cmdDfn(0));
    EXPECT_TRUE(view.unloaded);
  };
  OpenNewDefinition(6);
  ASSERT_GE(busyUi.messages.size(), 1);
  EXPECT_EQ(busyUi.messages[0].text, "ERROR: units2 already exists in database SALES\n");
  EXPECT_EQ(busyUi.messages[0].title, "Definition Error");
  // The first message is the server's error, the second the question at Close.
  EXPECT_EQ(busyUi.messages[1].text, GetResString(3399));
  EXPECT_EQ(SentMatching("Call vdl.SetProperty").size(), 0) << "nothing more is sent";
}

TEST_F(dfn_Window, ALogSpeakingOfReadWriteStatusIsASuccess) {
  // A reply with a log normally counts as a refusal. This text is the exception, and the emptied
  // name box below proves that the form went through its reset after success.
  answers = {{"Call VDL.DfnObj(", ScriptedReply::Log("Note: database Read/Write Status changed\n")}};
  user = [&](DfnForm& f, ScriptedView&) {
    FillVariable(f);
    f.UserClicked(f.cmdDfn(1));
    EXPECT_EQ(f.txtDfn(0).text, "");
  };
  OpenNewDefinition(6);
  EXPECT_TRUE(busyUi.messages.isEmpty());
}

TEST_F(dfn_Window, AFormulasEquationGoesFirstAndAFailedAssignmentStopsTheDefine) {
  user = [&](DfnForm& f, ScriptedView&) {
    f.UserTyped(f.txtDfn(0), "double");
    f.UserPicked(f.cboDfn(1), f.cboDfn(1).Find("Decimal"));
    f.UserTyped(f.txtDfn(3), "units * 2\r\n+ 1");
    md.sent.clear();
    // Fails the assignment of the equation, which is the first command Define sends for a formula.
    answers = {{"VB.TEXT=", ScriptedReply::Log("ERROR: no room\n", 1)}};
    f.UserClicked(f.cmdDfn(1));
    // The equation travels ahead of the definition in VB.TEXT, with its line break turned into a
    // continuation: "2\r\n+ 1" becomes "2-\n+ 1". As the assignment failed, no definition may
    // follow, or the formula would be created without this equation.
    EXPECT_EQ(Sent(), QStringList{"VB.TEXT='units * 2-\n+ 1'"});
    EXPECT_EQ(f.txtDfn(3).text, "units * 2\r\n+ 1") << "the input is kept";
    // Without the scripted failure the same input can be sent again unchanged, which shows that
    // the first attempt altered nothing.
    answers.clear();
    md.sent.clear();
    f.UserClicked(f.cmdDfn(1));
    EXPECT_EQ(SentMatching("Call VDL.DfnObj(").size(), 1);
    EXPECT_EQ(Sent().front(), "VB.TEXT='units * 2-\n+ 1'");
  };
  OpenNewDefinition(1);
  ASSERT_EQ(busyUi.messages.size(), 1);
  EXPECT_EQ(busyUi.messages[0].title, "Definition Error");

  // With SQL Data ticked a placeholder of the formula's type is sent instead.
  g_bDynamicSql = true;
  answers = {{"fetch TV_GETENV", ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(1)))}};
  user = [&](DfnForm& f, ScriptedView&) {
    f.UserClicked(f.chkDfn(7));
    EXPECT_TRUE(f.cmdDfn(17).visible);
    f.UserTyped(f.txtDfn(0), "fromsql");
    f.UserPicked(f.cboDfn(1), f.cboDfn(1).Find("Integer"));
    // Set by SetText because the equation box takes no typing while SQL Data is ticked.
    f.SetText(f.txtDfn(3), "placeholder");  // as the reach-through generates it
    md.sent.clear();
    f.UserClicked(f.cmdDfn(1));
    // The chosen type, Integer, goes into the placeholder in capitals, and the text in the box is
    // not sent. Reading with value(0) gives an empty string if nothing was sent, so the check
    // fails without a crash.
    EXPECT_EQ(Sent().value(0), "VB.TEXT = 'convert(NA, INTEGER)'");
  };
  OpenNewDefinition(1);
}

TEST_F(dfn_Window, ADescriptionHoldingTheListSeparatorIsRefusedBeforeAnythingIsSent) {
  user = [&](DfnForm& f, ScriptedView&) {
    FillVariable(f);
    // Typed after FillVariable, since typing the name fills the labels. The properties are sent as
    // one list joined by ">>>", so a value holding it would be cut in two. The test has to come
    // before the definition is sent, or the object would exist without its labels.
    f.UserTyped(f.txtDfn(8), "a >>> b");
    md.sent.clear();
    f.UserClicked(f.cmdDfn(1));
    EXPECT_TRUE(md.sent.empty());
    EXPECT_EQ(f.txtDfn(8).text, "a >>> b");
  };
  OpenNewDefinition(6);
  ASSERT_EQ(busyUi.messages.size(), 1);
  EXPECT_TRUE(busyUi.messages[0].text.contains(">>>"));
}

TEST_F(dfn_Window, EditingAnObjectFillsTheWindowFromItsProperties) {
  // The reply is keyed in small letters although the command carries 'UNITS', so the match ignores
  // case. The dimensions arrive as one text separated by tabs.
  answers = {{"Call vdl.GetProperty('units'",
              PropertyReply({{"DATABASE", "SALES"}, {"DATA", "DECIMAL"}, {"DIMS", "TIME\tPRODUCT"}, {"LD", "Units sold"},
                             {"MSINSTALLED", "TRUE"}, {"CURRSYMBOL", "FF"}, {"FORMATPOSCURR", "$1"}})}};
  UI().SetBusy(0);  // the edit command's level
  bool shown = false;
  user = [&](DfnForm& f, ScriptedView& view) {
    shown = true;
    EXPECT_EQ(f.caption, "Edit UNITS");
    EXPECT_EQ(f.txtDfn(0).text, "units");
    EXPECT_EQ(f.lstDfn(1).Texts(), (QStringList{"time", "product"}));
    EXPECT_TRUE(f.tabDfn().TabEnabled(2)) << "an installed decimal variable has its number format";
    EXPECT_TRUE(f.cboDfn(2).enabled);
    // The currency sign in the format is replaced by the object's own symbol: "$1" with "FF"
    // becomes "FF1".
    EXPECT_EQ(f.cboDfn(6).text, "FF1");
    EXPECT_FALSE(g_bBusy) << "the window is never shown busy";
    // Filling the fields from the properties must not count as a change by the user.
    EXPECT_EQ(f.m_abNumFmtChanged, QVector<bool>(12, false));
    f.UserClicked(f.cmdDfn(0));
    EXPECT_TRUE(view.unloaded) << "edit mode never asks";
  };
  OpenDefinition("UNITS", "variable");
  EXPECT_TRUE(shown);
  EXPECT_EQ(SentMatching("Call vdl.GetProperty").value(0), "Call vdl.GetProperty('UNITS', 'ALL','STANDARD','EDIT')");
  // The level taken before the call is released by the time the window has closed.
  EXPECT_EQ(g_iBusyDepth, 0);
  EXPECT_TRUE(g_aTableSlots.isEmpty()) << "erased at unload";
}

TEST_F(dfn_Window, AFailedPropertyFetchShowsTheServersMessageAndOpensNothing) {
  answers = {{"Call vdl.GetProperty(", ScriptedReply::Log("ERROR: no attached database holds an object gone\n")}};
  // Stands for the level the edit command already holds; OpenDefinition has to release it on
  // failure too.
  UI().SetBusy(0);
  bool shown = false;
  user = [&](DfnForm&, ScriptedView&) { shown = true; };
  OpenDefinition("gone", "DIMENSION");
  EXPECT_FALSE(shown);
  ASSERT_EQ(busyUi.messages.size(), 1);
  EXPECT_EQ(busyUi.messages[0].text, "ERROR: no attached database holds an object gone\n");
  EXPECT_EQ(g_iBusyDepth, 0);
  // A loading flag left set would outlive the failed opening, as it is global.
  EXPECT_FALSE(g_bDfnLoading);

  // A failure without any log text has nothing from the server to show, so a message from the
  // resources takes its place.
  answers = {{"Call vdl.GetProperty(", ScriptedReply::Log("", 1)}};
  // Taken again because the first failed opening gave the level back.
  UI().SetBusy(0);
  OpenDefinition("gone", "DIMENSION");
  EXPECT_FALSE(shown);
  EXPECT_EQ(busyUi.messages.back().text, GetResString(7412));
}

TEST_F(dfn_Window, TheTabSwitchReachesItsHooksOncePerWindow) {
  answers = {{"Call vdl.GetProperty('units'", PropertyReply({{"DATA", "DECIMAL"}})}};
  int tables = 0, pages = 0;
  // Counts how often the table is opened. Tab 3 is chosen three times below, yet the count must
  // end at 1.
  Hooks().OpenDataTable = [&](DfnForm&, const QString& name, const QString& kind) {
    ++tables;
    EXPECT_EQ(name, "units");
    EXPECT_EQ(kind, "FORMULA");
  };
  Hooks().FetchTablePage = [&](DfnForm&, const QString&) { ++pages; };
  user = [&](DfnForm& f, ScriptedView&) {
    f.UserChoseTab(3);
    EXPECT_TRUE(f.pnlDfn(3).visible);
    f.UserChoseTab(0);
    f.UserChoseTab(3);
    EXPECT_EQ(pages, 0) << "nothing changed";
    // The changed equation makes the displayed page out of date, so the next choice of the tab
    // fetches a page but does not open the table again.
    f.UserTyped(f.txtDfn(3), "units * 3");
    f.UserChoseTab(3);
    EXPECT_EQ(pages, 1);
  };
  OpenDefinition("units", "FORMULA");
  EXPECT_EQ(tables, 1);
}

}  // namespace
}  // namespace dfn
