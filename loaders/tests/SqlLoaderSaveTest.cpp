// The relational loader's save: the name prompt and its checks, the command sequence with
// its quoting, a refused column or closing call, the run offer and the close question.
#include <gtest/gtest.h>

#include "ResStrings.h"
#include "SqlLoaderFixture.h"

namespace {

// The prompt hook reads name and database when a save calls it, so a test can change these fields
// between two saves. An empty name answers as Cancel; an empty database takes the one the prompt
// offers.
class Save : public SqlLoaderFixture {
 protected:
  void SetUp() override {
    SqlLoaderFixture::SetUp();
    // A skip raised in the base SetUp leaves just that function, so this one has to return by
    // itself before it sets any hooks.
    if (IsSkipped()) return;
    NamePromptHooks().ShowObjectName = [this](const ObjectNamePrompt& p) {
      prompts.push_back(p);
      g_NameDialog.strName = name;
      g_NameDialog.strDatabase = database.isEmpty() ? p.databases.value(p.databaseIndex) : database;
      g_bDialogCancelled = name.isEmpty();
    };
    NamePromptHooks().AttachedDatabases = [] { return QStringList{"SALES", "OTHER"}; };
    LoaderHooks().ShowCommandWindow = [this](const QString& command) { commandWindow << command; };
  }
  // Region APPEND, product MATCH, amount summed or not, qty as it is.
  SqlLoaderDesign& Mapped(bool sum) {
    // The answers are queued right before the drop that asks for them, and addValues is switched
    // off between the two dimensions, so region is mapped as APPEND and product as MATCH. Row 4
    // stays empty. The messages and commands of the drops are thrown away at the end, so a test
    // sees those of its save alone.
    SqlLoaderDesign& d = Open("sales");
    Drop("region", "DIMENSION", 2);
    addValues = false;
    Drop("product", "DIMENSION", 3);
    s.ui.answers = {sum ? MsgAnswer::Yes : MsgAnswer::No};
    Drop("amount", "VARIABLE", 5);
    s.ui.answers = {MsgAnswer::No};
    Drop("qty", "VARIABLE", 6);
    s.ui.messages.clear();
    Sent();
    return d;
  }

  QString name = QStringLiteral("LedgerLoad");
  QString database;
  std::vector<ObjectNamePrompt> prompts;
  QStringList commandWindow;
};

// A column call as the server reads it.
QString ColumnCall(const char* column, const char* target, int index, const char* dbms, const char* source,
                   const char* file) {
  // The dbms argument brings its own quotes, because an empty name goes as '' on the same line as
  // the file. One arg call fills all the places in a single pass, so a percent sign in a value is
  // not taken for another place.
  return QString("Call SQ.SaveLoader( 'LedgerLoad'--\r\n 'sales'--\r\n '%1'--\r\n '%2'--\r\n 'SALES'--\r\n '%3'--\r\n"
                 " %4--\r\n %5 '%6'--\r\n)")
      .arg(column, target, source, QString::number(index), dbms, file);
}

TEST_F(Save, TheCommandsGoInTheirOrderQuotedForTheServer) {
  Connect("Mc'Kay\\Ledger", "");
  SqlLoaderDesign& d = Mapped(true);
  d.cboMore_Edit(1, "5");
  d.cboMore_Click(2, "2");
  // Ok answers the overwrite question and Yes the run question, in the order in which the two
  // messages are checked below.
  s.ui.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
  s.md.replies.push_back(Text("PROGRAM ledgerload exists in SALES. Replace it?"));
  d.cmdSave_Click();
  // The server gets a backslash before each quote and each backslash: Mc'Kay\Ledger goes as
  // Mc\'Kay\\Ledger.
  const char* source = "Mc\\'Kay\\\\Ledger";
  const char* file = "mc\\'kay\\\\ledger.db";
  // A column's number is its grid row less one: amount was dropped on row 5 and goes as 4. The
  // empty row 4 sends no call, and the numbers after it do not close up.
  EXPECT_EQ(Sent(), QStringList({"call vdl.ValidObj('LedgerLoad','PROGRAM')", "sq.Sum = Yes",
                                 "call DL.SetMore('1','5','2')", "vb.Text = na",
                                 ColumnCall("region", "APPEND region", 1, "'' ", source, file),
                                 ColumnCall("product", "MATCH product", 2, "'' ", source, file),
                                 ColumnCall("amount", "Sum(amount)", 4, "'' ", source, file),
                                 ColumnCall("qty", "qty", 5, "'' ", source, file),
                                 "Call SQ.SaveLoader('LedgerLoad', 'sales', '** END FILEREAD **', '', 'SALES','')"}))
      << "an empty DBMS name goes as ''";
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].caption, "Save SQL Data Loader");
  EXPECT_EQ(prompts[0].defaultName, "NEWLOADER");
  EXPECT_EQ(prompts[0].maxLength, 16);
  EXPECT_EQ(prompts[0].helpContextId, 67);
  ASSERT_EQ(s.ui.messages.size(), 2);
  EXPECT_EQ(s.ui.messages[0].title, "Overwrite Object?");
  // The calls carry the name as typed, while the run question, the command window and the slot
  // show it in upper case.
  EXPECT_EQ(s.ui.messages[1].text, "Would you like to run LEDGERLOAD now?");
  EXPECT_EQ(commandWindow, QStringList({"Call LEDGERLOAD"}));
  EXPECT_EQ(g_aLoaderSlots[1].strName, "LEDGERLOAD");
  EXPECT_EQ(d.m_bChanged, 0);
}

