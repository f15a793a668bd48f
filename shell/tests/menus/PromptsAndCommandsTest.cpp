// The name prompts' checks, the command window's texts and results, the chooser's command
// texts and listings, and the routing of a chosen directory, over a scripted client
// interface: every text letter by letter.
#include "ChooseFileServer.h"
#include "MenusFixture.h"
#include "NamePrompts.h"
#include "frmLTVCmdRules.h"
#include "frmremdirRules.h"

namespace {

// Checks the rules behind the prompts without any window, by calling the accept and cancel
// functions directly. g_NameDialog carries data both ways: a test puts the check flag, and for a
// value the dimension's name, into it, and the accepted text comes back in it. A return of true
// lets the dialog finish and false keeps it open. Because the record is global, it is cleared
// before each test, and again inside a test when an earlier result would hide the next one.
class menus_Prompts : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    ResetNamePromptHooks();
    g_NameDialog = NameDialogResult{};
  }
  void TearDown() override {
    ResetNamePromptHooks();
    MenusTest::TearDown();
  }
};

TEST_F(menus_Prompts, ObjectNameIsCheckedOnlyWhenAskedAndQuotedAsALiteral) {
  g_NameDialog.bCheckExists = 0;
  EXPECT_TRUE(AcceptObjectName("o'ne\\il", "SALES"));
  EXPECT_TRUE(Sent().empty()) << "no check unless checkExists is -1";
  EXPECT_EQ(g_NameDialog.strName, "o'ne\\il");
  EXPECT_EQ(g_NameDialog.strDatabase, "SALES");

  g_NameDialog.bCheckExists = 1;
  EXPECT_TRUE(AcceptObjectName("x", ""));
  EXPECT_TRUE(Sent().empty()) << "only -1 switches the check on";

  // Cleared because the accepted name above is the same one refused below; otherwise the check for
  // an empty name would find the old one.
  g_NameDialog = NameDialogResult{};
  g_NameDialog.bCheckExists = -1;
  AnswerBool(true);
  EXPECT_FALSE(AcceptObjectName("o'ne\\il", "SALES"));
  EXPECT_EQ(Sent(), std::vector<std::string>{"fetch exists('o\\'ne\\\\il')"});
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "The object 'o'ne\\il' already exists.  Please enter a new name.");
  EXPECT_EQ(ui.messages[0].title, "Object Found");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(g_NameDialog.strName, "") << "a refused name stores nothing";

  // A check that fails is not "does not exist".
  AnswerFailure("ERROR: no session\n");
  EXPECT_FALSE(AcceptObjectName("fresh", ""));
  // The log's closing line break is dropped before it is shown as a message.
  EXPECT_EQ(Messages().last(), "ERROR: no session");
  EXPECT_EQ(g_NameDialog.strName, "");

  AnswerBool(false);
  EXPECT_TRUE(AcceptObjectName("fresh", ""));
  EXPECT_EQ(g_NameDialog.strName, "fresh");
  EXPECT_FALSE(g_bDialogCancelled);
}

