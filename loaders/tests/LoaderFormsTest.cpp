// The run dialog's controls as the user meets them, over a scripted session: the saved
// settings reach them as a click would, emptied boxes fill again, the keys the record boxes
// take, and Execute's call.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "LoaderFixture.h"
#include "frmRunDl.h"

namespace {

using RunDialogWindow = LoaderFixture;

TEST_F(RunDialogWindow, SavedSettingsShowAndExecuteSendsThem) {
  g_strCommand = "loadsales";
  s.md.replies = {Settings({{"DLFILE", "C:/in/s.txt"}, {"DLERRFILE", "-1"}, {"DLREJECTFILE", "C:/in/r.txt"},
                            {"DLSTART", "1"}, {"DLEND", "EOF"}, {"DLUPDATE", "1000"}, {"DLERRORCOUNT", "Never stop"}})};
  frmRunDl d;
  EXPECT_EQ(d.windowTitle(), "Execute LOADSALES");
  EXPECT_FALSE(d.Check1[0]->isChecked());
  EXPECT_FALSE(d.txtMore[2]->isEnabled());
  EXPECT_EQ(d.txtMore[2]->text(), "");
  EXPECT_TRUE(d.txtMore[3]->isEnabled());
  EXPECT_EQ(d.cboMore[1]->currentText(), "Last record");
  EXPECT_EQ(d.cboMore[3]->currentText(), "No limit");
  EXPECT_TRUE(d.cmd[1]->isEnabled());
  Sent();

  s.md.replies = {ScriptedReply::Log("records read: 3, loaded: 3, rejected: 0\nsaved at the end of the run, after record 3\n")};
  QTest::mouseClick(d.cmd[1], Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"call loadsales('C:/in/s.txt',1,-1,-1,'-1','C:/in/r.txt',1000,-1)"}));
  EXPECT_EQ(d.Results(), "records read: 3, loaded: 3, rejected: 0\r\nsaved at the end of the run, after record 3\r\n");

  // Ticking the log with no file name stops Execute until one is typed.
  d.Check1[0]->setChecked(true);
  EXPECT_FALSE(d.cmd[1]->isEnabled());
  QTest::keyClicks(d.txtMore[2], "run.log");
  EXPECT_TRUE(d.cmd[1]->isEnabled());

  // An inverted range is refused before anything goes out.
  d.cboMore[0]->setEditText("10");
  d.cboMore[1]->setEditText("9");
  QTest::mouseClick(d.cmd[1], Qt::LeftButton);
  EXPECT_EQ(s.Messages().back(), "Starting record must be less than ending record.");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RunDialogWindow, RecordBoxesRefillAndTakeOnlyDigits) {
  g_strCommand = "L";
  frmRunDl d;
  d.cboMore[1]->setEditText(QString());
  EXPECT_EQ(d.cboMore[1]->currentText(), "Last record");
  d.cboMore[2]->setEditText(QString());
  EXPECT_EQ(d.cboMore[2]->currentText(), "1000");

  QLineEdit* end = d.cboMore[1]->lineEdit();
  end->setSelection(0, 4);
  QTest::keyClicks(end, "5");
  EXPECT_EQ(d.cboMore[1]->currentText(), "Last record") << "part of the entry selected: the key is dropped";
  end->selectAll();
  QTest::keyClicks(end, "5");
  EXPECT_EQ(d.cboMore[1]->currentText(), "5");
  QTest::keyClicks(end, "x");
  EXPECT_EQ(d.cboMore[1]->currentText(), "5");
}

}  // namespace
