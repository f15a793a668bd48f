// Define, Edit and Execute with recording windows: which window is opened for each type of
// object, with which arguments, at which busy depth and menu state, and the inspector
// refresh after it.
#include "BrowserFixture.h"
#include "DictionaryCommands.h"
#include "DictionaryDialogs.h"
#include "DictionaryWindows.h"

namespace {

// Calls the define, edit and execute commands with the windows replaced by recorders and compares
// what they recorded. Record adds the call to the calls list together with the busy level and menu
// state at that moment, so a comparison checks order, arguments and state at once. The browser
// hooks switch menusEnabled and put the inspector refresh into the same list. The scripted answers
// on type, FORMATFOR, stripped text and DLFILE decide which window a command reaches.
class DictionaryCommands : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("DEMO")] = {{QStringLiteral("Dimension"), {"month"}},
                                       {QStringLiteral("Formula"), {"revenue", "units_fmt"}},
                                       {QStringLiteral("Model"), {"plan"}},
                                       {QStringLiteral("Program"), {"report", "loader", "old"}},
                                       {QStringLiteral("Relation"), {"region.area"}},
                                       {QStringLiteral("Valueset"), {"topproducts"}},
                                       {QStringLiteral("Variable"), {"units"}}};
    AddDatabase(QStringLiteral("DEMO"));
    // Later rules are asked first.
    On("fetch obj (hasproperty", Value(ScriptedCell::Bool(false)));
    // Makes units_fmt the one formula that goes to the formatting dialog; revenue falls back to
    // the false above and opens the definition window.
    On("fetch obj (hasproperty 'FORMATFOR' 'units_fmt')", Value(ScriptedCell::Bool(true)));
    On("fetch obj (stripped", Value(ScriptedCell::Bool(false)));
    // Makes old the one program whose text is stripped, so it gets a message in place of the
    // editor.
    On("fetch obj (stripped 'old')", Value(ScriptedCell::Bool(true)));
    On("fetch Obj(Type", Value(ScriptedCell::Str("PROGRAM")));
    // The type and DLFILE questions are scripted with names in capitals, and a rule in small
    // letters would not stand for the same text. PLAN is a MODEL; other names fall back to
    // PROGRAM.
    On("fetch Obj(Type 'PLAN')", Value(ScriptedCell::Str("MODEL")));
    // NA means that the program has no data file, so REPORT goes to the command window. LOADER has
    // a path and goes to the loader's run window.
    On("fetch Obj (property 'DLFILE'", Value(ScriptedCell::NA(7)));
    On("fetch Obj (property 'DLFILE' 'LOADER')", Value(ScriptedCell::Str("/data/in.txt")));

    BrowserHooks().DisableMainMenus = [this] { menusEnabled = false; };
    BrowserHooks().EnableMainMenus = [this] { menusEnabled = true; };
    // Written without the busy and menu suffix, so expected lists hold the bare word.
    BrowserHooks().RefreshInspector = [this] { calls << "RefreshInspector"; };
    DictionaryWindowServices& w = DictionaryWindows();
    // Starts from empty services, so a window not set below counts as not there.
    w = DictionaryWindowServices{};
    // Each fake keeps to its contract: the definition window and the editor leave the busy
    // level and enable the menus themselves.
    w.OpenNewDefinition = [this](int kind) { Record("OpenNewDefinition " + QString::number(kind)); };
    w.OpenDefinition = [this](const QString& name, const QString& type) {
      Record("OpenDefinition " + name + " " + type);
      // Undoes the level that the edit command entered before the call. Record has already noted
      // busy 1 by then, and the tests expect 0 once the command is done.
      ui.SetBusy(-1);
      menusEnabled = true;
    };
    w.OpenCodeEditor = [this](const QString& name) {
      Record("OpenCodeEditor " + name);
      ui.SetBusy(-1);
      menusEnabled = true;
    };
    // Unlike the two fakes above, this one leaves the busy level and menus alone. After its true
    // the command restores them itself, which is why ShowLoadedFmtFormulaForm is recorded with
    // busy 0 and menus on.
    w.ShowFmtFormulaForm = [this](const QString& mode, const QString& name, const QString& db, const QStringList& dims) {
      Record("ShowFmtFormulaForm " + mode + " " + name + " [" + db + "] [" + dims.join(',') + "]");
      return true;
    };
    w.ShowLoadedFmtFormulaForm = [this] { Record("ShowLoadedFmtFormulaForm"); };
    // The loader's name travels in the global g_strCommand, not as an argument, so it must be set
    // before this call.
    w.ShowRunLoader = [this] { Record("ShowRunLoader " + g_strCommand); };
    DictionaryDialogs().ShowCommandWindow = [this](const QString& command) { Record("ShowCommandWindow " + command); };
  }
  void TearDown() override {
    // The services are global and their lambdas hold this fixture's address, so they are cleared
    // before the fixture goes away.
    DictionaryWindows() = DictionaryWindowServices{};
    ResetDictionaryDialogs();
    BrowserTest::TearDown();
  }

  static ScriptedReply Value(const ScriptedCell& cell) { return ScriptedReply::Data(ScriptedBlock::Scalar(cell)); }
  // A call with the busy depth and the menu state at that moment.
  void Record(const QString& call) {
    // Called first in each fake, so the text shows the state that the command handed over, not the
    // one the fake leaves.
    calls << call + " (busy " + QString::number(ui.busyLevel) + (menusEnabled ? ", menus on)" : ", menus off)");
  }
  void Select(const QString& path) { items.SetListIndex(IndexOf(path)); }

  QStringList calls;
  bool menusEnabled = true;
};