TEST_F(menus_Prompts, PromptObjectNameKeepsTheCallersDatabaseOnCancel) {
  NamePromptHooks().AttachedDatabases = [] { return QStringList{"SALES", "FIN"}; };
  ObjectNamePrompt shown;
  bool accept = true;
  // Stands in for the window: it keeps the request for inspection and then accepts or cancels as
  // the flag says. It refers to locals of this test, so the hook must not be used after it ends.
  NamePromptHooks().ShowObjectName = [&](const ObjectNamePrompt& p) {
    shown = p;
    // Entry 1 of the list is FIN, the same database the caller passed in, so the index handed to
    // the window is 1 as well.
    if (accept) AcceptObjectName("loader1", p.databases.value(1));
    else CancelObjectName();
  };
  QString database = "FIN";
  EXPECT_EQ(PromptObjectName("Save", "Name:", 0, "old", 16, 0, true, database, -1, 67), "loader1");
  EXPECT_EQ(shown.databaseIndex, 1);
  EXPECT_EQ(shown.defaultName, "old");
  EXPECT_EQ(shown.maxLength, 16);
  EXPECT_EQ(shown.helpContextId, 67);
  EXPECT_EQ(database, "FIN");
  EXPECT_FALSE(g_bDialogCancelled);

  accept = false;
  // The comparison respects letter case, so "sales" doesn't match SALES and the index falls back
  // to 0.
  database = "sales";  // no entry is equal: the first is selected
  EXPECT_EQ(PromptObjectName("", "", 0, "", 16, 0, true, database, -1), "");
  EXPECT_EQ(shown.databaseIndex, 0);
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_EQ(database, "sales") << "Cancel leaves the caller's database alone";

  // This removes ShowObjectName too, so the next prompt has nothing to open.
  ResetNamePromptHooks();
  database = "X";
  EXPECT_EQ(PromptObjectName("", "", 0, "a", 0, -1, true, database, 0), "");
  EXPECT_TRUE(g_bDialogCancelled) << "without a window the prompt answers as cancelled";
  EXPECT_EQ(database, "X");
}

TEST_F(menus_Prompts, DimensionValueRefusesAnExistingValue) {
  g_NameDialog.strName = "language";
  g_NameDialog.bCheckExists = -1;
  // The answers are used in order: first whether the dimension exists, then whether it holds the
  // value. The second question is asked only after a yes to the first.
  AnswerBool(true);   // the dimension exists
  AnswerBool(true);   // and holds the value
  EXPECT_FALSE(AcceptDimensionValue("o'ne\\il"));
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fetch exists('language')", "fetch isvalue(language, 'O\\'NE\\\\IL')"}));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, "'o'ne\\il' already exists. Please enter a new value.");
  EXPECT_EQ(ui.messages[0].title, "Value Exists");
  EXPECT_EQ(g_NameDialog.strValue, "");

  // Only the record of sent texts is emptied; the dimension's name and the check flag stay in
  // g_NameDialog for the second try.
  md.sent.clear();
  AnswerBool(true);
  AnswerBool(false);
  EXPECT_TRUE(AcceptDimensionValue("french"));
  EXPECT_EQ(g_NameDialog.strValue, "french") << "tested in upper case, returned as typed";
  EXPECT_EQ(Sent().back(), "fetch isvalue(language, 'FRENCH')");
  EXPECT_EQ(DimensionValueQuery("language", "french", "o'db"), "isvalue(language, 'FRENCH', 'o\\'db')")
      << "the database's own dimension, its name quoted";
}

TEST_F(menus_Prompts, DimensionValueWithoutItsDimensionOrWithAFailedCheck) {
  g_NameDialog.strName = "tv_sel";
  g_NameDialog.bCheckExists = 0;
  // An old value is planted so that the test can see it being cleared when the dimension doesn't
  // exist. The function still returns true in that case, so the dialog ends with an empty value.
  g_NameDialog.strValue = "stale";
  AnswerBool(false);
  EXPECT_TRUE(AcceptDimensionValue("mine"));
  EXPECT_EQ(g_NameDialog.strValue, "") << "no such dimension: no value, no message";
  EXPECT_TRUE(ui.messages.isEmpty());

  AnswerBool(true);
  EXPECT_TRUE(AcceptDimensionValue("mine"));
  // Two calls were made and each asked only whether the dimension exists, which makes two texts.
  EXPECT_EQ(Sent().size(), 2u) << "no value check unless checkExists is -1";
  EXPECT_EQ(g_NameDialog.strValue, "mine");

  g_NameDialog.bCheckExists = -1;
  // A failure with an empty log has nothing to show, so the general message is used instead; the
  // next failure brings its own text and that is shown.
  AnswerFailure("");
  EXPECT_FALSE(AcceptDimensionValue("mine"));
  EXPECT_EQ(Messages().last(), "Error in Executing Tolvar Command");
  AnswerBool(true);
  AnswerFailure("ERROR: tv_sel is not a dimension\n");
  EXPECT_FALSE(AcceptDimensionValue("mine"));
  EXPECT_EQ(Messages().last(), "ERROR: tv_sel is not a dimension");

  // A dimension name that cannot stand unquoted is never sent.
  md.sent.clear();
  g_NameDialog.strName = "a,b";
  // One answer is enough. The name can be asked about as a quoted literal, but isvalue would need
  // it bare, and the comma prevents that.
  AnswerBool(true);
  EXPECT_FALSE(AcceptDimensionValue("x"));
  EXPECT_EQ(Sent().size(), 1u);

  CancelDimensionValue();
  EXPECT_EQ(g_NameDialog.strValue, "");
}

class menus_CommandWindow : public MenusTest {};

TEST_F(menus_CommandWindow, EveryLineGoesThroughTheDirector) {
  QStringList logs;
  auto append = [&](const QString& log) { logs << log; };
  // The log ends in a bare line feed and reaches the window with CR LF.
  md.replies.push_back(ScriptedReply::Log("a\\b\n"));
  ExecuteCommandText("show 'a\\b'", append);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Call VDL.Director('LOCAL', 'show \\'a\\\\b\\'')"});
  // The command is kept with its backslashes doubled and its quotes as typed. The quotes are
  // escaped only when the text is wrapped in the call to the Director, so the backslashes aren't
  // doubled a second time there.
  EXPECT_EQ(g_strCommand, "show 'a\\\\b'");
  EXPECT_EQ(logs, QStringList{"a\\b\r\n"});

  md.sent.clear();
  logs.clear();
  md.replies.push_back(ScriptedReply::Log("1\n"));
  md.replies.push_back(ScriptedReply::Log("ERROR: unknown program nope\n", 1));
  md.replies.push_back(ScriptedReply::Log(""));
  // The text ends in CR LF, so cutting gives three pieces, the last one empty, and it is sent as
  // well. The failure of the second line doesn't stop the third, and its log still reaches the
  // results.
  ExecuteCommandText("show 1\r\ncall nope\r\n", append);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Call VDL.Director('LOCAL', 'show 1')",
                                              "Call VDL.Director('LOCAL', 'call nope')",
                                              "Call VDL.Director('LOCAL', '')"}));
  EXPECT_EQ(logs, (QStringList{"1\r\n", "ERROR: unknown program nope\r\n", ""}));
  EXPECT_EQ(Messages(), QStringList{"Error in Executing Tolvar Command"}) << "the failed line only";

  md.sent.clear();
  logs.clear();
  // An empty text is one empty piece, not none, so one call still goes out.
  ExecuteCommandText("", append);
  EXPECT_EQ(Sent(), std::vector<std::string>{"Call VDL.Director('LOCAL', '')"});
  EXPECT_EQ(logs, QStringList{""});
}

