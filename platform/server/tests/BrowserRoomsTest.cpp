// The programs the browser and the database life cycle send, run in this process.
#include <fstream>
#include <iterator>

#include "ServerFixture.h"

namespace divoze {
namespace {

// Adds the shortcuts these tests share: sending a command through Director(), reading a reply's
// rows or single cell, and building a database file. Run and D work in the fixture's session; a
// test that needs a second user makes another Session on the same state.
class server_BrowserRooms : public ServerFixture {
 protected:
  // Runs a command inside the Director, as the administrator sends it.
  wire::Reply D(const std::string& command) { return Run(Director(command)); }
  wire::Reply DIn(Session& s, const std::string& command) { return RunIn(s, Director(command)); }

  // Checks on the way that the first block's edge values equal the listed rows, so each test that
  // lists something tests this too. A reply without blocks skips the check.
  static std::vector<std::string> Rows(const wire::Reply& r) {
    std::vector<std::string> rows = ListRows(r);
    if (!r.blocks.empty()) {
      EXPECT_EQ(r.blocks[0].edges.at(0).values, rows) << "edge values equal field 1";
    }
    return rows;
  }
  static std::string Text(const wire::Reply& r, std::size_t block) {
    return r.blocks.size() > block ? r.blocks[block].rows.at(0).cells.at(0).text : std::string("<none>");
  }

  // A database in dir with objects of several types, committed and detached again.
  void MakeDatabase(const std::filesystem::path& file, const std::string& extra = "") {
    // The file's stem serves as the database's name in the calls, SALES for SALES.DB. `extra` is
    // spliced in before the update, so it must begin with a line break and its changes are
    // committed with the rest. A failed ASSERT leaves only this helper, not the test that called
    // it.
    const std::string name = file.stem().string();
    ASSERT_EQ(Run("dtb create " + Quote(file.string()) + "\ndtb attach " + Quote(file.string()) +
                  "\ncall db.Define('" + name + "', 'product', 'DIMENSION', 'TEXT')" +
                  "\ncall db.Define('" + name + "', 'Units', 'VARIABLE', 'DECIMAL <product>')" +
                  "\ncall db.Define('" + name + "', 'aux', 'variable')" +
                  "\ncall db.SetProperty('" + name + "', 'aux', 'USERDATA', 'NO')" + extra + "\nupdate\ndtb detach " +
                  name)
                  .log,
              "");
  }
};

TEST_F(server_BrowserRooms, ObjectsByFolderInNameOrderWithTheirVisibility) {
  MakeDatabase(root / "home" / "SALES.DB", "\ncall db.Define('SALES', 'price', 'VARIABLE')");
  ASSERT_EQ(Run("dtb attach SALES.DB").log, "");
  // 'YES' leaves out aux, whose USERDATA is NO, and 'NO' includes it. The order ignores case: by
  // plain character codes "Units" would come before "price".
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Variable','YES')")), (std::vector<std::string>{"price", "Units"}));
  EXPECT_EQ(Rows(D("call db.GetObj('sales', 'VARIABLE','NO')")), (std::vector<std::string>{"aux", "price", "Units"}));
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'DIMENSION')")), (std::vector<std::string>{"product"}));
  // A type without objects is an empty list, while an unknown database or an unknown type is an
  // error in the log.
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Model','YES')")), (std::vector<std::string>{}));
  EXPECT_NE(D("call db.GetObj('NONE', 'Model','YES')").log, "");
  EXPECT_NE(D("call db.GetObj('SALES', 'Chair','YES')").log, "");

