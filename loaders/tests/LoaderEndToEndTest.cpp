// The text loader windows (offscreen) against a real personal server with the demo
// database: a file chosen with Browse shows its samples, the saved loader lands in the All
// Objects view, Yes opens the run dialog, and after Execute the cells and values the file
// names are in the database. Two designers keep their own records, and closing the
// database closes both and frees their slots. Skipped while the server programs are not built.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "LoaderEndToEnd.h"

namespace {

using loadere2e::LoaderEndToEnd;
using loadere2e::FileCells;

TEST_F(LoaderEndToEnd, ABrowsedFileIsSavedAsALoaderAndItsRunLoadsTheFile) {
  OpenTextLoaderWindow();
  OpenTextLoaderWindow();
  ASSERT_EQ(windows_.size(), 2u);
  frmLoadASCII& w = *windows_[0];
  EXPECT_EQ(w.property("Tag").toString(), "1");
  EXPECT_EQ(windows_[1]->property("Tag").toString(), "2");
  EXPECT_EQ(g_aLoaderSlots[1].strName, "NEWLOADER");
  EXPECT_EQ(g_aLoaderSlots[1].strDatabase, "DEMO");

  QTest::mouseClick(w.cmdFile, Qt::LeftButton);
  const controls::GridCells& grid = w.ssFields->Cells();
  ASSERT_EQ(grid.MaxRows(), 5) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(grid.Text(2, 2), "JAN26");
  EXPECT_EQ(grid.Text(2, 5), "12");
  EXPECT_EQ(w.txtLine->toPlainText().trimmed(), "JAN26,Tents,North,12");
  EXPECT_EQ(w.lblFile->text(), QString(dataFile_).replace('/', '\\'));
  w.cboRecord->lineEdit()->selectAll();
  QTest::keyClicks(w.cboRecord->lineEdit(), "2");
  EXPECT_EQ(grid.Text(2, 3), "Tents") << "the text delimiters are taken off";
  w.cboRecord->lineEdit()->selectAll();
  QTest::keyClicks(w.cboRecord->lineEdit(), "1");

  Map(w, 2, "month", "DIMENSION", 2);
  Map(w, 3, "product", "DIMENSION", 2, true);
  Map(w, 4, "region", "DIMENSION", 2);
  Map(w, 5, "units", "VARIABLE", 0);
  Map(*windows_[1], 2, "price", "VARIABLE", 0);
  EXPECT_EQ(w.Design().fields.Record(2).vObject, "month") << "each designer keeps its own records";
  EXPECT_TRUE(w.cmdSave->isEnabled());

  ViewAllObjects();
  ui_.answers = {MsgAnswer::Yes};  // run it now
  QTest::mouseClick(w.cmdSave, Qt::LeftButton);
  ASSERT_EQ(w.Design().m_bSaved, -1) << MessageTexts().join('|').toStdString();
  EXPECT_TRUE(Folder("DEMO", "Program").contains("loadunits")) << Folder("DEMO", "Program").join(',').toStdString();
  EXPECT_EQ(runValues_.file, dataFile_);
  EXPECT_FALSE(runValues_.logOn);
  EXPECT_TRUE(runResults_.contains("records read: 4, loaded: 4, rejected: 0")) << runResults_.toStdString();

  ASSERT_TRUE(ServerExecute(QStringLiteral("update")));
  const std::map<std::string, std::string> cells = FileCells(root_->Path("tolvar/DEMO.DB"), "UNITS");
  EXPECT_EQ(cells.at("JAN26,Tents,North"), "12");
  EXPECT_EQ(cells.at("FEB26,Tents,North"), "15");
  EXPECT_EQ(cells.at("MAR26,Kayaks,South"), "7.5");
  EXPECT_EQ(cells.at("JAN26,Canoes,West"), "3");

  // Closing the database closes both designers, asking nothing, and frees their slots.
  QString demo = QStringLiteral("DEMO");
  ui_.messages.clear();
  DetachDatabase(demo);
  EXPECT_TRUE(windows_.empty());
  EXPECT_EQ(g_aLoaderSlots[1].strName, "");
  EXPECT_EQ(g_aLoaderSlots[2].strName, "");
  for (const auto& m : ui_.messages) EXPECT_NE(m.title, GetResString(6228)) << "no save question";
}

}  // namespace
