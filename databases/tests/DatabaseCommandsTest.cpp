// Attach, detach and save all against a scripted server, and disconnecting.
#include "DatabaseCommands.h"
#include "BrowserFixture.h"
#include "Disconnect.h"
#include "EndSession.h"
#include "SqlConnections.h"

namespace {

// Builds the reply to a db open that worked. The order of the blocks matters: the server's name
// for the database, the number of objects whose names clash, and the version mark, where NOK leads
// to a question and OK does not.
ScriptedReply Opened(const std::string& name, int clashes, const std::string& version) {
  ScriptedReply r;
  r.blocks.push_back(ScriptedBlock::Scalar(ScriptedCell::Str(name)));
  r.blocks.push_back(ScriptedBlock::Scalar(ScriptedCell::Long(clashes)));
  r.blocks.push_back(ScriptedBlock::Scalar(ScriptedCell::Str(version)));
  return r;
}

// Hooks stand in for the dialogs, record how they were called and answer from the members, which a
// test sets before it attaches. An empty chosen acts as a cancelled file dialog, and an empty
// typed as a cancelled password dialog.
class Attach : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    BrowserHooks().ChooseFile = [this](const QString&, const QString& title, const QString& filter, unsigned flags,
                                       const QString& mode) {
      chooserCalls << (title + "|" + filter + "|" + QString::number(flags, 16) + "|" + mode);
      return chosen;
    };
    BrowserHooks().ShowPasswordDialog = [this] {
      // The dialog and the attach talk through two globals: the path comes in by
      // g_strPasswordDatabase and the password goes out by g_strDbPassword. The path is noted here
      // because it is cleared again by the end of the attach.
      shownFor << g_strPasswordDatabase;
      g_strDbPassword = typed.isEmpty() ? QString() : typed.takeFirst();
    };
    BrowserHooks().SetToolButtonEnabled = [this](int i, bool on) { buttons[i] = on; };
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"product"}}};
  }

  // The db open texts, with the passwords they carried.
  QStringList Opens() const { return SentMatching("ifcopy=no;call vdl.dbop('db open'"); }

  QString chosen = QStringLiteral("C:\\DATA\\sales.db");
  QStringList chooserCalls;
  QStringList typed;
  QStringList shownFor;
  std::map<int, bool> buttons;
};

}  // namespace

TEST_F(Attach, APasswordWrongThenRightAttachesAndLeavesNoPasswordBehind) {
  int opens = 0;
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), [&](const QString& text) {
    ++opens;
    return text.endsWith("'Right.One')") ? Opened("SALES", 0, "OK") : ScriptedReply::Log("PASSWORD");
  });
  typed = {"Wrong", "Right.One"};
  AttachDatabase();
  EXPECT_EQ(chooserCalls, (QStringList{"Attach Database|Database (*.DB)|*.DB|All Files (*.*)|*.*|1004|"}));
  // The first open carries an empty password, so a database without one needs no dialog. Each
  // PASSWORD reply then brings up the dialog, which makes three opens and two dialogs. The path's
  // backslashes have become slashes in the commands and in the name the dialog gets.
  EXPECT_EQ(Opens(), (QStringList{"ifcopy=no;call vdl.dbop('db open', 'C:/DATA/sales.db','')",
                                  "ifcopy=no;call vdl.dbop('db open', 'C:/DATA/sales.db','Wrong')",
                                  "ifcopy=no;call vdl.dbop('db open', 'C:/DATA/sales.db','Right.One')"}));
  EXPECT_EQ(shownFor, (QStringList{"C:/DATA/sales.db", "C:/DATA/sales.db"}));
  EXPECT_EQ(SentMatching("CALL VDL.DBATTACH"), (QStringList{"CALL VDL.DBATTACH ('SALES')"}));
  EXPECT_EQ(g_aAttachedDbs[0].strName, "SALES");
  EXPECT_EQ(g_aAttachedDbs[0].strLocation, "REMOTE");
  EXPECT_GE(IndexOf("\\SALES\\Dimension\\product"), 0);
  // These globals outlive the attach, so the password has to be gone from its own variable and
  // from the text of the last command as well.
  EXPECT_TRUE(g_strDbPassword.isEmpty());
  EXPECT_TRUE(g_strPasswordDatabase.isEmpty());
  EXPECT_FALSE(g_strCommand.contains("Right.One"));
  EXPECT_TRUE(buttons[2]);
  EXPECT_EQ(ui.busyLevel, 0);
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Attach, ThePasswordDialogEndsTheAttachWhenCancelledOrAfterTwoWrongPasswords) {
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), ScriptedReply::Log("PASSWORD"));
  typed = {};  // Cancel
  // Cancelling ends the attach quietly after a single open. The message further down appears only
  // once both typed passwords have been refused.
  AttachDatabase();
  EXPECT_EQ(Opens().size(), 1);
  EXPECT_TRUE(ui.messages.isEmpty());

  md.sent.clear();
  typed = {"One", "Two"};
  AttachDatabase();
  EXPECT_EQ(Opens().size(), 3);  // the empty password, then both typed ones
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            "You need to supply the correct password in order to access the C:/DATA/sales.db database.");
  EXPECT_EQ(ui.messages[0].title, "Password Error");
  EXPECT_TRUE(SentMatching("CALL VDL.DBATTACH").isEmpty());
  EXPECT_EQ(items.ListCount(), 0);
}

