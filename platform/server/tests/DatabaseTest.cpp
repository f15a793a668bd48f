// Database files of a session: attach, detach, update, and program texts stored in them.
#include <sqlite3.h>

#include <fstream>

#include "LibVb.h"
#include "ServerFixture.h"

namespace divoze {
namespace {

class server_Databases : public ServerFixture {
 protected:
  std::string Db(const std::string& name) { return (root / "home" / name).string(); }

  // The text as a client assigns it: \ and ' escaped, each line break written '-' LF.
  static std::string Assign(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    std::string q = Quote(joined), out;
    for (char c : q) out += c == '\n' ? std::string("-\n") : std::string(1, c);
    return "vb.Text=" + out;
  }

  static std::vector<std::string> Rows(const wire::Reply& r) {
    std::vector<std::string> rows;
    if (r.blocks.size() != 1) return {"<" + std::to_string(r.blocks.size()) + " blocks>"};
    const wire::DataBlock& b = r.blocks[0];
    EXPECT_EQ(b.edges.size(), 1u);
    EXPECT_EQ(b.fields.size(), 1u);
    for (const auto& row : b.rows) {
      EXPECT_EQ(row.cells[0].type, wire::FieldType::String);
      rows.push_back(row.cells[0].text);
    }
    if (!b.edges.empty()) {
      EXPECT_EQ(b.edges[0].values, rows);  // edge 1 equals field 1
    }
    return rows;
  }
};

TEST_F(server_Databases, ProgramTextRoundTripsLineByLine) {
  const std::vector<std::string> lines = {"say 'hi'", "     p\\q", "", "it\\'s -- a - b", "last\ttab"};
  ASSERT_EQ(Run("dtb create 'prog db.db'\ndtb attach 'prog db.db'"), wire::Reply{});
  ASSERT_EQ(Run(Assign(lines)), wire::Reply{});
  EXPECT_EQ(Run(Director("Call vdl.SaveObj('REPORT1')")), wire::Reply{});
  wire::Reply got = Run(Director("Call vb.GetText('report1')"));
  EXPECT_EQ(got.log, "");
  EXPECT_EQ(Rows(got), lines);

  // CR LF line ends and a text ending in a line break keep their lines too.
  ASSERT_EQ(Run("vb.Text='a-\r\nb-\r\n'"), wire::Reply{});
  EXPECT_EQ(Run("call vdl.SaveObj('REPORT1')"), wire::Reply{});
  EXPECT_EQ(Rows(Run("call vb.GetText('REPORT1')")), (std::vector<std::string>{"a", "b", ""}));

  ASSERT_EQ(Run("vb.Text=''"), wire::Reply{});
  EXPECT_EQ(Run("call vdl.SaveObj('EMPTY')"), wire::Reply{});
  EXPECT_EQ(Rows(Run("call vb.GetText('EMPTY')")), std::vector<std::string>{});
}

TEST_F(server_Databases, UpdateCommitsAndDetachRollsBack) {
  ASSERT_EQ(Run("dtb create " + Db("sales.db") + ";dtb attach " + Db("sales.db")), wire::Reply{});
  ASSERT_EQ(Run("vb.Text='kept';call vdl.SaveObj('KEPT');update"), wire::Reply{});
  ASSERT_EQ(Run("vb.Text='lost';call vdl.SaveObj('LOST')"), wire::Reply{});
  EXPECT_EQ(Run("dtb detach noq sales"), wire::Reply{});  // any case

  ASSERT_EQ(Run("dtb attach " + Db("sales.db") + " ro"), wire::Reply{});
  EXPECT_EQ(Rows(Run("call vb.GetText('KEPT')")), std::vector<std::string>{"kept"});
  wire::Reply lost = Run("call vb.GetText('LOST')");
  EXPECT_NE(lost.outcome, 0);

  // Read-only: nothing is written into it.
  wire::Reply ro = Run("call vdl.SaveObj('KEPT')");
  EXPECT_EQ(ro.log, "ERROR: KEPT is in database SALES, which is attached read-only\n");
  wire::Reply none = Run("call vdl.SaveObj('NEW')");
  EXPECT_EQ(none.log, "ERROR: no database is attached read/write to save NEW in\n");
}

// Kept memory statistics would make every allocation of SQLite take one mutex of the
// whole server, shared by all sessions' queries: the server keeps none.
TEST_F(server_Databases, SqliteKeepsNoMemoryStatistics) {
  ASSERT_EQ(Run("dtb create " + Db("stats.db") + ";dtb attach " + Db("stats.db")), wire::Reply{});
  ASSERT_EQ(Run("vb.Text='x';call vdl.SaveObj('X')"), wire::Reply{});
  EXPECT_EQ(sqlite3_memory_used(), 0);
}

TEST_F(server_Databases, AttachRefusesWhatItCannotUse) {
  {
    std::ofstream(root / "home" / "notdb.db") << "plain text, not a database";
  }
  ASSERT_EQ(Run("dtb create " + Db("a.db")), wire::Reply{});
  const struct {
    std::string text;
    std::string log;
  } cases[] = {
      {"dtb attach " + Db("missing.db") + " ro", "ERROR: database file " + Db("missing.db") + " does not exist\n"},
      {"dtb attach notdb.db", "ERROR: " + Db("notdb.db") + " is not a Tolvar database\n"},
      {"dtb attach " + Db("a.db") + " readonly", "ERROR: dtb attach knows no option readonly\n"},
      {"dtb create " + Db("a.db"), "ERROR: database file " + Db("a.db") + " already exists\n"},
      {"dtb detach NOTHERE", "ERROR: database NOTHERE is not attached\n"},
      {"dtb attach", "ERROR: dtb takes attach PATH [ro] [first], detach [noq] NAME or create PATH\n"},
      {"dtb attach a.db;dtb attach a.db ro", "ERROR: database A is already attached\n"},
      {"vb.Text=NA;call vdl.SaveObj('P')", "ERROR: vb.Text holds no text to save as P\n"},
  };
  for (const auto& c : cases) {
    wire::Reply r = Run(c.text);
    EXPECT_NE(r.outcome, 0) << c.text;
    EXPECT_EQ(r.log, c.log) << c.text;
  }
  // A refused create leaves the existing file as it was: still a database.
  EXPECT_EQ(Run("dtb detach a;dtb attach a.db ro"), wire::Reply{});
}

TEST_F(server_Databases, OneSessionAtATimeWritesAFile) {
  ASSERT_EQ(Run("dtb create x.db;dtb attach x.db"), wire::Reply{});
  Session other(*state);
  wire::Reply rw = RunIn(other, "dtb attach " + Db("x.db"));
  EXPECT_EQ(rw.log, "ERROR: Another user has Read/Write access to database X\n");
  EXPECT_EQ(RunIn(other, "dtb attach " + Db("x.db") + " ro"), wire::Reply{});

  // When the writer detaches (or its session ends), another may write.
  Session third(*state);
  EXPECT_EQ(Run("dtb detach x"), wire::Reply{});
  EXPECT_EQ(RunIn(third, "dtb attach " + Db("x.db")), wire::Reply{});
}

TEST(server_SplitLines, LineEnds) {
  EXPECT_EQ(SplitLines(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLines("a"), std::vector<std::string>{"a"});
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd\n"), (std::vector<std::string>{"a", "b", "c", "d", ""}));
  EXPECT_EQ(SplitLines("\n\n"), (std::vector<std::string>{"", "", ""}));
}

}  // namespace
}  // namespace divoze
