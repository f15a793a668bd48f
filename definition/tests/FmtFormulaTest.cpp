// The formatting formula dialog's work without its window: the codes it inserts into the
// equation and where, the Define rule and command texts, Define against a scripted server,
// and EDIT mode's writes on leaving a field and at Close.
#include "CommandChannel.h"
#include "DfnDataFormats.h"
#include "DfnFixture.h"
#include "modFmtFormula.h"

namespace fmt {
namespace {

// Works the formatting formula dialog through its form data and free functions, without showing
// it. A form is loaded in DEFINE or EDIT mode, changed by the functions that stand for typing,
// leaving a field or pressing a code button, and finally defined or closed. The flags for changed
// fields are global, and loading a form leaves them clear, so a test loads its form before it
// types. The choosers are replaced by functions that return a prepared choice and record the
// preset they were given.
class dfn_FmtFormula : public DfnTest {
 protected:
  // The choosers answer as the user would; what they were preset with is kept.
  CodeChoosers Choosers() {
    // The functions hold the fixture's address and read the prepared choice when called, so a test
    // may set it at any time before InsertCode.
    CodeChoosers c;
    c.colour = [this](std::optional<int> preset) {
      colourPreset = preset;
      return chosenColour;
    };
    c.font = [this](const FontPreset& preset) {
      fontPreset = preset;
      return chosenFont;
    };
    return c;
  }
  // A new formula in SALES over two dimensions. The load is checked without stopping, so the form
  // is returned in either case.
  FmtFormulaForm Defining() {
    FmtFormulaForm f;
    EXPECT_TRUE(LoadFmtFormulaForm(f, "DEFINE", "", "SALES", {"time", "product"}));
    return f;
  }

