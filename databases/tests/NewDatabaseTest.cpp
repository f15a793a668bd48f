// The new-database dialog's rules and its two kinds of OK against a scripted server.
#include <memory>

#include "AppState.h"
#include "BrowserFixture.h"
#include "DictionaryDialogs.h"
#include "NewDatabase.h"
#include "clsQLA.h"
#include "frmremdirRules.h"

namespace {

// Plays the new-database dialog without a window. Each test scripts its input in fill, and calling
// NewDatabase reaches the hook set in SetUp, which applies fill to the shared dialog state and
// then presses OK or Cancel. A relational build goes through the ShowWait hook, which runs it at
// once. Server answers come from rules added with On, and the tests then read the dialog state,
// the messages shown and the commands sent. The hooks and g_objQLA are global, so TearDown gives
// them back before the base fixture finishes.
class NewDatabaseDialogTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Variable"), {"units"}}};
    objects[QStringLiteral("FRESH")] = {};
    g_objQLA = std::make_unique<clsQLA>(QStringLiteral("/nonexistent/zadmin.ini"));
    g_Session.iServerKind = 0;
    g_Session.iServerVersion = 0;
    // The reply ends in a line feed on purpose: the name must be stripped of it before the
    // database is listed, which the plain creation test checks.
    On("show VDL.DBGETNAME", ScriptedReply::Log("FRESH\n"));
    // The dialog: whatever the test scripts, then OK (or Cancel).
    DictionaryDialogs().ShowNewDatabaseDialog = [this] {
      ++dialogs;
      if (fill) fill(NewDatabaseDialog());
      // NewDbOk's result says whether the dialog may close; false means that it stays open for a
      // correction. Cancel leaves closedByOk as it was.
      if (pressOk) closedByOk = NewDbOk();
      else NewDbCancel();
    };
    DictionaryDialogs().ShowWait = [this] {
      ++waits;
      RunRelationalBuild();
    };
  }
  void TearDown() override {
    ReleaseQLA();
    ResetDictionaryDialogs();
    BrowserTest::TearDown();
  }

  // Stays in place until a test replaces it, so a second NewDatabase call repeats the same input.
  std::function<void(NewDatabaseDialogState&)> fill;
  bool pressOk = true;
  int dialogs = 0;
  int waits = 0;
  bool closedByOk = false;
};

TEST_F(NewDatabaseDialogTest, TheNameBoxAndTheOkButtonsRules) {
  // The second member of the result is true in just the rows whose key is swallowed (returned as
  // 0). The flag empty matters for digits: '7' is refused as the first character but passes after
  // another one, while '.' is refused in both cases. Key 8, the backspace, passes even in an empty
  // box.
  const struct {
    int key;
    bool empty;
    KeyFilterResult result;
  } keys[] = {
      {'a', true, {'a', false}}, {'Z', false, {'Z', false}}, {'_', true, {'_', false}},
      {'7', true, {0, true}},    {'7', false, {'7', false}}, {'.', true, {0, true}},
      {'.', false, {0, true}},   {'-', false, {0, true}},    {8, true, {8, false}},
  };
  for (const auto& k : keys) EXPECT_EQ(NewDbNameKey(k.key, k.empty), k.result) << k.key;

  // The dialog state outlives a single test, so it is reset before the handlers are called
  // directly.
  NewDatabaseDialog() = NewDatabaseDialogState{};
  NewDbNameChanged("S");
  EXPECT_TRUE(NewDatabaseDialog().okEnabled);
  // The name "S" no longer counts once a project is used; OK then waits for the project's own
  // fields.
  NewDbUseProjectClick(true);
  EXPECT_FALSE(NewDatabaseDialog().okEnabled);
  NewDbProjectChanged("PROJ1");
  NewDbRdbmsClick("Quorvex");
  EXPECT_FALSE(NewDatabaseDialog().okEnabled) << "a personal server's build needs a source";
  NewDbSourceClick("Sales");
  EXPECT_TRUE(NewDatabaseDialog().okEnabled);
  NewDbSourceClick("");
  g_Session.iServerKind = 1;
  // The project name is unchanged; the handler is called again so that the rule is applied under
  // the new server kind, now with an empty source.
  NewDbProjectChanged("PROJ1");
  EXPECT_TRUE(NewDatabaseDialog().okEnabled) << "a network server's does not";
  NewDbUseProjectClick(false);
  EXPECT_TRUE(NewDatabaseDialog().okEnabled);
}