  wire::Reply type = D("call vdl.Obj('TYPE','units')");
  EXPECT_EQ(type.log, "");
  EXPECT_EQ(Text(type, 0), "VARIABLE");
  EXPECT_NE(D("call vdl.Obj('TYPE','nothing')").log, "");
  EXPECT_EQ(Text(Run("fetch Obj(dtb 'PRICE')"), 0), "SALES");
  // For an unknown name Obj(dtb ...) still returns a cell, marked as NA, where Obj('TYPE', ...)
  // above reports an error.
  EXPECT_TRUE(Run("fetch Obj(dtb 'nothing')").blocks.at(0).rows.at(0).cells.at(0).na);
}

TEST_F(server_BrowserRooms, OpeningAPasswordProtectedDatabase) {
  const auto file = root / "data" / "SECRET.DB";
  std::filesystem::create_directories(file.parent_path());
  MakeDatabase(file, "\ncall db.SetPassword('SECRET', 'Open.Sesame')");
  {
    // The file can be searched as it lies on disk because MakeDatabase has updated and detached
    // it. The block closes the stream before the database is opened.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("Open.Sesame"), std::string::npos) << "the password is kept only as a hash";
  }
  const std::string path = file.string();
  // The second attempt differs from the password only in case, so matching must be exact. A wrong
  // password is not a failed command: the outcome is 0, the log holds just PASSWORD, no block is
  // sent and nothing stays attached.
  for (const char* wrong : {"", "open.sesame"}) {
    wire::Reply r = D("ifcopy=no;call vdl.dbop('db open', '" + path + "','" + wrong + "')");
    EXPECT_EQ(r.outcome, 0);
    EXPECT_EQ(r.log, "PASSWORD\n") << wrong;
    EXPECT_TRUE(r.blocks.empty());
    EXPECT_EQ(session->databases().Find("SECRET"), nullptr);
  }
  wire::Reply opened = D("ifcopy=no;call vdl.dbop('db open', '" + path + "','Open.Sesame')");
  EXPECT_EQ(opened.log, "");
  // A successful open answers with three blocks: the database's name, the number of object names
  // that clash with databases already attached, and OK or NOK for its version.
  ASSERT_EQ(opened.blocks.size(), 3u);
  EXPECT_EQ(Text(opened, 0), "SECRET");
  EXPECT_EQ(opened.blocks[1].rows[0].cells[0], wire::Value::Long(0));
  EXPECT_EQ(Text(opened, 2), "OK");
  // Opening and attaching are two steps; the list of user databases is read after the second.
  EXPECT_EQ(D("CALL VDL.DBATTACH ('SECRET')").log, "");
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"SECRET"}));
}

TEST_F(server_BrowserRooms, NameClashesOldVersionsAndClosingByNameOrPath) {
  MakeDatabase(root / "home" / "SALES.DB");
  const auto other = root / "data" / "BUDGET.DB";
  std::filesystem::create_directories(other.parent_path());
  // The older server version is what makes the open below answer NOK.
  MakeDatabase(other, "\ncall db.SetServerVersion('BUDGET', 4)");
  // Listing attaches SALES from the home, and its three objects are what BUDGET's equally named
  // ones clash with below.
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"SALES"}));
  wire::Reply opened = D("ifcopy=no;call vdl.dbop('db open', '" + other.string() + "','')");
  ASSERT_EQ(opened.blocks.size(), 3u);
  EXPECT_EQ(opened.blocks[1].rows[0].cells[0], wire::Value::Long(3));  // product, units, aux
  EXPECT_EQ(Text(opened, 2), "NOK");
  // Refused: closed again by its name; nothing is left attached.
  EXPECT_EQ(D("Call vdl.dbop('DB CLOSE', 'BUDGET')").log, "");
  EXPECT_EQ(session->databases().Find("BUDGET"), nullptr);
  EXPECT_EQ(D("Call vdl.dbop('DB CLOSE', '" + other.string() + "')").log, "") << "closing what is not open is no error";

  // Opened anew after the refusal, this time followed by DBATTACH, which brings the version up to
  // date. The upd has to come before the close, since closing drops changes that were not updated,
  // and the last open would answer NOK again.
  D("ifcopy=no;call vdl.dbop('db open', '" + other.string() + "','')");
  EXPECT_EQ(D("CALL VDL.DBATTACH ('BUDGET')").log, "");
  EXPECT_EQ(D("upd BUDGET").log, "");
  EXPECT_EQ(D("call vdl.DBOp('db close', 'BUDGET')").log, "");
  wire::Reply again = D("ifcopy=no;call vdl.dbop('db open', '" + other.string() + "','')");
  EXPECT_EQ(Text(again, 2), "OK") << "attaching upgraded it";
}

// A database detached by dtb leaves the user databases: listed again once when the list
// attaches it anew, and not at all when it lies outside the home.
TEST_F(server_BrowserRooms, ADetachedDatabaseLeavesTheUserDatabases) {
  MakeDatabase(root / "home" / "SALES.DB");
  const auto other = root / "data" / "BUDGET.DB";
  std::filesystem::create_directories(other.parent_path());
  MakeDatabase(other);
  D("ifcopy=no;call vdl.dbop('db open', '" + other.string() + "','')");
  ASSERT_EQ(D("CALL VDL.DBATTACH ('BUDGET')").log, "");
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"BUDGET", "SALES"}));
  // Both are detached in one run, in lower case and with noq. SALES comes back because the list
  // finds it in the home; BUDGET lies in data and does not.
  ASSERT_EQ(Run("dtb detach sales\ndtb detach noq BUDGET").log, "");
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"SALES"}));
  // The empty log shows that the listing before had really attached SALES again, as there was
  // something to detach.
  ASSERT_EQ(Run("dtb detach SALES").log, "");
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"SALES"}));
}