  // Left empty, it acts as Cancel.
  std::optional<int> chosenColour;
  std::optional<FontChoice> chosenFont;
  std::optional<int> colourPreset;
  FontPreset fontPreset;
};

TEST_F(dfn_FmtFormula, CodesGoInQuotedOrBareAtTheCaretOrOverTheSelection) {
  // The text is 13 characters long, 15 with its quotes, and the caret positions in the table are
  // built on that.
  const QString red = "\\\\cb(255,0,0)";  // as the equation holds it: two backslashes
  const struct {
    const char* what;
    QString text;
    // The selection in the equation; a length of 0 means a caret without selection.
    int start, length;
    CodeButton button;
    // A code is bare where the caret is inside a quoted text and gets its own quotes elsewhere.
    // The text up to the next quote decides: nothing or "x" means inside, blanks before the quote
    // mean that it opens another text, and no quote at all means outside.
    QString result;
    // Without a selection the caret goes to the end of the whole equation, not behind the code: in
    // the third row the code ends at 24 and the caret is at 33. Over a selection it stays at the
    // start of the selection.
    int caret;
  } cases[] = {
      {"an empty equation", "", 0, 0, CodeButton::FillColor, "'" + red + "'", 15},
      {"after the text, no quote follows", "units gt 5", 10, 0, CodeButton::FillColor, "units gt 5'" + red + "'", 25},
      {"inside a quoted text", "if x then '' else ''", 11, 0, CodeButton::FillColor,
       "if x then '" + red + "' else ''", 33},
      {"a quote after a blank is outside", "a  'b'", 1, 0, CodeButton::FillColor, "a'" + red + "'  'b'", 21},
      {"a quote and no blank after it", "'x'", 1, 0, CodeButton::FontColor, "'\\\\cf(255,0,0)x'", 16},
      {"over a selection", "'\\\\cf(0,128,255)' + x", 0, 17, CodeButton::FontColor, "'\\\\cf(255,0,0)' + x", 0},
  };
  for (const auto& c : cases) {
    FmtFormulaForm f = Defining();
    f.labels[kEquation] = c.text;
    f.selStart = c.start;
    f.selLength = c.length;
    // Red is in the lowest byte, so 255 gives (255,0,0).
    chosenColour = 255;
    InsertCode(f, c.button, Choosers());
    EXPECT_EQ(f.labels[kEquation], c.result) << c.what;
    EXPECT_EQ(f.selStart, c.caret) << c.what;
    EXPECT_TRUE(f.equationFocus);
    EXPECT_TRUE(g_abFmtFieldChanged[kEquation]) << "written at Close in EDIT mode";
  }
}

TEST_F(dfn_FmtFormula, ASelectedCodePresetsTheChooser) {
  FmtFormulaForm f = Defining();
  f.labels[kEquation] = "'\\\\cf(0,128,255)'";
  f.selStart = 0;
  // Covers the complete code with both quotes.
  f.selLength = 17;
  chosenColour = std::nullopt;  // Cancel inserts nothing
  InsertCode(f, CodeButton::FontColor, Choosers());
  // A colour is red + 256 * green + 65536 * blue, here 0 + 32768 + 16711680 = 16744448. The preset
  // is taken from the selection even though the user then cancels.
  EXPECT_EQ(colourPreset, 0 + 256 * 128 + 65536 * 255);
  EXPECT_EQ(f.labels[kEquation], "'\\\\cf(0,128,255)'");
  EXPECT_EQ(PresetColour("'\\\\cb(10,20,30'", "\\\\cb("), std::nullopt) << "no closing parenthesis";
  EXPECT_EQ(PresetColour("'\\\\cb(10,20,30)'", "\\\\cf("), std::nullopt) << "another code";
  const int colour = 10 + 256 * 20 + 65536 * 30;
  EXPECT_EQ((std::vector<int>{ColorRed(colour), ColorGreen(colour), ColorBlue(colour)}), (std::vector<int>{10, 20, 30}));

  f.labels[kEquation] = "'\\\\ffCourier New\\\\fs12\\\\b0\\\\i1'";
  // The whole equation is selected, so the new font code replaces the old one entirely.
  f.selLength = static_cast<int>(f.labels[kEquation].size());
  chosenFont = FontChoice{"Arial", 10, true, false};
  InsertCode(f, CodeButton::Font, Choosers());
  EXPECT_EQ(fontPreset.name, "Courier New");
  EXPECT_EQ(fontPreset.size, 12.0);
  EXPECT_EQ(fontPreset.bold, false);
  EXPECT_EQ(fontPreset.italic, true);
  EXPECT_EQ(f.labels[kEquation], "'\\\\ffArial\\\\fs10\\\\b1\\\\i0'");
  FontPreset none;
  PresetFont("\\\\i1", "\\\\i", none);
  EXPECT_FALSE(none.italic) << "neither a code nor a quote follows";
  // The size keeps its fraction, with a point as the decimal sign.
  EXPECT_EQ(FontCode(FontChoice{"", 9.5, false, true}), "\\\\fs9.5\\\\b0\\\\i1") << "no face when none was chosen";
}

TEST_F(dfn_FmtFormula, DefineWaitsForNameEquationAndExplanationAndTheNameFillsTheLabels) {
  FmtFormulaForm f = Defining();
  EXPECT_EQ(f.caption, "Define a Data-Driven Formatting Formula");
  EXPECT_EQ(f.helpContextId, 23);
  EXPECT_EQ(f.selected, (QStringList{"time", "product"}));
  EXPECT_FALSE(g_bFmtChanged) << "what the opening filled counts as unchanged";
  // Typed first to show that typing the name afterwards overwrites it: "mine" becomes "Profit".
  LabelTyped(f, kShortName, "mine");
  NameTyped(f, "profit");
  EXPECT_EQ(f.labels[kShortName], "Profit");
  EXPECT_EQ(f.labels[kLongName], "Profit");
  LabelTyped(f, kEquation, "'\\\\b1'");
  EXPECT_FALSE(f.defineEnabled) << "no explanation yet";
  LabelTyped(f, kExplanation, "Bold");
  EXPECT_TRUE(f.defineEnabled);
  // The rule is applied again at each change, so emptying one required field disables Define once
  // more.
  NameTyped(f, "");
  EXPECT_FALSE(f.defineEnabled);
}

TEST_F(dfn_FmtFormula, CommandTextsCarryBothQuotingLevels) {
  FmtFormulaForm f = Defining();
  f.name = "hot";
  f.database = "SALES";
  f.labels[kLd] = "O'Neil's \\ red";
  f.labels[kShortName] = "It's hot";
  f.labels[kLongName] = "a\\b";
  f.labels[kExplanation] = "Red where O'Neil\r\nsells \\ little";
  // Text in these commands is quoted twice: an apostrophe gets two backslashes in front of it and
  // one backslash becomes four. The C++ literals double them again, so O'Neil is written here with
  // four backslashes and sent with two.
  EXPECT_EQ(DefineCommand(f),
            "Call VDL.DfnObj('SALES','hot','FORMULA','TEXT','O\\\\'Neil\\\\'s \\\\\\\\ red',0,0,'<time product > ',' ',"
            "' ',0,' ', )");
  // Each entry ends in ">>>", the target's name is put in capitals, and a line break in the
  // explanation gets "--" in front of it as a continuation.
  EXPECT_EQ(BuildPropertyList(f, "units"),
            "SHORTNAME,It\\\\'s hot>>>LONGNAME,a\\\\\\\\b>>>FORMATFOR,UNITS>>>USERDATA,False>>>"
            "DESCRIPTION,Red where O\\\\'Neil--\r\nsells \\\\\\\\ little>>>");
  f.labels[kShortName].clear();
  f.labels[kLongName].clear();
  f.labels[kExplanation].clear();
  // Empty labels are left out altogether and not sent as empty values.
  EXPECT_EQ(BuildPropertyList(f, "units"), "FORMATFOR,UNITS>>>USERDATA,False>>>");
  f.selected.clear();
  // Thirteen names are one more than fit on a line: the continuation comes after the twelfth.
  for (int i = 1; i <= 13; ++i) f.selected << QStringLiteral("d%1").arg(i);
  EXPECT_TRUE(DefineCommand(f).contains("'<d1 d2 d3 d4 d5 d6 d7 d8 d9 d10 d11 d12 --\r\nd13 > '"));
  f.selected.clear();
  // Without dimensions the argument is an empty text, not an empty pair of angle brackets.
  EXPECT_TRUE(DefineCommand(f).contains(",0,0,'',' ',"));

  f.labels[kLd] = "x; y'";
  f.labels[kShortName] = "It's";
  f.labels[kExplanation] = "one\r\ntwo";
  EXPECT_EQ(EditCommand(f, "LD"), "cns hot;ld 'x; y\\\\''");
  // A single property is sent without the closing ">>>" that the list for a new formula carries.
  EXPECT_EQ(EditCommand(f, "SHORTNAME"), "Call vdl.SetProperty('SALES','hot','SHORTNAME,It\\\\'s')");
  EXPECT_EQ(EditCommand(f, "DESCRIPTION"), "Call vdl.SetProperty('SALES','hot','DESCRIPTION,one--\r\ntwo')");
}

TEST_F(dfn_FmtFormula, DefineCreatesTheFormulaLinksItAndListsItInTheWindow) {
  // Runs inside an open definition window, because a successful define also adds the formula to
  // that window's lists.
  user = [&](dfn::DfnForm& dfnForm, ScriptedView&) {
    FmtFormulaForm f = Defining();
    NameTyped(f, "hot");
    LabelTyped(f, kEquation, "'\\\\b1'");
    LabelTyped(f, kExplanation, "Bold");
    // The refused attempt must leave the dialog's input as it was, since the second attempt uses
    // the same form.
    answers = {{"Call VDL.DfnObj(", ScriptedReply::Log("ERROR: hot already exists\n")}};
    EXPECT_FALSE(DefineFormula(f, "units"));
    EXPECT_EQ(busyUi.messages.back().title, "Definition Error");
    answers = {{"Call VDL.DfnObj(", ScriptedReply::Log("Read/Write Status of SALES\n")}};
    md.sent.clear();
    EXPECT_TRUE(DefineFormula(f, "units")) << "a log with read/write status is a success";
    const QStringList sent = Sent();
    // Stops here if the number differs, as the checks below index all four commands.
    ASSERT_EQ(sent.size(), 4) << sent.join(" | ").toStdString();
    // The assignment is quoted once, unlike the definition: a quote gets one backslash and each
    // backslash is doubled, so the two before b1 become four.
    EXPECT_EQ(sent[0], "VB.TEXT='\\'\\\\\\\\b1\\''");
    EXPECT_TRUE(sent[1].startsWith("Call VDL.DfnObj('SALES','hot','FORMULA','TEXT'"));
    EXPECT_EQ(sent[2], "Call vdl.SetProperty('SALES','HOT','SHORTNAME,Hot>>>LONGNAME,Hot>>>FORMATFOR,UNITS>>>"
                       "USERDATA,False>>>DESCRIPTION,Bold>>>')");
    EXPECT_TRUE(sent[3].startsWith("fetch OBJ(DATABASE 'kelmap')"));
    EXPECT_EQ(dfnForm.List("lstFmtFormula", 1).Texts(), QStringList{"hot"});
    // The default formula's list keeps NONE as its first entry.
    EXPECT_EQ(dfnForm.Combo("cboDftFormula").Texts(), (QStringList{"NONE", "hot"}));
  };
  dfn::OpenDefinition("units", "VARIABLE");
}

TEST_F(dfn_FmtFormula, EditModeWritesEachFieldOnLeavingAndTheEquationAtClose) {
  // The server separates lines by tabs, and the load turns them into line breaks: "5\tthen"
  // becomes "5\r\nthen". In DIMS the same tab separates the names.
  answers = {{"Call vdl.GetProperty('hot'",
              PropertyReply({{"DATABASE", "SALES"}, {"DIMS", "TIME\tPRODUCT"}, {"FORMULA", "if units gt 5\tthen '\\\\b1'"},
                             {"DESCRIPTION", "Bold\tabove five"}, {"LD", "Hot"}, {"SHORTNAME", "Hot"}, {"DATA", "TEXT"}})}};
  FmtFormulaForm f;
  ASSERT_TRUE(LoadFmtFormulaForm(f, "EDIT", "hot", "", {}));
  EXPECT_EQ(f.caption, "Edit HOT");
  EXPECT_EQ(f.helpContextId, 36);
  EXPECT_FALSE(f.defineVisible);
  EXPECT_FALSE(f.nameEnabled);
  EXPECT_EQ(f.database, "SALES");
  EXPECT_EQ(f.selected, (QStringList{"time", "product"}));
  EXPECT_EQ(f.labels[kEquation], "if units gt 5\r\nthen '\\\\b1'");
  EXPECT_EQ(f.labels[kExplanation], "Bold\r\nabove five");
  EXPECT_EQ(f.labels[kLd], "Hot");
  EXPECT_FALSE(g_abFmtFieldChanged[kLd]) << "the load is no change";

  md.sent.clear();
  LabelLeft(f, kLd);
  EXPECT_TRUE(md.sent.empty()) << "an unchanged field is not written";
  LabelTyped(f, kLd, "Hotter");
  LabelTyped(f, kEquation, "'\\\\b0'");
  LabelLeft(f, kLd);
  // Leaving the equation sends nothing, as it has to be compiled after it is written, which is
  // done at Close.
  LabelLeft(f, kEquation);
  EXPECT_EQ(Sent(), QStringList{"cns hot;ld 'Hotter'"}) << "the equation waits for Close";

  md.sent.clear();
  // For the compile step a log counts as an error.
  answers = {{"cmp hot", ScriptedReply::Log("HOT line 1: bogus\n")}};
  EXPECT_FALSE(CloseRequested(f)) << "a compile error keeps the dialog";
  // The order matters: the text is stored, then inserted as the formula's equation behind 'eq ',
  // and only then can the compile check it.
  EXPECT_EQ(Sent(), (QStringList{"VB.TEXT='\\'\\\\\\\\b0\\''", "cns hot;&inschars('eq ' VB.TEXT)", "cmp hot"}));
  EXPECT_EQ(busyUi.messages.back().title, "Error Setting Property");
  md.sent.clear();
  EXPECT_TRUE(CloseRequested(f)) << "the second Close does not send it again";
  EXPECT_TRUE(md.sent.empty());

  // A formula whose properties cannot be read opens nothing.
  answers = {{"Call vdl.GetProperty('gone'", ScriptedReply::Log("ERROR: gone is not an object\n")}};
  FmtFormulaForm gone;
  // The caller learns of the failure from the result, which tells it not to show the dialog.
  EXPECT_FALSE(LoadFmtFormulaForm(gone, "EDIT", "gone", "", {}));
}

TEST_F(dfn_FmtFormula, CloseInDefineModeAsksOnlyWhenSomethingWasTyped) {
  FmtFormulaForm f = Defining();
  // The dimensions filled in by the load are no change, so no question is asked.
  EXPECT_TRUE(CloseRequested(f));
  EXPECT_TRUE(busyUi.messages.isEmpty());
  MoveDimension(f, false);  // nothing picked: nothing moves
  // Picks "time" in the selected list; false stands for that list here and for the move out of it
  // below. The move counts as a change just as typing does, so Close now asks.
  DimensionClicked(f, false, 0);
  MoveDimension(f, false);
  EXPECT_EQ(f.available, QStringList{"time"});
  // One answer is used for each of the two Close requests, in this order.
  busyUi.answers = {MsgAnswer::Yes, MsgAnswer::No};
  EXPECT_FALSE(CloseRequested(f)) << "Yes: the user finishes the definition";
  EXPECT_TRUE(CloseRequested(f));
  EXPECT_EQ(busyUi.messages.back().title, "Close Definition Form");
}

}  // namespace
}  // namespace fmt