TEST_F(Attach, QuestionsForClashesAndAnEarlierVersion) {
  struct Case {
    int clashes;
    const char* version;
    QList<MsgAnswer> answers;
    int questions;
    bool attached;
  };
  const Case cases[] = {
      {0, "OK", {}, 0, true},
      {3, "NOK", {MsgAnswer::Yes, MsgAnswer::Yes}, 2, true},
      {3, "NOK", {MsgAnswer::No}, 1, false},   // a No to the first skips the second
      {0, "NOK", {MsgAnswer::No}, 1, false},
  };
  for (const Case& c : cases) {
    // Each case starts from empty tables. SALES left over from an attached case would be refused
    // as already attached, and no question would be asked.
    ResetConnectionTables();
    items.Clear();
    md.sent.clear();
    ui.messages.clear();
    ui.answers = c.answers;
    On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), Opened("SALES", c.clashes, c.version));
    AttachDatabase();
    EXPECT_EQ(ui.messages.size(), c.questions) << c.clashes << c.version;
    EXPECT_EQ(!SentMatching("CALL VDL.DBATTACH").isEmpty(), c.attached) << c.clashes << c.version;
    if (!c.attached) {
      // The server already has the database open when the questions are asked, so a No has to
      // close it again, under the name the server returned and not the file's path.
      EXPECT_EQ(SentMatching("Call vdl.dbop('DB CLOSE'"), (QStringList{"Call vdl.dbop('DB CLOSE', 'SALES')"}));
      EXPECT_EQ(items.ListCount(), 0);
    }
  }
  ResetConnectionTables();
  items.Clear();
  ui.messages.clear();
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), Opened("SALES", 3, "NOK"));
  AttachDatabase();
  ASSERT_EQ(ui.messages.size(), 2);
  EXPECT_EQ(ui.messages[0].text,
            "The database C:/DATA/sales.db has 3 object(s) with the same name as objects in other databases.  Open "
            "it anyway?");
  EXPECT_EQ(ui.messages[0].title, "Tolvar Version Warning");
  EXPECT_EQ(ui.messages[1].title, "Open Database Warning");
}

TEST_F(Attach, RefusalsBeforeAnythingIsSent) {
  // Four attached: the limit message names the count and no dialog opens.
  for (const char* n : {"A", "B", "C", "D"}) AddDatabase(QString::fromLatin1(n));
  md.sent.clear();
  AttachDatabase();
  EXPECT_TRUE(chooserCalls.isEmpty());
  EXPECT_TRUE(md.sent.empty());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.startsWith("A maximum of 4 databases may be open at one time."));

  // A cancelled file dialog: nothing sent, the menus as they were.
  DetachDatabase(QStringLiteral("D"));
  // Detaching D sends commands of its own, which have to be cleared before the checks that nothing
  // is sent. It also frees the slot without which the later attaches would stop at the limit.
  md.sent.clear();
  chosen.clear();
  int disabled = 0;
  BrowserHooks().DisableMainMenus = [&] { ++disabled; };
  AttachDatabase();
  EXPECT_TRUE(md.sent.empty());
  EXPECT_EQ(disabled, 0);

  // The same base name as an attached database (upper-cased off UNIX) is refused unsent.
  chosen = QStringLiteral("/other/dir/c.db");
  AttachDatabase();
  EXPECT_TRUE(Opens().isEmpty());
  EXPECT_EQ(ui.messages.last().text, "C is already attached");
  EXPECT_EQ(ui.busyLevel, 0);

  g_Session.strServerSystem = QStringLiteral("UNIX");
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), Opened("c", 0, "OK"));
  AttachDatabase();
  EXPECT_EQ(Opens().size(), 1);  // c is not C on a UNIX server
}

