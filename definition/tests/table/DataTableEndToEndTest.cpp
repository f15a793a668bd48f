// The data table in the definition window (offscreen) against a real personal server with
// the demo database: units (DECIMAL <month product region>: JAN26 Tents North 120, MAR26
// Racquets East 210, ...), revenue = units * price, region.area. The user is played on
// the grid's and the page labels' widgets; a tile drag is handed straight to its drop.
// Skipped while the server programs are not built.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

#include "CommandChannel.h"
#include "DataTableView.h"
#include "DefinitionEndToEnd.h"
#include "Grid.h"
#include "RealServerFixture.h"
#include "frmColWidth.h"
#include "frmControls.h"

using namespace dfnplay;

namespace {

controls::Grid* GridOf(frmDfn& w) { return qobject_cast<controls::Grid*>(w.Widget("ssVT")); }
controls::GridCells& CellsOf(dfn::DfnForm& f) { return f.Grid("ssVT").cells; }

// The column and row of the data cell at those headings (0 when none is).
int ColumnOf(dfn::DfnForm& f, const QString& heading) {
  for (int c = 2; c <= CellsOf(f).MaxCols(); ++c)
    if (CellsOf(f).Text(c, 1) == heading) return c;
  return 0;
}
int RowOf(dfn::DfnForm& f, const QString& label) {
  for (int r = 3; r <= CellsOf(f).MaxRows(); ++r)
    if (CellsOf(f).Text(1, r) == label) return r;
  return 0;
}
QString CellAt(dfn::DfnForm& f, const QString& heading, const QString& label) {
  return CellsOf(f).Text(ColumnOf(f, heading), RowOf(f, label));
}

QPoint CenterOf(controls::Grid* g, int col, int row) {
  g->ShowCell(col, row);
  return g->CellRect(col, row).center();
}

// Types into the data cell at the headings and leaves it with Enter.
void TypeInto(frmDfn& w, dfn::DfnForm& f, const QString& heading, const QString& label, const QString& text) {
  controls::Grid* g = GridOf(w);
  const int col = ColumnOf(f, heading), row = RowOf(f, label);
  ASSERT_TRUE(col > 0 && row > 0) << heading.toStdString() << " " << label.toStdString();
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CenterOf(g, col, row));
  QTest::keyClicks(g, text);
  ASSERT_NE(g->Editor(), nullptr);
  QTest::keyClick(g->Editor(), Qt::Key_Return);
}

void SendDrop(QWidget* target, const QPoint& at, QMimeData* data) {
  QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, {});
  QApplication::sendEvent(target, &move);
  if (move.isAccepted()) {
    QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
  }
}

// A press on the source and a move with the button held: the drag that begins drops on
// the target.
void Drag(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to) {
  SetTileDragStarter([target, to](QWidget*, QMimeData* data) {
    SendDrop(target, to, data);
    delete data;
  });
  QTest::mousePress(source, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(6, 6)), source->mapToGlobal(QPointF(from + QPoint(6, 6))),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(source, &move);
  QTest::mouseRelease(source, Qt::LeftButton, {}, from);
  SetTileDragStarter(nullptr);
}

// TOLVAR_SHOT_PAUSE=<moment> keeps the window showing for a while at that moment, so that a
// screenshot of a run under a display can be taken.
void HoldForScreenshot(const char* moment) {
  if (qEnvironmentVariable("TOLVAR_SHOT_PAUSE") == QLatin1String(moment)) QTest::qWait(6000);
}

class DataTableEndToEnd : public DefinitionEndToEnd {
 protected:
  void SetUp() override {
    DefinitionEndToEnd::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallDataTableWindows();
    SetTableBeep([this] { ++beeps_; });
  }
  void TearDown() override {
    SetTableBeep(nullptr);
    DefinitionEndToEnd::TearDown();
  }

  // Opens the object as the dictionary's Edit does, on its Data tab, and plays the script.
  void Table(const QString& name, const QString& type, Script script) {
    bool played = false;
    Edit(name, type, [type, script, &played](frmDfn& w, dfn::DfnForm& f) {
      played = true;
      ChooseTab(w, type == QLatin1String("RELATION") ? 2 : 3);
      if (script) script(w, f);
      Click(w, "cmdDfn", 0);
    });
    EXPECT_TRUE(played) << name.toStdString() << " did not open";
  }
  void Server(const QString& command) {
    ASSERT_TRUE(RunDirector(QString(), command)) << command.toStdString();
    ASSERT_EQ(g_Session.strLogText, "") << command.toStdString();
  }

  int beeps_ = 0;
};