TEST_F(DictionaryCommands, EditRoutesEachTypeToItsWindow) {
  // An empty message means that none was shown. Opening the code editor has no inspector refresh
  // after it, while the definition window and the formatting dialogs do. A folder or a database as
  // the selection does nothing at all.
  const struct {
    const char* item;
    QStringList calls;
    const char* message;
  } cases[] = {
      {"\\DEMO\\Dimension\\month", {"OpenDefinition month DIMENSION (busy 1, menus off)", "RefreshInspector"}, ""},
      {"\\DEMO\\Relation\\region.area", {"OpenDefinition region.area RELATION (busy 1, menus off)", "RefreshInspector"}, ""},
      {"\\DEMO\\Variable\\units", {"OpenDefinition units VARIABLE (busy 1, menus off)", "RefreshInspector"}, ""},
      {"\\DEMO\\Formula\\revenue", {"OpenDefinition revenue FORMULA (busy 1, menus off)", "RefreshInspector"}, ""},
      {"\\DEMO\\Formula\\units_fmt",
       {"ShowFmtFormulaForm EDIT units_fmt [] [] (busy 1, menus off)", "ShowLoadedFmtFormulaForm (busy 0, menus on)",
        "RefreshInspector"},
       ""},
      {"\\DEMO\\Model\\plan", {"OpenCodeEditor plan (busy 1, menus off)"}, ""},
      {"\\DEMO\\Program\\report", {"OpenCodeEditor report (busy 1, menus off)"}, ""},
      {"\\DEMO\\Program\\old", {}, "The old program cannot be edited because its text has been stripped."},
      {"\\DEMO\\Valueset\\topproducts", {}, "A valueset can only be edited by using the Tolvar Command dialog."},
      {"\\DEMO\\Variable", {}, ""},
      {"\\DEMO", {}, ""},
  };
  // Calls, messages and sent commands are emptied for each row, so the counts below belong to that
  // row alone.
  for (const auto& c : cases) {
    calls.clear();
    ui.messages.clear();
    md.sent.clear();
    Select(c.item);
    EditSelectedObject();
    EXPECT_EQ(calls, c.calls) << c.item;
    EXPECT_EQ(Messages().join('|').toStdString(), c.message) << c.item;
    EXPECT_EQ(ui.busyLevel, 0) << c.item;
    EXPECT_TRUE(menusEnabled) << c.item;
    // A model is never asked whether it is stripped.
    EXPECT_EQ(SentMatching("fetch obj (stripped").size(), QString(c.item).contains("Program") ? 1 : 0) << c.item;
  }
  // The last row selects the database and shows no message, so the valueset's message below is
  // found at index 0.
  ASSERT_EQ(ui.messages.size(), 0);
  Select("\\DEMO\\Valueset\\topproducts");
  EditSelectedObject();
  EXPECT_EQ(ui.messages.at(0).title, "Edit a Valueset");
  EXPECT_EQ(ui.messages.at(0).icon, MsgIcon::Information);
}

