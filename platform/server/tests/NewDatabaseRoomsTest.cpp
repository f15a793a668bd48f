// New databases (db new, the relational build) and the search order a client reads back.
#include <fstream>
#include <iterator>

#include "DictionaryFixture.h"
#include "OdbcSandbox.h"

namespace divoze {
namespace {

namespace fs = std::filesystem;

// Makes databases with vdl.DBOp and vdl.dosqlbld and checks the result in the reply's log, in the
// files on disk and in the name of the first attached database. Each test runs as one chain: what
// one command attaches is what the next check of the search order reads, so the commands cannot be
// reordered. The relational tests inherit these helpers and add a build directory. Refused calls
// must leave the search order as it was.
class server_NewDatabase : public DictionaryFixture {
 protected:
  std::string FirstName() { return D("show VDL.DBGETNAME (extlines (dtb (pathname), 1, 1))").log; }
  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Whether any file under dir holds the text.
  static bool AnyFileHolds(const fs::path& dir, const std::string& text) {
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && Slurp(e.path()).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(server_NewDatabase, ANewDatabaseIsAttachedFirstInTheSearchOrder) {
  const fs::path data = root / "data dir";
  fs::create_directories(data);
  // The path has no extension, so .DB is added. The file keeps the case it was given, while the
  // database name is in upper case. The blank in the directory's name checks that the quoted path
  // stays whole.
  ASSERT_EQ(D("Call vdl.DBOp('db new', '" + (data / "Fresh").string() + "')").log, "");
  EXPECT_TRUE(fs::exists(data / "Fresh.DB"));
  EXPECT_EQ(FirstName(), "FRESH\n");
  // This list is not in search order: SALES comes before FRESH here, although FRESH is first in
  // the search.
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"SALES", "FRESH"}));
  EXPECT_EQ(Rows(D("call db.GetObj('FRESH', 'Variable','YES')")), (std::vector<std::string>{}));
  EXPECT_EQ(D("call db.Define('FRESH', 'x', 'DIMENSION')").log, "") << "attached read/write";
  // An extension of its own is kept.
  ASSERT_EQ(D("Call vdl.DBOp('db new', '" + (data / "other.tdb").string() + "')").log, "");
  EXPECT_TRUE(fs::exists(data / "other.tdb"));
  EXPECT_EQ(FirstName(), "OTHER\n");

  // Fresh and Fresh.DB lead to the same existing file. Sales has no file in this directory, but
  // its name clashes with the attached SALES, so it must be refused before Sales.DB is made.
  const struct {
    std::string path;
    const char* logHolds;
  } refused[] = {
      {(data / "Fresh").string(), "exists already"},
      {(data / "Fresh.DB").string(), "exists already"},
      {(root / "nowhere" / "X").string(), "does not exist"},
      {(data / "Sales").string(), "database SALES is already attached"},
      {"", "needs the path"},
  };
  for (const auto& r : refused) {
    const wire::Reply reply = D("Call vdl.DBOp('db new', '" + r.path + "')");
    EXPECT_NE(reply.log.find(r.logHolds), std::string::npos) << r.path << ": " << reply.log;
  }
  EXPECT_FALSE(fs::exists(data / "Sales.DB"));
  EXPECT_EQ(FirstName(), "OTHER\n");
}

TEST_F(server_NewDatabase, TheSearchOrderAndItsLines) {
  ASSERT_EQ(Run("dtb create 'B.DB'\ndtb attach 'B.DB' ro first").log, "");
  EXPECT_EQ(FirstName(), "B\n");
  // SALES is attached already, so this only moves it ahead of B.
  ASSERT_EQ(D("dtb attach SALES first").log, "");
  EXPECT_EQ(FirstName(), "SALES\n");
  EXPECT_EQ(Value(Run("fetch dtb(pathname)")).text,
            (root / "home" / "SALES.DB").string() + "\n" + (root / "home" / "B.DB").string());
  EXPECT_NE(D("dtb attach NONE first").log, "");

  // Lines count from 1. A count past the end is cut short, so 3, 5 gives just "c", and a start
  // past the end or a count of 0 gives an empty text.
  const struct {
    int from, count;
    const char* lines;
  } cases[] = {{1, 1, "a"}, {2, 2, "b\nc"}, {3, 5, "c"}, {4, 1, ""}, {1, 0, ""}};
  for (const auto& c : cases) {
    const std::string fetch = "fetch extlines('a\\nb\\nc', " + std::to_string(c.from) + ", " + std::to_string(c.count) + ")";
    EXPECT_EQ(Value(Run(fetch)).text, c.lines) << fetch;
  }
}

class server_RelationalBuild : public server_NewDatabase {
 protected:
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::SandboxDir();
    server_NewDatabase::SetUp();
    dir = root / "build dir";
    fs::create_directories(dir);
  }
  std::string Build(const std::string& project, const std::string& source, const std::string& directory) {
    // After the C++ escapes the server is sent Tiger\\\'s.Key, a quoted literal that stands for
    // Tiger\'s.Key. The password thus holds both characters that need escaping, while the searches
    // look for Tiger, which reads the same escaped or not.
    return D("Call vdl.dosqlbld('" + project + "','Quorvex','" + source + "','scott','Tiger\\\\\\'s.Key','" + directory +
             "')")
        .log;
  }
  fs::path dir;
};

