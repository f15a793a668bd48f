// The run dialog's rules: the saved settings as it shows them, the run call, the checks
// before it is sent, the record boxes and the results kept.
#include <gtest/gtest.h>

#include "LoaderFixture.h"
#include "SessionState.h"
#include "frmLTVCmdRules.h"
#include "frmRunDlRules.h"

namespace {

using RunDialog = LoaderFixture;

// One GETPROPS reply fills the whole dialog. Stored codes turn into the words the boxes show, and
// RunCall turns those words back into codes.
TEST_F(RunDialog, SavedSettingsShowAsTheDialogsEntries) {
  RunDialogValues v = DefaultRunValues();
  s.md.replies = {Settings({{"DLFILE", "C:/in/s.txt"}, {"DLERRFILE", "-1"}, {"DLREJECTFILE", "C:/in/r.txt"},
                            {"DLSTART", "5"}, {"DLEND", "EOF"}, {"DLUPDATE", "EOF"}, {"DLERRORCOUNT", "Never stop"},
                            {"DLOTHER", "x"}})};
  LoadRunSettings("LOADSALES", v);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"call DL.GETPROPS ('LOADSALES')"}));
  EXPECT_EQ(v.file, "C:/in/s.txt");
  // A stored file name of -1 means the option is off: the tick goes, the name box is empty, and
  // RunCall sends '-1' again.
  EXPECT_FALSE(v.logOn);
  EXPECT_EQ(v.logFile, "");
  EXPECT_TRUE(v.rejectOn);
  EXPECT_EQ(v.rejectFile, "C:/in/r.txt");
  EXPECT_EQ(v.start, "5");
  EXPECT_EQ(v.end, "Last record");
  EXPECT_EQ(v.every, "Last record");
  EXPECT_EQ(v.errors, "No limit");
  // The arguments run file, start, end, error limit, log, reject file, save interval, save
  // settings. "Last record" and "No limit" both go out as -1.
  EXPECT_EQ(RunCall("LOADSALES", v), "call LOADSALES('C:/in/s.txt',5,-1,-1,'-1','C:/in/r.txt',-1,-1)");
  // A failed query leaves the defaults.
  RunDialogValues d = DefaultRunValues();
  s.md.replies = {ScriptedReply::Log("ERROR: loader X is not in any attached database\n")};
  LoadRunSettings("X", d);
  EXPECT_EQ(d.end, "Last record");
  EXPECT_EQ(d.every, "1000");
  // A query that cannot go out (the connection was lost in this action) takes nothing from
  // the reply the session still holds, another loader's settings.
  s.md.replies = {Settings({{"DLFILE", "C:/in/s.txt"}})};
  LoadRunSettings("LOADSALES", d);
  // The reply must really have been read here, or the check on e below would pass with nothing to
  // leak.
  ASSERT_EQ(d.file, "C:/in/s.txt");
  RunDialogValues e = DefaultRunValues();
  g_Exec.bConnectionLost = true;
  LoadRunSettings("OTHER", e);
  // g_Exec is global and outlives this test, so the flag is put down again here.
  g_Exec.bConnectionLost = false;
  EXPECT_EQ(e.file, "");
}

TEST_F(RunDialog, TheRunCallOfTheLoadSalesExample) {
  RunDialogValues v = DefaultRunValues();
  v.file = "C:\\in\\s.txt";
  v.logFile = "C:\\in\\s.log";
  v.rejectOn = false;
  EXPECT_EQ(RunCall("LOADSALES", v), "call LOADSALES('C:/in/s.txt',1,-1,1,'C:/in/s.log','-1',1000,-1)");
  // This turns the last argument from -1 to 0. The log file and the unticked reject option carry
  // over from the first call.
  v.saveSettings = false;
  v.file = "/data/o'neil.txt";
  v.end = "x);exit;(";  // not a number: it goes as a text the loader refuses
  EXPECT_EQ(RunCall("L", v), "call L('/data/o\\\\'neil.txt',1,'x);exit;(',1,'C:/in/s.log','-1',1000,0)");
}

TEST_F(RunDialog, TheRecordRangeAndTheFilesDecideWhetherItRuns) {
  struct Range {
    QString start, end;
    bool refused;
  };
  // The bounds compare as numbers: as text "10" would sort before "9" and the first two cases
  // would swap. Equal bounds make a one-record range, and "Last record" sets no upper bound.
  for (const Range& r : {Range{"10", "9", true}, Range{"9", "10", false}, Range{"5", "5", false},
                         Range{"10", "Last record", false}}) {
    RunDialogValues v = DefaultRunValues();
    v.start = r.start;
    v.end = r.end;
    EXPECT_EQ(RunRangeRefusal(v).has_value(), r.refused) << r.start.toStdString() << "-" << r.end.toStdString();
  }
  RunDialogValues v = DefaultRunValues();
  v.start = "10";
  v.end = "9";
  EXPECT_EQ(RunRangeRefusal(v), "Starting record must be less than ending record.");

  RunDialogValues f = DefaultRunValues();
  f.file = "d.txt";
  // With the log file named, the reject option alone decides the first answer.
  f.logFile = "run.log";
  f.rejectOn = true;
  EXPECT_FALSE(ExecuteEnabled(f)) << "a ticked reject option needs its file";
  f.rejectOn = false;
  EXPECT_TRUE(ExecuteEnabled(f));
  f.file.clear();
  EXPECT_FALSE(ExecuteEnabled(f));
}

TEST_F(RunDialog, RecordBoxesTakeDigitsAndAreRefilledWhenEmptied) {
  bool beep = false;
  // With the flag false a digit cannot join the words in the box, and it is refused without a
  // beep. With the flag true the same digit is taken.
  EXPECT_FALSE(RecordBoxTakesKey("Last record", false, '5', beep));
  EXPECT_FALSE(beep);
  EXPECT_TRUE(RecordBoxTakesKey("Last record", true, '5', beep));
  EXPECT_TRUE(RecordBoxTakesKey("No limit", true, 8, beep));
  EXPECT_FALSE(RecordBoxTakesKey("100", false, 'x', beep));
  EXPECT_TRUE(beep);
  EXPECT_EQ(RefilledRecordBox(0), "1");
  EXPECT_EQ(RefilledRecordBox(1), "Last record");
  // An emptied box gets its own default back, and for box 2 that is the 1000 of DefaultRunValues.
  EXPECT_EQ(RefilledRecordBox(2), "1000");
  EXPECT_EQ(RefilledRecordBox(3), "1");
  EXPECT_EQ(RecordBoxItems(2), (QStringList{"10000", "1000", "100", "Last record"}));
  EXPECT_EQ(RecordBoxItems(3), (QStringList{"1", "10", "100", "No limit"}));
}

TEST_F(RunDialog, ALongLogLeavesItsNewest30000Characters) {
  QString log;
  // Each piece is ten characters, four digits, a space and five dots, so 4000 of them make 40000.
  for (int i = 0; i < 4000; ++i) log += QString("%1 .....").arg(i, 4, 10, QChar('0'));
  ASSERT_EQ(log.size(), 40000);
  // The cut comes before the line end is added: pieces 1000 to 3999 stay and the result is 30002
  // characters long.
  EXPECT_EQ(AppendedResults(QString(), log), log.right(30000) + "\r\n");
  EXPECT_EQ(AppendedResults("old\r\n", "new"), "old\r\nnew\r\n");
}

}  // namespace
