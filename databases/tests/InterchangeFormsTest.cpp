// The export, import and conversion windows driven as a user would, offscreen, over the
// scripted server: drops on the export grid's header, last and listed rows, the import's
// ticks, Select All and Clear All, and the conversion's options.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "BrowserFixture.h"
#include "Grid.h"
#include "Outline.h"
#include "frmConvert.h"
#include "frmExportJXF.h"
#include "frmImportJXF.h"

namespace {

// Two databases are listed in the browser, so that a drop from a second one can be tried against a
// list begun with the first. The tests build the real windows, send them Qt events and read back
// both the widgets and the commands that reached the scripted server.
class InterchangeForms : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    objects[QStringLiteral("SALES")] = {{QStringLiteral("Dimension"), {"product", "time"}},
                                        {QStringLiteral("Variable"), {"units"}}};
    objects[QStringLiteral("BUDGET")] = {{QStringLiteral("Variable"), {"plan"}}};
    AddDatabase(QStringLiteral("SALES"));
    AddDatabase(QStringLiteral("BUDGET"));
  }

  // Drops the browser item at `path` on the grid's cell, as its drag carries it: the item
  // is the browser's current one, and the data its full path.
  void DropItem(controls::Grid& grid, const QString& path, int col, int row) {
    items.SetListIndex(IndexOf(path));
    QMimeData data;
    // The plain text is the item's own name, while the outline's own type below carries the whole
    // path.
    data.setText(items.List(items.ListIndex()));
    data.setData(controls::Outline::DragMimeType(), path.toUtf8());
    // Cell rectangles are in viewport coordinates, which is why the events go to the viewport and
    // not to the grid.
    const QPoint p = grid.CellRect(col, row).center();
    QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &enter);
    QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &move);
    // In a real drag Qt delivers no drop after a refused move. The events are sent by hand here,
    // so this has to be checked explicitly. It holds for folders and foreign objects too: those
    // are turned away at the drop.
    EXPECT_TRUE(move.isAccepted());
    QDropEvent dropped(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &dropped);
  }
  // Reads to the last row inclusive, so an export list ends in "" for its empty last row, while an
  // import list does not.
  static QStringList Column(const controls::GridCells& cells, int col, int from) {
    QStringList out;
    for (int row = from; row <= cells.MaxRows(); ++row) out << cells.Text(col, row);
    return out;
  }
  static ScriptedReply Value(const std::string& text) {
    return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(text)));
  }
};

TEST_F(InterchangeForms, ExportDropsOnTheHeaderTheLastAndAListedRow) {
  frmExportJXF form;
  form.show();
  // The window must be laid out before CellRect can give positions worth aiming at.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  controls::Grid& grid = *form.ssFields;
  const controls::GridCells& cells = grid.Cells();
  // The header and one empty row.
  EXPECT_EQ(cells.MaxRows(), 2);
  EXPECT_FALSE(form.cmd[0]->isEnabled());

  DropItem(grid, "\\SALES\\Variable\\units", 1, 2);     // the empty last row
  DropItem(grid, "\\SALES\\Dimension\\product", 2, 3);  // the last row again
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"UNITS", "PRODUCT", ""}));
  EXPECT_EQ(Column(cells, 2, 2), (QStringList{"VARIABLE", "DIMENSION", ""}));
  EXPECT_EQ(form.txtNumObjects->text(), "Export 2 Objects");
  // Replacing row 2 takes UNITS off the list, which is why the next drop may bring it back.
  DropItem(grid, "\\SALES\\Dimension\\time", 1, 1);  // the header: row 2 is replaced
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"TIME", "PRODUCT", ""}));
  DropItem(grid, "\\SALES\\Variable\\units", 2, 3);  // a listed row: replaced
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"TIME", "UNITS", ""}));
  DropItem(grid, "\\SALES\\Variable\\units", 1, 4);  // listed already: nothing
  DropItem(grid, "\\SALES\\Dimension", 1, 4);        // a folder: only a beep
  DropItem(grid, "\\BUDGET\\Variable\\plan", 1, 4);  // another database: only a beep
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"TIME", "UNITS", ""}));
  // The drop on the header left the header's own text alone.
  EXPECT_EQ(cells.Text(1, 1), "Tolvar Object");

  // OK needs a file name too; the export names the database the objects came from.
  QTest::keyClicks(form.txtFileName, "s/a?l*es.jxf-very-long");
  // The characters / ? * are left out, and the rest, "sales.jxf-very-long", is cut at 12
  // characters.
  EXPECT_EQ(form.txtFileName->text(), "sales.jxf-ve");
  EXPECT_TRUE(form.cmd[0]->isEnabled());
  form.lblDir[1]->setText("C:\\DATA");
  // The browser is moved to the other database first: SALES in the command can then come from the
  // list alone, not from the current selection.
  items.SetListIndex(IndexOf("\\BUDGET"));
  // A function is used because this reply needs both a value, the count of objects written, and a
  // log with the success mark.
  On("Call JXF.Export('EXPORT'", [](const QString&) {
    ScriptedReply r = ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(2)));
    r.log = "*SUCCESS";
    return r;
  });
  QTest::mouseClick(form.cmd[0], Qt::LeftButton);
  EXPECT_EQ(SentMatching("Call JXF.Export"),
            QStringList{"Call JXF.Export('EXPORT', ' TIME UNITS', 1 , 'C:/DATA/sales.jxf-ve' , 'NOREWRITE' , ' SALES')"});
  EXPECT_EQ(Messages(), QStringList{"2 objects successfully exported."});
}