TEST_F(server_RelationalBuild, MakesTheProjectsDatabaseAndItsLog) {
  ASSERT_EQ(Build("Proj1", "Sales", dir.string()), "");
  EXPECT_TRUE(fs::exists(dir / "PROJ1.DB"));
  EXPECT_EQ(FirstName(), "PROJ1\n");
  EXPECT_EQ(Rows(D("Call vdl.UserDBList")), (std::vector<std::string>{"SALES", "PROJ1"}));
  const std::string log = Slurp(dir / "zadmin.log");
  EXPECT_NE(log.find("Relational build of project Proj1"), std::string::npos) << log;
  EXPECT_NE(log.find("ODBC data source: Sales"), std::string::npos) << log;
  EXPECT_NE(log.find("User: scott"), std::string::npos) << log;
  EXPECT_NE(log.find("PROJ1.DB made and attached"), std::string::npos) << log;
  // An empty source (a network server's build) is the server's source named like the project.
  EXPECT_NE(Build("SALES2", "", dir.string()).find("no ODBC data source named SALES2"), std::string::npos);
  // The fixture's SALES has to go first, because the next build makes a database of that same
  // name.
  ASSERT_EQ(Run("update\ndtb detach SALES").log, "");
  ASSERT_EQ(Build("SALES", "", dir.string()), "");
  EXPECT_EQ(FirstName(), "SALES\n");
  EXPECT_NE(Slurp(dir / "zadmin.log").find("ODBC data source: Sales"), std::string::npos);
  EXPECT_FALSE(AnyFileHolds(root, "Tiger"));
}

TEST_F(server_RelationalBuild, ABuildThatCannotRunAttachesNothing) {
  // logFile is false just where the directory is missing, since zadmin.log is written into that
  // directory. The two bad names, one starting with a digit and one of nine characters, come with
  // the source Sales, which builds elsewhere, so the name alone is what fails.
  const struct {
    std::string project, source, directory;
    const char* logHolds;
    bool logFile;
  } cases[] = {
      {"PROJ1", "Missing", dir.string(), "cannot connect to data source Missing", true},
      {"PROJ1", "NoSuchSource", dir.string(), "cannot connect to data source NoSuchSource", true},
      {"NOSOURCE", "", dir.string(), "no ODBC data source named NOSOURCE", true},
      {"9PROJ", "Sales", dir.string(), "not a valid database name", true},
      {"PROJECT12", "Sales", dir.string(), "not a valid database name", true},
      {"PROJ1", "Sales", (root / "nowhere").string(), "does not exist", false},
  };
  for (const auto& c : cases) {
    // Without this, a log left by the case before could satisfy the checks below.
    fs::remove(dir / "zadmin.log");
    const std::string log = Build(c.project, c.source, c.directory);
    EXPECT_NE(log.find(c.logHolds), std::string::npos) << c.project << "/" << c.source << ": " << log;
    EXPECT_EQ(fs::exists(dir / "zadmin.log"), c.logFile) << c.project << "/" << c.source;
    if (c.logFile) {
      EXPECT_NE(Slurp(dir / "zadmin.log").find(c.logHolds), std::string::npos);
    }
    EXPECT_EQ(FirstName(), "SALES\n");
  }
  EXPECT_FALSE(fs::exists(dir / "PROJ1.DB"));
  EXPECT_FALSE(AnyFileHolds(root, "Tiger"));
}

}  // namespace
}  // namespace divoze