TEST_F(Attach, AnOpenErrorIsShownAndThePathClosedAndAFailedExecuteStops) {
  chosen = QStringLiteral("C:\\DATA\\it's.db");
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), ScriptedReply::Log("ERROR: not a Tolvar database"));
  AttachDatabase();
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].title, "File Open Error");
  // The failed open returned no database name, so the close has to use the path, with its
  // apostrophe escaped.
  EXPECT_EQ(SentMatching("Call vdl.dbop('DB CLOSE'"), (QStringList{"Call vdl.dbop('DB CLOSE', 'C:/DATA/it\\'s.db')"}));

  md.sent.clear();
  ui.messages.clear();
  chosen = QStringLiteral("C:\\DATA\\x.db");
  // This reply carries neither blocks nor an error text, so there is nothing to show but a general
  // message, and the attach has to stop before it reads a name from it.
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), ScriptedReply::Log("", 1));  // not run, no log
  AttachDatabase();
  EXPECT_EQ(Messages(), (QStringList{"Error in Executing Tolvar Command"}));
  EXPECT_TRUE(SentMatching("CALL VDL.DBATTACH").isEmpty());
  EXPECT_EQ(g_aAttachedDbs[0].strName, "");
  EXPECT_EQ(ui.busyLevel, 0);
}

TEST_F(Attach, TheNetworkVariantUsesTheServerChooserAndItsOwnTexts) {
  g_Session.iRemote = 1;
  chosen = QStringLiteral("/srv/olap/sales.db");
  On(QStringLiteral("ifcopy=no;call vdl.dbop('db open'"), Opened("SALES", 2, "OK"));
  ui.answers = {MsgAnswer::No};
  AttachDatabase();
  // With iRemote set, the file is picked by a different call: no flags, a mode text, and no entry
  // for all files in the filter.
  EXPECT_EQ(chooserCalls, (QStringList{"Attach Database|Database (*.DB)|*.DB|0|OPEN_DATABASE_FILE"}));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].title, "Open Database Warning");
  // Texts are compared as sent, and this path spells the command DBOp where the local one has
  // dbop, so the two checks can't share a string.
  EXPECT_EQ(SentMatching("Call vdl.DBOp('DB CLOSE'"), (QStringList{"Call vdl.DBOp('DB CLOSE', 'SALES')"}));
}

TEST_F(Attach, DetachDialogPreselectsAndAsksForEachInListOrder) {
  for (const char* n : {"A", "B", "C"}) AddDatabase(QString::fromLatin1(n));
  items.SetListIndex(IndexOf("\\B\\Dimension"));
  QStringList offered;
  QList<int> preselected;
  // The hook plays the whole dialog: it notes what was offered and then calls what OK would call,
  // all before ShowDetachDialog returns. The selected folder lies in B, hence position 1.
  BrowserHooks().ShowDetachDialog = [&](const QStringList& names, const QList<int>& selected) {
    offered = names;
    preselected = selected;
    DetachSelectedDatabases(QStringList{"A", "B", "C"});  // the user's choice, then OK
  };
  // One answer for each question, in list order. The No in the middle keeps B and must not stop
  // the question for C.
  ui.answers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes};
  ShowDetachDialog();
  EXPECT_EQ(offered, (QStringList{"A", "B", "C"}));
  EXPECT_EQ(preselected, (QList<int>{1}));
  EXPECT_EQ(Messages(), (QStringList{"Detach database A?", "Detach database B?", "Detach database C?"}));
  QStringList left;
  EXPECT_EQ(GetAttachedDatabases(left), 1);
  EXPECT_EQ(left, (QStringList{"B"}));
  EXPECT_TRUE(buttons[2]);

  items.SetListIndex(-1);
  g_aAttachedDbs[0].strName = QString();  // slot 0 free: the selection names no database
  ShowDetachDialog();
  // The 0 is a position in the offered list and not a slot number: B, the one database left, is
  // still in slot 1.
  EXPECT_EQ(preselected, (QList<int>{0}));
}

TEST_F(Attach, SaveAllShowsOnlyAFailure) {
  SaveAllDatabases();
  EXPECT_EQ(SentMatching("call vdl.DBOp"), (QStringList{"call vdl.DBOp('db save')"}));
  EXPECT_TRUE(ui.messages.isEmpty());
  // The status line is set before the save and switched off after it. This is checked before the
  // second save, which would add to the list.
  EXPECT_EQ(ui.statuses, (QStringList{"Saving...", "OFF"}));
  On(QStringLiteral("call vdl.DBOp('db save')"), ScriptedReply::Log("ERROR: disk full"));
  SaveAllDatabases();
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].title, "File Save Error");
}