TEST_F(DataTableEndToEnd, UnitsShowsItsPagesAndAnEditReadsBackAfterReopening) {
  Table("units", "VARIABLE", [&](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_TRUE(GridOf(w)->isVisible());
    EXPECT_TRUE(w.Widget("cboPage", 0)->isVisible());
    EXPECT_FALSE(w.Widget("cboPage", 1)->isVisible());
    EXPECT_EQ(f.Combo("cboPage", 0).Texts(), (QStringList{"East", "North", "South", "West"}));
    EXPECT_EQ(f.Combo("cboPage", 0).text, "East");
    EXPECT_EQ(CellAt(f, "MAR26", "Racquets"), "210.00");
    EXPECT_EQ(CellAt(f, "JAN26", "Tents"), "");
    Choose(w, "cboPage", 0, "North");
    EXPECT_EQ(CellAt(f, "JAN26", "Tents"), "120.00");
    HoldForScreenshot("units");
    TypeInto(w, f, "FEB26", "Canoes", "1234.5678");
    EXPECT_EQ(CellAt(f, "FEB26", "Canoes"), "1234.5678");

    // A text that is no number is refused and the cell shows its old text again.
    TypeInto(w, f, "JAN26", "Tents", "abc");
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_EQ(ui_.messages[0].title, "Data Entry Error");
    EXPECT_TRUE(ui_.messages[0].text.contains("'abc' is not a DECIMAL value")) << ui_.messages[0].text.toStdString();
    EXPECT_EQ(CellAt(f, "JAN26", "Tents"), "120.00");

    // A drop from the browser beeps and moves nothing.
    const QStringList across = {CellsOf(f).Text(2, 1), CellsOf(f).Text(3, 1)};
    QMimeData browser;
    browser.setData(QString::fromLatin1(kOutlineDragMime), "DEMO|Variable|units");
    SendDrop(GridOf(w)->viewport(), CenterOf(GridOf(w), 1, 3), &browser);
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ((QStringList{CellsOf(f).Text(2, 1), CellsOf(f).Text(3, 1)}), across);
  });
  Table("units", "VARIABLE", [&](frmDfn& w, dfn::DfnForm& f) {
    Choose(w, "cboPage", 0, "North");
    EXPECT_EQ(CellAt(f, "FEB26", "Canoes"), "1,234.57");
    // The editor begins with the value itself.
    controls::Grid* g = GridOf(w);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CenterOf(g, ColumnOf(f, "FEB26"), RowOf(f, "Canoes")));
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_NE(qobject_cast<QLineEdit*>(g->Editor()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(g->Editor())->text(), "1234.5678");
    QTest::keyClick(g->Editor(), Qt::Key_Escape);
  });
  EXPECT_EQ(ui_.messages.size(), 1);
}

TEST_F(DataTableEndToEnd, EachRotationLandsAnEditWhereItsHeadingsSay) {
  Server("call db.Define('DEMO', 'stock', 'VARIABLE', 'DECIMAL <month product region area>')");
  // The header row onto the label column: products across, months down.
  Table("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    controls::Grid* g = GridOf(w);
    Drag(g->viewport(), CenterOf(g, 2, 1), g->viewport(), CenterOf(g, 1, 4));
    EXPECT_EQ(CellsOf(f).Text(1, 2), "MONTH");
    EXPECT_EQ(CellsOf(f).Text(2, 1), "Tents");
    EXPECT_EQ(CellAt(f, "Racquets", "MAR26"), "210.00");
    TypeInto(w, f, "Canoes", "MAR26", "11");
  });
  // Page label 1 onto the header row: regions across (in the server's order), months on the page.
  Table("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    controls::Grid* g = GridOf(w);
    Drag(w.Widget("lblPage", 0), QPoint(5, 5), g->viewport(), CenterOf(g, 3, 1));
    EXPECT_EQ(CellsOf(f).Text(2, 1), "North");
    EXPECT_EQ(f.Get("lblPage", 0).caption, "&MONTH");
    EXPECT_EQ(f.Combo("cboPage", 0).Texts(), (QStringList{"JAN26", "FEB26", "MAR26"}));
    EXPECT_EQ(CellAt(f, "North", "Tents"), "120.00");
    HoldForScreenshot("rotated");
    TypeInto(w, f, "South", "Sportswear", "3");
  });
  // The label column onto page label 2: areas down, products on page 2.
  Table("stock", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    controls::Grid* g = GridOf(w);
    Drag(g->viewport(), CenterOf(g, 1, 3), w.Widget("lblPage", 1), QPoint(5, 5));
    EXPECT_EQ(CellsOf(f).Text(1, 2), "AREA");
    EXPECT_EQ(f.Combo("cboPage", 1).Texts(), (QStringList{"Tents", "Canoes", "Racquets", "Sportswear"}));
    EXPECT_EQ(f.Combo("cboPage", 1).text, "Tents");
    Choose(w, "cboPage", 1, "Racquets");
    TypeInto(w, f, "JAN26", "Inland", "7");
  });
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
  // Read back as first shown.
  Table("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(CellAt(f, "MAR26", "Canoes"), "11.00");  // East
    Choose(w, "cboPage", 0, "South");
    EXPECT_EQ(CellAt(f, "JAN26", "Sportswear"), "3.00");
  });
  Table("stock", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    Choose(w, "cboPage", 1, "Inland");
    EXPECT_EQ(f.Combo("cboPage", 0).text, "East");
    EXPECT_EQ(CellAt(f, "JAN26", "Racquets"), "7.00");
  });
}

