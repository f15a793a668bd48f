// Programs and models: vdl.Compile of the editor's text, compile of a stored one, and
// call of a stored program, against the SALES database of the dictionary fixture (its
// program REPORT shows a text and then the bare name PRICE; its model PLAN is DIMENSION
// month).
#include "DictionaryFixture.h"

namespace divoze {
namespace {

// The text as the administrator assigns it: quoted, and each hyphen that ends a line
// written \- so that it stays in the text.
std::string AsAssigned(const std::string& text) {
  const std::string quoted = Quote(text);
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    std::size_t end = i;
    while (end < quoted.size() && quoted[end] == '-') ++end;
    const bool atLineEnd = end > i && end < quoted.size() && quoted[end] == '\n';
    for (; i < end; ++i) out += atLineEnd ? "\\-" : "-";
    if (i < quoted.size()) out += quoted[i];
  }
  return out;
}

class server_Programs : public DictionaryFixture {
 protected:
  // The Director's log of compiling the text as the object NAME would be compiled.
  std::string CompileAs(const std::string& name, const std::string& text) {
    EXPECT_EQ(Run("vb.Text=" + AsAssigned(text)).outcome, 0);
    const wire::Reply r = D("Call vdl.Compile('" + name + "')");
    EXPECT_EQ(r.outcome, 0);
    return r.log;
  }
  void Save(const std::string& name, const std::string& text) {
    ASSERT_EQ(Run("vb.Text=" + AsAssigned(text)).outcome, 0);
    ASSERT_EQ(D("Call vdl.SaveObj('" + name + "')").log, "");
  }
};

TEST_F(server_Programs, AProgramCompilesWhenItParsesAndEveryProgramItCallsExists) {
  const struct {
    const char* text;
    const char* log;
  } cases[] = {
      {"show 'hi'\ncall report\ncall vdl.MaxFetch\nfetch TV_GETENV('SHVER')\nupdate", ""},
      {"show 'a'\ncall nosuch", "VB.TEMPPRG line 2: no program NOSUCH is built in or stored in an attached database\n"},
      // A continued line keeps the line count of the text.
      {"fetch TV_GETENV(-\n'SHVER')\n\ncall nosuch('x')",
       "VB.TEMPPRG line 4: no program NOSUCH is built in or stored in an attached database\n"},
      {"call plan", "VB.TEMPPRG line 1: PLAN is a model, which call cannot run\n"},
      {"call units", "VB.TEMPPRG line 1: UNITS is a variable, not a program\n"},
      {"call report('x')", "VB.TEMPPRG line 1: program REPORT takes no arguments\n"},
      {"plan", "VB.TEMPPRG line 1: PLAN is a model, which this server does not run\n"},
      // Every problem, each on its line.
      {"fetch nosuch(1)\nfrobnicate x\nshow TV_GETENV(bogus(2))",
       "VB.TEMPPRG line 1: no program NOSUCH is built in\n"
       "VB.TEMPPRG line 2: unknown statement frobnicate\n"
       "VB.TEMPPRG line 3: no program BOGUS is built in\n"},
      // Parsing stops at the first syntax error.
      {"call nosuch\nshow 'b", "VB.TEMPPRG line 2: syntax error: unterminated quoted text\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompileAs("report", c.text), c.log) << c.text;
  // The text is only compiled: the stored program is as it was.
  EXPECT_EQ(Sales().ProgramLines("report"), (std::vector<std::string>{"show 'report'", "show price"}));
}

TEST_F(server_Programs, AModelCompilesItsEquationsOverItsDimensions) {
  const struct {
    const char* text;
    const char* log;
  } cases[] = {
      {"DIMENSION month product\n\nunits = units * 2 + price", ""},
      {"dimension month, product\nunits = units * -\n  price", ""},
      {"DIMENSION month\nunits = 1",
       "VDL.TEMPMODEL line 2 at 'units': units has the dimension product, which no DIMENSION line above names\n"},
      {"DIMENSION month product\nunits = 1\nunits = units * -\n  bogus",
       "VDL.TEMPMODEL line 4 at 'bogus': no attached database holds this name\n"},
      {"DIMENSION month nosuch units -\n  product",
       "VDL.TEMPMODEL line 1 at 'nosuch': no attached database holds this name\n"
       "VDL.TEMPMODEL line 1 at 'units': units is a variable, not a dimension\n"},
      {"DIMENSION", "VDL.TEMPMODEL line 1 at 'DIMENSION': DIMENSION needs the names of dimensions\n"},
      {"DIMENSION month product\nrevenue = 1\nunits + 1\nnosuch = 2",
       "VDL.TEMPMODEL line 2 at 'revenue': the target of an equation is a variable, and revenue is a formula\n"
       "VDL.TEMPMODEL line 3: a model line is a DIMENSION line or target = equation\n"
       "VDL.TEMPMODEL line 4 at 'nosuch': no attached database holds this name\n"},
      {"DIMENSION month product\nunits =", "VDL.TEMPMODEL line 2: the equation is empty\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompileAs("PLAN", c.text), c.log) << c.text;
  // A type the equation engine refuses is reported at the model's line.
  EXPECT_EQ(CompileAs("plan", "DIMENSION month product\nunits = 'many'").rfind("VDL.TEMPMODEL line 2 ", 0), 0u);
}

TEST_F(server_Programs, CompileOfAStoredObjectNamesIt) {
  Save("broken", "show 'x'\ncall missing");
  EXPECT_EQ(D("compile broken").log, "BROKEN line 2: no program MISSING is built in or stored in an attached database\n");
  EXPECT_EQ(D("compile report").log, "");
  // A model defined with its text is read (and compiled) as that text.
  EXPECT_EQ(Rows(D("call vb.GetText('plan')")), (std::vector<std::string>{"DIMENSION month"}));
  EXPECT_EQ(D("compile plan").log, "");
  Save("plan", "DIMENSION month product\nunits = nosuch");
  EXPECT_EQ(Rows(D("call vb.GetText('plan')")), (std::vector<std::string>{"DIMENSION month product", "units = nosuch"}));
  EXPECT_EQ(D("compile PLAN").log, "PLAN line 2 at 'nosuch': no attached database holds this name\n");

  EXPECT_EQ(D("compile nosuch").log, "ERROR: no attached database holds a program or model NOSUCH\n");
  EXPECT_EQ(D("compile units").log, "ERROR: UNITS is a VARIABLE, not a program or model\n");
  EXPECT_EQ(D("Call vdl.Compile('units')").log, "ERROR: units is a VARIABLE, not a program or model\n");
  ASSERT_EQ(Run("vb.Text=NA").outcome, 0);
  EXPECT_EQ(D("Call vdl.Compile('report')").log, "ERROR: vb.Text holds no text to compile as report\n");
}

TEST_F(server_Programs, CallRunsTheStoredStatements) {
  Save("inner", "show 'two'");
  Save("outer", "show 'one'\ncall inner;show 'three'");
  EXPECT_EQ(D("call outer").log, "one\ntwo\nthree\n");
  EXPECT_EQ(Run("Call OUTER").log, "one\ntwo\nthree\n");
  // A failure inside names the program and its line; what ran before stays.
  EXPECT_EQ(D("call report").log, "report\nERROR: program REPORT line 2: unknown program or variable price\n");
  Save("again", "show 'in'\ncall again");
  const wire::Reply loop = D("call again");
  EXPECT_EQ(loop.outcome, 0);
  const std::string deepest = "programs call programs more than 16 deep, at AGAIN\n";
  ASSERT_GE(loop.log.size(), deepest.size());
  EXPECT_EQ(loop.log.substr(loop.log.size() - deepest.size()), deepest);

  // Programs that fan out under the Director, each branch stopped by the nesting, end the
  // request once they have run too many programs.
  Save("deep", "call deep");
  std::string fan;
  for (int i = 0; i < 20; ++i) fan += "call VDL.Director('LOCAL', 'call deep')\n";
  Save("fan1", fan);
  for (int level = 2; level <= 4; ++level) {
    std::string calls;
    for (int i = 0; i < 20; ++i) calls += "call VDL.Director('LOCAL', 'call fan" + std::to_string(level - 1) + "')\n";
    Save("fan" + std::to_string(level), calls);
  }
  const wire::Reply fanned = D("call fan4");
  EXPECT_EQ(fanned.outcome, 1);
  EXPECT_EQ(fanned.log.substr(fanned.log.rfind("ERROR:")), "ERROR: more than 100000 program runs in one request\n");

  const struct {
    const char* text;
    const char* log;
  } refused[] = {
      {"plan", "ERROR: PLAN is a model: this server compiles models (compile PLAN) but does not solve them\n"},
      {"call plan", "ERROR: PLAN is a model: this server compiles models (compile PLAN) but does not solve them\n"},
      {"call inner('x')", "ERROR: program INNER takes no arguments\n"},
      {"call units", "ERROR: unknown program units\n"},
      {"inner", "ERROR: unknown statement inner\n"},
      {"call nosuch", "ERROR: unknown program nosuch\n"},
  };
  for (const auto& c : refused) EXPECT_EQ(D(c.text).log, c.log) << c.text;
}

}  // namespace
}  // namespace divoze
