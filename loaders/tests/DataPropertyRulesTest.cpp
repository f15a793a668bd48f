// The data-property dialogs' rules over a scripted server: OK's checks of a series' values
// and of a modification's operands, with the texts they send and the messages that keep a
// dialog open; UpdateOK; the numeric dialog's "Value" kept on one side.
#include <gtest/gtest.h>

#include "DataPropertyRules.h"
#include "ResStrings.h"

#include "LoaderFixture.h"

namespace {

using DataDialogs = LoaderFixture;

// Values as the dialog hands them over with the series box ticked. The modify flag stays off, so a
// check made with them concerns the series alone and no operand is parsed.
DataPropertyValues Series(const QString& dimension, const QString& values) {
  DataPropertyValues v;
  v.series = true;
  v.dimension = dimension;
  v.values = values;
  return v;
}

TEST_F(DataDialogs, OkCountsTheSeriesValuesOnTheServer) {
  // The setup lists the kind, the object, its dimensions, the fixed-width flag, the row the drop
  // landed on and the next mapped row, 0 when there is none to run into.
  DataDialogSetup numeric{DataDialogKind::Numeric, "units", {"month"}, false, 3, 0};
  s.md.replies = {ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(12)))};
  DataDialogCheck c = CheckDataDialog(numeric, Series("month", "'JAN96' to 'DEC96'"));
  // The values become a quoted argument, so each quote inside them is escaped with a backslash.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fetch dl.testlimit('month', '\\'JAN96\\' to \\'DEC96\\'')"}));
  EXPECT_TRUE(c.accepted);
  EXPECT_EQ(c.seriesLength, 12);
  // A backslash in the values is doubled as well, so a\b arrives as a\\b between its escaped
  // quotes.
  EXPECT_EQ(TestLimitCommand("month", "'a\\b'"), "dl.testlimit('month', '\\'a\\\\b\\'')");

  struct Refused {
    const char* what;
    DataDialogKind kind;
    ScriptedReply reply;
    QString appended;
    MsgIcon icon;
  };
  // Three ways to fail: a count of 0, a reply that isn't a number, and a fetch that ends in an
  // error. The message is resource 6287 followed by the reply's text, or by nothing when the fetch
  // failed. The icon depends on the dialog: the text one has none.
  const Refused refused[] = {
      {"a reply of 0", DataDialogKind::Numeric, ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(0))), "0",
       MsgIcon::Exclamation},
      {"the text dialog has no icon", DataDialogKind::Text,
       ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(0))), "0", MsgIcon::None},
      {"no number", DataDialogKind::Boolean, ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str("many"))),
       "many", MsgIcon::Exclamation},
      {"a failed fetch", DataDialogKind::Boolean, ScriptedReply::Log("ERROR: no", 1), "", MsgIcon::Exclamation},
  };
  for (const Refused& r : refused) {
    s.md.replies = {r.reply};
    c = CheckDataDialog({r.kind, "units", {"month"}, false, 3, 0}, Series("month", "'XYZ'"));
    EXPECT_FALSE(c.accepted) << r.what;
    EXPECT_EQ(c.message, GetResString(6287) + r.appended) << r.what;
    EXPECT_EQ(c.icon, r.icon) << r.what;
    EXPECT_EQ(c.title, "") << r.what;
  }

  // A series from row 3 with a mapping on row 6 takes at most three rows.
  for (const auto& [count, accepted] : std::vector<std::pair<int, bool>>{{3, true}, {4, false}}) {
    s.md.replies = {ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(count)))};
    c = CheckDataDialog({DataDialogKind::Text, "label", {"month"}, false, 3, 6}, Series("month", "'JAN' to 'APR'"));
    EXPECT_EQ(c.accepted, accepted) << count;
  }
  // c still holds the last pass, the refused count of 4. Rows 3 to 6 would cover the mapping on
  // row 6, while a count of 3 ends on row 5; the message names that last free row, 6 - 1 = 5.
  // Unlike the refusals above, this one has a title.
  EXPECT_EQ(c.message, GetResString(6262) + "5" + GetResString(6263));
  EXPECT_EQ(c.title, GetResString(6253));

  // Without the series box nothing is asked.
  Sent();
  // Default values have neither the series box nor a modification, so the check must accept
  // without a command. The call to Sent before it empties the record, which makes the empty list
  // afterwards meaningful.
  EXPECT_TRUE(CheckDataDialog(numeric, DataPropertyValues{}).accepted);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DataDialogs, OkChecksTheModificationsOperandsRightFirst) {
  const DataDialogSetup numeric{DataDialogKind::Numeric, "units", {"month"}, false, 3, 0};
  auto parseable = [](bool yes) { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(yes))); };
  struct Case {
    QString left, right;
    std::vector<ScriptedReply> replies;
    std::vector<std::string> sent;
    QString message;  // "" = accepted
  };
  // An operand that is just Value is skipped; elsewhere the word is replaced by 1, whatever its
  // case. The right operand goes first and a failure ends the check: with xyz and Value+1, the
  // parse of 1+1 fails and xyz is never sent. The message quotes the text as it was parsed, hence
  // 1+1.
  const Case cases[] = {
      {"Value", "1000", {{}, parseable(true)}, {"parse '1000'", "fetch info(parse, parseable)"}, ""},
      {"units", "Value*2", {{}, parseable(true), {}, parseable(true)},
       {"parse '1*2'", "fetch info(parse, parseable)", "parse 'units'", "fetch info(parse, parseable)"}, ""},
      {"units", "value / 2", {{}, parseable(true), {}, parseable(true)},
       {"parse '1 / 2'", "fetch info(parse, parseable)", "parse 'units'", "fetch info(parse, parseable)"}, ""},
      {"units", "Value", {{}, parseable(false)}, {"parse 'units'", "fetch info(parse, parseable)"},
       "Invalid field value: units"},
      {"Value", "abc", {{}, parseable(false)}, {"parse 'abc'", "fetch info(parse, parseable)"},
       "Invalid field value: abc"},
      {"xyz", "Value+1", {{}, parseable(false)}, {"parse '1+1'", "fetch info(parse, parseable)"},
       "Invalid field value: 1+1"},
      {"Value", "it's", {{}, ScriptedReply::Log("ERROR: no", 1)}, {"parse 'it\\\\'s'", "fetch info(parse, parseable)"},
       "Invalid field value: it's"},
  };
  for (const Case& c : cases) {
    DataPropertyValues v;
    v.modify = true;
    v.left = c.left;
    v.op = "+";
    v.right = c.right;
    // The replies are consumed in order, so each case loads exactly as many as the commands it
    // expects, two for each operand parsed.
    s.md.replies = {c.replies.begin(), c.replies.end()};
    s.ui.messages.clear();
    const DataDialogCheck check = CheckDataDialog(numeric, v);
    EXPECT_EQ(Sent(), c.sent) << c.right.toStdString();
    EXPECT_EQ(check.accepted, c.message.isEmpty()) << c.right.toStdString();
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.icon, MsgIcon::Exclamation);
  }
  // The last command sent is the fetch, so the parse is the one before it. Quoting happens twice,
  // once for the operand and once for the whole command as the Director's argument: it's becomes
  // it\'s and then it\\\'s. The raw text is compared here because Sent() gives the command without
  // its Director wrapping.
  EXPECT_EQ(s.md.sent[s.md.sent.size() - 2], "Call VDL.Director('LOCAL', 'parse \\'it\\\\\\'s\\'')")
      << "the operand is quoted for the Director";
}

