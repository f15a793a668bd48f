// The immediate edits of an existing object and the Format tab's sends: the command texts
// letter by letter, and what the window's boxes send (and do not send) against a scripted
// server.
#include "CommandText.h"
#include "DfnEdits.h"
#include "DfnFixture.h"
#include "DfnFormatTab.h"
#include "DfnNumberFormat.h"
#include "ResStrings.h"
#include "ShellServices.h"

namespace dfn {
namespace {

// Fixture for tests that act on an open window. InstallImmediateEdits runs after the base SetUp
// because that one calls ResetDfnHooks, and an install made earlier would come before the reset.
class dfn_Edits : public DfnTest {
 protected:
  void SetUp() override {
    DfnTest::SetUp();
    InstallImmediateEdits();
  }

  // An EDIT window of the object as an opening leaves it once shown (its marks cleared).
  std::unique_ptr<DfnForm> Editing(const QString& kind, const QString& name, bool installed = true) {
    // The flag stays up for the whole filling, so values set by code are not taken for edits by
    // the user. It has to drop before the test acts, or the test's own clicks would count as
    // loading too.
    g_bDfnLoading = true;  // as an opening fills the window
    auto f = Laid(kind, false);
    // Laid has already put "units" in the name box and laid the window out with it. A test that
    // asks for another name, such as "region", gets it here, after the layout.
    f->SetText(f->txtDfn(0), name);
    f->AddItem(f->cboDfn(0), "SALES");
    f->SetListIndex(f->cboDfn(0), 0);
    if (kind == "VARIABLE" || kind == "FORMULA") {
      f->AddItem(f->cboDfn(1), "Decimal");
      f->SetListIndex(f->cboDfn(1), 0);
    }
    // User visible starts ticked, so a test's first click on it clears the box and sends
    // USERDATA,False.
    f->SetValue(f->chkDfn(0), true);
    // Starts as the caller asks: a click on an installed object uninstalls it, a click with
    // installed = false installs it.
    f->SetValue(f->chkDfn(3), installed);
    g_bDfnLoading = false;
    // The format marks and the one typed-text flag are cleared last, after all values are in. What
    // a test sees marked afterwards comes from its own actions.
    ClearNumberFormatMarks(*f);
    f->m_bTextChanged = false;
    // Drops whatever was sent while the window was built, so Sent() starts empty and exact
    // comparisons hold.
    md.sent.clear();
    return f;
  }
  // The texts of the messages so far, in the order shown. Titles gives the matching titles in the
  // same order, so the two lists can be compared entry by entry.
  QStringList Shown() const {
    QStringList out;
    for (const auto& m : busyUi.messages) out << m.text;
    return out;
  }
  QStringList Titles() const {
    QStringList out;
    for (const auto& m : busyUi.messages) out << m.title;
    return out;
  }
  // A server reply naming objects, one per row. A row is a bare name, as an uninstall answers, or
  // "name,KIND" where the browser also needs to know the folder.
  static ScriptedReply Rows(const std::vector<std::string>& rows) {
    return ScriptedReply::Data(ScriptedBlock::List("OBJECT", rows));
  }
};

// Calls EditCommands directly, without a window. The expected texts carry both quoting levels: an
// apostrophe grows to two backslashes and an apostrophe, and one backslash grows to four. Property
// commands keep the object's name as given, while the install and uninstall commands write it in
// capitals.
TEST(dfn_EditCommands, GoldenTexts) {
  EditInputs in;
  in.name = "units";
  in.database = "SALES";
  in.hierarchy = "Fiscal's";
  in.kind = "VARIABLE";
  in.userVisible = true;
  // Copies the common inputs and changes just what a row needs. The drill direction is 1 in every
  // row, which is the value the DRILLDIR row expects in its text.
  const auto with = [&](const QString& text, bool ticked, const QString& kind = "VARIABLE", bool hierarchical = false) {
    EditInputs e = in;
    e.text = text;
    e.ticked = ticked;
    e.kind = kind;
    e.hierarchical = hierarchical;
    e.drillDirection = 1;
    return e;
  };
  // Keys that depend on a tick appear once ticked and once not. HIERARCHY ticked gives the same
  // DmInst text as INSTALL of a hierarchical dimension, but without the property fetch that
  // follows an install. The last row shows that a key with no immediate edit gives an empty list.
  const struct {
    const char* key;
    EditInputs in;
    QStringList sent;
  } cases[] = {
      {"LD", with(R"(Sales; O'Neil's \ figures)", false), {R"(cns units;ld 'Sales; O\\'Neil\\'s \\\\ figures')"}},
      {"SHORTNAME", with("O'Neil", false), {R"(Call vdl.SetProperty('SALES','units','SHORTNAME,O\\'Neil'))"}},
      {"SHORTPLURNAME", with(R"(a\b)", false), {R"(Call vdl.SetProperty('SALES','units','SHORTPLURNAME,a\\\\b'))"}},
      {"LONGNAME", with("Units sold", false), {"Call vdl.SetProperty('SALES','units','LONGNAME,Units sold')"}},
      {"LONGPLURNAME", with("", false), {"Call vdl.SetProperty('SALES','units','LONGPLURNAME,')"}},
      {"EQ", with("", false, "FORMULA"), {"cns units;&inschars('eq ' VB.TEXT)", "cmp units"}},
      {"HIERDESC", with("By year's end", false, "DIMENSION"),
       {R"(Call vdl.HierMnt(3,'units','Fiscal\\'s','By year\\'s end'))"}},
      {"USERDATA", with("", true), {"Call vdl.SetProperty('SALES','units','USERDATA,True')"}},
      {"USERDATA", with("", false), {"Call vdl.SetProperty('SALES','units','USERDATA,False')"}},
      {"INPLACE", with("", true), {"chgdfn units INPLACE"}},
      {"INPLACE", with("", false), {"chgdfn units PERMANENT"}},
      {"HIERDEFAULT", with("", true, "DIMENSION"), {R"(Call vdl.SetProperty('SALES','units','HIERDEFAULT,Fiscal\\'s'))"}},
      {"HIERDEFAULT", with("", false, "DIMENSION"), {"Call vdl.SetProperty('SALES','units','HIERDEFAULT,')"}},
      {"DRILLDIR", with("", false, "DIMENSION"), {"Call vdl.SetProperty('SALES','units','DRILLDIR,1')"}},
      {"INSTALL", with("", true),
       {"Call VDL.DmInst('UNITS', False, True, True)", "Call vdl.GetProperty('units', 'ALL', NA, 'NUMFMT')"}},
      {"INSTALL", with("", true, "DIMENSION", true),
       {"Call VDL.DmInst('UNITS', True, True, True)",
        R"(Call vdl.GetProperty('units', 'LONGLABELVAR-\NSHORTLABELVAR-\NPARENTREL-\NORDER'))"}},
      {"INSTALL", with("", false), {"Call vdl.dmUnInst('UNITS','SALES')"}},
      {"HIERARCHY", with("", true, "DIMENSION"), {"Call VDL.DmInst('UNITS', True, True, True)"}},
      {"HIERARCHY", with("", false, "DIMENSION"), {"Call vdl.dmUnInst('UNITS','SALES', True)"}},
      {"NAME", with("x", false), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(EditCommands(c.key, c.in), c.sent) << c.key;
}

// Checks the format text and the commands built from it without a window. Each entry is KEY,value
// followed by >>>, the last one included, so entries can be joined without further separators.
TEST(dfn_EditCommands, NumberFormatEntries) {
  NumberFormatInputs in;
  in.symbol = "FF";
  in.digits = "2";
  in.negativeCurrency = "(FF1)";
  in.negativeNumber = "(1)";
  in.positiveCurrency = "FF1";
  in.positiveNumber = "1";
  in.leadingZero = in.thousands = true;
  in.decimalSeparator = " . ";
  in.thousandsSeparator = ",";
  // One mark per format key, in the order in which the entries are written: 0 is CURRSYMBOL, 1
  // DECIMALDIGITS, 3 FORMATNEGNUM, 5 FORMATPOSNUM. Marking 1 and 3 therefore yields exactly those
  // two entries.
  QVector<bool> marks(12, false);
  marks[1] = marks[3] = true;
  EXPECT_EQ(NumberFormatEntries(in, marks, false), "DECIMALDIGITS,2>>>FORMATNEGNUM,(1)>>>");
  EXPECT_EQ(NumberFormatCommands("UNITS", "DECIMALDIGITS,2>>>"),
            (QStringList{"Call vdl.SetProperty(na,'UNITS','DECIMALDIGITS,2>>>')", "Call TV_MsNumFmtCalc('UNITS')"}));
  // Set Default: the nine keys in their order whatever the marks, then both recalculations.
  const QString nine = NumberFormatEntries(in, marks, true);
  // The currency symbol and the two separators are left out of the default. The symbol typed into
  // a pattern is replaced by $, so "(FF1)" with symbol FF goes as "($1)". USEDECIMALSEP is True
  // because digits is "2".
  EXPECT_EQ(nine,
            "DECIMALDIGITS,2>>>FORMATNEGCURR,($1)>>>FORMATNEGNUM,(1)>>>FORMATPOSCURR,$1>>>FORMATPOSNUM,1>>>"
            "ISCURRENCY,False>>>SHOWLEADZERO,True>>>USETHOUSANDSEP,True>>>USEDECIMALSEP,True>>>");
  // The default format needs one command more than an object's own format: after its own
  // recalculation, TV_MSNFMTCALCALL follows.
  EXPECT_EQ(NumberFormatCommands("TV_MSDEFNUMFMT", nine),
            (QStringList{"Call vdl.SetProperty(na,'TV_MSDEFNUMFMT','" + nine + "')",
                         "Call TV_MsNumFmtCalc('TV_MSDEFNUMFMT')", "Call TV_MSNFMTCALCALL"}));
  // Typed symbols and separators are quoted; no digits or none is no decimal separator.
  in.symbol = "'";
  in.decimalSeparator = R"(\)";
  // The blanks around the apostrophe are dropped before it is quoted, so the entry carries the
  // quoted character alone.
  in.thousandsSeparator = " ' ";
  in.positiveCurrency = "'1";
  // With all twelve marks set, an entry's position in the text equals its mark's index, which is
  // what the section numbers below rely on.
  marks = QVector<bool>(12, true);
  EXPECT_EQ(NumberFormatEntries(in, marks, false).section(">>>", 0, 0), R"(CURRSYMBOL,\\')");
  // The apostrophe is the symbol here, so the pattern '1 becomes $1 and nothing in it is left to
  // quote.
  EXPECT_EQ(NumberFormatEntries(in, marks, false).section(">>>", 4, 4), "FORMATPOSCURR,$1");
  EXPECT_EQ(NumberFormatEntries(in, marks, false).section(">>>", 7, 8), R"(SEPDECIMAL,\\\\>>>SEPTHOUSAND,\\')");
  for (const char* digits : {"0", ""}) {
    in.digits = digits;
    EXPECT_TRUE(NumberFormatEntries(in, marks, true).endsWith("USEDECIMALSEP,False>>>")) << digits;
  }
}

// Leaving a text box sends its property if the shared typed-text flag is up. The flag does not
// remember which box was typed into, and the steps below depend on the order in which boxes are
// left.
TEST_F(dfn_Edits, TheLeaveSendsOnlyTypedPropertyBoxesAndOneFlagServesThemAll) {
  auto f = Editing("VARIABLE", "units");
  TextBoxLeft(*f, 1);
  EXPECT_TRUE(Sent().isEmpty()) << "nothing typed";
  f->UserTyped(f->txtDfn(4), "12");
  // The Width has no command, and leaving it does not lower the flag either. The next property box
  // left therefore sends its text although nobody typed there.
  TextBoxLeft(*f, 4);
  EXPECT_TRUE(Sent().isEmpty()) << "the Width changes nothing";
  TextBoxLeft(*f, 2);
  EXPECT_EQ(Sent(), QStringList{"Call vdl.SetProperty('SALES','units','SHORTNAME,')"})
      << "typed into Width, then the short description left: its own text goes";
  md.sent.clear();
  // The send lowered the flag, so a second leave of the same box finds nothing to do.
  TextBoxLeft(*f, 2);
  EXPECT_TRUE(Sent().isEmpty()) << "sent once";

  f->UserTyped(f->txtDfn(1), "Units; sold");
  TextBoxLeft(*f, 1);
  // The description goes through its own command instead of SetProperty. The semicolon stays
  // inside the quotes, where it does not end the ld command.
  EXPECT_EQ(Sent(), QStringList{"cns units;ld 'Units; sold'"});
  EXPECT_TRUE(busyUi.messages.isEmpty());
  // Every busy level raised while sending has been lowered again.
  EXPECT_EQ(g_iBusyDepth, 0);

  // DEFINE mode sends nothing from a leave or a click.
  auto d = Laid("VARIABLE", true);
  // The new window's own commands are dropped before the user acts.
  md.sent.clear();
  d->UserTyped(d->txtDfn(1), "x");
  TextBoxLeft(*d, 1);
  for (int box : {0, 2, 3}) d->UserClicked(d->chkDfn(box));
  EXPECT_TRUE(Sent().isEmpty()) << Sent().join('|').toStdString();
}

// The focus is moved through the window's view, so this runs inside a real opening: OpenDefinition
// shows the scripted view, which calls the user function below.
TEST_F(dfn_Edits, AfterTheLeaveACheckBoxOrListGivesTheFocusBack) {
  answers = {{"Call vdl.GetProperty('units'", PropertyReply({{"DATABASE", "SALES"}, {"DATA", "DECIMAL"}})}};
  user = [&](DfnForm& f, ScriptedView& view) {
    // One control of each sort the focus can go to: a check box, a list, a button and a text box.
    // The first two must hand the focus back to the box that was left, the others keep it.
    for (Control* now : {static_cast<Control*>(&f.chkDfn(0)), static_cast<Control*>(&f.cboDfn(10)), &f.cmdDfn(0),
                         static_cast<Control*>(&f.txtDfn(2))}) {
      // A letter is added in each round because a leave without typing sends nothing. This is why
      // four descriptions are counted after the loop.
      f.UserTyped(f.txtDfn(1), f.txtDfn(1).text + "x");
      // The focus is already on the new control when the leave runs, and the leave decides by the
      // type of that control.
      view.focused = now;
      TextBoxLeft(f, 1);
      const bool back = now->type == ControlType::CheckBox || now->type == ControlType::ComboBox;
      EXPECT_EQ(view.focused, back ? &f.txtDfn(1) : now) << now->Key().toStdString();
    }
    EXPECT_EQ(SentMatching("cns units;ld").size(), 4);
    f.UserClicked(f.cmdDfn(0));
  };
  OpenDefinition("units", "VARIABLE");
}

// Both refusals come as a log text with no data. The log is shown unchanged as the message, and
// neither the typed text nor the tick is rolled back.
TEST_F(dfn_Edits, ARefusedPropertyShowsTheLogAndKeepsTheInput) {
  answers = {{"Call vdl.SetProperty('SALES','units','LONGNAME", ScriptedReply::Log("ERROR: SALES is read-only\n")},
             {"chgdfn", ScriptedReply::Log("ERROR: units is temporary\n")}};
  auto f = Editing("VARIABLE", "units");
  f->UserTyped(f->txtDfn(8), "Units sold");
  TextBoxLeft(*f, 8);
  // The box starts clear, so this click ticks it and sends chgdfn with INPLACE.
  f->UserClicked(f->chkDfn(2));
  EXPECT_EQ(Shown(), (QStringList{"ERROR: SALES is read-only\n", "ERROR: units is temporary\n"}));
  EXPECT_EQ(Titles(), (QStringList{"Error Setting Property", "Error Setting Property"}));
  EXPECT_EQ(f->txtDfn(8).text, "Units sold");
  EXPECT_TRUE(f->chkDfn(2).value) << "nothing is undone";
  EXPECT_TRUE(f->chkDfn(2).enabled);
  EXPECT_EQ(g_iBusyDepth, 0);
}

// An equation takes three commands that build on each other: store the text in VB.TEXT, insert it
// into the object, compile. Each row refuses one of them, and the expected list ends with the
// refused command.
TEST_F(dfn_Edits, AnEquationStopsAtItsFirstRefusal) {
  const struct {
    const char* refused;
    QStringList sent;
    QString shown;
  } cases[] = {
      {"VB.TEXT=", {"VB.TEXT='units * 2'"}, "ERROR: no text\n"},
      {"cns units;", {"VB.TEXT='units * 2'", "cns units;&inschars('eq ' VB.TEXT)"}, "ERROR: no text\n"},
      {"cmp", {"VB.TEXT='units * 2'", "cns units;&inschars('eq ' VB.TEXT)", "cmp units"}, "ERROR: no text\n"},
  };
  for (const auto& c : cases) {
    answers = {{c.refused, ScriptedReply::Log("ERROR: no text\n")}};
    busyUi.messages.clear();
    // A new window for each row, since Editing also clears the typed-text flag and the list of
    // sent commands.
    auto f = Editing("FORMULA", "units");
    f->UserTyped(f->txtDfn(3), "units * 2");
    TextBoxLeft(*f, 3);
    EXPECT_EQ(Sent(), c.sent) << c.refused;
    EXPECT_EQ(Shown(), QStringList{c.shown}) << c.refused;
  }
  // Compiled in the packaged database with a function that needs status: the warning.
  answers = {};
  // Makes the server name SALES, the database of the edited formula, as the packaged one.
  packagedDatabase = "SALES";
  // The warning depends on the selected database, which is asked for through the shell's services.
  // The lambda passes the question on to the browser's own function.
  Shell().GetSelectedDatabase = [] { return GetSelectedDatabase(); };
  busyUi.messages.clear();
  auto f = Editing("FORMULA", "units");
  f->UserTyped(f->txtDfn(3), "lag(units, 1, time)");
  TextBoxLeft(*f, 3);
  EXPECT_EQ(Shown(), QStringList{GetResString(7430)});
  // The fixture's TearDown does not reset this service, so it is taken back here. Otherwise it
  // would stay set for the tests that follow.
  Shell().GetSelectedDatabase = nullptr;
}

// The property and the browser must agree: once the server accepts the change, the object leaves
// or rejoins the folder's user view at once.
TEST_F(dfn_Edits, UserVisibleKeepsTheUserViewOfTheBrowserInStep) {
  auto f = Editing("VARIABLE", "units");
  // Reads the folder afresh on each call, so it reports the browser's state at that moment.
  const auto listed = [] {
    QStringList names;
    GetFolderObjects("SALES", "Variable", names);
    return names.contains("units");
  };
  f->UserClicked(f->chkDfn(0));
  EXPECT_EQ(Sent().last(), "Call vdl.SetProperty('SALES','units','USERDATA,False')");
  EXPECT_FALSE(listed());
  f->UserClicked(f->chkDfn(0));
  EXPECT_EQ(Sent().last(), "Call vdl.SetProperty('SALES','units','USERDATA,True')");
  EXPECT_TRUE(listed());
  // From here each property command is refused. The box is ticked at this point, so the next click
  // tries to hide the object.
  answers = {{"Call vdl.SetProperty", ScriptedReply::Log("ERROR: refused\n")}};
  f->UserClicked(f->chkDfn(0));
  EXPECT_TRUE(listed()) << "a refusal changes nothing in the browser";
}

// Uninstalling touches two boxes, Install and Hierarchical, and a refused question ticks Install
// again by code. None of these follow-up changes may ask or send a second time.
TEST_F(dfn_Edits, UninstallAsksOnceAndRemovesWhatTheServerDeleted) {
  QString sales = "SALES";
  // Three variables are in the browser, but the server will report two as deleted. The third shows
  // whether the browser follows the reply or the hierarchy's own names.
  for (const char* v : {"region.long", "region.short", "region.parent"}) InsertObjectInBrowser(sales, "VARIABLE", v);
  auto f = Editing("DIMENSION", "region");
  // Ticked under the loading flag, as otherwise setting Hierarchical would count as the user's
  // change.
  g_bDfnLoading = true;
  f->SetValue(f->chkDfn(1), true);
  g_bDfnLoading = false;
  // Filled so that the check after the uninstall can see them emptied.
  g_HierState.strParentRel = "region.parent";
  g_HierState.strLongLabelVar = "region.long";

  busyUi.answers = {MsgAnswer::No};
  f->UserClicked(f->chkDfn(3));
  EXPECT_TRUE(f->chkDfn(3).value) << "kept";
  EXPECT_TRUE(Sent().isEmpty());
  // The size must be right before the message is read by index, hence ASSERT.
  ASSERT_EQ(busyUi.messages.size(), 1) << "no second question for the box ticked again";
  EXPECT_EQ(busyUi.messages[0].text, GetResString(3409) + "REGION?");
  EXPECT_EQ(busyUi.messages[0].title, GetResString(3410));

  // The order differs from that of the inserts. Removal goes by name, so it does not matter.
  answers = {{"Call vdl.dmUnInst", Rows({"region.short", "region.long"})}};
  busyUi.answers = {MsgAnswer::Yes};
  // Clearing Install clears Hierarchical as well. Done by the user, that change would send
  // dmUnInst with a closing True.
  f->UserClicked(f->chkDfn(3));
  EXPECT_EQ(Sent(), QStringList{"Call vdl.dmUnInst('REGION','SALES')"}) << "Hierarchical cleared without a command";
  // The count includes the question answered No above, as the messages were not cleared in
  // between.
  EXPECT_EQ(busyUi.messages.size(), 2) << "and without a second question";
  EXPECT_FALSE(f->chkDfn(1).value);
  EXPECT_FALSE(f->fraDfn(8).visible);
  EXPECT_TRUE(g_HierState.strParentRel.isEmpty() && g_HierState.strLongLabelVar.isEmpty());
  QStringList names;
  GetFolderObjects("SALES", "Variable", names);
  // region.parent stays listed although the hierarchy state named it, because the server did not
  // report it.
  EXPECT_EQ(names, (QStringList{"region.parent", "units"})) << "the rows the server answered, no others";
  EXPECT_TRUE(busyUi.statuses.contains(GetResString(3441)));
  EXPECT_EQ(busyUi.statuses.last(), "OFF");
  // Both guard flags must be down again, or the next real click on these boxes would be taken for
  // a follow-up.
  EXPECT_FALSE(f->m_bUninstalling || f->m_bRevertingCheck);
}

TEST_F(dfn_Edits, InstallAndHierarchicalSendTheirCommandsOnce) {
  // The first entry fits the hierarchical form of the command alone. The plain install, with
  // False, falls through to the fixture's empty reply and adds nothing to the browser.
  answers = {{"Call VDL.DmInst('REGION', True", Rows({"region.hier,DIMENSION", "region.parent,RELATION"})},
             {"Call vdl.GetProperty('region'",
              PropertyReply({{"LONGLABELVAR", "region.long"}, {"PARENTREL", ""}, {"ORDER", ""}})}};
  auto d = Editing("DIMENSION", "region", false);
  d->UserClicked(d->chkDfn(3));
  EXPECT_EQ(SentMatching("Call VDL.DmInst"), QStringList{"Call VDL.DmInst('REGION', False, True, True)"});
  // The install is followed by a fetch of the hierarchy properties, whose reply fills g_HierState
  // and makes Hierarchical available.
  EXPECT_EQ(SentMatching("Call vdl.GetProperty('region', 'LONGLABELVAR").size(), 1);
  EXPECT_EQ(g_HierState.strLongLabelVar, "region.long");
  EXPECT_TRUE(d->chkDfn(1).enabled);
  md.sent.clear();
  d->UserClicked(d->chkDfn(1));
  // Ticking Hierarchical repeats DmInst with True, this time without a fetch.
  EXPECT_EQ(Sent(), QStringList{"Call VDL.DmInst('REGION', True, True, True)"});
  EXPECT_TRUE(d->fraDfn(8).visible);
  QStringList dims;
  GetFolderObjects("SALES", "Dimension", dims);
  // The kind after the comma in the reply row puts region.hier into the Dimension folder.
  EXPECT_TRUE(dims.contains("region.hier"));

  // A variable's install fetches its format into the tab.
  answers = {{"Call vdl.GetProperty('units', 'ALL', NA, 'NUMFMT')", PropertyReply({{"DECIMALDIGITS", "4"}})}};
  auto v = Editing("VARIABLE", "units", false);
  // The Format tab stays off for a variable that is not installed.
  EXPECT_FALSE(v->tabDfn().TabEnabled(2));
  v->UserClicked(v->chkDfn(3));
  EXPECT_EQ(v->cboDfn(2).text, "4");
  EXPECT_TRUE(v->tabDfn().TabEnabled(2));
  EXPECT_TRUE(v->tabDfn().TabEnabled(4)) << "and the data-driven format";
  EXPECT_EQ(v->m_abNumFmtChanged, QVector<bool>(12, false)) << "a fetched format marks nothing";
}

// The drill direction is sent and its reply ignored, so the hierarchies count as changed even
// after a refusal.
TEST_F(dfn_Edits, TheDrillDirectionMarksTheHierarchiesEvenWhenRefused) {
  answers = {{"Call vdl.SetProperty", ScriptedReply::Log("ERROR: refused\n")}};
  auto d = Editing("DIMENSION", "region");
  // Both are globals, lowered by hand so that the check below proves the pick raised them.
  g_HierState.bChanged = false;
  g_bRecalcAllHierarchies = false;
  d->UserPicked(d->cboDfn(10), 1);
  EXPECT_EQ(Sent(), QStringList{"Call vdl.SetProperty('SALES','region','DRILLDIR,1')"});
  EXPECT_TRUE(g_HierState.bChanged && g_bRecalcAllHierarchies);
  EXPECT_TRUE(busyUi.messages.isEmpty()) << "its reply is not examined";
}

// Sending does not clear the marks. The second change therefore carries the first one with it:
// digits 3 goes alone, then again together with USETHOUSANDSEP.
TEST_F(dfn_Edits, EditModeSendsEachFormatChangeWithTheEarlierMarks) {
  auto f = Editing("VARIABLE", "units");
  f->UserPicked(f->cboDfn(2), 3);
  f->UserClicked(f->chkDfn(9));
  EXPECT_EQ(SentMatching("Call vdl.SetProperty"),
            (QStringList{"Call vdl.SetProperty(na,'UNITS','DECIMALDIGITS,3>>>')",
                         "Call vdl.SetProperty(na,'UNITS','DECIMALDIGITS,3>>>USETHOUSANDSEP,True>>>')"}));
  EXPECT_EQ(SentMatching("Call TV_MsNumFmtCalc"), QStringList(2, "Call TV_MsNumFmtCalc('UNITS')"));
  md.sent.clear();
  f->UserPicked(f->cboDfn(9), 1);
  // The value chosen is itself a comma, so the entry reads as key, dividing comma, comma.
  EXPECT_TRUE(SentMatching("Call vdl.SetProperty").value(0).contains("SEPDECIMAL,,>>>"))
      << "a decimal separator chosen from its list is marked as its twin is";
  // The false stands for a return to the window, not its first showing, and so the marks survive.
  ActivateDfnForm(*f, false);
  EXPECT_TRUE(f->m_abNumFmtChanged[1]) << "back from one of the window's dialogs, the marks stay";
  // While the program is busy a change is neither marked nor sent. The flag is lowered by hand
  // because no busy level stands behind it.
  g_bBusy = true;
  md.sent.clear();
  MarkNumberFormatChanged(*f, "FORMATPOSNUM");
  g_bBusy = false;
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_FALSE(f->m_abNumFmtChanged[5]);
}

// The two buttons work on different targets: the first writes this window's format as the general
// default, the second drops the object's own format and shows the default again.
TEST_F(dfn_Edits, SetDefaultWarnsAndUseDefaultRemovesTheObjectsOwnFormat) {
  answers = {{"Call vdl.NumFmtWarn", ScriptedReply::Log("PRICE keeps its own format\n")}};
  auto f = Editing("VARIABLE", "units");
  f->UserPicked(f->cboDfn(2), 4);
  md.sent.clear();
  f->UserClicked(f->cmdDfn(11));
  const QStringList sent = Sent();
  // The commands are read by index below, so their number must be right first.
  ASSERT_EQ(sent.size(), 4);
  EXPECT_TRUE(sent[0].startsWith("Call vdl.SetProperty(na,'TV_MSDEFNUMFMT','DECIMALDIGITS,4>>>FORMATNEGCURR,"));
  EXPECT_EQ(sent.mid(1), (QStringList{"Call TV_MsNumFmtCalc('TV_MSDEFNUMFMT')", "Call TV_MSNFMTCALCALL",
                                      "Call vdl.NumFmtWarn"}));
  ASSERT_EQ(busyUi.messages.size(), 1);
  EXPECT_EQ(busyUi.messages[0].title, GetResString(3403));
  EXPECT_EQ(busyUi.messages[0].icon, MsgIcon::Information);
  EXPECT_TRUE(f->m_abNumFmtChanged[1]) << "Set Default leaves the marks";

  md.sent.clear();
  f->UserClicked(f->cmdDfn(15));
  // The default is fetched first, then the object's own format is deleted, then the object is
  // recalculated.
  EXPECT_EQ(Sent(), (QStringList{"Call vdl.GetProperty('TV_MSDEFNUMFMT', 'ALL','STANDARD','NUMFORMAT')",
                                 "Call vdl.DelProperty('units','NUMFMT')", "Call TV_MsNumFmtCalc('units')"}));
  // The 4 picked above gives way to the 2 in the fixture's default format, and filling it in marks
  // nothing.
  EXPECT_EQ(f->cboDfn(2).text, "2") << "the default shown";
  EXPECT_EQ(f->m_abNumFmtChanged, QVector<bool>(12, false));
  EXPECT_EQ(busyUi.statuses.last(), "OFF");
}

// In DEFINE mode a format change is held back until Define is clicked. The format then goes out
// with the name as typed, Units2, where EDIT mode writes it in capitals.
TEST_F(dfn_Edits, DefineSendsTheMarkedFormatOfAnInstalledObjectUnderItsTypedName) {
  for (const bool install : {true, false}) {
    user = [&](DfnForm& f, ScriptedView&) {
      f.UserTyped(f.txtDfn(0), "Units2");
      f.UserPicked(f.cboDfn(1), f.cboDfn(1).Find("Decimal"));
      f.UserPicked(f.lstDfn(0), f.lstDfn(0).Find("time"));
      f.UserClicked(f.cmdDfn(3));
      f.UserClicked(f.chkDfn(3));
      f.UserPicked(f.cboDfn(2), 3);
      // Takes the tick back after the format was marked. The mark is still there, so this shows
      // that Install decides whether the format is sent.
      if (!install) f.UserClicked(f.chkDfn(3));
      md.sent.clear();
      f.UserClicked(f.cmdDfn(1));
      f.UserClicked(f.cmdDfn(0));
    };
    OpenNewDefinition(6);
    const QStringList format = install ? QStringList{"Call vdl.SetProperty(na,'Units2','DECIMALDIGITS,3>>>')",
                                                     "Call TV_MsNumFmtCalc('Units2')"}
                                       : QStringList{};
    // For the object that is not installed the expected list is empty, and mid then gives an empty
    // list too.
    EXPECT_EQ(SentMatching("Call vdl.SetProperty(na"), format.mid(0, 1)) << install;
    EXPECT_EQ(SentMatching("Call TV_MsNumFmtCalc"), format.mid(1)) << install;
    // The definition command carries Install as -1 or 0.
    EXPECT_TRUE(SentMatching("Call VDL.DfnObj").value(0).contains(install ? ",-1,-1," : ",-1,0,"));
  }
}

}  // namespace
}  // namespace dfn
