// The database setup, languages, saved selections, default relations and the shutdown
// program, run in this process against SALES (DictionaryFixture.h) and a TVADMIN in the home.
#include <sqlite3.h>

#include "AdminDatabase.h"
#include "DictionaryFixture.h"

namespace divoze {
namespace {

// Sends command text to the in-process server and checks what comes back: the outcome, the log,
// and the blocks of edges and rows in each reply. SetUp builds the dictionary databases first,
// then creates TVADMIN and attaches it to the session, because the commands of SYSTEM scope need
// it. Ok and Refused both expect outcome 0, so the log alone tells success from refusal. Edge and
// Fields turn a reply into plain strings for comparison. Within a test the order of commands
// matters, since later checks build on what earlier commands left; between tests nothing carries
// over, because each gets its own home directory.
class server_SetupRooms : public DictionaryFixture {
 protected:
  void SetUp() override {
    DictionaryFixture::SetUp();
    // The bare file name lands in the home directory; the restart test relies on that when it
    // looks for home/TVADMIN.DB.
    ASSERT_EQ(Run("dtb create 'TVADMIN.DB'").log, "");
    AttachAdmin(*session);
  }
  // A read-only attach is enough here: the tests still change system state through it, and several
  // sessions can hold it this way side by side. ASSERT needs a void function and leaves just this
  // helper when it fails.
  void AttachAdmin(Session& s) { ASSERT_EQ(RunIn(s, "dtb attach 'TVADMIN.DB' ro").log, ""); }

