// The relational loader designer window over a real ODBC source and a scripted session:
// its controls as the user meets them, the table choice from the list, drops from its own
// grid and from another window's. With TOLVAR_SHOW_SECONDS set, the mapped window stays on
// the screen that long (for a look at it under a display server).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "Grid.h"
#include "LoaderWindows.h"
#include "frmAppendOrMatch.h"
#include "SqlLoaderFixture.h"
#include "frmQueryTable.h"

namespace {

using QueryTableWindow = SqlLoaderFixture;

TEST_F(QueryTableWindow, ATableChosenFromTheListShowsItsLayoutAndTakesDrops) {
  Connect("Ledger");
  frmQueryTable w(1);
  EXPECT_EQ(w.windowTitle(), "Import SQL Data");
  EXPECT_EQ(w.frmODConnect->text(), "S&QL Connect...");
  EXPECT_EQ(w.lblDb[0]->text(), "Source: Ledger");
  EXPECT_EQ(w.property("FormType").toString(), "DATALOAD");
  EXPECT_FALSE(w.cboMore[0]->isEnabled());
  EXPECT_FALSE(w.cmdSave->isEnabled());
  EXPECT_EQ(w.cboMore[1]->currentText(), "EOF");
  EXPECT_EQ(w.cboMore[2]->currentText(), "5000");

  const int sales = w.cboSQLTables->findText("sales");
  ASSERT_GE(sales, 0);
  w.cboSQLTables->setCurrentIndex(sales);
  emit w.cboSQLTables->activated(sales);
  controls::GridCells& g = w.ssFields->Cells();
  EXPECT_EQ(g.MaxRows(), 6);
  EXPECT_EQ(w.txtSelField->text(), "North");
  EXPECT_TRUE(w.cboMore[0]->isEnabled());

  SqlLoaderDesign& d = w.Design();
  AnswerDrop("DIMENSION");
  d.DropBrowserItem(3, 2, true, "region");
  s.ui.answers = {MsgAnswer::Yes};
  AnswerDrop("VARIABLE");
  d.DropBrowserItem(3, 5, true, "amount");
  EXPECT_TRUE(w.cmdSave->isEnabled());
  EXPECT_EQ(g.Text(3, 5), "Sum(amount)");

  QMimeData other;
  other.setData(frmQueryTable::RowDragMimeType(2), "5");
  d.m_iDragRow = 5;
  w.ssFields_DragDrop(&other, 3, 6);
  EXPECT_EQ(g.Text(3, 6), "") << "a row of another window's grid is ignored";
  QMimeData own;
  own.setData(frmQueryTable::RowDragMimeType(1), "5");
  s.md.replies.push_back(Text("OK"));
  w.ssFields_DragDrop(&own, 3, 6);
  EXPECT_EQ(g.Text(3, 6), "Sum(amount)");

  if (const int seconds = qEnvironmentVariableIntValue("TOLVAR_SHOW_SECONDS"); seconds > 0) {
    w.show();
    QTest::qWait(seconds * 1000);
  }
}

TEST_F(QueryTableWindow, WithoutASourceNothingIsListed) {
  frmQueryTable w(1);
  EXPECT_EQ(w.lblDb[0]->text(), "");
  EXPECT_EQ(w.cboSQLTables->count(), 0);
  EXPECT_EQ(w.ssFields->Cells().MaxRows(), 1);
  EXPECT_FALSE(w.cmdSave->isEnabled());
  EXPECT_TRUE(w.Design().cmdClose_Click());
}

TEST_F(QueryTableWindow, TheDimensionDialogKeepsItsAddValuesBoxBetweenUses) {
  InstallLoaderWindows();
  // Each use: the box as the dialog shows it, then ticked or not and OK, or Cancel.
  auto use = [](std::optional<bool> tick) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<frmAppendOrMatch*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = dialog->chkAddValues->isChecked();
      if (!tick) {
        dialog->cmdCancel->click();
        return;
      }
      dialog->chkAddValues->setChecked(*tick);
      dialog->cmdOK->click();
    });
    const std::optional<bool> answer = LoaderHooks().AskAddValues();
    return std::pair{shown, answer};
  };
  const auto first = use(false);
  EXPECT_EQ(first.second, std::optional<bool>(false));
  const auto second = use(true);
  EXPECT_FALSE(second.first);
  EXPECT_EQ(second.second, std::optional<bool>(true)) << "APPEND";
  const auto third = use(std::nullopt);
  EXPECT_TRUE(third.first) << "the box as the last OK left it";
  EXPECT_EQ(third.second, std::nullopt);
}

}  // namespace
