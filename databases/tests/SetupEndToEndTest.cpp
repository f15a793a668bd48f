// The database setup, properties, languages, shutdown program, saved selections and default
// relations through the real client-interface library and a real personal server, with the
// demo database: what the windows' logic sends, what the server keeps, and what a new
// session reads back.
#include "RealServerFixture.h"
#include "NamePrompts.h"
#include "SetupCommands.h"
#include "frmDBPropRules.h"
#include "frmDBSetupRules.h"
#include "frmLangRules.h"
#include "frmRelRules.h"
#include "frmSelRules.h"

namespace {

using namespace endtoend;

// Runs the logic behind the setup windows, without the windows, against a real personal server. A
// test changes something through one object and reads it back through a fresh one, often after
// NewSession, so that the server's stored state is checked and not the object's memory. Name
// prompts are answered from answers_ and message boxes from ui_.answers; both must be filled
// before the call that asks. Messages pile up in ui_.messages during a test, so checks look at the
// last one or at the growth in number. Install comes first wherever the database's own language,
// selection or relation objects are needed.
class SetupEndToEnd : public RealServerTest {
 protected:
  void SetUp() override {
    RealServerTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the code
    // would go on to connect to a server that is not available.
    if (IsSkipped()) return;
    // The name prompts answer from a queue, through their real checks; an empty queue cancels.
    NamePromptHooks().ShowObjectName = [this](const ObjectNamePrompt& p) {
      offered_ << p.defaultName;
      // The empty check comes first because takeFirst needs an element. A name that fails the real
      // check is used up and cancels the prompt, so a bad answer cannot leave it open.
      if (answers_.isEmpty() || !AcceptObjectName(answers_.takeFirst(), QString())) CancelObjectName();
    };
    NamePromptHooks().ShowDimensionValue = [this](const DimensionValuePrompt&) {
      if (answers_.isEmpty() || !AcceptDimensionValue(answers_.takeFirst())) CancelDimensionValue();
    };
    ResetSetupWindows();
    // The demo database is made before connecting, so that the session finds it.
    MakeDemo();
    ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  }
  void TearDown() override {
    ResetNamePromptHooks();
    ResetSetupWindows();
    RealServerTest::TearDown();
  }

  // A failed ASSERT in here returns from this helper only; the calling test records the failure
  // but continues.
  void Install() {
    DatabaseSetup setup;
    setup.Load();
    ASSERT_EQ(setup.Entries(), (QList<SetupEntry>{{"DEMO", 0}}));
    ASSERT_TRUE(setup.Install()) << MessageTexts().join('|').toStdString();
  }
  // Saves, ends the session and connects again.
  void NewSession() {
    // The order matters: changes are saved before the session ends, so that the new one can read
    // them. False from Disconnect means that it was not refused.
    SaveAllDatabases();
    EXPECT_FALSE(Disconnect());
    ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  }
  // Guards the empty list, on which last() must not be called.
  QString LastMessage() const { return ui_.messages.isEmpty() ? QString() : ui_.messages.last().text; }
  QString LastTitle() const { return ui_.messages.isEmpty() ? QString() : ui_.messages.last().title; }