TEST_F(DataTableEndToEnd, AFormulaIsLockedAndShowsItsNewEquationsValues) {
  Table("revenue", "FORMULA", [&](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(CellAt(f, "MAR26", "Racquets"), "16,779.00");  // 210 x 79.9, East
    EXPECT_FALSE(CellsOf(f).IsEditable(ColumnOf(f, "MAR26"), RowOf(f, "Racquets")));
    // The equation changed (as the General tab's immediate edit changes it): the Data tab
    // shows the new values when it comes back.
    Server("call vdl.DictChange('DELETE', 'DEMO', 'REVENUE')");
    Server("vb.Text='units * price * 2'");
    Server("call db.Define('DEMO', 'revenue', 'FORMULA', 'DECIMAL <month product region> units * price * 2')");
    f.m_bEquationChanged = true;
    ChooseTab(w, 0);
    ChooseTab(w, 3);
    EXPECT_EQ(CellAt(f, "MAR26", "Racquets"), "33,558.00");
  });
  Table("region.area", "RELATION", [&](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(CellsOf(f).Text(2, 3), "Coastal");  // North
    TypeInto(w, f, "", "North", "Nowhere");
  });
  EXPECT_TRUE(MessageTexts().value(0).contains("'Nowhere' is not a value of dimension AREA"))
      << MessageTexts().join('|').toStdString();
}

TEST_F(DataTableEndToEnd, StatusesGiveTheirMessages) {
  Server("call db.Define('DEMO', 'empty', 'DIMENSION', 'TEXT')");
  Server("call db.Define('DEMO', 'bare', 'VARIABLE', 'DECIMAL <month empty>')");
  QString dims;
  for (int i = 1; i <= 7; ++i) {
    Server(QStringLiteral("call db.Define('DEMO', 'd%1', 'DIMENSION', 'TEXT')").arg(i));
    Server(QStringLiteral("call db.AddValues('DEMO', 'd%1', 'x')").arg(i));
    dims += QStringLiteral(" d%1").arg(i);
  }
  Server("call db.Define('DEMO', 'seven', 'VARIABLE', 'DECIMAL <" + dims + ">')");
  Server("call db.Define('DEMO', 'long', 'DIMENSION', 'TEXT')");
  for (int first = 1; first <= 1001; first += 500) {
    QString values;
    for (int i = first; i < first + 500 && i <= 1001; ++i) values += QStringLiteral(", 'v%1'").arg(i, 4, 10, QLatin1Char('0'));
    Server("call db.AddValues('DEMO', 'long'" + values + ")");
  }
  Server("call db.Define('DEMO', 'tall', 'VARIABLE', 'DECIMAL <long month>')");
  const struct {
    const char* name;
    const char* message;
    bool shown;
  } cases[] = {
      {"bare", "Unable to table bare because at least one of its dimensions has no values in status.", false},
      {"seven", "Unable to table seven because it contains more than 6 dimensions.", false},
      {"tall", "Unable to view all the data for the dimension values currently in status.", true},
  };
  for (const auto& c : cases) {
    ui_.messages.clear();
    bool shown = false;
    Table(c.name, "VARIABLE", [&](frmDfn& w, dfn::DfnForm& f) {
      shown = GridOf(w)->isVisible();
      if (shown) {
        EXPECT_EQ(CellsOf(f).MaxCols(), 41) << "40 values of the dimension across";
      }
    });
    ASSERT_EQ(ui_.messages.size(), 1) << c.name;
    EXPECT_TRUE(ui_.messages[0].text.startsWith(c.message)) << ui_.messages[0].text.toStdString();
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

TEST_F(DataTableEndToEnd, ThePopupMenuOpensTheColumnWidthDialog) {
  Table("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    controls::Grid* g = GridOf(w);
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, CenterOf(g, 2, 3));
    QMenu* menu = frmControls::Instance().mnuPopTable;
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    // Cancel and the close box change nothing; OK with a data width of 0 shows it 12 wide.
    for (const QString& answer : QStringList{"Cancel", "close box", "OK"}) {
      SCOPED_TRACE(answer.toStdString());
      bool answered = false;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmColWidth*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answered = true;
        EXPECT_EQ(dialog->windowTitle(), "Set Column Widths");
        EXPECT_EQ(dialog->txtColWidth[0]->text(), "16");
        EXPECT_EQ(dialog->txtColWidth[1]->text(), "11");
        dialog->txtColWidth[1]->clear();
        EXPECT_FALSE(dialog->cmdColWidth[0]->isEnabled());
        QTest::keyClicks(dialog->txtColWidth[1], "0x");  // digits only
        EXPECT_EQ(dialog->txtColWidth[1]->text(), "0");
        if (answer == "close box") dialog->close();
        else QTest::mouseClick(dialog->cmdColWidth[answer == "OK" ? 0 : 1], Qt::LeftButton);
      });
      frmControls::Instance().mnuColWidth->trigger();
      EXPECT_TRUE(answered);
      EXPECT_EQ(CellsOf(f).ColWidth(2), answer == "OK" ? 12 : 11);
    }
    EXPECT_EQ(CellsOf(f).ColWidth(1), 16);
  });
}

}  // namespace