TEST(menus_CommandResults, KeepTheNewestThirtyThousandCharacters) {
  // The blank line between the two breaks is kept as an empty piece.
  EXPECT_EQ(CommandPieces("a\r\n\r\nb"), (QStringList{"a", "", "b"}));
  EXPECT_EQ(CommandPieces("a\nb"), QStringList{"a\nb"}) << "only CR LF cuts";
  // A line break is added even to an empty log, so the results grow by CR LF with each append.
  EXPECT_EQ(AppendedResults("", ""), "\r\n");
  EXPECT_EQ(AppendedResults("x\r\n", "y"), "x\r\ny\r\n");

  const QString old = QString(29000, 'o');
  const QString log = QString(2000, 'n');
  // Together the texts have 31000 characters, so the oldest 1000 are cut and 28000 of the old ones
  // remain. The closing CR LF isn't counted, and the result is 30002 long.
  const QString r = AppendedResults(old, log);
  EXPECT_EQ(r, QString(28000, 'o') + log + "\r\n");

  // A log of 30001 characters is over the limit by itself: the earlier results go completely, and
  // so does its own first character, the h.
  const QString huge = QString(1, 'h') + QString(30000, 'z');
  EXPECT_EQ(AppendedResults("before", huge), QString(30000, 'z') + "\r\n");
}