TEST_F(Save, NoSummedColumnSendsSumNoAndTheEndingRowEof) {
  Connect("Ledger");
  SqlLoaderDesign& d = Mapped(false);
  database = "OTHER";
  s.ui.answers = {MsgAnswer::No};
  d.cmdSave_Click();
  const QStringList sent = Sent();
  // Nine calls are one name check, three settings, four columns and the closing call. The ASSERT
  // stops the test before a shorter list is indexed.
  ASSERT_EQ(sent.size(), 9);
  EXPECT_EQ(sent[1], "sq.Sum = No");
  EXPECT_EQ(sent[2], "call DL.SetMore('1','EOF','5000')");
  EXPECT_TRUE(sent[4].contains(" 'OTHER'--")) << sent[4].toStdString();
  EXPECT_TRUE(sent[4].contains(" 'SQLITE'--\r\n 'ledger.db'--")) << sent[4].toStdString();
  EXPECT_TRUE(commandWindow.isEmpty());
  EXPECT_EQ(g_aLoaderSlots[1].strDatabase, "OTHER");
}

TEST_F(Save, ARefusedCallEndsTheSaveAndTheSlotKeepsItsName) {
  Connect("Ledger");
  SqlLoaderDesign& d = Mapped(false);
  database = "OTHER";
  // The five empty replies accept the name check, the three settings and region, so the refusal
  // meets product, the sixth call.
  for (int i = 0; i < 5; ++i) s.md.replies.push_back(ScriptedReply{});
  s.md.replies.push_back(ScriptedReply::Log("database SALES holds no object product"));
  d.cmdSave_Click();
  const QStringList sent = Sent();
  EXPECT_EQ(sent.size(), 6) << "no call after the refused one, no closing call";
  ASSERT_EQ(s.ui.messages.size(), 1) << "and no run question";
  EXPECT_EQ(s.ui.messages[0].title, "Error Saving Program");
  EXPECT_EQ(g_aLoaderSlots[1].strName, "NEWLOADER");
  EXPECT_EQ(g_aLoaderSlots[1].strDatabase, "SALES");
  EXPECT_EQ(d.m_bChanged, -1);

  s.ui.messages.clear();
  // Eight accepted calls put the refusal on the ninth, the closing one. By then every column has
  // been taken, yet the slot must still keep its old name.
  for (int i = 0; i < 8; ++i) s.md.replies.push_back(ScriptedReply{});
  s.md.replies.push_back(ScriptedReply::Log("the columns load no value of dimension product"));
  d.cmdSave_Click();
  EXPECT_EQ(Sent().size(), 9);
  ASSERT_EQ(s.ui.messages.size(), 1) << "a refused closing call is a failed save";
  EXPECT_EQ(s.ui.messages[0].title, "Error Saving Program");
  EXPECT_EQ(g_aLoaderSlots[1].strName, "NEWLOADER");
}

TEST_F(Save, ANameRefusedOrNotGivenSendsNothingToTheLoaderLibrary) {
  Connect("Ledger");
  SqlLoaderDesign& d = Mapped(false);
  s.md.replies.push_back(ScriptedReply::Log("LEDGERLOAD is a DIMENSION"));
  d.cmdSave_Click();
  EXPECT_EQ(Sent(), QStringList({"call vdl.ValidObj('LedgerLoad','PROGRAM')"}));
  EXPECT_EQ(s.ui.messages.back().title, "Invalid Object Name");

  // A logged reply refuses the name outright, as above; a text reply is put to the user as the
  // overwrite question, and Cancel there ends the save after the one command.
  s.md.replies.push_back(Text("PROGRAM ledgerload exists in SALES. Replace it?"));
  s.ui.answers = {MsgAnswer::Cancel};
  d.cmdSave_Click();
  EXPECT_EQ(Sent().size(), 1) << "Cancel at the overwrite question";

  name.clear();
  // The hook stores OTHER in the dialog's result even when it reports Cancel, so this shows that
  // the slot is not filled from a cancelled prompt.
  database = "OTHER";
  d.cmdSave_Click();
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_EQ(g_aLoaderSlots[1].strDatabase, "SALES") << "a cancelled prompt keeps the slot's database";
  EXPECT_EQ(d.m_bChanged, -1);
}

TEST_F(Save, CloseAsksOnlyForAChangedDesignWithAMappedColumn) {
  Connect("Ledger");
  SqlLoaderDesign& d = Open("sales");
  d.cboMore_Click(2, "500");
  EXPECT_EQ(d.m_bChanged, -1);
  EXPECT_TRUE(d.cmdClose_Click()) << "changed, but nothing mapped";
  EXPECT_TRUE(s.ui.messages.isEmpty());

  SqlLoaderDesign& m = Mapped(false);
  // One answer for each of the two closes: Cancel keeps the window, No lets it go, and neither
  // sends a command.
  s.ui.answers = {MsgAnswer::Cancel, MsgAnswer::No};
  EXPECT_FALSE(m.cmdClose_Click());
  EXPECT_TRUE(m.cmdClose_Click());
  EXPECT_EQ(s.ui.messages[0].title, "Save Changes?");
  EXPECT_EQ(s.ui.messages[0].text, GetResString(5021)) << "the relational loader's save question";
  EXPECT_TRUE(Sent().isEmpty());

  // Yes runs the whole save inside the close, so the name refused here makes the close fail after
  // a single command. The next try gets no refusal and sends all nine.
  s.ui.answers = {MsgAnswer::Yes};
  s.md.replies.push_back(ScriptedReply::Log("LEDGERLOAD is a DIMENSION"));
  EXPECT_FALSE(m.cmdClose_Click()) << "a failed save keeps the window";
  EXPECT_EQ(Sent().size(), 1);
  s.ui.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(m.cmdClose_Click());
  EXPECT_EQ(Sent().size(), 9);
}

}  // namespace