TEST_F(InterchangeForms, ExportDeleteSelectAllAndClearAll) {
  frmExportJXF form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const controls::GridCells& cells = form.ssFields->Cells();
  items.SetListIndex(IndexOf("\\SALES"));
  SetViewChecked(BrowserView::AllObjects, true);
  // With the All Objects view ticked, this fills the list from the selected database and also
  // marks it as the whole database, which ExportAll reports.
  QTest::mouseClick(form.cmd[2], Qt::LeftButton);
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"PRODUCT", "TIME", "UNITS", ""}));
  EXPECT_TRUE(form.ExportAll());
  // Delete on the header and on the empty last row does nothing; on a listed row it
  // deletes it and the list is no longer the whole database.
  for (int row : {1, 5, 3}) {
    form.ssFields->Cells().SetActiveCell(1, row);
    form.ssFields->setFocus();
    QTest::keyClick(form.ssFields, Qt::Key_Delete);
  }
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"PRODUCT", "UNITS", ""}));
  EXPECT_FALSE(form.ExportAll());
  EXPECT_EQ(form.txtNumObjects->text(), "Export 2 Objects");
  QTest::mouseClick(form.cmd[3], Qt::LeftButton);
  // Back to the header and the empty row, as in a new window.
  EXPECT_EQ(cells.MaxRows(), 2);
  EXPECT_FALSE(form.cmd[3]->isEnabled());
  SetViewChecked(BrowserView::AllObjects, false);
}

TEST_F(InterchangeForms, ImportTicksSelectAllAndClearAll) {
  // The server's order differs from the one expected in the grid, which sorts by type and then by
  // name.
  On("Call jxf.list", List({"units,VARIABLE", "time,DIMENSION", "product,DIMENSION"}));
  frmImportJXF form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const controls::GridCells& cells = form.ssFields->Cells();
  EXPECT_EQ(cells.MaxRows(), 2);
  EXPECT_FALSE(form.cmd[0]->isEnabled());
  EXPECT_TRUE(SentMatching("Call jxf.list").isEmpty()) << "nothing is listed before Enter";
  QTest::keyClicks(form.lblFile, "C:\\DATA\\S.JXF");
  QTest::keyClick(form.lblFile, Qt::Key_Return);
  EXPECT_EQ(SentMatching("Call jxf.list"), QStringList{"Call jxf.list ('C:/DATA/S.JXF')"});
  EXPECT_TRUE(form.isVisible()) << "Enter in the file box lists, it does not press OK";
  EXPECT_EQ(Column(cells, 2, 2), (QStringList{"product", "time", "units"}));
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"1", "1", "1"}));
  EXPECT_EQ(form.txtNumObjects->text(), "3 Tolvar Objects");
  EXPECT_TRUE(form.cmd[0]->isEnabled());

  // Three clicks: the type cell of "time" clears its tick, the box of "product" clears that one,
  // and the header changes nothing. That leaves 0, 0, 1.
  QTest::mouseClick(form.ssFields->viewport(), Qt::LeftButton, {}, form.ssFields->CellRect(3, 3).center());
  QTest::mouseClick(form.ssFields->viewport(), Qt::LeftButton, {}, form.ssFields->CellRect(1, 2).center());
  QTest::mouseClick(form.ssFields->viewport(), Qt::LeftButton, {}, form.ssFields->CellRect(2, 1).center());
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"0", "0", "1"}));
  QTest::mouseClick(form.cmd[2], Qt::LeftButton);
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"1", "1", "1"}));
  QTest::mouseClick(form.cmd[3], Qt::LeftButton);
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"0", "0", "0"}));

  // An edit of the box lists the remembered file again, with the options and ticks reset.
  form.optImpMAR[2]->setChecked(true);
  form.optImpDDU[1]->setChecked(true);
  QTest::keyClicks(form.lblFile, "x");
  // The typed "x" is not in the second request: the path comes from the file remembered at Enter,
  // not from the box.
  EXPECT_EQ(SentMatching("Call jxf.list").size(), 2);
  EXPECT_EQ(SentMatching("Call jxf.list").last(), "Call jxf.list ('C:/DATA/S.JXF')");
  EXPECT_TRUE(form.optImpMAR[0]->isChecked());
  EXPECT_FALSE(form.optImpDDU[1]->isChecked());
  EXPECT_EQ(Column(cells, 1, 2), (QStringList{"1", "1", "1"}));

  // Clears "time", so that the import has to name its objects instead of asking for ALL.
  QTest::mouseClick(form.ssFields->viewport(), Qt::LeftButton, {}, form.ssFields->CellRect(2, 3).center());
  form.optImpMAR[1]->setChecked(true);
  // The import is framed by two listings, one before and one after. "*NULL" for the second means
  // that there is nothing new to show.
  On("Call DBObject.list ('BEFORE')", Value("*SUCCESS"));
  On("Call jxf.import", Value("*SUCCESS"));
  On("Call DBObject.list ('AFTER')", Value("*NULL"));
  QTest::mouseClick(form.cmd[0], Qt::LeftButton);
  // MATCH comes from the second option button, and DATA is there because the relisting restored
  // the default.
  EXPECT_EQ(SentMatching("Call jxf.import"),
            QStringList{"Call jxf.import ('Import product units from JXF file ', 'C:/DATA/S.JXF' , 'MATCH DATA ')"});
  EXPECT_FALSE(form.isVisible());
}

