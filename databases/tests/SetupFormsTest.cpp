// The setup windows offscreen over a scripted server: the setup buttons by state, the
// property grid's status texts, the language combo that sends only on the user's picks,
// and the selection save question asked on the press, before the list moves.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "BrowserFixture.h"
#include "Grid.h"
#include "frmDBProp.h"
#include "frmDBSetup.h"
#include "frmLang.h"
#include "frmSel.h"

namespace {

// Drives the real dialogs offscreen against scripted replies and checks their widgets, the
// commands they send and the status line. The dialogs read from the server as they are built, so
// the replies must be registered before the constructor runs. Keyboard and mouse events stand for
// the user, while direct calls on a widget stand for the program, and several tests depend on that
// difference. The helper here turns a list of names into a one-column reply.
ScriptedReply Rows(const std::vector<std::string>& names) { return ScriptedReply::Data(ScriptedBlock::List("ROWS", names)); }

class SetupForms : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // Makes DEMO an attached database; a name the server lists without it being attached gets no
    // entry in the dialog.
    AddDatabase("DEMO");
  }
  QStringList SentStarting(const QString& start) const { return SentMatching(start); }
};

TEST_F(SetupForms, SetupButtonsFollowTheSelectedDatabasesState) {
  struct Case {
    // The server's row has the form name,state, so "DEMO,-1" is DEMO in state -1.
    const char* row;
    bool install, uninstall, properties, language;
  };
  const Case cases[] = {
      {"DEMO,0", true, false, false, false},
      {"DEMO,-1", false, true, true, true},
      {"DEMO,1", true, true, true, true},
      {"OTHER,0", false, false, false, false},  // listed but not attached: no entry
  };
  for (const Case& c : cases) {
    On("Call vdl.DBMntProp('LIST')", Rows({c.row}));
    frmDBSetup dialog;
    EXPECT_EQ(dialog.cmdDB[3]->isEnabled(), c.install) << c.row;
    EXPECT_EQ(dialog.cmdDB[2]->isEnabled(), c.uninstall) << c.row;
    EXPECT_EQ(dialog.cmdDB[4]->isEnabled(), c.properties) << c.row;
    EXPECT_EQ(dialog.cmdDB[5]->isEnabled(), c.language) << c.row;
    EXPECT_TRUE(dialog.cmdDB[0]->isEnabled());
  }
  // A double-click on a database not installed installs it; the entry stays selected.
  On("Call vdl.DBMntProp('LIST')", Rows({"DEMO,0"}));
  // The reply names the object the install created.
  On("Call vdl.DBInst(", Rows({"TV_LANGUAGE,DIMENSION"}));
  frmDBSetup dialog;
  dialog.lstDB_DblClick();
  EXPECT_EQ(SentStarting("Call vdl.DBInst").size(), 1);
  EXPECT_EQ(dialog.lstDB->currentRow(), 0);
  // The scripted list still says "DEMO,0", so the change of the buttons comes from the dialog's
  // own update of the state after the install.
  EXPECT_FALSE(dialog.cmdDB[3]->isEnabled());
  EXPECT_TRUE(dialog.cmdDB[4]->isEnabled());
}

