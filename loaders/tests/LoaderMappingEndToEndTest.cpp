// The designer's fields mapped by dragging objects from the real browser window over a real
// personal server: the browser's own mouse path starts the drag, its data is dropped on the
// field grid, the property dialog that opens is answered with the mouse and keyboard, and
// its OK checks the series' values and the operands on the server. A delimited and a
// fixed-width layout, marked and mapped by the mouse, keyboard, drags and dialogs alone, are
// saved and run, and the database then holds what the file says. Skipped while the server
// programs are not built.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>

#include "DropEvents.h"
#include "LoaderEndToEnd.h"
#include "ResStrings.h"
#include "TextLoaderCommands.h"
#include "frmAppendOrMatch.h"
#include "frmDataBool.h"
#include "frmDataNum.h"
#include "frmDataText.h"

namespace {

using loadere2e::FileCells;

// A click on a check box's or option's box (its caption may be shorter than the control).
void Tick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2)); }

void Type(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClicks(box, text);
}

class MappingEndToEnd : public loadere2e::LoaderEndToEnd {
 protected:
  MappingEndToEnd() { browserWindow_ = true; }

  void SetUp() override {
    LoaderEndToEnd::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    previousStarter_ = controls::Outline::SetDragStarter([this](controls::Outline& o) { drag_.reset(o.DragData()); });
    browserForm_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browserForm_.get()));
  }
  void TearDown() override {
    controls::Outline::SetDragStarter(previousStarter_);
    LoaderEndToEnd::TearDown();
  }

  // An object defined in DEMO and shown in the browser.
  void Define(const QString& name, const QString& kind, const QString& type, const QString& dims) {
    ASSERT_TRUE(ServerExecute("Call VDL.DfnObj('DEMO','" + name + "','" + kind + "','" + type + "','" + name + "',-1," +
                              (kind == "VARIABLE" ? "-1" : "0") + ",'" + dims + "','',' ',0,' ',)"))
        << MessageTexts().join('|').toStdString();
    QString db = QStringLiteral("DEMO");
    ASSERT_TRUE(InsertObjectInBrowser(db, kind, name));  // as the definition window does
  }

  // The designer with the data file's first record as its sample.
  frmLoadASCII& Designer(const QByteArray& records) {
    QFile f(dataFile_);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(records);
    f.close();
    OpenTextLoaderWindow();
    frmLoadASCII& w = *windows_.back();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.cmdFile, Qt::LeftButton);
    return w;
  }

  // The browser's own drag of the object at path: a press on its item and a move past 50
  // twips; the drag's data as the drag starter got it.
  std::unique_ptr<QMimeData> DragObject(const QString& path) {
    controls::OutlineItems& items = BrowserItems();
    int index = -1;
    for (int i = 0; i < items.ListCount() && index < 0; ++i) {
      const int parent = items.Parent(i);
      if (parent >= 0 && !items.Expand(parent) && path.startsWith(items.FullPath(parent) + "\\"))
        items.SetExpand(parent, true);  // the folder lists its objects
      if (items.FullPath(i) == path) index = i;
    }
    EXPECT_GE(index, 0) << path.toStdString();
    if (index < 0) return nullptr;
    controls::Outline& o = *browserForm_->otlDB;
    o.EnsureShown(index);
    QWidget* vp = o.viewport();
    const QPoint at = o.ItemRect(index).topLeft() + QPoint(50, o.RowHeight() / 2);
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    const QPoint past = at + QPoint(4, 0);  // 60 twips
    QMouseEvent move(QEvent::MouseMove, QPointF(past), QPointF(vp->mapToGlobal(past)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, past);
    return std::move(drag_);
  }

  // The object dragged onto the field row and the dialog of type T answered once it opens;
  // true when the dialog came and went.
  template <class T, class Answer>
  bool Map(frmLoadASCII& w, const QString& path, int row, Answer answer) {
    const std::unique_ptr<QMimeData> data = DragObject(path);
    if (!data) return false;
    bool shown = false;
    AnswerWhenShown<T>(&w, [&](T& d) {
      shown = true;
      HoldForScreenshot(T::staticMetaObject.className());
      answer(d);
    });
    w.ssFields->ShowCell(3, row);
    EXPECT_TRUE(DropOnCell(*w.ssFields, *data, 3, row)) << path.toStdString();
    const bool ended = QTest::qWaitFor([&] { return shown && !QApplication::activeModalWidget(); }, 5000);
    EXPECT_TRUE(ended) << path.toStdString() << " onto row " << row;
    return ended;
  }

  // The objects of the layouts below, with the file's values.
  void DefineLayoutObjects() {
    Define("store", "DIMENSION", "TEXT", "");
    Define("sold", "VARIABLE", "DECIMAL", "<month product store > ");
    Define("label", "VARIABLE", "TEXT", "<product > ");
    Define("instock", "VARIABLE", "BOOLEAN", "<product > ");
  }
  // Each kind of mapping, through the dialogs: product matched (row first), store appended
  // from a joined pair (the next two rows), sold across three months (the next three; with
  // spacing in the fixed-width layout), a label in lower case with a replacement and a
  // prefix holding a quote, a Boolean with its spellings, price doubled.
  void MapEveryKind(frmLoadASCII& w, int first, const QString& spacing = QString()) {
    ASSERT_TRUE(Map<frmAppendOrMatch>(w, "\\DEMO\\Dimension\\product", first,
                                      [](frmAppendOrMatch& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }));
    ASSERT_TRUE(Map<frmAppendOrMatch>(w, "\\DEMO\\Dimension\\store", first + 1, [](frmAppendOrMatch& d) {
      Tick(d.chkAddValues);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }));
    ASSERT_TRUE(Map<frmAppendOrMatch>(w, "\\DEMO\\Dimension\\store", first + 2, [](frmAppendOrMatch& d) {
      EXPECT_TRUE(d.optOrder[0]->isVisible());
      Tick(d.chkAddValues);
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    }));
    ASSERT_TRUE(Map<frmDataNum>(w, "\\DEMO\\Variable\\sold", first + 3, [&](frmDataNum& d) {
      Tick(d.chkSpec);
      d.cboSpec[1]->setCurrentText("month");
      Type(d.txtSpec, "'JAN26' to 'MAR26'");
      EXPECT_EQ(d.cboSpec[2]->isVisible(), !spacing.isEmpty());
      if (!spacing.isEmpty()) d.cboSpec[2]->setCurrentText(spacing);
      QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
    }));
    ASSERT_TRUE(Map<frmDataText>(w, "\\DEMO\\Variable\\label", first + 6, [](frmDataText& d) {
      Tick(d.optLowerCase);
      TypeInCell(*d.ssReplace, 1, 1, "-");
      TypeInCell(*d.ssReplace, 2, 1, "/");
      Type(d.txtPrefix, "O'Brien ");
      QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
    }));
    ASSERT_TRUE(Map<frmDataBool>(w, "\\DEMO\\Variable\\instock", first + 7, [](frmDataBool& d) {
      TypeInCell(*d.ssSpellings, 1, 2, "Y");
      TypeInCell(*d.ssSpellings, 1, 3, "N");
      QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
    }));
    ASSERT_TRUE(Map<frmDataNum>(w, "\\DEMO\\Variable\\price", first + 8, [](frmDataNum& d) {
      Tick(d.optModifs);
      d.cboVariable->lineEdit()->selectAll();
      QTest::keyClicks(d.cboVariable->lineEdit(), "Value");
      d.cboOp->setCurrentText("*");
      d.cboValue->lineEdit()->selectAll();
      QTest::keyClicks(d.cboValue->lineEdit(), "2");
      QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
    }));
    ASSERT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
  }
  // Save, Yes to run it now, and the database as the two records of the file leave it.
  void SaveRunAndCompare(frmLoadASCII& w) {
    ui_.answers = {MsgAnswer::Yes};
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    ASSERT_EQ(w.Design().m_bSaved, -1) << MessageTexts().join('|').toStdString();
    EXPECT_TRUE(runResults_.contains("records read: 2, loaded: 2, rejected: 0")) << runResults_.toStdString();
    ASSERT_TRUE(ServerExecute(QStringLiteral("update")));
    const QString file = root_->Path("tolvar/DEMO.DB");
    const std::map<std::string, std::string> sold{{"JAN26,Tents,N01", "12"},  {"FEB26,Tents,N01", "15"},
                                                  {"MAR26,Tents,N01", "7.5"}, {"JAN26,Canoes,S02", "3"},
                                                  {"FEB26,Canoes,S02", "4"},  {"MAR26,Canoes,S02", "5"}};
    EXPECT_EQ(FileCells(file, "SOLD"), sold);
    const std::map<std::string, std::string> prices = FileCells(file, "PRICE");
    EXPECT_EQ(prices.at("Tents"), "200");
    EXPECT_EQ(prices.at("Canoes"), "600");
    const std::map<std::string, std::string> labels{{"Tents", "O'Brien tents/x"}, {"Canoes", "O'Brien canoe/y"}};
    EXPECT_EQ(FileCells(file, "LABEL"), labels);
    const std::map<std::string, std::string> stock{{"Tents", "1"}, {"Canoes", "0"}};
    EXPECT_EQ(FileCells(file, "INSTOCK"), stock);
  }
  // The fixed-width designer's row given its columns as the user marks them: the row's cell
  // clicked, then the sample's text selected with the keyboard from column `col` on.
  static void MarkColumns(frmLoadASCII& w, int row, int col, int width) {
    w.ssFields->ShowCell(2, row);
    QTest::mouseClick(w.ssFields->viewport(), Qt::LeftButton, {}, w.ssFields->CellRect(2, row).center());
    w.txtLine->setFocus();
    QTextCursor cursor = w.txtLine->textCursor();
    cursor.setPosition(col - 1);
    cursor.setPosition(col - 1 + width - 1, QTextCursor::KeepAnchor);
    w.txtLine->setTextCursor(cursor);
    QTest::keyClick(w.txtLine, Qt::Key_Right, Qt::ShiftModifier);
  }

  // TOLVAR_SHOT_PAUSE=<window class> keeps the first such window showing for a while, so
  // that a screenshot of a run under a display can be taken.
  static void HoldForScreenshot(const char* window) {
    static bool held = false;
    if (held || qEnvironmentVariable("TOLVAR_SHOT_PAUSE") != QLatin1String(window)) return;
    held = true;
    QTest::qWait(6000);
  }

  std::unique_ptr<QMimeData> drag_;
  controls::Outline::DragStarter previousStarter_;
};

