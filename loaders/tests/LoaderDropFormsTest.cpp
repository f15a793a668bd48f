// Drops on the designer window's field grid as the window system delivers them, over a
// scripted server: the browser's drag data opens the property dialog and its OK maps the
// row; a row dragged by the grid's own mouse path moves its mapping; rows dragged from
// another designer window are refused over the grid and ignored when dropped.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "DropEvents.h"
#include "Outline.h"
#include "frmAppendOrMatch.h"
#include "frmDataNum.h"
#include "frmLoadASCII.h"

#include "LoaderFixture.h"

namespace {

class DesignerDrops : public LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    g_aLoaderSlots[2] = LoaderSlot{QStringLiteral("NEWLOADER"), QStringLiteral("SALES"), QStringLiteral("LOCAL")};
    window = std::make_unique<frmLoadASCII>(1);
    s.md.replies = {Fields({"JAN26", "Tents", "North", "12", "a", "b", "c", "d"}), Text("record text")};
    window->Design().c.lblFile = QStringLiteral("C:\\data\\sales.txt");
    window->Design().lblFile_Enter();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Sent();
    const int db = browser.Items().AddItem("SALES");
    const int folder = browser.Items().AddItem("Variable", db);
    browser.Items().SetListIndex(browser.Items().AddItem("sales", folder));
    previousStarter = controls::Grid::SetDragStarter([this](controls::Grid&, QMimeData* data) { rowDrag.reset(data); });
  }
  void TearDown() override {
    controls::Grid::SetDragStarter(previousStarter);
    window.reset();
    LoaderFixture::TearDown();
  }
  template <class T>
  void WhenShown(std::function<void(T&)> answer) {
    AnswerWhenShown<T>(window.get(), answer);
  }
  // A press on the row's object cell and a move: the grid's own row drag.
  static void DragRow(frmLoadASCII& w, int row) {
    QWidget* vp = w.ssFields->viewport();
    const QPoint p = w.ssFields->CellRect(3, row).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, p);
    QMouseEvent move(QEvent::MouseMove, QPointF(p + QPoint(0, 4)), QPointF(vp->mapToGlobal(p + QPoint(0, 4))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, p + QPoint(0, 4));
  }
  static ScriptedReply Dims(const std::vector<std::string>& names) {
    return ScriptedReply::Data(ScriptedBlock::List("DIMENSION", names));
  }

  std::unique_ptr<frmLoadASCII> window;
  controls::Outline browser;
  std::unique_ptr<QMimeData> rowDrag;
  controls::Grid::DragStarter previousStarter;
};

TEST_F(DesignerDrops, TheBrowsersDragOpensTheDialogAndOkMapsTheRow) {
  std::unique_ptr<QMimeData> data(browser.DragData());
  s.md.replies = {Text("VARIABLE"), Text("DECIMAL"), Dims({"month"})};
  bool shown = false;
  WhenShown<frmDataNum>([&](frmDataNum& d) {
    shown = true;
    EXPECT_EQ(d.optModifs->text(), "sales");
    QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  });
  EXPECT_TRUE(DropOnCell(*window->ssFields, *data, 3, 3));
  QTRY_VERIFY(shown);
  const TextLoaderDesign& d = window->Design();
  QTRY_COMPARE(d.fields.Record(3).vObject, QString("sales"));
  EXPECT_EQ(window->ssFields->Cells().Text(3, 3), "sales");
  EXPECT_EQ(window->ssFields->Cells().ActiveRow(), 4);
  EXPECT_TRUE(window->cmdSave->isEnabled());

  // A dimension's dialog: Cancel leaves the row as it was.
  browser.Items().SetListIndex(browser.Items().AddItem("region", browser.Items().AddItem("Dimension", 0)));
  data.reset(browser.DragData());
  s.md.replies = {Text("DIMENSION"), Text("TEXT")};
  shown = false;
  WhenShown<frmAppendOrMatch>([&](frmAppendOrMatch& a) {
    shown = true;
    QTest::mouseClick(a.cmdCancel, Qt::LeftButton);
  });
  DropOnCell(*window->ssFields, *data, 3, 3);
  QTRY_VERIFY(shown);
  QTRY_COMPARE(window->ssFields->Cells().ActiveRow(), 4);
  EXPECT_EQ(d.fields.Record(3).vObject, "sales");
}

TEST_F(DesignerDrops, RowsMoveByTheGridsOwnDragAndAnotherWindowsRowsAreIgnored) {
  std::unique_ptr<QMimeData> data(browser.DragData());
  s.md.replies = {Text("VARIABLE"), Text("DECIMAL"), Dims({})};
  DropOnCell(*window->ssFields, *data, 3, 4);
  ASSERT_EQ(window->Design().fields.Record(4).vObject, "sales");

  DragRow(*window, 4);
  ASSERT_NE(rowDrag, nullptr);
  EXPECT_TRUE(rowDrag->hasFormat(frmLoadASCII::RowDragMimeType(1)));
  EXPECT_TRUE(DropOnCell(*window->ssFields, *rowDrag, 2, 8));
  const controls::GridCells& cells = window->ssFields->Cells();
  EXPECT_EQ(cells.Text(3, 4), "");
  EXPECT_EQ(cells.Text(3, 8), "sales");
  EXPECT_EQ(window->Design().fields.Record(8).vObject, "sales");
  EXPECT_EQ(window->Design().fields.Record(8).strColumnSpec, "Field 7");

  frmLoadASCII other(2);
  other.show();
  DragRow(other, 2);
  ASSERT_TRUE(rowDrag->hasFormat(frmLoadASCII::RowDragMimeType(2)));
  window->Design().m_iDragRow = 8;  // as if this window's own drag had started there
  const std::vector<TextFieldMapping> before = window->Design().fields.Records();
  EXPECT_FALSE(DropOnCell(*window->ssFields, *rowDrag, 3, 5)) << "no drop over the grid";
  EXPECT_TRUE(window->Design().fields.Records() == before);
  EXPECT_EQ(cells.Text(3, 8), "sales");
}

}  // namespace