TEST(menus_CommandResults, LinkReachesOnlyAnOpenWindow) {
  QString results;
  // Nothing has been offered yet, so the poke is refused.
  EXPECT_FALSE(PokeCommandResult("CMD_RESULT", "txtZOutput", "x"));
  // The pair is one function that writes and one that reads. txtZOutput can only be written and
  // txtLTVResult only be read; the wrong direction or another topic is turned down.
  OfferCommandResultItems(CommandResultItems{[&](const QString& t) { results += t; }, [&] { return results; }});
  EXPECT_TRUE(PokeCommandResult("CMD_RESULT", "txtZOutput", "hello"));
  EXPECT_FALSE(PokeCommandResult("CMD_RESULT", "txtLTVResult", "x")) << "the results are not written";
  EXPECT_FALSE(PokeCommandResult("OTHER", "txtZOutput", "x"));
  EXPECT_EQ(RequestCommandResult("CMD_RESULT", "txtLTVResult"), std::optional<QString>("hello"));
  EXPECT_EQ(RequestCommandResult("CMD_RESULT", "txtZOutput"), std::nullopt);
  // Withdrawing the items is also needed for the test itself: both functions refer to the local
  // results, which is gone when the test ends.
  OfferCommandResultItems(std::nullopt);
  EXPECT_FALSE(PokeCommandResult("CMD_RESULT", "txtZOutput", "x"));
  EXPECT_EQ(RequestCommandResult("CMD_RESULT", "txtLTVResult"), std::nullopt);
}

class menus_ChooserCommands : public MenusTest {};

TEST_F(menus_ChooserCommands, TextsQuoteTheirPathsAtTheirLevel) {
  // An empty path means the root, and backslashes in a path become forward slashes, so only quotes
  // are left to escape.
  EXPECT_EQ(DirectoryListingCommand(""), "call rvu.GetRemFiles('/', 'DIRECTORY')");
  // The quote stands behind two backslashes here because this text is still to be wrapped in a
  // call to the Director, which escapes quotes but leaves backslashes alone.
  EXPECT_EQ(DirectoryListingCommand("c:\\o'k"), "call rvu.GetRemFiles('c:/o\\\\'k', 'DIRECTORY')");
  EXPECT_EQ(FileListingCommand("c:\\data", "*.db"), "call rvu.GetRemFiles('c:/data' '*.db')");
  EXPECT_EQ(FileListingCommand("/home/u", "*.DB, *.db"), "call rvu.GetRemFiles('/home/u' '*.DB, *.db')");
  EXPECT_EQ(ChdirCommand("c:\\a b\\it's"), "chdir 'c:/a b/it\\\\'s'");
  // A query is fetched directly and not wrapped again, so one backslash before the quote is
  // enough. The flag selects DIR or exists as the thing asked.
  EXPECT_EQ(FileQuery("c:/it's/a.db", true), "filequery('c:/it\\'s/a.db', DIR)");
  // Unlike the commands above, the query keeps a backslash in the path and doubles it.
  EXPECT_EQ(FileQuery("/x\\y", false), "filequery('/x\\\\y', exists)");

  // On the wire the Director adds its own level.
  md.replies.push_back(ScriptedReply::Log(""));
  md.replies.push_back(ScriptedReply::Log(""));
  // Changing the directory sends two commands, the second to set the drives again, so two empty
  // logs are queued. On the wire the quote in it's has three backslashes: two from the command
  // text and one from the wrapping.
  ServerChdir("c:\\it's");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Call VDL.Director('LOCAL', 'chdir \\'c:/it\\\\\\'s\\'')",
                                              "Call VDL.Director('LOCAL', 'call vdl.setdrives')"}));
}