TEST(loaders_DataDialogRules, OkEnabledValueSidesAndTheModification) {
  // Without the series box OK is enabled whatever the other boxes hold; with it, both the
  // dimension and the values must be filled.
  EXPECT_TRUE(DataDialogOkEnabled(false, "", ""));
  EXPECT_FALSE(DataDialogOkEnabled(true, "month", ""));
  EXPECT_FALSE(DataDialogOkEnabled(true, "", "'JAN'"));
  EXPECT_TRUE(DataDialogOkEnabled(true, "month", "'JAN'"));

  // The first argument is the operand just edited, the second is the other one. An edit without
  // the word Value turns the other side into Value, an edit containing it turns a bare Value back
  // into the name, and if the other side is already right it is kept. Case doesn't matter.
  EXPECT_EQ(KeepValueOnOneSide("1000", "units"), OtherOperand::ValueWord);
  EXPECT_EQ(KeepValueOnOneSide("Value*2", "Value"), OtherOperand::Name);
  EXPECT_EQ(KeepValueOnOneSide("VALUE*2", "value"), OtherOperand::Name);
  EXPECT_EQ(KeepValueOnOneSide("1000", "Value"), OtherOperand::Keep);

  DataPropertyValues v;
  v.left = "Value";
  v.op = "/";
  v.right = "4";
  // The operands are filled in but the modify flag is off, so the expression is empty; once it is
  // on, the three parts are joined with single spaces.
  EXPECT_EQ(ValueExpression(v), "") << "no modification chosen";
  v.modify = true;
  EXPECT_EQ(ValueExpression(v), "Value / 4");
  v.left = "units";
  v.right = "Value";
  EXPECT_EQ(ValueExpression(v), "units / Value");
}

}  // namespace