// The clash count compares names without regard to case, counts an object held by two
// other databases once, and gives the same count whichever of two databases is the larger
// (each is read on its smaller side), also past one look-up's worth of names.
TEST_F(server_BrowserRooms, NameClashesAgainstSmallerAndLargerDatabases) {
  const auto data = root / "data";
  std::filesystem::create_directories(data);
  // Creates a database holding the named objects as formulas and leaves it detached, so that the
  // order of the attach calls alone decides what is compared with what.
  auto make = [&](const std::string& name, const std::vector<std::string>& objects) {
    std::string text = "dtb create " + Quote((data / (name + ".DB")).string()) + "\ndtb attach " +
                       Quote((data / (name + ".DB")).string());
    for (const std::string& o : objects) text += "\ncall db.Define('" + name + "', '" + o + "', 'FORMULA')";
    ASSERT_EQ(Run(text + "\nupdate\ndtb detach " + name).log, "");
  };
  // Returns the clash count that the open reported, taken before DBATTACH, or -1 when the reply
  // has not got its three blocks. The database stays attached and counts in the calls that follow.
  auto attach = [&](const std::string& name) {
    wire::Reply r = D("ifcopy=no;call vdl.dbop('db open', '" + (data / (name + ".DB")).string() + "','')");
    EXPECT_EQ(D("CALL VDL.DBATTACH ('" + name + "')").log, "");
    return r.blocks.size() == 3 ? r.blocks[1].rows.at(0).cells.at(0).integer : -1;
  };
  make("MAIN", {"Alpha", "beta", "Gamma", "delta"});
  make("FEW", {"ALPHA", "zeta"});                         // smaller than MAIN
  make("MANY", {"alpha", "BETA", "x1", "x2", "x3", "x4"});  // larger than MAIN
  // Nothing else is attached yet, so there is nothing to clash with.
  EXPECT_EQ(attach("FEW"), 0);
  EXPECT_EQ(attach("MANY"), 1);  // alpha
  // Gamma and delta occur in neither FEW nor MANY. Alpha occurs in both but counts once, which
  // with beta makes 2 and not 3.
  EXPECT_EQ(attach("MAIN"), 2);  // Alpha (in both), beta

  std::vector<std::string> wide, narrow, sub;
  // WIDE holds n0 to n599, NARROW the 300 even numbers from N0 to N598, and SUB the 280 odd ones
  // from n1 to n559. Both smaller sets lie wholly inside WIDE and share no name with each other,
  // so the expected counts are their full sizes. None of the names occurs in FEW, MANY or MAIN.
  for (int i = 0; i < 600; ++i) wide.push_back("n" + std::to_string(i));
  for (int i = 0; i < 300; ++i) narrow.push_back("N" + std::to_string(2 * i));
  for (int i = 0; i < 280; ++i) sub.push_back("n" + std::to_string(2 * i + 1));
  make("WIDE", wide);
  make("NARROW", narrow);
  make("SUB", sub);
  EXPECT_EQ(attach("NARROW"), 0);
  EXPECT_EQ(attach("WIDE"), 300);  // looked up in WIDE: NARROW's names
  EXPECT_EQ(attach("SUB"), 280);   // looked up in WIDE: SUB's own names
}

TEST_F(server_BrowserRooms, ChangesLastOnlyOnceUpdated) {
  MakeDatabase(root / "home" / "SALES.DB");
  ASSERT_EQ(Run("dtb attach SALES.DB").log, "");
  // Three objects of different types tell the cases apart: 'kept' is followed by upd, 'saved' by
  // db save, and 'lost' by neither before the close. After attaching again, the first two must be
  // there and the third gone.
  EXPECT_EQ(D("call db.Define('SALES', 'kept', 'FORMULA')").log, "");
  EXPECT_EQ(D("upd SALES").log, "");
  EXPECT_EQ(D("call db.Define('SALES', 'saved', 'RELATION')").log, "");
  EXPECT_EQ(D("call vdl.DBOp('db save')").log, "");
  EXPECT_EQ(D("call db.Define('SALES', 'lost', 'MODEL')").log, "");
  EXPECT_EQ(D("call vdl.DBOp('db close', 'SALES')").log, "");
  ASSERT_EQ(Run("dtb attach SALES.DB").log, "");
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Formula','NO')")), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Relation','NO')")), (std::vector<std::string>{"saved"}));
  EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Model','NO')")), (std::vector<std::string>{}));
}

