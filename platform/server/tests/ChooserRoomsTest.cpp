// The programs the file and directory choosers and the name prompts send, run in this
// process, on a UNIX system and on a drive-letter system.
#include <cstdlib>
#include <fstream>

#include "ServerFixture.h"

namespace divoze {
namespace {

namespace fs = std::filesystem;

// Each test lays out directories and files under the fixture's root, sends command text to a
// server running in this process and compares the reply's rows or log with what was laid out. D
// wraps a command in the Director, while a plain Run shows the command's own outcome; Outline,
// Names and Bool then reduce a reply to values that can be compared. The system is chosen with
// Start, which begins a new server over the same files, so the tests must make their files under
// root and not in server state. TOLVAR_ROOT carries that root for the length of each test.
class server_ChooserRooms : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // The environment belongs to the whole process: the last argument replaces a value left from
    // outside, and TearDown removes ours so that a later test does not inherit this root.
    setenv("TOLVAR_ROOT", root.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TOLVAR_ROOT");
    ServerFixture::TearDown();
  }

  wire::Reply D(const std::string& command) { return Run(Director(command)); }

  // name:level per row of the first block.
  static std::vector<std::string> Outline(const wire::Reply& r) {
    std::vector<std::string> out;
    // A refused command has no block; the empty list makes the caller's comparison fail instead of
    // indexing a block that is not there.
    if (r.blocks.empty()) return out;
    for (const wire::Row& row : r.blocks[0].rows) {
      EXPECT_EQ(row.cells.at(1).type, wire::FieldType::Long);
      out.push_back(row.cells.at(0).text + ":" + std::to_string(row.cells.at(1).integer));
    }
    // Only the number of edge values is compared here; Names also compares the values themselves.
    EXPECT_EQ(r.blocks[0].edges.at(0).values.size(), out.size());
    return out;
  }
  static std::vector<std::string> Names(const wire::Reply& r) {
    std::vector<std::string> out;
    if (r.blocks.empty()) return out;
    for (const wire::Row& row : r.blocks[0].rows) out.push_back(row.cells.at(0).text);
    EXPECT_EQ(r.blocks[0].edges.at(0).values, out);
    return out;
  }
  // Three answers: 1 and 0 are the Boolean sent back, -1 means the command failed or sent no
  // block. Expecting 0 therefore also proves that the question was answered.
  static int Bool(const wire::Reply& r) {
    if (r.outcome != 0 || r.blocks.empty()) return -1;
    return r.blocks[0].rows.at(0).cells.at(0).boolean ? 1 : 0;
  }
  void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of the statement, so the file is complete before a
    // command looks for it.
    std::ofstream(file) << "x";
  }
  // The local path as a drive system shows it: C: is the local root.
  static std::string OnC(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    // The path starts with a slash, which becomes the one after the colon: /r/home gives
    // c:\r\home.
    return "c:" + s;
  }
};

TEST_F(server_ChooserRooms, UnixOutlineListsThePathThenTheSubdirectories) {
  fs::create_directories(root / "home" / "u" / "zeta");
  fs::create_directories(root / "home" / "u" / "alpha");
  Touch(root / "home" / "u" / "file.db");
  const std::string dir = (root / "home" / "u").string();
  std::vector<std::string> want{"/:0"};
  int level = 1;
  // The root part is already the first row, so it is skipped and takes no level. For /t/home/u the
  // loop adds t:1, home:2 and u:3 and leaves level at 4, the level of the subdirectories.
  for (const auto& part : root / "home" / "u")
    if (part != "/") want.push_back(part.string() + ":" + std::to_string(level++));
  // Both subdirectories share one level and come in name order, though zeta was made first;
  // file.db must not appear.
  want.push_back("alpha:" + std::to_string(level));
  want.push_back("zeta:" + std::to_string(level));
  wire::Reply r = D("call rvu.GetRemFiles(" + Quote(dir) + ", 'DIRECTORY')");
  EXPECT_EQ(r.log, "");
  EXPECT_EQ(Outline(r), want);

  EXPECT_EQ(Outline(D("call rvu.GetRemFiles('/', 'DIRECTORY')")).at(0), "/:0");
  wire::Reply missing = D("call rvu.GetRemFiles(" + Quote(dir + "/none") + ", 'DIRECTORY')");
  // Through the Director a failed command still has outcome 0: the error shows only in the log and
  // in the missing block.
  EXPECT_EQ(missing.outcome, 0);
  EXPECT_NE(missing.log.find("ERROR: there is no directory"), std::string::npos);
  EXPECT_TRUE(missing.blocks.empty());
}