TEST_F(NewDatabaseDialogTest, WhereTheDialogStartsAndWhatItOffers) {
  QStringList names;
  // Four databases fill the limit, so the request below is refused before the dialog hook runs and
  // dialogs stays 0.
  for (const char* db : {"A", "B", "C", "D"}) AddDatabase(db);
  NewDatabase("local");
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(ui.messages.at(0).title, "File New Warning");
  EXPECT_TRUE(ui.messages.at(0).text.startsWith("A maximum of 4 databases may be open at one time."));

  // Frees one slot, so that the next refusal can come from the missing connection and not from the
  // limit.
  g_aAttachedDbs[0].strName.clear();
  g_bConnected = false;
  NewDatabase("REMOTE");
  EXPECT_EQ(ui.messages.last().text, "Unable to open a remote database.");
  EXPECT_EQ(dialogs, 0);

  g_bConnected = true;
  // Cancel creates nothing, yet the state filled on opening can still be read after NewDatabase
  // returns. The tag is the argument in upper case.
  pressOk = false;
  g_Session.iRemote = 1;
  g_strCurrentDir = QStringLiteral("C:\\DATA");
  NewDatabase("remote");
  EXPECT_EQ(NewDatabaseDialog().tag, "REMOTE");
  EXPECT_EQ(NewDatabaseDialog().directory, "C:\\DATA");
  EXPECT_FALSE(NewDatabaseDialog().buildOffered);
  EXPECT_EQ(NewDatabaseDialog().heightTwips, 1740);

  // With the build offered the form grows from 1740 to 5300 twips. Server kind 1 hides the ODBC
  // part and takes 440 off, giving 4860. Server version 1 withdraws the offer although this flag
  // is still set.
  g_objQLA->m_bCreateNewDB = true;
  NewDatabase("LOCAL");
  EXPECT_TRUE(NewDatabaseDialog().buildOffered);
  EXPECT_EQ(NewDatabaseDialog().heightTwips, 5300);
  EXPECT_TRUE(NewDatabaseDialog().odbcVisible);
  EXPECT_EQ(NewDatabaseDialog().rdbmsNames, (QStringList{"Quorvex", "DB2", "Informix", "RedBrick", "Sybase"}));
  g_Session.iServerKind = 1;
  NewDatabase("LOCAL");
  EXPECT_EQ(NewDatabaseDialog().heightTwips, 4860);
  EXPECT_FALSE(NewDatabaseDialog().odbcVisible);
  g_Session.iServerVersion = 1;
  NewDatabase("LOCAL");
  EXPECT_FALSE(NewDatabaseDialog().buildOffered);

  // While the dialog is open the directory chooser writes its box.
  fill = [](NewDatabaseDialogState&) { RouteChosenDirectory(QString::fromLatin1(kTagFileNew), "D:\\NEW"); };
  NewDatabase("LOCAL");
  EXPECT_EQ(NewDatabaseDialog().directory, "D:\\NEW");
  // The dialog has closed by now, so a directory chosen late must not reach its state.
  RouteChosenDirectory(QString::fromLatin1(kTagFileNew), "E:\\LATER");
  EXPECT_EQ(NewDatabaseDialog().directory, "D:\\NEW");
}