TEST_F(server_BrowserRooms, SystemDatabasesAndTheirThreeKindsOfFailure) {
  std::filesystem::create_directories(root / "empty");
  // Two of the failures differ only in the directory: one that does not exist, and one that exists
  // but holds no TVDDDATA. The third, a database held by another user, needs further sessions and
  // follows below.
  const struct {
    std::string dir;
    const char* logHolds;
  } cases[] = {
      {(root / "nowhere").string(), "does not exist"},
      {(root / "empty").string() + "/", "TVDDDATA not found"},
  };
  for (const auto& c : cases) {
    const std::string log = D("Call VDL.AddDUzuzDBS('" + c.dir + "')").log;
    EXPECT_NE(log.find(c.logHolds), std::string::npos) << log;
  }
  EXPECT_EQ(D("Call VDL.AddSysDtDB('')").log, "");
  EXPECT_EQ(D("Call VDL.AddDUzuzDBS('')").log, "");  // made in the home at first use
  ASSERT_NE(session->databases().Find("TVDDDATA"), nullptr);
  EXPECT_TRUE(session->databases().Find("TVDDDATA")->readOnly());
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{}));  // never a user database

  // The fixture's session has TVDDDATA attached read-only, which does not keep another session
  // from attaching it for writing. That writer then keeps a third session out, and the message
  // names the database.
  Session other(*state);
  ASSERT_EQ(RunIn(other, "dtb attach TVDDDATA.DB rw").log, "");
  Session third(*state);
  const std::string held = DIn(third, "Call VDL.AddDUzuzDBS('')").log;
  EXPECT_NE(held.find("Another user has Read/Write access to database TVDDDATA"), std::string::npos) << held;

  // Closing concerns this session's system databases, so both TVDDDATA and TVSYSDT must be gone
  // from it.
  EXPECT_EQ(D("Call vdl.CloseZVDBs").log, "");
  EXPECT_EQ(session->databases().Find("TVDDDATA"), nullptr);
  EXPECT_EQ(session->databases().Find("TVSYSDT"), nullptr);
}

TEST_F(server_BrowserRooms, OptionsAndTheFinancialApplication) {
  EXPECT_EQ(D("vdl.view = 'SEARCH'").log, "");
  EXPECT_EQ(Text(Run("fetch vdl.view"), 0), "SEARCH");
  // An unknown view is refused with a non-zero outcome, not just a text in the log.
  EXPECT_NE(Run("vdl.view = 'NONE'").outcome, 0);
  EXPECT_EQ(D("App.Type = 'GENERAL'").log, "");
  EXPECT_EQ(D("Call vdl.DBOp('DB RO')").log, "");

  // There is no ORV database yet: the reply still has its one block, but without rows.
  EXPECT_TRUE(D("Call App.Browser('ORV')").blocks.at(0).rows.empty());
  MakeDatabase(root / "home" / "ORV.DB", "\ncall db.Define('ORV', 'orv.version', 'VARIABLE')");
  wire::Reply browser = D("Call App.Browser('ORV')");
  ASSERT_EQ(browser.blocks.size(), 1u);
  const auto& rows = browser.blocks[0].rows;
  // Stops the test here when the list is too short, because the checks below index rows without a
  // bounds check.
  ASSERT_GE(rows.size(), 8u);
  // The rows run from the database to a heading for a type and then to that type's objects. The
  // second cell is 1 for the database and 3 for the object two steps below it.
  EXPECT_EQ(rows[0].cells[0].text, "ORV");
  EXPECT_EQ(rows[0].cells[1], wire::Value::Long(1));
  EXPECT_EQ(rows[1].cells[0].text, "Dimension");
  EXPECT_EQ(rows[2].cells[0].text, "product");
  EXPECT_EQ(rows[2].cells[1], wire::Value::Long(3));
  EXPECT_EQ(Text(Run("fetch Obj(dtb 'orv.version')"), 0), "ORV");

  EXPECT_EQ(D("limit lc.msg to 'SUCCESS' 'REFRESH'").log, "");
  EXPECT_EQ(D("lc.message = 'YES'").log, "");
  // Fetching the limited lc.msg joins the values in its selection with a space.
  EXPECT_EQ(Text(Run("fetch lc.msg"), 0), "SUCCESS REFRESH");
  EXPECT_EQ(Text(Run("fetch lc.message"), 0), "YES");

  EXPECT_EQ(Run("TV_VOZIREVA = 1").outcome, 0);
  // This session is made after the assignment and reads 1, so the value is not private to the
  // session that set it.
  Session later(*state);
  EXPECT_EQ(RunIn(later, "fetch TV_VOZIREVA").blocks.at(0).rows.at(0).cells.at(0), wire::Value::Long(1));
}

}  // namespace
}  // namespace divoze
