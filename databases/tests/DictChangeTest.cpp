// Copy, rename and delete against a scripted server: the dialog's texts, the checks, the
// browser brought up to date in place (or its search view run again), and a change that
// did not happen leaving the browser as it was.
#include "BrowserFixture.h"
#include "DictChange.h"
#include "DictionaryDialogs.h"

namespace {

// Runs copy, rename and delete on a browser holding two scripted databases, with the change dialog
// replaced by a loop over the names in typed. A test sets the scripted replies and typed, selects
// an item by its path, calls the command, and then compares the folder's items, the commands sent
// and the messages shown. The loop passes the form's tag back to DictChangeOk and stops at the
// first name it accepts; if none is accepted, DictChangeCancel ends the dialog. The forms in shown
// and the count in inspectorRefreshes are how the hooks report back to the checks.
class DictChange : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("DEMO")] = {{QStringLiteral("Formula"), {"revenue", "units_fmt"}},
                                       {QStringLiteral("Program"), {"report"}},
                                       {QStringLiteral("Variable"), {"price", "units"}}};
    // Both databases hold a program named report, so a rename that matched by name alone would
    // show up as a change in BUDGET.
    objects[QStringLiteral("BUDGET")] = {{QStringLiteral("Program"), {"report"}}};
    AddDatabase(QStringLiteral("DEMO"));
    AddDatabase(QStringLiteral("BUDGET"));
    // Rules match by the start of the text and the later one is asked first: summary is a PROGRAM,
    // while any other name, such as aunits, is a VARIABLE. The answer decides the folder in which
    // a new name is expected.
    On("fetch Obj(Type", Value(ScriptedCell::Str("VARIABLE")));
    On("fetch Obj(Type 'summary')", Value(ScriptedCell::Str("PROGRAM")));
    // The same pairing of a general and a narrower rule: units_fmt is the one object that has the
    // FORMATFOR property.
    On("fetch obj (hasproperty", Value(ScriptedCell::Bool(false)));
    On("fetch obj (hasproperty 'FORMATFOR' 'units_fmt')", Value(ScriptedCell::Bool(true)));
    BrowserHooks().RefreshInspector = [this] { ++inspectorRefreshes; };
    // The dialog: OK with each typed name in turn until one is done, then Cancel.
    DictionaryDialogs().ShowDictChangeDialog = [this](const DictChangeForm& form) {
      shown.push_back(form);
      for (const QString& name : typed) {
        if (DictChangeOk(form.tag, name)) return;
      }
      // Reached when typed is empty or when no name was accepted. The tests read this outcome from
      // g_bDialogCancelled.
      DictChangeCancel();
    };
  }
  void TearDown() override {
    ResetDictionaryDialogs();
    BrowserTest::TearDown();
  }
  static ScriptedReply Value(const ScriptedCell& cell) { return ScriptedReply::Data(ScriptedBlock::Scalar(cell)); }
  // The server went away: the execute gets no response.
  static ScriptedReply NoAnswer() {
    ScriptedReply r;
    r.noResponse = true;
    return r;
  }
  void Select(const QString& path) { items.SetListIndex(IndexOf(path)); }

  QList<DictChangeForm> shown;
  QStringList typed;
  int inspectorRefreshes = 0;
};

TEST_F(DictChange, ACopyIsListedAtItsSortedPlaceOnceTheServerHasMadeIt) {
  // Only the copy to NewObject gets a log text back, and that text is the refusal. The copy to
  // aunits matches no such rule and goes through.
  On("Call vdl.DictChange('COPY','DEMO','units','NewObject')", ScriptedReply::Log("NewObject already exists\n"));
  typed = {"NewObject", "aunits"};
  Select("\\DEMO\\Variable\\units");
  CopySelectedObject();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].caption, "Copy");
  EXPECT_EQ(shown[0].lblFrom, "Copy units...");
  EXPECT_EQ(shown[0].lblTo, "&Enter new object name:");
  EXPECT_EQ(shown[0].txtTo, "NewObject");
  EXPECT_EQ(shown[0].tag, "COPY");
  // The first name was refused: shown under Copy Error, the dialog stayed for the second.
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "NewObject already exists");
  EXPECT_EQ(ui.messages[0].title, "Copy Error");
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"aunits", "price", "units"}));
  // One command for each typed name: the refused NewObject and the accepted aunits.
  EXPECT_EQ(SentMatching("Call vdl.DictChange").size(), 2);
  // A copy leaves the inspector alone, while the rename and the delete in the tests below refresh
  // it once.
  EXPECT_EQ(inspectorRefreshes, 0);
  EXPECT_FALSE(g_bDialogCancelled);
  EXPECT_TRUE(ui.statuses.contains("Copying units to aunits..."));
}

