// vdl.GetProperty in the inspector's shape and vdl.SetProperty in all its forms, and the
// fetches the dictionary commands ask before they route.
#include "DictionaryFixture.h"

namespace divoze {
namespace {

// Sends property commands to the server and checks the reply, then looks the value up through
// Sales() instead of trusting the reply alone. Reads come back as rows of fields parted by >>>,
// while writes pass a property and its value as one text parted by a comma. In these tests a
// refusal is told by text in the log, not by a failed outcome. Within a test the steps share the
// one SALES database, so a write stays in force for the checks after it.
class server_Properties : public DictionaryFixture {};

TEST_F(server_Properties, TheInspectorsTwoGroups) {
  // The object is asked for as UNITS but its NAME row answers units. The last field stays empty
  // except for USERDATA, where it lists the choices with a tab between them.
  EXPECT_EQ(Rows(D("Call vdl.GetProperty('UNITS', 'ALL','STANDARD')")),
            (std::vector<std::string>{
                "-1>>>1",
                "1>>>TRUE>>>NAME>>>Name>>>units>>>",
                "1>>>TRUE>>>TYPE>>>Type>>>VARIABLE>>>",
                "1>>>TRUE>>>DATABASE>>>Database>>>SALES>>>",
                "1>>>FALSE>>>DESCRIPTION>>>Description>>>Units sold>>>",
                "8>>>FALSE>>>USERDATA>>>User Visible>>>YES>>>YES\tNO",
            }));
  // DEFINITION ends in four brackets: the first closes DECIMAL <month product> and the other three
  // are the separator. Cutting at the first >>> would lose the value's own bracket.
  EXPECT_EQ(Rows(D("Call vdl.GetProperty('units', 'ALL','ADVANCED')")),
            (std::vector<std::string>{
                "-1>>>1",
                "1>>>TRUE>>>DEFINITION>>>Definition>>>DECIMAL <month product>>>>",
                "1>>>TRUE>>>DIMENSIONS>>>Dimensions>>>month\tproduct>>>",
            }));
  // FORMATFOR (and DLFILE) only where set; a hidden object reads NO.
  EXPECT_EQ(Rows(D("Call vdl.GetProperty('units_fmt', 'ALL','ADVANCED')")).back(),
            "1>>>FALSE>>>FORMATFOR>>>Format For>>>UNITS>>>");
  EXPECT_EQ(Rows(D("Call vdl.GetProperty('scratch', 'ALL','STANDARD')")).back(),
            "8>>>FALSE>>>USERDATA>>>User Visible>>>NO>>>YES\tNO");

  // One wrong argument per call: the object, the group, the word ALL, and the extra fourth
  // argument. Outcome 0 with a log and no block is how a refusal is told from an empty answer.
  for (const char* refused : {"Call vdl.GetProperty('nothing', 'ALL','STANDARD')",
                              "Call vdl.GetProperty('units', 'ALL','OTHER')",
                              "Call vdl.GetProperty('units', 'SOME','STANDARD')",
                              "Call vdl.GetProperty('units', 'ALL','STANDARD','NOSUCHSHAPE')"}) {
    const wire::Reply r = D(refused);
    EXPECT_EQ(r.outcome, 0) << refused;
    EXPECT_NE(r.log, "") << refused;
    EXPECT_TRUE(r.blocks.empty()) << refused;
  }
}

TEST_F(server_Properties, WrittenValuesReadBackEqual) {
  // As the inspector sends it: the value quoted for the Director's second level.
  const std::string typed = "It's a \\path\\ caf\xc3\xa9";
  // A backslash becomes four, which the two levels of quoting halve to two and then to one; a
  // quote gets two backslashes in front. The loop goes byte by byte, so the two bytes of the
  // accented letter pass unchanged.
  std::string nested;
  for (char c : typed) nested += c == '\\' ? std::string("\\\\\\\\") : c == '\'' ? std::string("\\\\'") : std::string(1, c);
  ASSERT_EQ(AsSent("Call vdl.SetProperty('SALES','units','DESCRIPTION," + nested + "')").log, "");
  EXPECT_EQ(Sales().Property("units", "DESCRIPTION"), typed);

  // The list form sets every entry; a value may hold commas.
  ASSERT_EQ(D("Call vdl.SetProperty('SALES','UNITS','SHORTNAME,Units>>>LONGNAME,Units, sold>>>USERDATA,True>>>')").log,
            "");
  EXPECT_EQ(Sales().Property("units", "SHORTNAME"), "Units");
  // Only the first comma of an entry parts name from value, so the one inside "Units, sold" stays.
  EXPECT_EQ(Sales().Property("units", "LONGNAME"), "Units, sold");
  // NA for the database: the one that holds the object.
  ASSERT_EQ(D("Call vdl.SetProperty(na,'units','DECIMALDIGITS,2>>>ISCURRENCY,false>>>')").log, "");
  EXPECT_EQ(Sales().Property("units", "DECIMALDIGITS"), "2");
  // ISCURRENCY was given as false and is kept as NO, so yes-or-no values are stored in one form.
  EXPECT_EQ(Sales().Property("units", "ISCURRENCY"), "NO");
  // Blank-separated arguments.
  ASSERT_EQ(D("Call vdl.SetProperty( 'SALES' 'units' 'SQL_IQSELECT,select 1' )").log, "");
  EXPECT_EQ(Sales().Property("units", "SQL_IQSELECT"), "select 1");
}

TEST_F(server_Properties, UserDataTakesEveryFormOfYesAndNoAndAnswersTheResult) {
  const struct {
    const char* given;
    const char* kept;
    // What db.GetObj lists as visible variables after the write: price is there in both cases,
    // units comes and goes, and scratch is missing because the fixture hides it.
    std::vector<std::string> visible;
  } cases[] = {
      {"NO", "NO", {"price"}},     {"False", "NO", {"price"}},  {"no", "NO", {"price"}},
      {"YES", "YES", {"price", "units"}}, {"True", "YES", {"price", "units"}},
  };
  for (const auto& c : cases) {
    const wire::Reply r = D(std::string("Call vdl.SetProperty('SALES','units','USERDATA,") + c.given + "')");
    EXPECT_EQ(r.log, "") << c.given;
    // The reply carries the kept form, not the given one: False answers NO and True answers YES.
    EXPECT_EQ(Value(r), wire::Value::String(c.kept)) << c.given;
    EXPECT_EQ(Sales().Property("units", "USERDATA"), c.kept) << c.given;
    EXPECT_EQ(Rows(D("call db.GetObj('SALES', 'Variable','YES')")), c.visible) << c.given;
  }
  // Other properties answer nothing, so a block comes back for USERDATA but not for DESCRIPTION.
  EXPECT_TRUE(D("Call vdl.SetProperty('SALES','units','DESCRIPTION,x')").blocks.empty());
}

TEST_F(server_Properties, RefusedWritesChangeNothing) {
  const struct {
    const char* command;
    const char* logHolds;
  } cases[] = {
      {"Call vdl.SetProperty('SALES','units','TYPE,FORMULA')", "cannot be set"},
      {"Call vdl.SetProperty('SALES','units','DEFINITION,TEXT')", "cannot be set"},
      {"Call vdl.SetProperty('SALES','units','COLOUR,red')", "not a property the server knows"},
      {"Call vdl.SetProperty('SALES','units','USERDATA,maybe')", "takes YES, NO, TRUE or FALSE"},
      {"Call vdl.SetProperty('SALES','units','DESCRIPTION')", "has no comma"},
      {"Call vdl.SetProperty('SALES','units','SHORTNAME,u>>>COLOUR,red>>>')", "not a property"},
      {"Call vdl.SetProperty('SALES','nothing','DESCRIPTION,x')", "not an object of database SALES"},
      {"Call vdl.SetProperty('BUDGET','units','DESCRIPTION,x')", "not attached"},
  };
  for (const auto& c : cases) {
    const wire::Reply r = D(c.command);
    EXPECT_NE(r.log.find(c.logHolds), std::string::npos) << c.command << ": " << r.log;
  }
  EXPECT_EQ(Sales().Property("units", "DESCRIPTION"), "Units sold");
  // The list SHORTNAME,u>>>COLOUR,red>>> has a good entry before the bad one. SHORTNAME still
  // being unset shows that one refused entry stops the whole list.
  EXPECT_EQ(Sales().Property("units", "SHORTNAME"), std::nullopt);

  // The same database is attached again with ro, after an update and a detach, so the write below
  // is well formed and fails for the attachment alone.
  ASSERT_EQ(Run("update\ndtb detach SALES\ndtb attach SALES.DB ro").log, "");
  EXPECT_NE(D("Call vdl.SetProperty('SALES','units','DESCRIPTION,x')").log.find("read-only"), std::string::npos);
}

TEST_F(server_Properties, TheDictionaryCommandsQuestions) {
  // db.SetProperty takes the property and its value as two arguments, unlike the single
  // 'NAME,value' text of vdl.SetProperty.
  ASSERT_EQ(D("call db.SetProperty('SALES', 'report', 'STRIPPED', 'YES')").log, "");
  ASSERT_EQ(D("call db.SetProperty('SALES', 'report', 'DLFILE', '/data/in.txt')").log, "");
  const struct {
    const char* fetch;
    wire::Value answer;
  } cases[] = {
      {"obj (hasproperty 'FORMATFOR' 'units_fmt')", wire::Value::Bool(true)},
      {"obj (hasproperty 'FORMATFOR' 'units')", wire::Value::Bool(false)},
      {"obj (hasproperty 'FORMATFOR' 'nothing')", wire::Value::Bool(false)},
      {"obj (stripped 'REPORT')", wire::Value::Bool(true)},
      {"obj (stripped 'plan')", wire::Value::Bool(false)},
      {"Obj (property 'DLFILE' 'REPORT')", wire::Value::String("/data/in.txt")},
      {"Obj(Type 'REPORT')", wire::Value::String("PROGRAM")},
  };
  // These go through Run and not the Director. An unknown object answers hasproperty with false,
  // just as an unset property does, so a caller needs no check that the object exists.
  for (const auto& c : cases) {
    const wire::Reply r = Run(std::string("fetch ") + c.fetch);
    EXPECT_EQ(r.outcome, 0) << c.fetch << ": " << r.log;
    EXPECT_EQ(Value(r), c.answer) << c.fetch;
  }
  // An unset property answers NA, not an error and not an empty text.
  EXPECT_TRUE(Value(Run("fetch Obj (property 'DLFILE' 'units')")).na);
}

}  // namespace
}  // namespace divoze