TEST_F(MappingEndToEnd, TheBrowsersOwnDragOpensTheNumericDialogAndOkMapsTheRow) {
  Define("sales", "VARIABLE", "DECIMAL", "<month > ");
  frmLoadASCII& w = Designer("JAN26,Tents,North,12\r\n");
  ASSERT_EQ(w.ssFields->Cells().MaxRows(), 5) << MessageTexts().join('|').toStdString();
  EXPECT_FALSE(w.cmdSave->isEnabled());
  ASSERT_TRUE(Map<frmDataNum>(w, "\\DEMO\\Variable\\sales", 3, [](frmDataNum& d) {
    EXPECT_EQ(d.optModifs->text(), "sales");
    EXPECT_EQ(d.cboSpec[1]->currentText(), "month");
    QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  }));
  EXPECT_EQ(w.Design().fields.Record(3).vObject, "sales");
  EXPECT_EQ(w.ssFields->Cells().Text(3, 3), "sales");
  EXPECT_EQ(w.ssFields->Cells().ActiveRow(), 4);
  EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(MappingEndToEnd, OkChecksTheSeriesValuesAndTheOperandsOnTheServer) {
  frmLoadASCII& w = Designer("Tents,North,12,15,7.5,100\r\n");
  ASSERT_EQ(w.ssFields->Cells().MaxRows(), 7) << MessageTexts().join('|').toStdString();
  QStringList refusals;
  ASSERT_TRUE(Map<frmDataNum>(w, "\\DEMO\\Variable\\units", 4, [&](frmDataNum& d) {
    Tick(d.chkSpec);
    d.cboSpec[1]->setCurrentText("month");
    Type(d.txtSpec, "'XYZ'");
    ui_.messages.clear();
    QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
    for (const auto& m : ui_.messages) refusals << m.text;
    EXPECT_TRUE(d.isVisible()) << "a refused OK keeps the dialog open";
    Type(d.txtSpec, "'JAN26' to 'MAR26'");
    QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  }));
  EXPECT_EQ(refusals, (QStringList{GetResString(6287) + "0"}));
  const FieldLayout& f = w.Design().fields;
  EXPECT_EQ(f.Record(4).bSeriesStart, -1);
  for (int row : {4, 5, 6}) EXPECT_EQ(f.Record(row).bSeriesMember, -1) << row;
  EXPECT_EQ(f.Record(7).bSeriesMember, 0);
  EXPECT_EQ(f.Record(4).vSeriesLength, 3);

  // The modification's operands, each compiled by the server's parse.
  refusals.clear();
  ASSERT_TRUE(Map<frmDataNum>(w, "\\DEMO\\Variable\\price", 7, [&](frmDataNum& d) {
    Tick(d.optModifs);
    d.cboOp->setCurrentText("*");
    struct Operand {
      const char* typed;
      bool passes;
    };
    for (const Operand& o : {Operand{"abc", false}, Operand{"Value*2", true}}) {
      ui_.messages.clear();
      d.cboValue->lineEdit()->selectAll();
      QTest::keyClicks(d.cboValue->lineEdit(), o.typed);
      QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
      for (const auto& m : ui_.messages) refusals << m.text;
      if (o.passes) break;  // OK took it and the dialog is gone
    }
  }));
  EXPECT_EQ(refusals, (QStringList{"Invalid field value: abc"}));
  EXPECT_EQ(f.Record(7).strValueExpr, "price * Value*2") << "Value back on the right, the name on the left";
  // A number passes as it is.
  DataPropertyValues times;
  times.modify = true;
  times.left = QStringLiteral("Value");
  times.op = QStringLiteral("*");
  times.right = QStringLiteral("1000");
  EXPECT_TRUE(CheckDataDialog({DataDialogKind::Numeric, "price", {"product"}, false, 7, 0}, times).accepted);
}

TEST_F(MappingEndToEnd, ADelimitedLayoutMappedByDragsAndDialogsLoadsTheFile) {
  DefineLayoutObjects();
  frmLoadASCII& w = Designer("Tents,N,01,12,15,7.5,TENTS-X,Y,100\r\nCanoes,S,02,3,4,5,CANOE-Y,N,300\r\n");
  ASSERT_EQ(w.ssFields->Cells().MaxRows(), 10) << MessageTexts().join('|').toStdString();
  MapEveryKind(w, 2);
  if (HasFatalFailure()) return;

  // The description the drops made, in the forms the generation writes for such records.
  const QString golden =
      "Call dl.genload('LOADUNITS', 'DEMO', 'STRUCTURED', '" + dataFile_ +
      "' ,' Field 1  product= value - - -\r\n"
      " Field 2  _joinvar1= value - - -\r\n"
      " Field 3 APPEND  store= joinchars(_joinvar1, value) - - -\r\n"
      R"( Field 4 ACROSS month \\'JAN26\\' to \\'MAR26\\':  sold= value - - -)" "\r\n"
      R"( Field 7  LSET \\'O\\\\\\'Brien \\' label=  - - -)" "\r\n"
      "          changechars( lowcase(value),  - - -\r\n"
      R"(          \\'-\\', \\'/\\', UPCASE ) - - -)" "\r\n"
      R"( Field 8  YESSPELL \\'Y\\' NOSPELL \\'N\\' instock= value - - -)" "\r\n"
      " Field 9  price= Value * 2' ,'vrb _joinvar1   text   - -\r\n', 'store', '\"', '\"', ',', 'VT.CHANGEDATA')";
  EXPECT_EQ(GenerateLoaderCommand(loaderName_, w.Design().Layout(), w.Design().fields.Records()).command, golden);
  SaveRunAndCompare(w);
}

TEST_F(MappingEndToEnd, AFixedWidthLayoutMarkedAndMappedByTheUserLoadsTheFile) {
  DefineLayoutObjects();
  // product 1-8, store 9 and 10-11, sold 13-16, 19-22, 25-28, label 30-36, instock 37, price 38-40.
  frmLoadASCII& w = Designer("Tents   N01 12    15    7.5  TENTS-XY100\r\nCanoes  S02 3     4     5    CANOE-YN300\r\n");
  Tick(w.optFileType[1]);
  ASSERT_EQ(w.Design().c.optFileType, 1);
  ASSERT_TRUE(w.txtLine->toPlainText().startsWith("Tents   N01 12")) << MessageTexts().join('|').toStdString();
  const struct {
    int row, col, width;
  } marks[] = {{2, 1, 8}, {3, 9, 1}, {4, 10, 2}, {5, 13, 4}, {8, 30, 7}, {9, 37, 1}, {10, 38, 3}};
  for (const auto& m : marks) MarkColumns(w, m.row, m.col, m.width);
  EXPECT_EQ(w.Design().fields.Record(8).strColumnSpec, "Col 30 Width 7");
  EXPECT_EQ(w.ssFields->Cells().Text(3, 8), "TENTS-X");
  MapEveryKind(w, 2, "2");
  if (HasFatalFailure()) return;
  EXPECT_EQ(w.ssFields->Cells().Text(2, 7), "Col 25 Width 4") << "the series' last member";
  w.ssFields->ShowCell(2, 2);
  HoldForScreenshot("frmLoadASCII");

  const QString golden =
      "Call dl.genload('LOADUNITS', 'DEMO', 'RULED', '" + dataFile_ +
      "' ,' Col 1 Width 8  product= value - - -\r\n"
      " Col 9 Width 1  _joinvar1= value - - -\r\n"
      " Col 10 Width 2 APPEND  store= joinchars(_joinvar1, value) - - -\r\n"
      R"( Col 13  ACROSS month \\'JAN26\\' to \\'MAR26\\': Width 4 Sp 2  sold= value - - -)" "\r\n"
      R"( Col 30 Width 7  LSET \\'O\\\\\\'Brien \\' label=  - - -)" "\r\n"
      "          changechars( lowcase(value),  - - -\r\n"
      R"(          \\'-\\', \\'/\\', UPCASE ) - - -)" "\r\n"
      R"( Col 37 Width 1  YESSPELL \\'Y\\' NOSPELL \\'N\\' instock= value - - -)" "\r\n"
      " Col 38 Width 3  price= Value * 2' ,'vrb _joinvar1   text   - -\r\n', 'store', '', '', '', 'VT.CHANGEDATA')";
  EXPECT_EQ(GenerateLoaderCommand(loaderName_, w.Design().Layout(), w.Design().fields.Records()).command, golden);
  SaveRunAndCompare(w);
}

}  // namespace