TEST_F(server_ChooserRooms, PatternListsMatchCaseOnUnixAndNotOnDrives) {
  const fs::path dir = root / "data";
  for (const char* f : {"b.DB", "a.db", "c.txt", "noext"}) Touch(dir / f);
  fs::create_directories(dir / "sub.db");  // a directory is never listed as a file
  const std::string d = Quote(dir.string());
  // The UNIX row with two patterns shows that the files come in name order, not pattern order:
  // b.DB matches the first pattern but is listed second. On the drive system *.* also takes noext,
  // which has no dot, and a pattern without a match gives an empty list with an empty log.
  struct Case {
    const char* system;
    const char* patterns;
    std::vector<std::string> files;
  } cases[] = {
      {"UNIX", "*.DB, *.db", {"a.db", "b.DB"}},
      {"UNIX", "*.db", {"a.db"}},
      {"UNIX", "*", {"a.db", "b.DB", "c.txt", "noext"}},
      {"UNIX", "?.txt", {"c.txt"}},
      {"WINDOWS", "*.db", {"a.db", "b.DB"}},
      {"WINDOWS", "*.*", {"a.db", "b.DB", "c.txt", "noext"}},
      {"WINDOWS", "*.JXF", {}},
  };
  for (const Case& c : cases) {
    Start(c.system);
    // The same directory is named in the spelling of the system that was just started.
    const std::string shown = std::string(c.system) == "UNIX" ? d : Quote(OnC(dir));
    wire::Reply r = D("call rvu.GetRemFiles(" + shown + " " + Quote(c.patterns) + ")");
    EXPECT_EQ(r.log, "") << c.system << " " << c.patterns;
    EXPECT_EQ(Names(r), c.files) << c.system << " " << c.patterns;
  }
}

TEST_F(server_ChooserRooms, DriveLettersAreDirectoriesOfTheRoot) {
  // A directory drives/d under the root is what makes drive D: exist.
  fs::create_directories(root / "drives" / "d" / "data" / "sub");
  Touch(root / "drives" / "d" / "data" / "x.jxf");
  Start("WINDOWS");

  // No drives/c was made: C: is listed because it stands for the root itself.
  EXPECT_EQ(Names(D("call vdl.GetDrives")), (std::vector<std::string>{"c:\\", "d:\\"}));
  // Both calls give the same rows for different reasons: in the first, sub is a subdirectory found
  // below d:/data, in the second it is the last part of the path asked for. Either slash and
  // either case of the letter is taken.
  EXPECT_EQ(Outline(D("call rvu.GetRemFiles('d:/data', 'DIRECTORY')")),
            (std::vector<std::string>{"d:\\:0", "data:1", "sub:2"}));
  EXPECT_EQ(Outline(D("call rvu.GetRemFiles('D:\\\\data\\\\sub', 'DIRECTORY')")),
            (std::vector<std::string>{"d:\\:0", "data:1", "sub:2"}));
  EXPECT_EQ(Names(D("call rvu.GetRemFiles('d:/data' '*.jxf')")), (std::vector<std::string>{"x.jxf"}));
  EXPECT_EQ(Bool(Run("fetch filequery('d:/data/x.jxf', exists)")), 1);
  EXPECT_EQ(Bool(Run("fetch filequery('d:/data/x.jxf', DIR)")), 0);
  EXPECT_EQ(Bool(Run("fetch filequery('d:/data/sub', DIR)")), 1);

  // The C: drive is the local root; a drive without its directory does not exist.
  const std::string home = OnC(root / "home");
  EXPECT_EQ(Outline(D("call rvu.GetRemFiles(" + Quote(home) + ", 'DIRECTORY')")).front(), "c:\\:0");
  // A missing drive is an error (-1), unlike a missing file on an existing drive, which answers 0.
  EXPECT_EQ(Bool(Run("fetch filequery('e:/x', exists)")), -1);
  EXPECT_NE(D("call rvu.GetRemFiles('e:/', 'DIRECTORY')").log.find("there is no drive E:"), std::string::npos);

  // The home as the client reads it.
  wire::Reply ltvpath = Run("fetch sysvar('ltvpath')");
  ASSERT_EQ(ltvpath.outcome, 0);
  // The letter is upper case here but lower case in the lists above. Only the first three
  // characters are fixed, as the rest depends on the root.
  EXPECT_EQ(ltvpath.blocks.at(0).rows.at(0).cells.at(0).text.substr(0, 3), "C:\\");

  Start("UNIX");
  EXPECT_NE(D("call vdl.GetDrives").log, "");
}

