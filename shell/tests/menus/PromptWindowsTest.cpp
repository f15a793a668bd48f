// The name prompts in their windows, driven as the user drives them, over a scripted
// client interface.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "MenusFixture.h"
#include "ModalSteps.h"
#include "NamePrompts.h"
#include "frmDimVal.h"
#include "frmNewObj.h"

namespace {

// Drives the real frmNewObj and frmDimVal windows through the prompt functions that open them.
// Each test queues the server's answers, sets a WhenModal step, and only then calls the prompt,
// which doesn't return until the step has closed the window. What is checked afterwards is the
// returned text, the caller's database, the cancel flag and the questions sent. The hooks and
// g_NameDialog are global and are set afresh for each test.
class menus_PromptWindows : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ResetNamePromptHooks();
    // Comes after the reset, which would take the windows away again and leave the prompts
    // answering as cancelled.
    InstallNamePromptWindows();
    NamePromptHooks().AttachedDatabases = [] { return QStringList{"SALES", "FIN"}; };
    g_NameDialog = NameDialogResult{};
  }
  void TearDown() override {
    ResetNamePromptHooks();
    MenusTest::TearDown();
  }
};

TEST_F(menus_PromptWindows, LoaderNameWithTheKeyFilterAndTheDatabaseList) {
  WhenModal<frmNewObj>([](frmNewObj& f) {
    EXPECT_EQ(f.windowTitle(), "Save Data Loader");
    EXPECT_EQ(f.lblNewObj->text(), "Data Loader Name:");
    EXPECT_TRUE(f.cboDB->isVisible());
    EXPECT_EQ(f.cboDB->count(), 2);
    EXPECT_EQ(f.cboDB->currentText(), "SALES");
    EXPECT_EQ(f.height(), qRound(2100 / 15.0));
    EXPECT_FALSE(f.cmdNewObj[0]->isEnabled()) << "OK waits for a name";
    QTest::keyClicks(f.txtNewObj, "1a-b_c.d9");
    EXPECT_EQ(f.txtNewObj->text(), "ab_c.d9") << "a leading digit and other characters are dropped";
    EXPECT_TRUE(f.cmdNewObj[0]->isEnabled());
    // Seven characters are already there, so twenty more would make 27; the field stops at the
    // maximum of 16 passed to the prompt.
    QTest::keyClicks(f.txtNewObj, "xxxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(f.txtNewObj->text().size(), 16);
    f.txtNewObj->clear();
    EXPECT_FALSE(f.cmdNewObj[0]->isEnabled());
    QTest::keyClicks(f.txtNewObj, "loader1");
    // The choice made here comes back through the caller's variable, which goes in as SALES and
    // returns as FIN.
    f.cboDB->setCurrentIndex(1);
    QTest::keyClick(f.txtNewObj, Qt::Key_Return);  // Enter presses OK
  });
  QString database = "SALES";
  EXPECT_EQ(PromptObjectName("Save Data Loader", "Data Loader Name:", 0, "", 16, 0, true, database, -1, 66), "loader1");
  EXPECT_EQ(database, "FIN");
  EXPECT_FALSE(g_bDialogCancelled);
  // The third argument is 0, so the name is accepted without asking the server.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(menus_PromptWindows, ExistingObjectNameKeepsTheDialogOpen) {
  // One answer for each press of OK: the first name exists, the second is free.
  AnswerBool(true);
  AnswerBool(false);
  WhenModal<frmNewObj>([this](frmNewObj& f) {
    EXPECT_EQ(f.windowTitle(), "Tolvar Object");
    EXPECT_FALSE(f.cboDB->isVisible());
    // The argument after the database is 0 here, not -1 as in the loader prompt, and the quote and
    // backslash are not filtered out.
    QTest::keyClicks(f.txtNewObj, "o'ne\\il");
    f.cmdNewObj[0]->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.txtNewObj->text(), "o'ne\\il");
    EXPECT_EQ(Messages(), QStringList{"The object 'o'ne\\il' already exists.  Please enter a new name."});
    f.txtNewObj->setText("o'ne\\il2");
    f.cmdNewObj[0]->click();
  });
  QString database = "kept";
  EXPECT_EQ(PromptObjectName("", "", -1, "", 0, 0, false, database, 0), "o'ne\\il2");
  // The prompt was opened without the database list, so the caller's text must come back
  // unchanged.
  EXPECT_EQ(database, "kept");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fetch exists('o\\'ne\\\\il')", "fetch exists('o\\'ne\\\\il2')"}));
}