TEST_F(DictionaryCommands, AFormattingFormulaWithoutItsDialogOnlyLeavesTheBusyLevel) {
  // The inspector is still refreshed when the dialog is missing, and the busy level and menus must
  // be restored although no window took them over.
  DictionaryWindows().ShowFmtFormulaForm = nullptr;
  Select("\\DEMO\\Formula\\units_fmt");
  EditSelectedObject();
  EXPECT_EQ(calls, QStringList{"RefreshInspector"});
  EXPECT_EQ(ui.busyLevel, 0);
  EXPECT_TRUE(menusEnabled);
}

TEST_F(DictionaryCommands, ExecuteRunsALoaderOrFillsTheCommandWindow) {
  // Names reach these windows in capitals. A program is run with Call before its name; a model's
  // command is the name alone.
  const struct {
    const char* item;
    const char* call;
  } cases[] = {
      {"\\DEMO\\Program\\loader", "ShowRunLoader LOADER (busy 0, menus on)"},
      {"\\DEMO\\Program\\report", "ShowCommandWindow Call REPORT (busy 0, menus on)"},
      {"\\DEMO\\Model\\plan", "ShowCommandWindow PLAN (busy 0, menus on)"},
  };
  for (const auto& c : cases) {
    calls.clear();
    Select(c.item);
    ExecuteSelectedObject();
    EXPECT_EQ(calls, QStringList{c.call}) << c.item;
  }
  // A loader while its run window is not there: said so, nothing else opens.
  DictionaryWindows().ShowRunLoader = nullptr;
  calls.clear();
  Select("\\DEMO\\Program\\loader");
  ExecuteSelectedObject();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(DictionaryCommands, DefineOpensEachKindAndAvailabilityFollowsTheWindowsThere) {
  // The new-definition window is called at busy 0 with menus on, whereas the edit command enters a
  // busy level first.
  for (int kind = 0; kind <= 6; ++kind) {
    calls.clear();
    DefineNewObject(kind);
    EXPECT_EQ(calls, (QStringList{"OpenNewDefinition " + QString::number(kind) + " (busy 0, menus on)", "RefreshInspector"}));
  }
  EXPECT_TRUE(DefineAvailable());
  // Relation in mixed case shows that the type is compared without regard to case.
  for (const char* type : {"DIMENSION", "Relation", "VARIABLE", "FORMULA", "MODEL", "PROGRAM", "VALUESET"})
    EXPECT_TRUE(EditAvailable(type)) << type;
  EXPECT_FALSE(EditAvailable(""));

  // With no windows left, a type is editable only if it needs none.
  DictionaryWindows() = DictionaryWindowServices{};
  EXPECT_FALSE(DefineAvailable());
  for (const char* type : {"DIMENSION", "RELATION", "VARIABLE", "FORMULA", "MODEL", "PROGRAM"})
    EXPECT_FALSE(EditAvailable(type)) << type;
  EXPECT_TRUE(EditAvailable("VALUESET")) << "its message is always there";
  // One service alone brings back the types that use it: MODEL needs the code editor, VARIABLE the
  // definition window.
  DictionaryWindows().OpenCodeEditor = [](const QString&) {};
  EXPECT_TRUE(EditAvailable("MODEL"));
  EXPECT_FALSE(EditAvailable("VARIABLE"));
}

}  // namespace