  QStringList answers_;  // what the name prompts are given
  QStringList offered_;  // what PromptObjectName offered as the default
};

TEST_F(SetupEndToEnd, InstallListsTheNewObjectsAndUninstallRemovesThem) {
  DatabaseSetup setup;
  setup.Load();
  ASSERT_EQ(setup.Entries(), (QList<SetupEntry>{{"DEMO", 0}}));
  EXPECT_EQ(setup.Buttons(), (SetupButtons{true, false, false, false}));
  EXPECT_FALSE(setup.DoubleClickOpensProperties());
  ASSERT_TRUE(setup.Install()) << MessageTexts().join('|').toStdString();
  // The state goes from 0 to -1 on install, and the buttons turn round with it: only the first is
  // on before, the other three after.
  EXPECT_EQ(setup.Entries().first().state, -1);
  EXPECT_EQ(setup.Buttons(), (SetupButtons{false, true, true, true}));
  EXPECT_TRUE(Folder("DEMO", "Dimension").contains("tv_language")) << Folder("DEMO", "Dimension").join(',').toStdString();
  // A second object asks the server again, which shows that the new state is not only held in the
  // first one.
  DatabaseSetup again;
  again.Load();
  EXPECT_EQ(again.Entries(), (QList<SetupEntry>{{"DEMO", -1}}));

  // A refused install says so and leaves the database as it was.
  const qsizetype shown = ui_.messages.size();
  // The variable captions is dimensioned by tv_language, so the dimension is in use and the
  // uninstall has to fail.
  ASSERT_TRUE(RunDirector("LOCAL", "call db.Define('DEMO', 'captions', 'VARIABLE', 'TEXT <TV_LANGUAGE>')"));
  ui_.answers = {MsgAnswer::Ok};
  EXPECT_FALSE(setup.Uninstall());
  // Two more messages: the question answered with Ok and the error.
  EXPECT_EQ(ui_.messages.size(), shown + 2);
  EXPECT_EQ(LastTitle(), "Error Uninstalling Database");
  EXPECT_EQ(setup.Entries().first().state, -1);
  EXPECT_TRUE(Folder("DEMO", "Dimension").contains("tv_language"));

  // With captions gone nothing uses the dimension any longer, and the same uninstall goes through.
  ASSERT_TRUE(RunDirector("LOCAL", "call vdl.DictChange('DELETE', 'DEMO', 'captions')"));
  ASSERT_EQ(g_Session.strLogText, "");
  ui_.answers = {MsgAnswer::Ok};
  ASSERT_TRUE(setup.Uninstall()) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(setup.Entries().first().state, 0);
  EXPECT_EQ(setup.Selected(), 0);
  EXPECT_FALSE(Folder("DEMO", "Dimension").contains("tv_language"));
  ui_.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(setup.Uninstall()) << "Cancel sends nothing";

  // A database that holds the install's dimension already is refused; nothing is added.
  ASSERT_TRUE(RunDirector("LOCAL", "call db.Define('DEMO', 'tv_language', 'DIMENSION', 'TEXT')"));
  // Taken before the attempt, so that a half-finished install that left a dimension behind would
  // show up in the comparison at the end.
  const QStringList dims = Folder("DEMO", "Dimension");
  EXPECT_FALSE(setup.Install());
  EXPECT_EQ(LastTitle(), "Error Installing Database");
  EXPECT_EQ(setup.Entries().first().state, 0);
  EXPECT_EQ(Folder("DEMO", "Dimension"), dims);
}

TEST_F(SetupEndToEnd, PropertiesWithQuotesBackslashesAndAnAccentReadBackInANewSession) {
  Install();
  // Change takes the grid row, which runs from 2 to 12, while Values() counts from 0, so row r is
  // Values()[r - 2]. The description set in row 4 is read as Values()[2].
  DatabaseProperties props("DEMO");
  props.Load();
  ASSERT_EQ(props.Values().size(), 11);
  EXPECT_EQ(props.Values()[3], "TV_LANGUAGE");
  EXPECT_TRUE(props.Values()[4].endsWith("/DEMO.DB")) << props.Values()[4].toStdString();

  // The apostrophe, the backslash and the accented letter each need care in a quoted command or in
  // the conversion of characters, and all must come back unchanged.
  const QString description = QStringLiteral("It's C:\\data caf\u00e9");
  props.Change(2, "7");
  props.Change(3, "yes");
  props.Change(4, description);
  props.Change(11, "yes");
  const qsizetype shown = ui_.messages.size();
  props.Change(5, "TV_LANGUAGE");
  EXPECT_EQ(ui_.messages.size(), shown) << "a text dimension of the database";
  // The refused name is replaced by a valid one two lines on, before the save.
  props.Change(5, "units");
  EXPECT_TRUE(LastMessage().startsWith("units is not a valid language dimension")) << LastMessage().toStdString();
  props.Change(5, "TV_LANGUAGE");
  // This one is only a warning: the path is kept, saved and read back below although the file does
  // not exist.
  props.Change(6, "/no/such/file.db");
  EXPECT_EQ(LastTitle(), "Database Path Warning");

  // A value of the wrong form keeps the dialog and its edits.
  props.Change(12, "sometimes");
  EXPECT_FALSE(props.Save());
  EXPECT_EQ(LastTitle(), "Database Property Warning");
  EXPECT_EQ(props.Values()[2], description);
  props.Change(12, "No");
  ASSERT_TRUE(props.Save()) << MessageTexts().join('|').toStdString();

  NewSession();
  DatabaseProperties read("DEMO");
  read.Load();
  // The typed "yes" comes back as "Yes", so the spelling is made uniform on the way.
  EXPECT_EQ(read.Values(), (QStringList{"7", "Yes", description, "TV_LANGUAGE", "/no/such/file.db", "", "", "", "",
                                        "Yes", "No"}));
}

TEST_F(SetupEndToEnd, LanguagesInBothScopes) {
  Install();
  for (const QString scope : {"SYSTEM", "DATABASE"}) {
    // The system scope belongs to no database, so its name stays empty.
    const QString db = scope == "SYSTEM" ? QString() : QStringLiteral("DEMO");
    LanguageSetup lang(scope, db);
    lang.Load();
    EXPECT_EQ(lang.LanguageDimension(), scope == "SYSTEM" ? "TV_SYSLANG" : "TV_LANGUAGE");
    EXPECT_EQ(lang.Entries(), QStringList{"Windows Default"});
    EXPECT_FALSE(lang.DeleteEnabled());

    answers_ = {"french"};
    lang.Add();
    answers_ = {"German"};
    lang.Add();
    EXPECT_EQ(lang.Languages(), (QStringList{"FRENCH", "GERMAN"})) << MessageTexts().join('|').toStdString();
    // Names are stored in upper case, so "French" becomes FRENCH, which is already there, and is
    // refused.
    answers_ = {"French"};
    lang.Add();
    EXPECT_EQ(LastTitle(), "Value Exists");
    EXPECT_EQ(lang.Languages(), (QStringList{"FRENCH", "GERMAN"}));

    // Entries start with Windows Default at 0, so 2 is GERMAN here. SelectLanguage below counts
    // the languages alone, where GERMAN is 1.
    lang.PickCurrent(2);
    LanguageSetup reread(scope, db);
    reread.Load();
    EXPECT_EQ(reread.CurrentEntry(), 2) << scope.toStdString();

    // Deleting the current language leaves the workstation's own.
    lang.SelectLanguage(1);
    EXPECT_TRUE(lang.DeleteEnabled());
    ui_.answers = {MsgAnswer::Yes};
    lang.Delete();
    EXPECT_EQ(lang.Languages(), QStringList{"FRENCH"});
    // GERMAN was the current language. Once it is deleted the choice falls back to entry 0, and
    // Delete stays off until a language is selected again.
    EXPECT_EQ(lang.CurrentEntry(), 0);
    EXPECT_EQ(lang.SelectedLanguage(), 0);
    EXPECT_FALSE(lang.DeleteEnabled());
    // Leaves FRENCH current in each scope, so that the new session has a stored choice to read.
    lang.PickCurrent(1);
  }
  NewSession();
  LanguageSetup system("SYSTEM", "");
  system.Load();
  EXPECT_EQ(system.Entries(), (QStringList{"Windows Default", "FRENCH"}));
  EXPECT_EQ(system.CurrentEntry(), 1);
  LanguageSetup demo("DATABASE", "DEMO");
  demo.Load();
  EXPECT_EQ(demo.Entries(), (QStringList{"Windows Default", "FRENCH"}));
}

// Each installed database keeps its own languages: a language the first database in the search
// order holds is no reason to refuse it in the second.
TEST_F(SetupEndToEnd, TheSecondInstalledDatabaseChecksItsOwnLanguages) {
  Install();
  ASSERT_TRUE(RunDirector("LOCAL", "dtb create 'OTHER.DB'"));
  ASSERT_TRUE(RunDirector("LOCAL", "dtb attach 'OTHER.DB'"));
  // Sent as a plain command, without a DatabaseSetup object. DEMO was attached first, so it comes
  // before OTHER in the search order.
  ASSERT_TRUE(RunDirector(QString(), InstallCommand("OTHER")));
  ASSERT_TRUE(g_Session.strLogText.isEmpty()) << g_Session.strLogText.toStdString();

  LanguageSetup demo("DATABASE", "DEMO");
  demo.Load();
  answers_ = {"french"};
  demo.Add();
  ASSERT_EQ(demo.Languages(), QStringList{"FRENCH"}) << MessageTexts().join('|').toStdString();

  LanguageSetup other("DATABASE", "OTHER");
  other.Load();
  // DEMO already holds FRENCH. A check that looked the value up without naming the database would
  // find it there and refuse it for OTHER.
  answers_ = {"French"};
  other.Add();
  EXPECT_EQ(other.Languages(), QStringList{"FRENCH"}) << MessageTexts().join('|').toStdString();
  answers_ = {"french"};
  other.Add();
  EXPECT_EQ(LastTitle(), "Value Exists") << "now OTHER holds it too";

  LanguageSetup demoAgain("DATABASE", "DEMO");
  demoAgain.Load();
  EXPECT_EQ(demoAgain.Entries(), (QStringList{"Windows Default", "FRENCH"}));
}

TEST_F(SetupEndToEnd, TheShutdownProgramIsSetClearedAndReadInANewSession) {
  // The outer blanks are dropped before storing; the inner blank, the apostrophe and the backslash
  // must survive.
  answers_ = {"  it's C:\\shut down  "};
  SetSystemShutdownProgram();
  EXPECT_EQ(offered_, QStringList{""});
  NewSession();
  // The answer queue is empty, so the prompt is cancelled, but it still records the default it
  // offered. That is how the stored value is read without changing it.
  SetSystemShutdownProgram();  // cancelled: nothing is sent
  EXPECT_EQ(offered_.last(), "it's C:\\shut down");
  // A blank answer is not a cancel: it clears the stored program, and the next session offers an
  // empty default.
  answers_ = {"   "};
  SetSystemShutdownProgram();
  NewSession();
  SetSystemShutdownProgram();
  EXPECT_EQ(offered_.last(), "");
  EXPECT_TRUE(ui_.messages.isEmpty()) << MessageTexts().join('|').toStdString();
}

TEST_F(SetupEndToEnd, SavedSelections) {
  int opened = 0;
  SetupWindows().ShowSelections = [&] { ++opened; };
  // Before the install there is nothing to maintain, so a warning appears and the window is not
  // opened.
  MaintainSelections();
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(LastTitle(), "Saved Selections Warning");
  Install();
  MaintainSelections();
  EXPECT_EQ(opened, 1);

  SavedSelections sel;
  sel.Load();
  ASSERT_EQ(sel.databases, QStringList{"DEMO"});
  ASSERT_EQ(sel.dimensions, (QStringList{"area", "month", "product", "region"}));
  EXPECT_FALSE(sel.infoEnabled);
  EXPECT_FALSE(sel.hierarchyEnabled);
  // Index 2 is product in the sorted list checked above; the language dimension added by the
  // install is not offered.
  sel.ChooseDimension(2);

  answers_ = {"Best"};
  sel.Add();
  ASSERT_EQ(sel.selections.size(), 1);
  EXPECT_TRUE(sel.changed);
  EXPECT_TRUE(sel.sort);
  EXPECT_FALSE(sel.limit);
  // The last line holds a backslash followed by the letter n, not a line break, so unescaping the
  // text once too often would change it.
  const QString script = QStringLiteral("limit product to 'Tents'\r\nshow 'C:\\\\data'\r\nshow \\n");
  const QString description = QStringLiteral("Best 'ones' \\ all\r\nsecond line");
  sel.ChooseScript(true);
  sel.EditText(script);
  sel.EditDescription(description);
  ASSERT_TRUE(sel.Save()) << MessageTexts().join('|').toStdString();
  EXPECT_FALSE(sel.changed);

  // A list of values: one the dimension lacks is refused, and the edit stays.
  answers_ = {"Few"};
  sel.Add();
  sel.ChooseScript(false);
  // Tents is a value of product and Kayaks is not, so the whole list is refused and the selection
  // remains marked as changed.
  sel.EditText("Tents\r\nKayaks");
  sel.EditDescription("two");
  EXPECT_FALSE(sel.Save());
  EXPECT_TRUE(LastMessage().contains("Kayaks")) << LastMessage().toStdString();
  EXPECT_TRUE(sel.changed);
  sel.EditText("Tents\r\nCanoes");
  ASSERT_TRUE(sel.Save()) << MessageTexts().join('|').toStdString();

  // No to the question drops an edit: the selection is read back.
  sel.EditDescription("not kept");
  ui_.answers = {MsgAnswer::No};
  // True lets the caller go on. Answering No also reads the selection again, which is why the
  // description is back to "two".
  EXPECT_TRUE(sel.PromptSaveSelection());
  EXPECT_EQ(sel.description, "two");

  SavedSelections reopened;
  reopened.Load();
  reopened.ChooseDimension(2);
  ASSERT_EQ(reopened.selections.size(), 2);
  EXPECT_EQ(reopened.selections[0].name, "Best");
  EXPECT_TRUE(reopened.script);
  EXPECT_EQ(reopened.TextLabelId(), 7022);
  EXPECT_EQ(reopened.text, script);
  EXPECT_EQ(reopened.description, description);
  reopened.ChooseSelection(1);
  EXPECT_FALSE(reopened.script);
  EXPECT_EQ(reopened.text, "Tents\r\nCanoes");

  answers_ = {"Top"};
  reopened.Rename();
  EXPECT_EQ(reopened.selections[1].name, "Top");
  // Names are compared without regard to case, so "best" collides with "Best" and the old name
  // stays.
  answers_ = {"best"};
  reopened.Rename();
  EXPECT_EQ(LastTitle(), "Invalid Selection Name");
  EXPECT_EQ(reopened.selections[1].name, "Top");
  ui_.answers = {MsgAnswer::Yes};
  reopened.Delete();
  EXPECT_EQ(reopened.selections.size(), 1);
  EXPECT_EQ(reopened.current, 0);
}

TEST_F(SetupEndToEnd, DefaultRelations) {
  Install();
  int opened = 0;
  SetupWindows().ShowDefaultRelations = [&] { ++opened; };
  MaintainDefaultRelations();
  EXPECT_EQ(opened, 1);

  DefaultRelations rel;
  rel.Load();
  EXPECT_TRUE(rel.ids.isEmpty());
  EXPECT_FALSE(rel.DatabaseEnabled());
  rel.Add();
  ASSERT_EQ(rel.ids, QStringList{"REL1"});
  EXPECT_EQ(rel.id, 0);
  EXPECT_EQ(rel.database, -1);
  EXPECT_TRUE(rel.DatabaseEnabled());
  rel.ChooseDatabase(0);
  ASSERT_EQ(rel.dimensions, (QStringList{"area", "month", "product", "region"}));
  // In the sorted list 3 is region and 0 is area, the pair that region.area relates.
  rel.ChooseFirstDimension(3);
  EXPECT_TRUE(rel.relations.isEmpty()) << "filled once both dimensions are chosen";
  rel.ChooseSecondDimension(0);
  ASSERT_EQ(rel.relations, QStringList{"region.area"});
  // Both dimensions are not enough; a relation has to be picked as well before it can be made the
  // default.
  EXPECT_FALSE(rel.SetDefaultEnabled());
  rel.ChooseRelation(0);
  ASSERT_TRUE(rel.SetDefault()) << MessageTexts().join('|').toStdString();

  // A relation that does not relate the two is refused and changes nothing.
  EXPECT_FALSE(RunChecked(SetRelationCommand("REL1", "DEMO", "product", "month", "region.area"), 7728,
                          MsgIcon::Exclamation));
  EXPECT_TRUE(LastMessage().contains("does not relate")) << LastMessage().toStdString();

  NewSession();
  DefaultRelations reopened;
  reopened.Load();
  // The stored default is shown again as positions in the reloaded lists: database 0, region 3,
  // area 0, relation 0. That also proves the refused command above did not overwrite it.
  ASSERT_EQ(reopened.ids, QStringList{"REL1"});
  EXPECT_EQ(reopened.database, 0);
  EXPECT_EQ(reopened.first, 3);
  EXPECT_EQ(reopened.second, 0);
  EXPECT_EQ(reopened.relation, 0);
  EXPECT_FALSE(reopened.changed);
  ui_.answers = {MsgAnswer::Yes};
  reopened.Remove();
  EXPECT_TRUE(reopened.ids.isEmpty());
  EXPECT_EQ(reopened.database, -1);
  EXPECT_FALSE(reopened.DimensionsEnabled());
  // A fresh object shows that the removal reached the server.
  DefaultRelations empty;
  empty.Load();
  EXPECT_TRUE(empty.ids.isEmpty());
}

}  // namespace