TEST_F(menus_PromptWindows, EmptyNameAllowedAndTheWaysToCancel) {
  WhenModal<frmNewObj>([](frmNewObj& f) {
    EXPECT_EQ(f.txtNewObj->text(), "PRG1");
    EXPECT_EQ(f.txtNewObj->selectedText(), "PRG1") << "the default is selected whole";
    f.txtNewObj->clear();
    // The sixth argument is -1 in this call, so OK works on an empty field; with 0 it waits for a
    // name.
    EXPECT_TRUE(f.cmdNewObj[0]->isEnabled());
    f.cmdNewObj[0]->click();
  });
  QString database;
  EXPECT_EQ(PromptObjectName("System Shutdown Program", "&System shutdown program:", 0, "PRG1", 300, -1, false,
                             database, 0, 81),
            "");
  EXPECT_FALSE(g_bDialogCancelled) << "an empty name accepted is not a cancel";

  // Way 0 presses the Cancel button and way 1 closes the window; both must give an empty name and
  // raise the flag, even though text was typed.
  for (int way = 0; way < 2; ++way) {
    WhenModal<frmNewObj>([way](frmNewObj& f) {
      QTest::keyClicks(f.txtNewObj, "typed");
      if (way == 0) f.cmdNewObj[1]->click();
      else f.close();  // the control-menu close
    });
    database = "FIN";
    EXPECT_EQ(PromptObjectName("", "", 0, "", 16, 0, true, database, -1), "") << way;
    EXPECT_TRUE(g_bDialogCancelled) << way;
    EXPECT_EQ(database, "FIN") << way;
  }
}

TEST_F(menus_PromptWindows, DimensionValueRefusesAValueThatExists) {
  // Each press of OK asks two questions, so the four answers form two pairs: the dimension exists
  // and holds the value, then it exists and doesn't.
  AnswerBool(true);  // exists('language')
  AnswerBool(true);  // isvalue: yes
  AnswerBool(true);
  AnswerBool(false);
  WhenModal<frmDimVal>([this](frmDimVal& f) {
    EXPECT_EQ(f.windowTitle(), "New Language");
    EXPECT_FALSE(f.cmdDimVal[0]->isEnabled());
    QTest::keyClicks(f.txtDimVal, "o'ne\\il");
    EXPECT_TRUE(f.cmdDimVal[0]->isEnabled());
    f.cmdDimVal[0]->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Messages(), QStringList{"'o'ne\\il' already exists. Please enter a new value."});
    f.txtDimVal->clear();
    EXPECT_FALSE(f.cmdDimVal[0]->isEnabled());
    QTest::keyClicks(f.txtDimVal, "french");
    // The server is asked about 'FRENCH' in upper case, but the prompt returns the text as typed.
    f.cmdDimVal[0]->click();
  });
  EXPECT_EQ(PromptDimensionValue("New Language", "&Enter a name for the new language:", "language", -1, "", 0, 61),
            "french");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fetch exists('language')", "fetch isvalue(language, 'O\\'NE\\\\IL')",
                                              "fetch exists('language')", "fetch isvalue(language, 'FRENCH')"}));

  // Closing the window returns an empty text, not the default it was showing. No answers are
  // queued because closing asks nothing.
  WhenModal<frmDimVal>([](frmDimVal& f) {
    EXPECT_EQ(f.txtDimVal->text(), "old");
    f.close();
  });
  EXPECT_EQ(PromptDimensionValue("", "", "tv_sel", 0, "old", 0), "");
}

}  // namespace