namespace {

// Starts each test with three attached databases and an empty record of sent commands, so whatever
// is recorded comes from the disconnect. The wait for the server's end is answered at once, and
// counters take the place of unloading the browser and ending the program.
class Disconnecting : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ResetEndSessionHooks();
    EndSessionHooks().WaitForServerEnd = [](int) { return true; };
    BrowserHooks().UnloadBrowser = [this] { ++unloaded; };
    BrowserHooks().EndProgram = [this] { ++ended; };
    for (const char* n : {"A", "B", "C"}) AddDatabase(QString::fromLatin1(n));
    md.sent.clear();
  }
  void TearDown() override {
    // The end-session hooks are not part of the base fixture's own reset here, so they are put
    // back first and don't carry over into the next test.
    ResetEndSessionHooks();
    BrowserTest::TearDown();
  }
  int unloaded = 0;
  int ended = 0;
};

}  // namespace

TEST_F(Disconnecting, ARefusingEditorOnTheSecondDatabaseStopsAfterTheFirst) {
  g_aEditorSlots[1] = EditorSlot{"B", "REPORT", -1, "LOCAL"};
  ChildWindowHooks().Count = [] { return 1; };
  ChildWindowHooks().Info = [](int) { return ChildWindowInfo{true, "1", "EDITOR"}; };
  ChildWindowHooks().Unload = [](int) { g_bDialogCancelled = true; };
  // True means that the disconnect was stopped. A is already detached by then and is not attached
  // again, B refuses, and C is never reached, so the user stays connected with two databases.
  EXPECT_TRUE(Disconnect());
  QStringList left;
  GetAttachedDatabases(left);
  EXPECT_EQ(left, (QStringList{"B", "C"}));
  EXPECT_TRUE(g_bConnected);
  EXPECT_EQ(unloaded, 0);
  EXPECT_TRUE(SentMatching("fetch").isEmpty());  // the session was not ended
}

TEST_F(Disconnecting, EveryDatabaseAndEveryRelationalConnectionIsClosed) {
  // A source left open while none is current is closed too.
  g_aSqlConnections.assign(2, SqlConnection{});
  g_aSqlConnections[1].strDsn = QStringLiteral("Sales");
  g_aSqlDatabases.resize(2);
  // With no current connection, the one in slot 1 can be found only by going through the table.
  // Slot 0 has no source name and causes no command, so a single disconnect is expected.
  g_iCurrentSqlConnection = -1;
  SetViewChecked(BrowserView::UserVisible, false);
  SetViewChecked(BrowserView::SearchResults, true);
  EXPECT_FALSE(Disconnect());
  EXPECT_TRUE(IsViewChecked(BrowserView::UserVisible));
  EXPECT_EQ(SentMatching("upd "), (QStringList{"upd A", "upd B", "upd C"}));
  EXPECT_EQ(SentMatching("fetch TV_SQLDISCNCT").size(), 1);
  EXPECT_EQ(g_aSqlConnections[1].strDsn, "");
  EXPECT_FALSE(g_bConnected);
  EXPECT_EQ(unloaded, 1);
  EXPECT_EQ(g_frmBrowser, nullptr);
  QStringList left;
  EXPECT_EQ(GetAttachedDatabases(left), 0);
}

TEST_F(Disconnecting, TheFinancialApplicationModeSendsItsMessagesAndEnds) {
  g_strAppType = QStringLiteral("ORV");
  // In this mode the disconnect sends its two message commands in place of the updates and ends
  // the program.
  g_bGeneralMode = false;
  EXPECT_FALSE(Disconnect());
  EXPECT_EQ(SentMatching("limit"), (QStringList{"limit lc.msg to 'SUCCESS' 'REFRESH'"}));
  EXPECT_EQ(SentMatching("lc.message"), (QStringList{"lc.message = 'YES'"}));
  EXPECT_TRUE(SentMatching("upd").isEmpty());
  EXPECT_EQ(ended, 1);

  ended = 0;
  // The first disconnect is over, so the state is set back to connected for a second run. The
  // refusing editor now has to stop it before either command goes out.
  g_bConnected = true;
  md.sent.clear();
  g_aEditorSlots[1] = EditorSlot{"A", "REPORT", -1, "LOCAL"};
  ChildWindowHooks().Count = [] { return 1; };
  ChildWindowHooks().Info = [](int) { return ChildWindowInfo{true, "1", "EDITOR"}; };
  ChildWindowHooks().Unload = [](int) { g_bDialogCancelled = true; };
  EXPECT_TRUE(Disconnect());
  EXPECT_TRUE(md.sent.empty());
  EXPECT_EQ(ended, 0);
}

TEST_F(Disconnecting, ConfirmDisconnectAsksFirst) {
  ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(ConfirmDisconnect());
  EXPECT_TRUE(g_bConnected);
  EXPECT_TRUE(md.sent.empty());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "Do you really want to disconnect ?");
  EXPECT_EQ(ui.messages[0].title, "Disconnecting...");
}