TEST_F(SetupForms, ThePropertyGridShowsEachRowsDescriptionInTheStatusLine) {
  ScriptedBlock props;
  // One type for each of the eleven cells in the row, in the same order. The dialog shows them in
  // column 2 from row 2 on, so the third value, Sales, is in row 4.
  props.fieldTypes = {4, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  props.rows = {{ScriptedCell::Long(3), ScriptedCell::Str("YES"), ScriptedCell::Str("Sales"),
                 ScriptedCell::Str("TV_LANGUAGE"), ScriptedCell::Str("/d/DEMO.DB"), ScriptedCell::NA(7),
                 ScriptedCell::NA(7), ScriptedCell::NA(7), ScriptedCell::NA(7), ScriptedCell::Str("RO"),
                 ScriptedCell::Str("NO")}};
  On("Call vdl.DBMntProp('GETPROP'", ScriptedReply::Data(props));
  {
    // The inner block ends the dialog's life before the last check, which needs its destruction to
    // have cleared the status line.
    frmDBProp dialog(nullptr, "DEMO");
    controls::GridCells& cells = dialog.ssDB->Cells();
    EXPECT_EQ(cells.Text(2, 2), "3") << "a number reads as text, not as an empty cell";
    EXPECT_EQ(cells.Text(2, 3), "Yes");
    EXPECT_EQ(cells.Text(2, 11), "Yes");
    EXPECT_EQ(cells.Text(2, 12), "No");
    EXPECT_EQ(cells.Text(1, 4), "Description");
    // Column 1 holds the labels and cannot be edited; column 2 holds the values.
    EXPECT_FALSE(cells.IsEditable(1, 4));
    EXPECT_TRUE(cells.IsEditable(2, 4));

    ui.statuses.clear();
    ASSERT_TRUE(cells.UserMoveTo(2, 4));
    ASSERT_FALSE(ui.statuses.isEmpty());
    EXPECT_EQ(ui.statuses.last(), "Description for the database");
    ASSERT_TRUE(cells.UserMoveTo(2, 11));
    // Leaving a row clears the text before the next one is set, so the move adds two entries.
    EXPECT_EQ(ui.statuses.mid(ui.statuses.size() - 2),
              (QStringList{"", "Should Database be attached ReadOnly?"}));

    // OK sends the values as shown; a refusal keeps the dialog open.
    On("Call vdl.DBMntProp('SETPROP'", ScriptedReply::Log("ERROR: database DEMO is attached read-only\n"));
    dialog.cmdDB_Click(0);
    // Texts are quoted, while the number and Yes or No go out bare. Empty cells are sent as NA,
    // not as empty strings.
    EXPECT_EQ(SentStarting("Call vdl.DBMntProp('SETPROP'"),
              QStringList{"Call vdl.DBMntProp('SETPROP','DEMO',3,Yes,'Sales','TV_LANGUAGE','/d/DEMO.DB',NA,NA,NA,NA,"
                          "'RO',No)"});
    // Closing with OK would have set another result.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(Messages().last(), "ERROR: database DEMO is attached read-only");
  }
  EXPECT_EQ(ui.statuses.last(), "OFF") << "the dialog clears the status line when it goes";
}

TEST_F(SetupForms, TheLanguageComboSendsOnlyWhatTheUserPicks) {
  ScriptedReply list = ScriptedReply::Data(ScriptedBlock::List("TV_SYSLANG", {"FRENCH", "GERMAN"}));
  // The reply has two blocks: the languages, then the current one, which the combo shows at once.
  list.blocks.push_back(ScriptedBlock::Scalar(ScriptedCell::Str("GERMAN")));
  On("Call vdl.LangMnt('SYSTEM','LIST'", list);
  frmLang dialog(nullptr, "SYSTEM", "");
  EXPECT_EQ(dialog.windowTitle(), "System Language Setup");
  EXPECT_EQ(dialog.cboLang->currentText(), "GERMAN");
  // A change made by code must not be sent back, or merely filling the combo would alter the
  // server's setting.
  dialog.cboLang->setCurrentIndex(0);  // the program's choice
  EXPECT_TRUE(SentStarting("Call vdl.LangMnt('SYSTEM','CURLANG'").isEmpty());

  dialog.show();
  dialog.cboLang->setFocus();
  // The combo stands on entry 0, so one step down is FRENCH.
  QTest::keyClick(dialog.cboLang, Qt::Key_Down);  // the user's: FRENCH
  EXPECT_EQ(SentStarting("Call vdl.LangMnt('SYSTEM','CURLANG'"),
            QStringList{"Call vdl.LangMnt('SYSTEM','CURLANG', na,'FRENCH', '')"});
  // Back on entry 0, which stands for no language of its own and is therefore sent as NA without
  // quotes.
  QTest::keyClick(dialog.cboLang, Qt::Key_Up);  // Windows Default
  EXPECT_EQ(SentStarting("Call vdl.LangMnt('SYSTEM','CURLANG'").last(),
            "Call vdl.LangMnt('SYSTEM','CURLANG', na,NA, '')");
}

// Records where the selections list stands when the save question is asked.
class AskingUi : public ScriptedUserInteraction {
 public:
  MsgAnswer MessageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
    // The row is noted before the answer is given, since the list may move afterwards. The pointer
    // is null until the dialog exists, so earlier messages are not recorded.
    if (list) rowAtQuestion << list->currentRow();
    return ScriptedUserInteraction::MessageBox(text, title, icon, buttons);
  }
  QListWidget* list = nullptr;
  QList<int> rowAtQuestion;
};