TEST_F(NewDatabaseDialogTest, APlainDatabaseIsCreatedAndAddedUnderTheServersName) {
  AddDatabase("SALES");
  // A name already attached, compared upper-cased, keeps the dialog open.
  fill = [](NewDatabaseDialogState& d) {
    d.directory = "C:\\";
    NewDbNameChanged("sales");
  };
  NewDatabase("LOCAL");
  EXPECT_FALSE(closedByOk);
  EXPECT_EQ(ui.messages.last().text, "sales is already attached");
  EXPECT_TRUE(SentMatching("Call vdl.DBOp").isEmpty());

  On("Call vdl.DBOp('db new', 'C:/Fresh')", ScriptedReply::Log("database file C:\\Fresh.DB exists already\n"));
  fill = [](NewDatabaseDialogState& d) {
    d.directory = "C:\\";
    NewDbNameChanged("Fresh");
  };
  NewDatabase("LOCAL");
  EXPECT_FALSE(closedByOk);
  EXPECT_EQ(ui.messages.last().title, "Error Creating Database");
  EXPECT_EQ(GetDatabaseLocation("FRESH"), "");

  // Takes away the failing reply, which stands first in the rules; the same fill then succeeds.
  rules.erase(rules.begin());
  NewDatabase("LOCAL");
  EXPECT_TRUE(closedByOk);
  EXPECT_EQ(g_strCommand, "Call vdl.DBOp('db new', 'C:/Fresh')");
  // One question over three attempts: neither the refused name nor the failed creation got as far
  // as asking the server for a name.
  EXPECT_EQ(SentMatching("show VDL.DBGETNAME"), QStringList{kDatabaseNameQuestion});
  EXPECT_EQ(GetDatabaseLocation("FRESH"), "LOCAL") << "the server's name, without its line end";
}

TEST_F(NewDatabaseDialogTest, TheRelationalBuildSendsOnceAndKeepsNoPassword) {
  g_objQLA->m_bCreateNewDB = true;
  g_Session.strServerSystem = QStringLiteral("UNIX");
  fill = [](NewDatabaseDialogState& d) {
    d.directory = "/data/builds/";
    NewDbUseProjectClick(true);
    NewDbProjectChanged("Fresh");
    NewDbRdbmsClick("Quorvex");
    // The quote here, and the quote and backslash in the password, are characters that need
    // escaping inside a quoted command argument.
    NewDbSourceClick("Sa'les");
    d.user = "scott";
    d.password = R"(ti'g\er)";
  };
  On("Call vdl.dosqlbld", ScriptedReply::Log("ERROR: cannot connect to data source Sa'les\n"));
  NewDatabase("LOCAL");
  EXPECT_EQ(waits, 1);
  EXPECT_TRUE(closedByOk) << "a failed build closes the dialog too";
  // A failure gives both messages, while the successful run below gives the second alone. The log
  // path is the chosen directory followed by zadmin.log.
  EXPECT_EQ(Messages(), (QStringList{"Error occurred during Quillon Manager build",
                                     "The log file is saved to /data/builds/zadmin.log"}));
  EXPECT_EQ(GetDatabaseLocation("FRESH"), "");
  EXPECT_TRUE(SentMatching("show VDL.DBGETNAME").isEmpty());
  EXPECT_TRUE(NewDatabaseDialog().password.isEmpty());
  // "ti" is the part of the password before its first special character, so this finds the
  // password whether it was escaped or not.
  EXPECT_FALSE(g_strCommand.contains("ti")) << g_strCommand.toStdString();

  rules.erase(rules.begin());
  ui.messages.clear();
  NewDatabase("LOCAL");
  // Counts both attempts: one build command for the failed run and one for this run.
  EXPECT_EQ(SentMatching("Call vdl.dosqlbld").size(), 2);
  EXPECT_EQ(Messages(), QStringList{"The log file is saved to /data/builds/zadmin.log"});
  EXPECT_EQ(GetDatabaseLocation("FRESH"), "LOCAL");
}

}  // namespace
