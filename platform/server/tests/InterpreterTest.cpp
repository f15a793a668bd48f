// Replies of the built-in statements and programs, run in this process.
#include <chrono>
#include <thread>

#include "ServerFixture.h"

namespace divoze {
namespace {

using wire::FieldType;

// Sends command texts to the interpreter and compares the whole reply: the outcome, the log that
// SHOW and errors write to, and the blocks that FETCH adds. The texts go through Run, which uses
// the fixture's session, while RunIn takes another session on the same server state, so a test can
// tell what belongs to a session from what is shared. All texts of one test share that session,
// and a setting or variable changed by one text is seen by the next. The order of the cases in a
// table can therefore matter.
class server_Interpreter : public ServerFixture {};

// The first value of the only block of a reply that ran.
wire::Value OnlyValue(const wire::Reply& r) {
  // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The log is added
  // to the failure so that the error text of a refused statement can be read.
  EXPECT_EQ(r.outcome, 0) << r.log;
  EXPECT_EQ(r.blocks.size(), 1u);
  // A reply of the wrong shape gives a default value here, so the caller's comparison can still
  // run and nothing indexes an empty vector.
  if (r.blocks.empty() || r.blocks[0].rows.empty() || r.blocks[0].rows[0].cells.empty()) return wire::Value{};
  EXPECT_TRUE(r.blocks[0].edges.empty());
  return r.blocks[0].rows[0].cells[0];
}

// The rows run in order in one session. The default LT5 has to be read before the row that sets
// TS6, and vb.Text has to be read as NA before the row that assigns it. Names are matched without
// regard to case: 'SHVER' and 'shver' reach the same setting, vb.Text and VB.TEXT the same
// variable.
TEST_F(server_Interpreter, FetchAnswersTypedValues) {
  std::string home = (root / "home").string();
  const struct {
    const char* text;
    wire::Value value;
  } cases[] = {
      {"fetch 42", wire::Value::Long(42)},
      {"fetch -7", wire::Value::Long(-7)},
      {"fetch 2.5", wire::Value::Double(2.5)},
      {"fetch 'abc'", wire::Value::String("abc")},
      {"fetch NA", wire::Value::NA(FieldType::String)},
      {"fetch yes", wire::Value::Bool(true)},
      {"Fetch FALSE", wire::Value::Bool(false)},
      {"fetch vdl.MaxFetch", wire::Value::Long(100)},
      {"fetch system", wire::Value::String("UNIX")},
      {"fetch sysvar('HOME')", wire::Value::String(home)},
      {"fetch sysvar('ltvpath')", wire::Value::String((root / "bin").string())},
      {"fetch sysinfo(pathname)", wire::Value::String(home + ";" + (root / "bin").string())},
      {"fetch TV_GETENV ('SHVER')", wire::Value::String("LT5")},
      {"call TV_SETENV ('TS6');fetch TV_GETENV('shver')", wire::Value::String("TS6")},
      {"fetch TV_GETENV('ENABLESQL')", wire::Value::Long(1)},
      {"fetch TV_VOZIREVA", wire::Value::Long(0)},
      {"fetch TV_LTVSHUTDOWN", wire::Value::Bool(false)},
      {"fetch vb.Text", wire::Value::NA(FieldType::String)},
      {"vb.Text='x';fetch VB.TEXT", wire::Value::String("x")},
  };
  for (const auto& c : cases) {
    wire::Reply r = Run(c.text);
    EXPECT_EQ(r.log, "") << c.text;
    EXPECT_EQ(OnlyValue(r), c.value) << c.text;
  }
}

TEST_F(server_Interpreter, ReplyConventions) {
  wire::Reply empty = Run("");
  EXPECT_EQ(empty, wire::Reply{});

  // The line end and the ';' separate statements equally. The two SHOWs give one log line each and
  // the two FETCHes one block each, so the four statements leave two lines and two blocks.
  wire::Reply two = Run("fetch 1\nshow 'it';show 2.5;fetch 'b'");
  EXPECT_EQ(two.outcome, 0);
  EXPECT_EQ(two.log, "it\n2.5\n");
  // ASSERT, since the next line indexes the second block.
  ASSERT_EQ(two.blocks.size(), 2u);
  EXPECT_EQ(two.blocks[1].rows[0].cells[0], wire::Value::String("b"));

  // A statement that fails ends the text: what ran before stays in the reply.
  const struct {
    const char* text;
    const char* log;
  } failures[] = {
      {"frobnicate x", "ERROR: unknown statement frobnicate\n"},
      {"fetch nosuch", "ERROR: unknown program or variable nosuch\n"},
      {"call nosuch.prog('x')", "ERROR: unknown program nosuch.prog\n"},
      {"nosuch = 1", "ERROR: unknown variable nosuch\n"},
      {"vdl.MaxFetch = 5", "ERROR: vdl.MaxFetch cannot be assigned\n"},
      {"call TV_SETENV", "ERROR: TV_SETENV takes 1 argument, not 0\n"},
      {"call vb.GetText('NOPE')", "ERROR: program NOPE is not in any attached database\n"},
      {"fetch TV_GETENV('COLOUR')", "ERROR: TV_GETENV knows no setting COLOUR\n"},
      {"TV_LTVSHUTDOWN = 'maybe'", "ERROR: TV_LTVSHUTDOWN takes yes or no\n"},
      {"show 'a';show 'b", "ERROR: syntax error on line 1: unterminated quoted text\n"},
      {"show 'before';fetch nosuch;show 'after'", "before\nERROR: unknown program or variable nosuch\n"},
      {"sleep 60001", "ERROR: sleep takes a number of milliseconds from 0 to 60000\n"},
  };
  // Parsing comes before running: in "show 'a';show 'b" the open quote is found first and 'a' is
  // not printed. An unknown name is found only when its statement runs, so 'before' is in the log
  // and 'after' is not. 60001 is the first value above the range that sleep accepts.
  for (const auto& f : failures) {
    wire::Reply r = Run(f.text);
    EXPECT_NE(r.outcome, 0) << f.text;
    EXPECT_EQ(r.log, f.log) << f.text;
  }
}

TEST_F(server_Interpreter, DirectorPrintsNothingAndReportsEveryInnerErrorInItsLog) {
  EXPECT_EQ(Run(Director("vb.Text='x'")), wire::Reply{});
  EXPECT_EQ(Run(Director("")), wire::Reply{});

  // The raw string keeps C++ from taking off a level of backslashes of its own, so the interpreter
  // receives exactly what is written here. The inner command it runs is show 'it\'s a\\b'.
  wire::Reply shown = Run(R"(Call VDL.Director('LOCAL', 'show \'it\\\'s a\\\\b\''))");
  EXPECT_EQ(shown.outcome, 0);
  EXPECT_EQ(shown.log, "it's a\\b\n");

  // The inner command's blocks are the reply's; ';' and line ends separate inner statements.
  wire::Reply blocks = Run(Director("fetch 1\r\nfetch 'two'"));
  EXPECT_EQ(blocks.outcome, 0);
  EXPECT_EQ(blocks.log, "");
  EXPECT_EQ(blocks.blocks.size(), 2u);

  // A refusal: outcome 0, the message in the log, the rest of the inner text not run.
  wire::Reply refused = Run(Director("call vb.GetText('NOPE');show 'after'"));
  EXPECT_EQ(refused.outcome, 0);
  EXPECT_EQ(refused.log, "ERROR: program NOPE is not in any attached database\n");

  // Every error of the inner command is its log: unknown names, syntax errors, wrong
  // arguments. Only a Director that cannot run itself fails the request.
  const std::pair<std::string, std::string> innerErrors[] = {
      {"show 'before';call nosuch;show 'after'", "before\nERROR: unknown program nosuch\n"},
      {"frobnicate x", "ERROR: unknown statement frobnicate\n"},
      {"show 'open", "ERROR: syntax error on line 1: unterminated quoted text\n"},
      {"call vdl.MaxFetch(1)", "ERROR: vdl.MaxFetch takes 0 arguments, not 1\n"},
      {Director("call nosuch"), "ERROR: unknown program nosuch\n"},
  };
  // The outcome has to stay 0 even for texts that fail when sent directly, such as "frobnicate x".
  // The last row shows that a second Director in between changes neither the outcome nor the
  // message.
  for (const auto& [inner, log] : innerErrors) {
    wire::Reply r = Run(Director(inner));
    EXPECT_EQ(r.outcome, 0) << inner;
    EXPECT_EQ(r.log, log) << inner;
  }
  wire::Reply malformed = Run("call VDL.Director('LOCAL')");
  EXPECT_NE(malformed.outcome, 0);
  EXPECT_EQ(malformed.log, "ERROR: VDL.Director takes 2 arguments, not 1\n");

  // The context is the session's while the command runs.
  EXPECT_EQ(session->context, "LOCAL");
}

// A NUL outside a literal is a syntax error that says where it is, so that no message
// holds it (the client would read the message only up to it); inside a literal it is text.
TEST_F(server_Interpreter, ASubstitutionRunsItsTextAsAStatement) {
  // The two texts are joined to "show 12", which is then parsed and run. Without a position,
  // inschars puts the second text at the end of the first.
  EXPECT_EQ(Run("&inschars('show ' '12')").log, "12\n");
  EXPECT_EQ(Run("vb.Text = 'show 3;show 4'\n& vb.Text").log, "3\n4\n") << "a text of statements runs them all";
  // Position 1 puts 'b' after the first character of 'ac', which gives 'abc'.
  EXPECT_EQ(Run("fetch inschars('ac' 'b' 1)").blocks.at(0).rows.at(0).cells.at(0), wire::Value::String("abc"));
  // Position 9 lies past the end of 'ab', so 'c' is appended instead of the call being refused.
  EXPECT_EQ(Run("fetch inschars('ab', 'c', 9)").blocks.at(0).rows.at(0).cells.at(0), wire::Value::String("abc"));
  for (const char* bad : {"&", "& 12", "&inschars('a' 'b' -1)", "&'x"}) {
    const wire::Reply r = Run(bad);
    EXPECT_EQ(r.outcome, 1) << bad;
    EXPECT_NE(r.log, "") << bad;
  }
}

TEST_F(server_Interpreter, ANulInTheCommandTextIsNamedByItsPlace) {
  using namespace std::string_literals;
  // The texts are std::string with the s suffix, because a plain C string would end at its first
  // NUL. Columns count from 1: "fetch 1;" fills columns 1 to 8, so the NUL after it is at 9.
  const struct {
    std::string text;
    const char* log;
  } cases[] = {
      {"fetch 1;\0show 2"s, "ERROR: syntax error on line 1: unexpected NUL character at column 9\n"},
      {"show 'ok'\r\nfrob\0nicate"s, "ERROR: syntax error on line 2: unexpected NUL character at column 5\n"},
      {"call f('a',\0)"s, "ERROR: syntax error on line 1: unexpected NUL character at column 12\n"},
      {Director("fetch \0"s), "ERROR: syntax error on line 1: unexpected NUL character at column 7\n"},
  };
  // In the Director row the outer text parses, since its NUL is inside a literal. The inner text
  // is refused, and column 7 is counted from the start of that inner text, not of the whole
  // command.
  for (const auto& c : cases) EXPECT_EQ(Run(c.text).log, c.log);
  EXPECT_EQ(OnlyValue(Run("fetch 'a\0b'"s)), wire::Value::String("a\0b"s));
}

TEST_F(server_Interpreter, NestedDirectorsAreBounded) {
  std::string text = "show 'deep'";
  // The plain text is a level itself, so kMaxNesting - 1 wraps give exactly kMaxNesting levels,
  // the deepest that still runs.
  for (int i = 0; i < kMaxNesting - 1; ++i) text = Director(text);
  wire::Reply ok = Run(text);
  EXPECT_EQ(ok.outcome, 0);
  EXPECT_EQ(ok.log, "deep\n");

  wire::Reply tooDeep = Run(Director(text));
  // One more wrap passes the limit. Unlike other inner errors, this one fails the whole request
  // and is not just written to the log with outcome 0.
  EXPECT_NE(tooDeep.outcome, 0);
  EXPECT_EQ(tooDeep.log, "ERROR: commands nested too deeply\n");
}

TEST_F(server_Interpreter, ShutdownFlagOutlivesTheSessionThatSetItAndExitStopsTheText) {
  EXPECT_EQ(Run(Director("TV_LTVSHUTDOWN=yes")), wire::Reply{});
  // A second session on the same state: it sees the flag because the flag is kept with the server,
  // not with the session that set it.
  Session next(*state);
  EXPECT_EQ(OnlyValue(RunIn(next, "fetch TV_LTVSHUTDOWN")), wire::Value::Bool(true));
  // The environment code and vb.Text belong to one session.
  Run("call TV_SETENV('TS5');vb.Text='mine'");
  EXPECT_EQ(OnlyValue(RunIn(next, "fetch TV_GETENV('SHVER')")), wire::Value::String("LT5"));
  EXPECT_EQ(OnlyValue(RunIn(next, "fetch vb.Text")), wire::Value::NA(FieldType::String));

  // Exit succeeds with an empty reply and only marks the session through exitRequested. The SHOW
  // after it leaves no trace in the log.
  wire::Reply exited = Run("exit; show 'not run'");
  EXPECT_EQ(exited, wire::Reply{});
  EXPECT_TRUE(session->exitRequested);
}

TEST_F(server_Interpreter, SleepEndsEarlyWhenTheServerStops) {
  // The stop has to come from another thread, as Run does not return while the statement sleeps.
  // The 50 ms give the sleep time to begin.
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state->RequestStop();
  });
  wire::Reply r = Run("sleep 60000");
  // The join comes before the checks, so the thread no longer uses state when the test ends;
  // destroying a std::thread that is still joinable would end the process.
  stopper.join();
  EXPECT_EQ(r.outcome, 0);
  EXPECT_TRUE(state->Stopping());
}

TEST_F(server_Interpreter, DriveSystemShowsAndTakesDrivePaths) {
  Start("WINDOWS");
  std::string home = (root / "home").string();
  std::string shown = "C:" + home;
  // The expected path has the drive in front and every slash turned round: /tmp/t/home is shown as
  // C:\tmp\t\home.
  for (char& c : shown)
    if (c == '/') c = '\\';
  EXPECT_EQ(OnlyValue(Run("fetch system")), wire::Value::String("WINDOWS"));
  EXPECT_EQ(OnlyValue(Run("fetch sysvar('HOME')")), wire::Value::String(shown));

  // The database is created under a lower-case drive with forward slashes and attached under C:
  // with backslashes. The attach succeeds only if both spellings lead to the same file.
  std::string forward = "c:" + home + "/a.db";
  EXPECT_EQ(Run("dtb create " + forward), wire::Reply{});
  EXPECT_EQ(Run("dtb attach " + Quote(shown + "\\a.db") + " ro"), wire::Reply{});
  wire::Reply other = Run("dtb create D:/x.db");
  EXPECT_NE(other.outcome, 0);
  EXPECT_EQ(other.log, "ERROR: there is no drive D:\n");
}

}  // namespace
}  // namespace divoze