TEST_F(SetupForms, TheSelectionSaveQuestionComesOnThePressBeforeTheListMoves) {
  AskingUi asking;
  SetUserInteraction(&asking);
  On("Call vdl.SelMnt('GET_DB')", ScriptedReply::Data(ScriptedBlock::List("DATABASE", {"DEMO"})));
  On("Call vdl.SelMnt('GET_DIM'", ScriptedReply::Data(ScriptedBlock::List("DIMENSION", {"product"})));
  ScriptedBlock sels = ScriptedBlock::List("SELECTION", {"Best", "Few"});
  sels.fieldTypes = {7, 4};
  // The number in the second column is the id by which a selection's details are asked for.
  sels.rows[0].push_back(ScriptedCell::Long(1));
  sels.rows[1].push_back(ScriptedCell::Long(2));
  On("Call vdl.SelMnt('GET_SEL'", ScriptedReply::Data(sels));
  On("Call vdl.SelMnt('GET_SELINFO'", [](const QString& text) {
    ScriptedBlock info;
    info.fieldTypes = {7, 7, 7, 7, 0, 0};
    // The reply depends on the command: the one ending in " 1)" is for Best and gets Tents, the
    // other gets Canoes.
    const bool first = text.endsWith(" 1)");
    info.rows = {{ScriptedCell::Str("VALUE"), ScriptedCell::Str(first ? "Tents" : "Canoes"),
                  ScriptedCell::Str(first ? "one" : "two"), ScriptedCell::NA(7), ScriptedCell::Bool(false),
                  ScriptedCell::Bool(false)}};
    ScriptedReply r = ScriptedReply::Data(info);
    r.blocks.push_back(ScriptedBlock::Scalar(ScriptedCell::Long(0)));
    return r;
  });
  frmSel dialog;
  asking.list = dialog.lstSel;
  dialog.show();
  ASSERT_EQ(dialog.lstSel->count(), 2);
  EXPECT_EQ(dialog.txtSel[0]->toPlainText(), "Tents");

  const auto pressOnSecond = [&] {
    const QRect second = dialog.lstSel->visualItemRect(dialog.lstSel->item(1));
    // Item views receive mouse events on their viewport, and the rectangle of the item is in
    // viewport coordinates too.
    QTest::mouseClick(dialog.lstSel->viewport(), Qt::LeftButton, {}, second.center());
  };
  // Unchanged: no question, the list moves.
  pressOnSecond();
  EXPECT_TRUE(asking.rowAtQuestion.isEmpty());
  EXPECT_EQ(dialog.txtSel[0]->toPlainText(), "Canoes");
  dialog.lstSel->setCurrentRow(0);
  EXPECT_EQ(dialog.txtSel[0]->toPlainText(), "Tents");

  // Edited, and No: asked while the list still stands on the edited one, then it moves.
  dialog.txtSel[1]->setFocus();
  QTest::keyClicks(dialog.txtSel[1], " more");
  asking.answers = {MsgAnswer::No};
  pressOnSecond();
  // A 0 here means that the question came while the edited row was still current. Had the list
  // moved first, it would be 1 and the edit could be saved to the wrong selection.
  EXPECT_EQ(asking.rowAtQuestion, QList<int>{0});
  EXPECT_EQ(dialog.lstSel->currentRow(), 1);
  EXPECT_EQ(dialog.txtSel[1]->toPlainText(), "two");

  // Edited, Yes, and the server refuses the save: the list stays and keeps the edit.
  dialog.lstSel->setCurrentRow(0);
  // The typed text lands in front of "one", so the cursor stands at the start after a selection is
  // loaded.
  QTest::keyClicks(dialog.txtSel[1], "kept ");
  const QString typed = dialog.txtSel[1]->toPlainText();
  On("Call vdl.SelMnt('SAVE_SEL'", ScriptedReply::Log("ERROR: Kayaks is not a value of dimension product\n"));
  asking.answers = {MsgAnswer::Yes};
  pressOnSecond();
  // The list still holds the entry from the No case, and the question and the refusal add one
  // each.
  EXPECT_EQ(asking.rowAtQuestion.size(), 3) << "the question and the refusal";
  EXPECT_EQ(dialog.lstSel->currentRow(), 0);
  EXPECT_EQ(typed, "kept one");
  EXPECT_EQ(dialog.txtSel[1]->toPlainText(), typed);
  EXPECT_TRUE(dialog.Selections().changed);
  // The fixture's own object is put back before asking goes out of scope, so that no pointer to a
  // dead object remains.
  SetUserInteraction(&ui);
}

}  // namespace