TEST_F(DictChange, ARenameMovesTheItemWithinItsOwnDatabase) {
  On("fetch Obj(Type 'summary')", Value(ScriptedCell::Str("PROGRAM")));
  typed = {"summary"};
  Select("\\DEMO\\Program\\report");
  RenameSelectedObject();
  // The check names the object by its old name and is sent once, before a new name is known.
  EXPECT_EQ(SentMatching("Call vdl.DictCheck"), QStringList{"Call vdl.DictCheck('RENAME','DEMO','report')"});
  EXPECT_EQ(shown.at(0).lblFrom, "Rename report...");
  EXPECT_EQ(Folder("DEMO", "Program"), QStringList{"summary"});
  EXPECT_EQ(Folder("BUDGET", "Program"), QStringList{"report"}) << "the other database's report stays";
  EXPECT_EQ(inspectorRefreshes, 1);

  // Cancelled: no refresh. Refused by the check: no dialog.
  typed.clear();
  Select("\\DEMO\\Program\\summary");
  RenameSelectedObject();
  EXPECT_TRUE(g_bDialogCancelled);
  // Still the one refresh from the first rename.
  EXPECT_EQ(inspectorRefreshes, 1);
  On("Call vdl.DictCheck('RENAME','DEMO','price')", ScriptedReply::Log("price cannot be renamed: revenue uses it\n"));
  Select("\\DEMO\\Variable\\price");
  RenameSelectedObject();
  // The forms of the accepted and the cancelled rename; the refused check added no third.
  EXPECT_EQ(shown.size(), 2);
  EXPECT_EQ(ui.messages.last().title, "Rename Error");
  EXPECT_EQ(ui.messages.last().text, "price cannot be renamed: revenue uses it");
}

TEST_F(DictChange, AChangeTheServerDidNotAnswerLeavesDialogAndBrowserAsTheyWere) {
  // With no response DictChangeOk returns false, so the loop runs out of names and ends in
  // DictChangeCancel.
  On("Call vdl.DictChange", NoAnswer());
  typed = {"units2"};
  Select("\\DEMO\\Variable\\units");
  CopySelectedObject();
  EXPECT_TRUE(g_bDialogCancelled) << "OK did not close the dialog; only Cancel did";
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"price", "units"}));
  EXPECT_EQ(Messages(), QStringList{"Error in Executing Tolvar Command"});
  // The type of units2 is not asked for, since there is no new object to place in a folder.
  EXPECT_TRUE(SentMatching("fetch Obj(Type").isEmpty());

  // The copy changed nothing, so units is still the selected item for this delete.
  On("Call vdl.DictChange('DELETE'", NoAnswer());
  DeleteSelectedObject();
  EXPECT_EQ(Folder("DEMO", "Variable"), (QStringList{"price", "units"}));
  EXPECT_EQ(inspectorRefreshes, 0);
}

TEST_F(DictChange, ADeleteIsConfirmedByItsOwnQuestion) {
  // units_fmt answers true to the FORMATFOR question, which gives the message its Formatting
  // Formula wording. The title shows the name in capitals.
  Select("\\DEMO\\Formula\\units_fmt");
  ui.answers = {MsgAnswer::No};
  DeleteSelectedObject();
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "Delete Formatting Formula units_fmt?");
  EXPECT_EQ(ui.messages[0].title, "Delete UNITS_FMT");
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(SentMatching("Call vdl.DictChange").isEmpty()) << "No sends nothing more";

  Select("\\DEMO\\Variable\\price");
  ui.answers = {MsgAnswer::Yes};
  DeleteSelectedObject();
  // price is not a formatting formula, so its question has the plain wording.
  EXPECT_EQ(ui.messages.last().text, "Delete price?");
  EXPECT_EQ(SentMatching("Call vdl.DictChange"), QStringList{"Call vdl.DictChange('DELETE','DEMO','price')"});
  EXPECT_EQ(Folder("DEMO", "Variable"), QStringList{"units"});
  // One refresh in all: the delete answered with No added none.
  EXPECT_EQ(inspectorRefreshes, 1);

  // A log text from the check counts as a refusal, and the item stays listed.
  On("Call vdl.DictCheck('DELETE','DEMO','units')", ScriptedReply::Log("units cannot be deleted: revenue uses it\n"));
  Select("\\DEMO\\Variable\\units");
  DeleteSelectedObject();
  EXPECT_EQ(ui.messages.last().title, "Deletion Error");
  EXPECT_EQ(Folder("DEMO", "Variable"), QStringList{"units"});
}

TEST_F(DictChange, InTheSearchResultsViewTheSearchRunsAgain) {
  // The user view is switched off before the search view is switched on, so the copy below happens
  // in the search results.
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::SearchResults, true);
  typed = {"units2"};
  Select("\\DEMO\\Variable\\units");
  CopySelectedObject();
  // One EXECUTE is expected, with NA standing where a search row would name its databases.
  EXPECT_EQ(SentMatching("Call sch.Build(NA, 'EXECUTE')").size(), 1);
}

}  // namespace