TEST_F(InterchangeForms, AFileTheServerCannotListIsForgotten) {
  // A log in place of rows is how a failed listing arrives.
  On("Call jxf.list", ScriptedReply::Log("ERROR: JXF file X cannot be read: line 1: it is not a JXF file\n"));
  frmImportJXF form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::keyClicks(form.lblFile, "X");
  QTest::keyClick(form.lblFile, Qt::Key_Return);
  EXPECT_EQ(Messages(), QStringList{"ERROR: JXF file X cannot be read: line 1: it is not a JXF file"});
  EXPECT_EQ(form.lblFile->text(), "");
  // The remembered path is dropped along with the box's text, so the failed name is not kept for
  // another listing.
  EXPECT_EQ(form.FilePath(), "");
  EXPECT_FALSE(form.cmd[0]->isEnabled());
  EXPECT_FALSE(form.ssFields->isEnabled());
}

TEST_F(InterchangeForms, TheConvertOptions) {
  frmConvert form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.optConvert[0]->isChecked());
  EXPECT_FALSE(form.cmdConvert->isEnabled());
  form.txtData[0]->setText("C:\\DWQ\\DATA.DB");
  form.txtData[1]->setText("C:\\DWQ\\CAT.DB");
  // The first conversion needs all three files, and two are not enough.
  EXPECT_FALSE(form.cmdConvert->isEnabled());
  form.txtData[2]->setText("C:\\DWQ\\MINE.DB");
  EXPECT_TRUE(form.cmdConvert->isEnabled());

  // The second conversion uses the data file alone: the other two boxes are emptied and disabled,
  // and the button stays enabled.
  QTest::mouseClick(form.optConvert[1], Qt::LeftButton);
  EXPECT_EQ(form.txtData[1]->text(), "");
  EXPECT_EQ(form.txtData[2]->text(), "");
  EXPECT_FALSE(form.txtData[1]->isEnabled());
  EXPECT_FALSE(form.cmdData[2]->isEnabled());
  EXPECT_TRUE(form.cmdConvert->isEnabled());
  QTest::mouseClick(form.optConvert[0], Qt::LeftButton);
  EXPECT_FALSE(form.cmdConvert->isEnabled()) << "the emptied boxes stay empty";
  QTest::mouseClick(form.optConvert[2], Qt::LeftButton);
  EXPECT_FALSE(form.txtData[1]->isEnabled());
  // The third conversion takes the third file as an option: its box can be filled, yet the button
  // is enabled while it is empty.
  EXPECT_TRUE(form.txtData[2]->isEnabled());
  EXPECT_TRUE(form.cmdConvert->isEnabled());

  On("CALL VDL.APPCVT", ScriptedReply::Log("data database C:/DWQ/DATA.DB converted for Brantic\n"));
  QTest::mouseClick(form.cmdConvert, Qt::LeftButton);
  // The two unused files still go as empty arguments, so the argument positions do not shift.
  EXPECT_EQ(SentMatching("CALL VDL.APPCVT"), QStringList{"CALL VDL.APPCVT('RV', YES,'C:/DWQ/DATA.DB','','')"});
  // The server's log is shown as it came, with its line end.
  EXPECT_EQ(form.txtResults->toPlainText(), "data database C:/DWQ/DATA.DB converted for Brantic\n");
  EXPECT_TRUE(form.isVisible());
}

}  // namespace