TEST_F(server_ChooserRooms, ChdirMovesTheSessionsRelativePaths) {
  fs::create_directories(root / "drives" / "d" / "work");
  Touch(root / "drives" / "d" / "work" / "a.db");
  Start("WINDOWS");
  EXPECT_EQ(Bool(Run("fetch filequery('a.db', exists)")), 0);
  // The line break separates two commands; the empty log covers both.
  EXPECT_EQ(D("chdir 'd:/work'\ncall vdl.setdrives").log, "");
  EXPECT_EQ(Bool(Run("fetch filequery('a.db', exists)")), 1);
  EXPECT_EQ(Bool(Run("fetch filequery('', exists)")), 0);
  EXPECT_NE(D("chdir 'd:/nowhere'").log.find("there is no directory d:/nowhere"), std::string::npos);
  EXPECT_EQ(Bool(Run("fetch filequery('a.db', exists)")), 1) << "a refused chdir keeps the directory";
  // The file exists, as just shown, so the failure comes from asking for its size.
  EXPECT_EQ(Run("fetch filequery('a.db', size)").outcome, 1);
}

TEST_F(server_ChooserRooms, DrivePathsIgnoreCaseAndAnAmbiguousOneIsRefused) {
  Touch(root / "Home Dir" / "Data" / "Sales.DB");
  // This needs a host file system that tells Data from data; otherwise both names would be one
  // directory and nothing could be ambiguous.
  Touch(root / "Home Dir" / "data" / "other.db");  // beside Data: "DATA" matches both
  Touch(root / "Home Dir" / "Only" / "x.jxf");
  Touch(root / "drives" / "d" / "Work" / "Plan.db");
  const std::string home = OnC(root / "Home Dir");
  std::string lowerHome = home;
  // The cast is needed because tolower is undefined for negative char values. The parts above Home
  // Dir are lowered too, so they must also be matched without regard to case.
  for (char& c : lowerHome) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Start("WINDOWS");
  struct Case {
    std::string path;
    int exists;  // -1: refused
  } cases[] = {
      {lowerHome + "\\only\\X.JXF", 1},     // one match at each level
      {lowerHome + "\\Data\\sales.db", 1},  // the entry as written wins over its twin
      {lowerHome + "\\data\\OTHER.DB", 1},
      {lowerHome + "\\DATA\\x", -1},        // Data and data: which one is meant?
      {lowerHome + "\\only\\new.db", 0},    // not there: no error
      {"d:\\work\\plan.DB", 1},
  };
  for (const Case& c : cases) {
    wire::Reply r = Run("fetch filequery(" + Quote(c.path) + ", exists)");
    EXPECT_EQ(Bool(r), c.exists) << c.path;
    if (c.exists < 0) {
      EXPECT_NE(r.log.find("is ambiguous: Data and data differ only in case"), std::string::npos) << r.log;
    }
  }
  // A database attached by its lower-cased path, as the administrator sends it.
  ASSERT_EQ(Run("dtb create " + Quote(home + "\\Only\\Real.DB")).log, "");
  // The lower-case data is an exact entry, so this step is not ambiguous even though Data lies
  // beside it; the .. then leads back to Only and Real.DB.
  EXPECT_EQ(Run("dtb attach " + Quote(lowerHome + "\\data\\..\\only\\real.db")).log, "");
  Start("UNIX");
  EXPECT_EQ(Bool(Run("fetch filequery(" + Quote((root / "home dir").string()) + ", exists)")), 0);
}

TEST_F(server_ChooserRooms, ExistsAndIsValueAskTheAttachedDatabases) {
  const std::string file = Quote((root / "home" / "LANGS.DB").string());
  ASSERT_EQ(Run("dtb create " + file + "\ndtb attach " + file + " rw" +
                "\ncall db.Define('LANGS', 'language', 'DIMENSION')" +
                "\ncall db.AddValues('LANGS', 'language', 'FRENCH', 'O\\'NE\\\\IL')" +
                "\ncall db.Define('LANGS', 'units', 'VARIABLE')")
                .log,
            "");
  EXPECT_EQ(Bool(Run("fetch exists('LANGUAGE')")), 1);
  EXPECT_EQ(Bool(Run("fetch exists('nothing')")), 0);
  EXPECT_EQ(Bool(Run("fetch isvalue(language, 'FRENCH')")), 1);
  EXPECT_EQ(Bool(Run("fetch isvalue(language, 'french')")), 1);
  EXPECT_EQ(Bool(Run("fetch isvalue(language, 'GERMAN')")), 0);
  EXPECT_EQ(Bool(Run("fetch isvalue(language, 'o\\'ne\\\\il')")), 1);
  EXPECT_EQ(Bool(Run("fetch isvalue(units, 'X')")), -1) << "not a dimension";
  EXPECT_EQ(Bool(Run("fetch isvalue(nothing, 'X')")), -1) << "no such dimension";
}

}  // namespace
}  // namespace divoze