TEST_F(menus_ChooserCommands, ListingsReadTheirRowsOrShowTheLog) {
  // The reply has one row per directory on the path, holding its name and its depth: "/" at 0,
  // home at 1, u at 2.
  ScriptedBlock block;
  block.edges.push_back(ScriptedEdge{"ITEM", {"/", "home", "u"}});
  block.fieldTypes = {7, 4};
  block.rows = {{ScriptedCell::Str("/"), ScriptedCell::Long(0)},
                {ScriptedCell::Str("home"), ScriptedCell::Long(1)},
                {ScriptedCell::Str("u"), ScriptedCell::Long(2)}};
  md.replies.push_back(ScriptedReply::Data(block));
  QList<DirectoryRow> rows;
  ASSERT_TRUE(ListRemoteDirectory("/home/u", rows));
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[2].name, "u");
  EXPECT_EQ(rows[2].level, 2);

  md.replies.push_back(ScriptedReply::Log("ERROR: there is no directory /x\n"));
  // A log in place of data means failure. The list still holds the three rows of the earlier call,
  // so a caller must go by the return value and not by whether rows are present.
  EXPECT_FALSE(ListRemoteDirectory("/x", rows));
  EXPECT_EQ(rows.size(), 3) << "the rows are kept";
  ASSERT_EQ(ui.messages.size(), 1);
  // Here the log is shown as it came, with its closing line break; the name prompts cut it off.
  EXPECT_EQ(ui.messages[0].text, "ERROR: there is no directory /x\n");
  EXPECT_EQ(ui.messages[0].title, "");
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);

  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::List("DRIVE", {"C:\\", "d:\\"})));
  // Drive names are returned in lower case, whatever case the server uses.
  EXPECT_EQ(ServerDrives(), (QStringList{"c:\\", "d:\\"}));

  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(true))));
  EXPECT_EQ(AskRemotePath("c:/data", true), PathAnswer::Yes);
  md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(false))));
  EXPECT_EQ(AskRemotePath("c:/a.db", false), PathAnswer::No);
  md.replies.push_back(ScriptedReply::Log("ERROR: there is no drive E:\n", 1));
  // A question the server could not answer is kept apart from No, so a caller can tell a drive
  // that isn't there from a file that isn't there.
  EXPECT_EQ(AskRemotePath("e:/a.db", false), PathAnswer::Failed);
  EXPECT_EQ(Sent().back(), "fetch filequery('e:/a.db', exists)");
}

// Tags are compared exactly. FILE_NEW goes to the new database and DIR_DUZUZ to neither target;
// the other tags tried, the empty one and the lower-case file_new among them, go to the export
// directory. The current directory is set in each case.
TEST(menus_DirectoryRouting, TheTagAloneDecidesTheTarget) {
  struct Case {
    const char* tag;
    const char* newDb;
    const char* exportDir;
  } cases[] = {
      {"FILE_NEW", "d", ""},
      {"IMPORT_JXF", "", "d"},
      {"ANYTHING", "", "d"},
      {"", "", "d"},
      {"DIR_DUZUZ", "", ""},
      {"file_new", "", "d"},
  };
  for (const Case& c : cases) {
    QString newDb, exportDir;
    // The hooks write into locals of this pass and are assigned again on the next one.
    DirectoryTargetHooks().SetNewDatabaseDirectory = [&](const QString& d) { newDb = d; };
    DirectoryTargetHooks().SetExportDirectory = [&](const QString& d) { exportDir = d; };
    // A different text is put in first, so finding "d" afterwards proves that this call wrote it,
    // even for the tag that reaches neither target.
    g_strCurrentDir = "before";
    RouteChosenDirectory(c.tag, "d");
    EXPECT_EQ(newDb, c.newDb) << c.tag;
    EXPECT_EQ(exportDir, c.exportDir) << c.tag;
    EXPECT_EQ(g_strCurrentDir, "d") << c.tag;
  }
  // The last pass left hooks that refer to variables already gone, so they are emptied before
  // other code can call them.
  DirectoryTargetHooks() = DirectoryTargets{};
}

}  // namespace