  // A Director command that must succeed.
  wire::Reply Ok(const std::string& command) {
    wire::Reply r = D(command);
    // EXPECT rather than ASSERT, because the function returns a value; a failure is recorded with
    // its command and the caller still gets the reply.
    EXPECT_EQ(r.outcome, 0) << command;
    EXPECT_EQ(r.log, "") << command;
    return r;
  }
  // One that the library refuses: its message is the log, the outcome 0.
  std::string Refused(const std::string& command) {
    wire::Reply r = D(command);
    EXPECT_EQ(r.outcome, 0) << command;
    EXPECT_NE(r.log, "") << command;
    return r.log;
  }
  // The marker "<no edge>" keeps a missing block or edge apart from an edge without values, so
  // comparing with an empty vector passes only if the edge is really there.
  static std::vector<std::string> Edge(const wire::Reply& r, std::size_t block = 0) {
    return r.blocks.size() > block && !r.blocks[block].edges.empty() ? r.blocks[block].edges[0].values
                                                                     : std::vector<std::string>{"<no edge>"};
  }
  // Reads the first row of the first block. A missing block or row throws from at(), which fails
  // the test. Only the text of a cell is taken, so tests that care about a Boolean or a number
  // compare the typed cell instead.
  static std::vector<std::string> Fields(const wire::Reply& r) {
    std::vector<std::string> out;
    for (const wire::Value& v : r.blocks.at(0).rows.at(0).cells) out.push_back(v.na ? "NA" : v.text);
    return out;
  }
  // The tests index into the eleven fields, which come back in the order SETPROP takes them: 0
  // attach order, 1 autoattach, 2 description, 3 language dimension, 4 path, 9 access mode, 10
  // user data.
  std::vector<std::string> Properties() { return Fields(Ok("call vdl.DBMntProp('GETPROP','SALES')")); }
  // What GETPROP reports as the path while none has been set.
  std::string SalesPath() const { return (root / "home" / "SALES.DB").string(); }
};

TEST_F(server_SetupRooms, InstallMakesItsObjectsAndUninstallTakesThemWithWhatTheDatabaseKept) {
  // The second part of a LIST row tells whether the database is installed: 0 before, -1 after.
  EXPECT_EQ(Rows(Ok("call vdl.DBMntProp('LIST')")), (std::vector<std::string>{"SALES,0"}));
  EXPECT_NE(Refused("call vdl.DBMntProp('GETPROP','SALES')").find("not installed"), std::string::npos);

  // The lower-case name finds SALES. The reply names each object the install made, with its kind.
  EXPECT_EQ(Rows(Ok("call vdl.DBInst('sales')")), (std::vector<std::string>{"TV_LANGUAGE,DIMENSION"}));
  EXPECT_EQ(Rows(Ok("call vdl.DBMntProp('LIST')")), (std::vector<std::string>{"SALES,-1"}));
  // Right after an install two fields are filled: the language dimension just made, and the path,
  // which is the place of the file itself.
  EXPECT_EQ(Properties(), (std::vector<std::string>{"NA", "NA", "NA", "TV_LANGUAGE", SalesPath(), "NA", "NA", "NA",
                                                     "NA", "NA", "NA"}));
  // A second install makes nothing.
  EXPECT_NE(Refused("call vdl.DBInst('SALES')").find("installed already"), std::string::npos);
  EXPECT_NE(Refused("call vdl.DBInst('TVADMIN')"), "");

  // What uninstall takes along: a selection, a hierarchy, the properties.
  Ok("call vdl.DBMntProp('SETPROP','SALES',3,Yes,'Sales',NA,NA,NA,NA,NA,NA,'RO',No)");
  Ok("call vdl.SelMnt('NEW_SEL','SALES','product', NA, 'BEST')");
  // Written straight into the store, so the uninstall has a hierarchy to remove along with the
  // selection and the properties.
  Sales().PutHierarchy("product", "STANDARD", "", true);
  EXPECT_EQ(Rows(Ok("call vdl.DBUnInst('SALES')")), (std::vector<std::string>{"TV_LANGUAGE"}));
  EXPECT_EQ(Rows(Ok("call vdl.DBMntProp('LIST')")), (std::vector<std::string>{"SALES,0"}));
  EXPECT_FALSE(Sales().KindOf("TV_LANGUAGE"));
  // The product dimension belongs to SALES itself and outlives the uninstall, so its id can still
  // be used to ask whether a selection or hierarchy hangs on it.
  const store::ObjectId product = Sales().Object("product")->id;
  EXPECT_TRUE(Sales().Selections(product).empty());
  EXPECT_TRUE(Sales().Hierarchies(product).empty());
  EXPECT_NE(Refused("call vdl.DBUnInst('SALES')"), "");
  // GETPROP is refused while SALES is not installed, so it takes a second install to see that the
  // attach order 3 set above was deleted and not just out of reach.
  Ok("call vdl.DBInst('SALES')");
  EXPECT_EQ(Properties()[0], "NA") << "the old properties went with the uninstall";

  // An uninstall the store refuses (a user object has the install's dimension) keeps all.
  Ok("call db.Define('SALES', 'captions', 'VARIABLE', 'TEXT <TV_LANGUAGE>')");
  // captions is dimensioned by TV_LANGUAGE, so that dimension cannot go. The -1 afterwards shows
  // that SALES still counts as installed.
  EXPECT_NE(Refused("call vdl.DBUnInst('SALES')"), "");
  EXPECT_EQ(Rows(Ok("call vdl.DBMntProp('LIST')")), (std::vector<std::string>{"SALES,-1"}));
}

TEST_F(server_SetupRooms, PropertiesKeepTheirValuesAndRefuseAValueOfTheWrongForm) {
  Ok("call vdl.DBInst('SALES')");
  // The command as the Director runs it (D quotes it for the Director's own level).
  Ok("call vdl.DBMntProp('SETPROP','SALES',2,Yes,'It\\'s C:\\\\data caf\xc3\xa9','TV_LANGUAGE','/x/S.DB',"
     "'pre',NA,NA,'post',NA,No)");
  // Two levels of escaping have been undone here: C++ turns the source into It\'s C:\\data, and
  // the command language reads that as It's C:\data. Yes comes back as YES.
  EXPECT_EQ(Properties(), (std::vector<std::string>{"2", "YES", "It's C:\\data caf\xc3\xa9", "TV_LANGUAGE", "/x/S.DB",
                                                     "pre", "NA", "NA", "post", "NA", "NO"}));
  // Fields looks at the text alone, so the types need a loop of their own; even the attach order 2
  // and the NA fields must arrive as String.
  const wire::Reply typed = D("call vdl.DBMntProp('GETPROP','SALES')");
  for (const wire::Value& v : typed.blocks.at(0).rows.at(0).cells)
    EXPECT_EQ(v.type, wire::FieldType::String) << "every field a text";

  const std::string before = "call vdl.DBMntProp('SETPROP','SALES',";
  // Each list spoils one thing, and none starts with 2, so an attach order written before the
  // refusal would show up in the check below.
  for (const char* values : {
           "'two',Yes,NA,NA,NA,NA,NA,NA,NA,NA,NA",    // attach order not a number
           "1.5,Yes,NA,NA,NA,NA,NA,NA,NA,NA,NA",      // nor a whole one
           "1,'maybe',NA,NA,NA,NA,NA,NA,NA,NA,NA",    // autoattach not yes/no
           "1,Yes,5,NA,NA,NA,NA,NA,NA,NA,NA",         // description not a text
           "1,Yes,NA,NA,NA,NA,NA,NA,NA,'RX',NA",      // read-only mode
           "1,Yes,NA,NA,NA,NA,NA,NA,NA,NA,'often'",   // user data
           "1,Yes,NA,NA,NA,NA,NA,NA,NA,NA",           // one value short
           "1);dtb detach SALES;call x(1,Yes,NA,NA,NA,NA,NA,NA,NA,NA,NA",  // a statement of its own
       }) {
    Refused(before + values + ")");
    EXPECT_EQ(Properties()[0], "2") << values;
    // SALES still being attached shows that the detach inside the last list was not run as a
    // statement.
    EXPECT_NE(session->databases().Find("SALES"), nullptr) << values;
  }
  // NA clears a stored value: the path falls back from /x/S.DB to where the file is, and the
  // language dimension set earlier is gone. The mode is accepted in lower case and kept as RW.
  Ok(before + "NA,NA,NA,NA,NA,NA,NA,NA,NA,'rw',NA)");
  EXPECT_EQ(Properties(), (std::vector<std::string>{"NA", "NA", "NA", "NA", SalesPath(), "NA", "NA", "NA", "NA", "RW",
                                                     "NA"}));

  EXPECT_EQ(Value(Run("fetch VDL.VLDLANGDIM ('TV_LANGUAGE', 'SALES')")), wire::Value::Bool(true));
  EXPECT_EQ(Value(Run("fetch VDL.VLDLANGDIM ('product', 'sales')")), wire::Value::Bool(true));
  // month is a dimension of SALES as well, so being a dimension is not enough to qualify. An
  // unknown database answers false here and not with an error.
  for (const char* q : {"('month', 'SALES')", "('units', 'SALES')", "('', 'SALES')", "('product', 'NOWHERE')"})
    EXPECT_EQ(Value(Run(std::string("fetch VDL.VLDLANGDIM ") + q)), wire::Value::Bool(false)) << q;
}

TEST_F(server_SetupRooms, DatabaseStateLastsOnceUpdatedAndMovesWithTheFile) {
  Ok("call vdl.DBInst('SALES')");
  Ok("call vdl.DBMntProp('SETPROP','SALES',1,Yes,'kept','TV_LANGUAGE',NA,NA,NA,NA,NA,NA,NA)");
  Ok("call vdl.LangMnt('DATABASE','ADD','FRENCH',NA, 'SALES')");
  Ok("call vdl.LangMnt('DATABASE','CURLANG', na,'french', 'SALES')");
  // The number NEW_SEL hands out identifies the selection from here on, both as the TV_SEL value
  // in the assignments and as an argument of SAVE_SEL.
  const int n = Value(Ok("call vdl.SelMnt('NEW_SEL','SALES','product', NA, 'BEST')")).integer;
  ASSERT_EQ(Run("TV_SELVALUE(TV_SEL " + std::to_string(n) + ")='Tents\nCanoes'").log, "");
  ASSERT_EQ(Run("TV_SELLANGSCRIPT(TV_SEL " + std::to_string(n) + ")='two'").log, "");
  // SAVE_SEL picks up the two texts assigned just before, so those assignments have to come first.
  Ok("call vdl.SelMnt('SAVE_SEL','SALES','product'," + std::to_string(n) + ", NA, 0,'None',0,0,1)");

  // Not updated: a detach takes it all back.
  Ok("call vdl.DBOp('DB CLOSE', 'SALES')");
  ASSERT_EQ(Run("call vdl.UserDBList").log, "");
  // The 0 shows that even the install, the first of the changes, was undone; the setup is
  // therefore repeated below before the update.
  EXPECT_EQ(Rows(Ok("call vdl.DBMntProp('LIST')")), (std::vector<std::string>{"SALES,0"}));

  Ok("call vdl.DBInst('SALES')");
  Ok("call vdl.DBMntProp('SETPROP','SALES',1,Yes,'kept','TV_LANGUAGE',NA,NA,NA,NA,NA,NA,NA)");
  Ok("call vdl.LangMnt('DATABASE','ADD','FRENCH',NA, 'SALES')");
  Ok("call vdl.LangMnt('DATABASE','CURLANG', na,'FRENCH', 'SALES')");
  // Without this update the close that follows would discard the second setup like the first.
  ASSERT_EQ(Run("update").log, "");
  // Moved to another directory and attached again, in a new server.
  Ok("call vdl.DBOp('DB CLOSE', 'SALES')");
  std::filesystem::create_directories(root / "moved");
  std::filesystem::rename(root / "home" / "SALES.DB", root / "moved" / "SALES.DB");
  // A new ServerState and Session leave nothing in memory to answer from, so what is read next
  // comes from the moved file. Start keeps the existing root, because it makes one only when root
  // is empty.
  Start("UNIX");
  ASSERT_EQ(Run("dtb attach " + Quote((root / "moved" / "SALES.DB").string())).log, "");
  ASSERT_EQ(D("call VDL.DBATTACH('SALES')").log, "");
  EXPECT_EQ(Rows(Ok("call vdl.DBMntProp('LIST')")), (std::vector<std::string>{"SALES,-1"}));
  EXPECT_EQ(Properties()[2], "kept");
  EXPECT_EQ(Properties()[4], (root / "moved" / "SALES.DB").string()) << "the path is the file's where it is now";
  const wire::Reply list = Ok("call vdl.LangMnt('DATABASE','LIST', NA, NA, 'SALES')");
  EXPECT_EQ(Edge(list), (std::vector<std::string>{"FRENCH"}));
  // The second block of a language list holds the current language.
  EXPECT_EQ(list.blocks.at(1).rows.at(0).cells.at(0).text, "FRENCH");
}

TEST_F(server_SetupRooms, LanguagesInBothScopes) {
  Ok("call vdl.DBInst('SALES')");
  for (const std::string scope : {"SYSTEM", "DATABASE"}) {
    const std::string db = scope == "SYSTEM" ? "''" : "'SALES'";
    // name and language are pasted in as they stand, so callers bring their own quotes and can
    // pass a bare NA. In SYSTEM scope, call("ADD", "'FRENCH'", "NA") gives call
    // vdl.LangMnt('SYSTEM','ADD','FRENCH',NA, '').
    const auto call = [&](const std::string& op, const std::string& name, const std::string& language) {
      return "call vdl.LangMnt('" + scope + "','" + op + "'," + name + "," + language + ", " + db + ")";
    };
    wire::Reply list = Ok(call("LIST", "NA", "NA"));
    ASSERT_EQ(list.blocks.size(), 2u);
    // The edge name shows which dimension answered, so a mix-up of the two scopes would be noticed
    // even while both lists are empty.
    EXPECT_EQ(list.blocks[0].edges.at(0).name, scope == "SYSTEM" ? "TV_SYSLANG" : "TV_LANGUAGE");
    EXPECT_EQ(Edge(list), std::vector<std::string>{});
    EXPECT_TRUE(list.blocks[1].rows.at(0).cells.at(0).na) << "the workstation's own language";

    Ok(call("ADD", "'FRENCH'", "NA"));
    Ok(call("ADD", "'GERMAN'", "NA"));
    // Names are compared without regard to case, so french collides with FRENCH.
    EXPECT_NE(Refused(call("ADD", "'french'", "NA")).find("already"), std::string::npos);
    EXPECT_NE(Refused(call("ADD", "''", "NA")), "");
    Ok(call("CURLANG", "na", "'GERMAN'"));
    // DUTCH was not added, and the current language has to be one from the list; GERMAN stays
    // current, as the next list shows.
    EXPECT_NE(Refused(call("CURLANG", "na", "'DUTCH'")), "");
    list = Ok(call("LIST", "NA", "NA"));
    EXPECT_EQ(Edge(list), (std::vector<std::string>{"FRENCH", "GERMAN"})) << scope;
    EXPECT_EQ(list.blocks[1].rows.at(0).cells.at(0).text, "GERMAN");

    // Deleting another language keeps the current one; deleting the current one leaves NA.
    wire::Reply deleted = Ok(call("DELETE", "'FRENCH'", "NA"));
    // DELETE replies with the language that is current after the deletion, or NA.
    EXPECT_EQ(Value(deleted).text, "GERMAN");
    deleted = Ok(call("DELETE", "'german'", "NA"));
    EXPECT_TRUE(Value(deleted).na);
    EXPECT_NE(Refused(call("DELETE", "'GERMAN'", "NA")), "");
    Ok(call("ADD", "'SPANISH'", "NA"));
    // NA is accepted where an unlisted name such as DUTCH is refused: it goes back to the
    // workstation's own language.
    Ok(call("CURLANG", "na", "NA"));
    EXPECT_TRUE(Ok(call("LIST", "NA", "NA")).blocks[1].rows.at(0).cells.at(0).na);
  }
  // A language dimension that is no dimension of the database is refused.
  Ok("call vdl.DBMntProp('SETPROP','SALES',NA,NA,NA,'units',NA,NA,NA,NA,NA,NA,NA)");
  // SETPROP took 'units' without complaint; the check comes when a language command goes to use
  // the dimension.
  EXPECT_NE(Refused("call vdl.LangMnt('DATABASE','LIST', NA, NA, 'SALES')"), "");
}

TEST_F(server_SetupRooms, EachInstalledDatabaseChecksAndChangesItsOwnLanguages) {
  // Two installed databases, each with a TV_LANGUAGE of its own; SALES comes first in the
  // search order and already knows FRENCH.
  ASSERT_EQ(Run("dtb create 'OTHER.DB'\ndtb attach 'OTHER.DB' rw").log, "");
  Ok("call vdl.DBInst('SALES')");
  Ok("call vdl.DBInst('OTHER')");
  const auto lang = [](const std::string& op, const std::string& name, const std::string& language,
                       const std::string& db) {
    return "call vdl.LangMnt('DATABASE','" + op + "'," + name + "," + language + ", '" + db + "')";
  };
  // Three results, so that an error is not mistaken for a plain no: 1 is a value, 0 is not a
  // value, -1 means the fetch failed or gave no block.
  const auto isValue = [&](const std::string& args) {
    const wire::Reply r = Run("fetch isvalue(" + args + ")");
    if (r.outcome != 0 || r.blocks.empty()) return -1;
    return r.blocks[0].rows.at(0).cells.at(0).boolean ? 1 : 0;
  };
  // With FRENCH in SALES alone, any check for OTHER that followed the search order would find it
  // there and give a wrong answer.
  Ok(lang("ADD", "'FRENCH'", "NA", "SALES"));

  EXPECT_EQ(isValue("TV_LANGUAGE, 'FRENCH', 'OTHER'"), 0) << "the first database's FRENCH is not OTHER's";
  // This would be refused as a duplicate if ADD looked at SALES. The german checks below cover the
  // opposite case, where SALES has no such value but OTHER does.
  Ok(lang("ADD", "'FRENCH'", "NA", "OTHER"));
  Ok(lang("ADD", "'GERMAN'", "NA", "OTHER"));
  EXPECT_NE(Refused(lang("ADD", "'german'", "NA", "OTHER")).find("already"), std::string::npos);
  Ok(lang("CURLANG", "na", "'german'", "OTHER"));
  EXPECT_EQ(isValue("TV_LANGUAGE, 'german', 'other'"), 1);
  EXPECT_EQ(isValue("TV_LANGUAGE, 'GERMAN', 'SALES'"), 0);
  // Without a database name TV_LANGUAGE means the one in SALES, which has no GERMAN.
  EXPECT_EQ(isValue("TV_LANGUAGE, 'GERMAN'"), 0) << "a bare name keeps the search order";
  EXPECT_EQ(isValue("TV_LANGUAGE, 'X', 'NOSUCH'"), -1) << "a database not attached";
  EXPECT_EQ(isValue("product, 'Tents', 'OTHER'"), -1) << "a dimension of another database only";
  wire::Reply deleted = Ok(lang("DELETE", "'FRENCH'", "NA", "OTHER"));
  EXPECT_EQ(Value(deleted).text, "GERMAN");

  // SALES is untouched.
  wire::Reply list = Ok(lang("LIST", "NA", "NA", "SALES"));
  EXPECT_EQ(Edge(list), std::vector<std::string>{"FRENCH"});
  EXPECT_TRUE(list.blocks.at(1).rows.at(0).cells.at(0).na);
  list = Ok(lang("LIST", "NA", "NA", "OTHER"));
  EXPECT_EQ(Edge(list), std::vector<std::string>{"GERMAN"});
  EXPECT_EQ(list.blocks.at(1).rows.at(0).cells.at(0).text, "GERMAN");
  EXPECT_EQ(isValue("TV_LANGUAGE, 'FRENCH'"), 1);

  // A qualifier's value is one of the qualified object's own dimension.
  ASSERT_EQ(Run("call db.Define('OTHER', 'greeting', 'VARIABLE', 'TEXT <TV_LANGUAGE>')").log, "");
  // By now OTHER has GERMAN alone and SALES has FRENCH alone, so looking the qualifier up by
  // search order would turn both expected results round.
  for (const auto& [language, parses] : std::vector<std::pair<std::string, int>>{{"GERMAN", 1}, {"FRENCH", 0}}) {
    // parse itself logs nothing in either case; whether the text was parseable has to be asked for
    // afterwards.
    ASSERT_EQ(Run("parse 'greeting(tv_language \\'" + language + "\\')'").log, "");
    EXPECT_EQ(Value(Run("fetch info(parse, parseable)")).boolean ? 1 : 0, parses) << language;
  }
}

TEST_F(server_SetupRooms, SystemStateLastsAcrossSessionsAndRestartsAndNeverHoldsUpAReader) {
  Ok("call vdl.LangMnt('SYSTEM','ADD','FRENCH',NA, '')");
  Ok("TV_SYSCLOSEPRG = 'it\\'s C:\\\\shut'");
  Ok("call vdl.RelMnt('ADD_REL')");
  EXPECT_EQ(Value(Run("fetch TV_SYSCLOSEPRG")).text, "it's C:\\shut");

  {
    // Another session that reads it, and one that holds TVADMIN for writing.
    Session reader(*state);
    AttachAdmin(reader);
    EXPECT_EQ(Value(RunIn(reader, "fetch TV_SYSCLOSEPRG")).text, "it's C:\\shut");
    {
      // The write hold lasts as long as this session. It ends with the inner block, and that is
      // what lets the assignment of NA below go through.
      Session writer(*state);
      ASSERT_EQ(RunIn(writer, "dtb attach 'TVADMIN.DB' rw").log, "");
      const wire::Reply refused = D("TV_SYSCLOSEPRG = 'other'");
      EXPECT_NE(refused.log.find("Another user has Read/Write access to database TVADMIN"), std::string::npos)
          << refused.log;
      // A reader that attached earlier goes on reading while the writer holds the database.
      EXPECT_EQ(RunIn(reader, "fetch TV_SYSCLOSEPRG").outcome, 0);
  }
  Ok("TV_SYSCLOSEPRG = NA");
  EXPECT_TRUE(Value(RunIn(reader, "fetch TV_SYSCLOSEPRG")).na);
  Ok("TV_SYSCLOSEPRG = 'SHUTPRG'");
  }

  // A new server, and the build bringing TVADMIN up to date, keep it.
  const std::filesystem::path admin = root / "home" / "TVADMIN.DB";
  // reader and writer were built on the old *state, so their block has to end before Start
  // replaces it.
  Start("UNIX");
  // Runs on a file that already has content and has to leave the language, the relation and the
  // shutdown program in place. It comes before the attach, while no session of the new server has
  // the file.
  PrepareAdminDatabase(*state, admin);
  AttachAdmin(*session);
  EXPECT_EQ(Value(Run("fetch TV_SYSCLOSEPRG")).text, "SHUTPRG");
  EXPECT_EQ(Edge(Ok("call vdl.LangMnt('SYSTEM','LIST', NA, NA, '')")), (std::vector<std::string>{"FRENCH"}));
  EXPECT_EQ(Rows(Ok("call vdl.RelMnt('GET_REL')")), (std::vector<std::string>{"REL1"}));

  // Without TVADMIN the system state is refused, as a log inside the Director.
  ASSERT_EQ(Run("dtb detach TVADMIN").log, "");
  EXPECT_NE(Refused("TV_SYSCLOSEPRG = 'X'"), "");
  EXPECT_NE(Refused("call vdl.LangMnt('SYSTEM','LIST', NA, NA, '')"), "");
  // Run directly, the same lack of TVADMIN gives outcome 1, whereas the Director calls above
  // report it in the log with outcome 0.
  EXPECT_EQ(Run("fetch TV_SYSCLOSEPRG").outcome, 1);
}

TEST_F(server_SetupRooms, AnAdministrationDatabaseGetsWhatItLacksWhenItIsAttached) {
  // An empty one made elsewhere, and one of an earlier format.
  for (const char* dir : {"a", "b"}) {
    // Both files have to be called TVADMIN.DB, so each gets a directory of its own.
    const std::filesystem::path file = root / dir / "TVADMIN.DB";
    std::filesystem::create_directories(file.parent_path());
    Database::Create(file);
    if (std::string(dir) == "b") {
      sqlite3* h = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
      // Makes file b look older by taking away a table and setting the version back to 2; file a
      // stays as Create left it.
      sqlite3_exec(h, "DROP TABLE selections; UPDATE meta SET value = '2' WHERE key = 'version'", nullptr, nullptr,
                   nullptr);
      // Closed before the attach, so the server does not meet a second open handle on the file.
      sqlite3_close(h);
    }
    // A session of its own for each pass, because the fixture's session already has a TVADMIN
    // attached.
    Session s(*state);
    // What is lacking gets added even though the attach asks for read-only.
    ASSERT_EQ(RunIn(s, "dtb attach " + Quote(file.string()) + " ro").log, "") << dir;
    store::Store& admin = s.databases().Find("TVADMIN")->store();
    EXPECT_TRUE(admin.HasSystemTables());
    EXPECT_EQ(admin.KindOf("TV_SEL"), "DIMENSION");
    EXPECT_EQ(admin.KindOf("TV_SYSLANG"), "DIMENSION");
    EXPECT_EQ(Value(RunIn(s, "fetch exists('tv_sel')")), wire::Value::Bool(true));
  }
}

TEST_F(server_SetupRooms, SavedSelections) {
  // INIT answers in the log with a count and a line break, so D is called directly: Ok would fail
  // on any log. The count is 0 until a database is installed.
  EXPECT_EQ(D("call vdl.SelMnt('INIT')").log, "0\n");
  Ok("call vdl.DBInst('SALES')");
  EXPECT_EQ(D("call vdl.SelMnt('INIT')").log, "3\n") << "area, month and product, not TV_LANGUAGE";
  EXPECT_EQ(Edge(Ok("call vdl.SelMnt('GET_DB')")), (std::vector<std::string>{"SALES"}));
  EXPECT_EQ(Edge(Ok("call vdl.SelMnt('GET_DIM','SALES')")), (std::vector<std::string>{"area", "month", "product"}));

  wire::Reply sel = Ok("call vdl.SelMnt('GET_SEL','SALES','product')");
  ASSERT_EQ(sel.blocks.size(), 1u) << "block 1 even when empty, no block 2 without hierarchies";
  EXPECT_TRUE(sel.blocks[0].rows.empty());

  EXPECT_NE(Refused("call vdl.SelMnt('VALID_SEL','SALES','product', NA, '')"), "");
  Ok("call vdl.SelMnt('VALID_SEL','SALES','product', NA, 'BEST')");
  const int best = Value(Ok("call vdl.SelMnt('NEW_SEL','SALES','product', NA, 'BEST')")).integer;
  const int top = Value(Ok("call vdl.SelMnt('NEW_SEL','SALES','product', NA, 'TOP')")).integer;
  EXPECT_NE(best, top);
  // The names differ only in case, and that counts as taken.
  EXPECT_NE(Refused("call vdl.SelMnt('VALID_SEL','SALES','product', NA, 'best')").find("already"), std::string::npos);
  const std::string b = std::to_string(best), t = std::to_string(top);
  wire::Reply info = Ok("call vdl.SelMnt('GET_SELINFO','SALES','product', " + b + ")");
  // A new selection starts out as a VALUE selection and not as the default, which the second block
  // reports as 0.
  EXPECT_EQ(Fields(info)[0], "VALUE");
  EXPECT_EQ(info.blocks.at(1).rows.at(0).cells.at(0), wire::Value::Long(0));

  Sales().PutHierarchy("product", "H1", "", true);
  sel = Ok("call vdl.SelMnt('GET_SEL','SALES','product')");
  ASSERT_EQ(sel.blocks.size(), 2u);
  EXPECT_EQ(Edge(sel), (std::vector<std::string>{"BEST", "TOP"}));
  // The rows follow the edge, so row 1 is TOP, and its second cell is the selection's number.
  EXPECT_EQ(sel.blocks[0].rows[1].cells.at(1), wire::Value::Long(top));
  EXPECT_EQ(Edge(sel, 1), (std::vector<std::string>{"H1"}));

  // A script with quotes, backslashes and lines, as the administrator assigns it.
  const std::string save = "call vdl.SelMnt('SAVE_SEL','SALES','product',";
  // Once C++ and the command language have undone their escapes, the text is limit product to
  // 'Tents'- then a line break, then show \n with a real backslash. The hyphen before the line
  // break is not in the text read back below.
  ASSERT_EQ(Run("TV_SELVALUE(TV_SEL " + b + ")='limit product to \\'Tents\\'-\nshow \\\\n'").log, "");
  ASSERT_EQ(Run("TV_SELLANGSCRIPT(TV_SEL " + b + ")='Best \\'ones\\''").log, "");
  // The -1 saves the text as a script, where 0 saves a list of values. The hierarchy is given as
  // h1 and comes back as H1.
  Ok(save + b + ", NA, -1,'h1',1,0,1)");
  info = Ok("call vdl.SelMnt('GET_SELINFO','SALES','product', " + b + ")");
  EXPECT_EQ(Fields(info)[0], "SCRIPT");
  EXPECT_EQ(Fields(info)[1], "limit product to 'Tents'\nshow \\n");
  EXPECT_EQ(Fields(info)[2], "Best 'ones'");
  EXPECT_EQ(Fields(info)[3], "H1");
  EXPECT_EQ(info.blocks[0].rows[0].cells[4], wire::Value::Bool(true));
  EXPECT_EQ(info.blocks[0].rows[0].cells[5], wire::Value::Bool(false));
  EXPECT_EQ(info.blocks.at(1).rows.at(0).cells.at(0), wire::Value::Long(1));
  EXPECT_NE(Refused(save + b + ", NA, -1,'None',0,0,1)").find("TV_SELVALUE"), std::string::npos)
      << "the texts were used up";

  // Values are checked against the dimension; a refused save keeps the stored one.
  ASSERT_EQ(Run("TV_SELVALUE(TV_SEL " + t + ")='Tents\nKayaks'").log, "");
  ASSERT_EQ(Run("TV_SELLANGSCRIPT(TV_SEL " + t + ")='two'").log, "");
  // With 0 each line has to be a value of product, and the message names the one that is not.
  EXPECT_NE(Refused(save + t + ", NA, 0,'None',0,0,0)").find("Kayaks"), std::string::npos);
  // The texts are assigned anew in each pass, because a save that succeeds uses them up. The first
  // pass names a hierarchy that product does not have; the second is the one to be stored.
  for (const char* other : {"'H2',0,0,0", "'None',0,0,0"}) {
    ASSERT_EQ(Run("TV_SELVALUE(TV_SEL " + t + ")='tents\n canoes \n'").log, "");
    ASSERT_EQ(Run("TV_SELLANGSCRIPT(TV_SEL " + t + ")='two'").log, "");
    D(save + t + ", NA, 0," + other + ")");
  }
  // The check accepts other case, surrounding blanks and an empty last line, yet the text is
  // stored just as it was typed.
  EXPECT_EQ(Fields(Ok("call vdl.SelMnt('GET_SELINFO','SALES','product', " + t + ")"))[1], "tents\n canoes \n");

  // One default per dimension.
  ASSERT_EQ(Run("TV_SELVALUE(TV_SEL " + t + ")='Tents'").log, "");
  ASSERT_EQ(Run("TV_SELLANGSCRIPT(TV_SEL " + t + ")='one'").log, "");
  // BEST was made the default when it was saved above; saving TOP as the default takes that away
  // from it.
  Ok(save + t + ", NA, 0,'None',1,0,1)");
  EXPECT_EQ(Ok("call vdl.SelMnt('GET_SELINFO','SALES','product', " + b + ")").blocks.at(1).rows[0].cells[0],
            wire::Value::Long(0));

  // Rename and delete, and a selection asked for under another dimension.
  EXPECT_NE(Refused("call vdl.SelMnt('RENAME_SEL','SALES','product', " + t + ", 'BEST')"), "");
  Ok("call vdl.SelMnt('RENAME_SEL','SALES','product', " + t + ", 'Second')");
  // The number alone is not enough: it has to belong to the dimension named, or both reading and
  // deleting are refused.
  EXPECT_NE(Refused("call vdl.SelMnt('GET_SELINFO','SALES','area', " + t + ")"), "");
  EXPECT_NE(Refused("call vdl.SelMnt('DEL_SEL','SALES','area'," + t + ")"), "");
  Ok("call vdl.SelMnt('DEL_SEL','SALES','product'," + b + ")");
  EXPECT_EQ(Edge(Ok("call vdl.SelMnt('GET_SEL','SALES','product')")), (std::vector<std::string>{"Second"}));
  // The name BEST is free again after the deletion, but the new selection gets a number above top
  // and not the old one.
  const int next = Value(Ok("call vdl.SelMnt('NEW_SEL','SALES','product', NA, 'BEST')")).integer;
  EXPECT_GT(next, top) << "numbers are not handed out again";
}

TEST_F(server_SetupRooms, DefaultRelations) {
  EXPECT_EQ(D("call vdl.RelMnt('INIT')").log, "0\n");
  Ok("call vdl.DBInst('SALES')");
  EXPECT_EQ(D("call vdl.RelMnt('INIT')").log, "3\n");
  EXPECT_EQ(Rows(Ok("call vdl.RelMnt('GET_REL')")), std::vector<std::string>{});
  EXPECT_EQ(Edge(Ok("call vdl.RelMnt('ADD_REL')")), (std::vector<std::string>{"REL1"}));
  EXPECT_EQ(Edge(Ok("call vdl.RelMnt('ADD_REL')")), (std::vector<std::string>{"REL2"}));
  EXPECT_EQ(Fields(Ok("call vdl.RelMnt('GET_RELINFO','REL1')")), (std::vector<std::string>{"NA", "NA", "NA", "NA"}));
  EXPECT_EQ(Edge(Ok("call vdl.RelMnt('GET_DB')")), (std::vector<std::string>{"SALES"}));
  EXPECT_EQ(Edge(Ok("call vdl.RelMnt('GET_DIM', NA,'SALES')")), (std::vector<std::string>{"area", "month", "product"}));
  // The relation object is found whichever dimension is named first, and in either case.
  for (const char* dims : {"'PRODUCT','AREA'", "'area','product'"})
    EXPECT_EQ(Edge(Ok(std::string("call vdl.RelMnt('GET_RELOBJ',NA,'SALES',") + dims + ")")),
              (std::vector<std::string>{"product.area"}))
        << dims;
  // No relation between two dimensions gives an empty edge and not a refusal.
  EXPECT_EQ(Edge(Ok("call vdl.RelMnt('GET_RELOBJ',NA,'SALES','product','month')")), std::vector<std::string>{});

  // Dimensions in the opposite order and names in another case are accepted; what is stored has
  // the databases' own spelling, so AREA reads back as area.
  Ok("call vdl.RelMnt('SET_REL','rel1','sales','AREA','PRODUCT','PRODUCT.AREA')");
  EXPECT_EQ(Fields(Ok("call vdl.RelMnt('GET_RELINFO','REL1')")),
            (std::vector<std::string>{"SALES", "area", "product", "product.area"}));
  // Each line has one thing wrong: the object does not relate these two dimensions, units is not a
  // relation between them, REL9 was not added, and colour is not a dimension.
  for (const char* unfit : {"'REL2','SALES','product','month','product.area'",
                            "'REL2','SALES','product','area','units'", "'REL9','SALES','product','area','product.area'",
                            "'REL2','SALES','product','colour','product.area'"})
    Refused(std::string("call vdl.RelMnt('SET_REL',") + unfit + ")");
  // All four fields still being NA shows that a refused SET_REL stored none of its arguments.
  EXPECT_EQ(Fields(Ok("call vdl.RelMnt('GET_RELINFO','REL2')")), (std::vector<std::string>{"NA", "NA", "NA", "NA"}));

  Ok("call vdl.RelMnt('DEL_REL','REL1')");
  EXPECT_NE(Refused("call vdl.RelMnt('DEL_REL','REL1')"), "");
  EXPECT_EQ(Rows(Ok("call vdl.RelMnt('GET_REL')")), (std::vector<std::string>{"REL2"}));
  // The name REL1 is free again, yet numbering goes on with REL3.
  EXPECT_EQ(Edge(Ok("call vdl.RelMnt('ADD_REL')")), (std::vector<std::string>{"REL3"}));
}

}  // namespace
}  // namespace divoze
