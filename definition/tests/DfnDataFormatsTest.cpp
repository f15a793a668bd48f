// The data-driven format tab of an existing object: its command texts, what each move and
// choice sends and in which order, the default list kept one after Selected, and the lists
// put back when the server refuses a change.
#include "CommandChannel.h"
#include "DfnDataFormats.h"
#include "DfnFixture.h"
#include "DfnProperties.h"

namespace dfn {
namespace {

class dfn_DataFormats : public DfnTest {
 protected:
  // The variable units open in EDIT mode with two formulas available, two selected and
  // `chosen` as its default ("" for none).
  std::unique_ptr<DfnForm> Open(const std::string& chosen) {
    auto f = Laid("VARIABLE", false);
    std::vector<std::pair<std::string, std::string>> rows{
        {"DATABASE", "SALES"}, {"VDLFMTAVAIL", "RED\tBOLD"}, {"VDLFMTSEL", "LOW\tHIGH"}};
    if (!chosen.empty()) rows.push_back({"FORMATFORMULA", chosen});
    answers = {{"Call vdl.GetProperty('units'", PropertyReply(rows)}};
    EXPECT_TRUE(RunDirector(QString(), "Call vdl.GetProperty('units', 'ALL','STANDARD','EDIT')"));
    g_bDfnLoading = true;
    DfnPropertyTarget target(*f);
    ApplyPropertyReply(target);
    g_bDfnLoading = false;
    answers.clear();
    md.sent.clear();
    return f;
  }
  ListBox& Available(DfnForm& f) { return f.List("lstFmtFormula", 0); }
  ListBox& Selected(DfnForm& f) { return f.List("lstFmtFormula", 1); }
  ComboBox& Defaults(DfnForm& f) { return f.Combo("cboDftFormula"); }
  void Pick(DfnForm& f, ListBox& list, const QString& entry) { f.UserPicked(list, list.Find(entry)); }
  // Selected and the default list side by side: the default list must be "NONE" and Selected.
  static void ExpectAligned(DfnForm& f) {
    EXPECT_EQ(f.Combo("cboDftFormula").Texts(), QStringList{"NONE"} + f.List("lstFmtFormula", 1).Texts());
  }
};

TEST_F(dfn_DataFormats, CommandTextsQuoteTheNamesForTheDirector) {
  const struct {
    QString got, sent;
  } cases[] = {
      {SetFmtFrmCommand("units", true, "red"), "Call vdl.SetFmtFrm('units','ADD','RED')"},
      {SetFmtFrmCommand("o'k\\", false, "bold"), "Call vdl.SetFmtFrm('o\\\\'k\\\\\\\\','DELETE','BOLD')"},
      {DefaultFormulaCommand("SALES", "units", "high"), "Call vdl.SetProperty('SALES','units','FORMATFORMULA,HIGH')"},
      {DefaultFormulaCommand("SALES", "units", "NONE"), "Call vdl.SetProperty('SALES','units','FORMATFORMULA,')"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.sent);
}

TEST_F(dfn_DataFormats, SelectingAndDeselectingKeepTheDefaultListOneAfterSelected) {
  auto f = Open("");
  EXPECT_FALSE(f->Get("cmdFmtSel", 0).enabled) << "disabled at load";
  EXPECT_EQ(Defaults(*f).text, "NONE");
  Pick(*f, Available(*f), "red");
  EXPECT_TRUE(f->Get("cmdFmtSel", 0).enabled);
  f->UserClicked(f->Get("cmdFmtSel", 0));
  EXPECT_EQ(Selected(*f).Texts(), (QStringList{"low", "high", "red"}));
  EXPECT_EQ(Available(*f).Texts(), QStringList{"bold"});
  EXPECT_FALSE(f->Get("cmdFmtSel", 0).enabled);
  ExpectAligned(*f);

  // A double-click moves the entry the same way; on a list without a pick it does nothing.
  Pick(*f, Available(*f), "bold");
  f->UserDoubleClicked(Available(*f));
  f->UserDoubleClicked(Available(*f));
  ExpectAligned(*f);
  Pick(*f, Selected(*f), "high");
  EXPECT_TRUE(f->Get("cmddefedit", 1).enabled);
  f->UserDoubleClicked(Selected(*f));
  EXPECT_EQ(Selected(*f).Texts(), (QStringList{"low", "red", "bold"}));
  EXPECT_EQ(Available(*f).Texts(), QStringList{"high"});
  EXPECT_FALSE(f->Get("cmddefedit", 1).enabled);
  ExpectAligned(*f);
  EXPECT_EQ(Sent(), (QStringList{"Call vdl.SetFmtFrm('units','ADD','RED')", "Call vdl.SetFmtFrm('units','ADD','BOLD')",
                                 "Call vdl.SetFmtFrm('units','DELETE','HIGH')"}))
      << "a formula that is not the default goes with its DELETE alone";
}

TEST_F(dfn_DataFormats, DeselectingTheDefaultClearsItOnTheServerFirst) {
  auto f = Open("HIGH");
  EXPECT_EQ(Defaults(*f).text, "high");
  Pick(*f, Selected(*f), "high");
  f->UserClicked(f->Get("cmdFmtSel", 1));
  EXPECT_EQ(Sent(), (QStringList{"Call vdl.SetProperty('SALES','units','FORMATFORMULA,')",
                                 "Call vdl.SetFmtFrm('units','DELETE','HIGH')"}));
  EXPECT_EQ(Defaults(*f).text, "NONE");
  ExpectAligned(*f);
}

TEST_F(dfn_DataFormats, ChoosingTheDefaultComparesWithTheRememberedNameAndItsCase) {
  auto f = Open("HIGH");
  Pick(*f, Defaults(*f), "high");
  EXPECT_TRUE(Sent().isEmpty()) << "the default the reply named";
  Pick(*f, Defaults(*f), "low");
  Pick(*f, Defaults(*f), "low");  // remembered as LOW: the lower-case entry differs
  Pick(*f, Defaults(*f), "NONE");
  EXPECT_EQ(Sent(), (QStringList{"Call vdl.SetProperty('SALES','units','FORMATFORMULA,LOW')",
                                 "Call vdl.SetProperty('SALES','units','FORMATFORMULA,LOW')",
                                 "Call vdl.SetProperty('SALES','units','FORMATFORMULA,')"}));
  EXPECT_EQ(g_strDefaultFmtFormula, "NONE");
}

TEST_F(dfn_DataFormats, ARefusedChangeIsShownAndPutsTheListsBack) {
  const ScriptedReply refused = ScriptedReply::Log("ERROR: database SALES is attached read-only\n");
  auto f = Open("HIGH");
  const QStringList available = Available(*f).Texts(), selected = Selected(*f).Texts();

  answers = {{"Call vdl.SetFmtFrm(", refused}};
  Pick(*f, Available(*f), "red");
  f->UserClicked(f->Get("cmdFmtSel", 0));
  Pick(*f, Selected(*f), "low");
  f->UserDoubleClicked(Selected(*f));
  EXPECT_EQ(Available(*f).Texts(), available);
  EXPECT_EQ(Selected(*f).Texts(), selected);
  ExpectAligned(*f);

  // A refused default keeps the one before; the default refused on the way to a DELETE
  // stops the DELETE.
  answers = {{"Call vdl.SetProperty(", refused}};
  Pick(*f, Defaults(*f), "low");
  EXPECT_EQ(Defaults(*f).text, "high");
  EXPECT_EQ(g_strDefaultFmtFormula, "high");
  md.sent.clear();
  Pick(*f, Selected(*f), "high");
  f->UserClicked(f->Get("cmdFmtSel", 1));
  EXPECT_EQ(Sent(), QStringList{"Call vdl.SetProperty('SALES','units','FORMATFORMULA,')"});
  EXPECT_EQ(Selected(*f).Texts(), selected);
  EXPECT_EQ(Defaults(*f).text, "high");
  ExpectAligned(*f);

  ASSERT_EQ(busyUi.messages.size(), 4);
  for (const auto& m : busyUi.messages) {
    EXPECT_EQ(m.title, "Error Setting Property");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
  }
}

}  // namespace
}  // namespace dfn
