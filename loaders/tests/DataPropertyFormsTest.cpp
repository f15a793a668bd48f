// The three data-property dialogs as the user meets them, over a scripted server: the
// numeric dialog's operands and their checks, the series box and its check, the spacing
// box of the fixed-width layout, Enter in the grids, and the close box as Cancel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include "AppState.h"
#include "Grid.h"
#include "ResStrings.h"
#include "frmDataBool.h"
#include "frmDataNum.h"
#include "frmDataText.h"
#include "modDataLoad.h"
#include "WindowHelpers.h"
#include "modHelp.h"

#include "LoaderFixture.h"

namespace {

using DataDialogForms = LoaderFixture;

// A reply holding one number, the shape in which dl.testlimit returns its count.
ScriptedReply Long(int n) { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(n))); }
// The answer to "fetch info(parse, parseable)". An operand check sends two commands, so in the
// reply lists this one follows an empty {} that answers the parse itself.
ScriptedReply Parseable(bool yes) { return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(yes))); }

// A click on a check box's or option's box (its caption may be shorter than the control).
void Tick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2)); }

// Selecting the old text first makes the typed keys replace it. Real key strokes are used so that
// the dialog reacts to the edit as it would to a user's.
void Type(QComboBox* box, const QString& text) {
  box->lineEdit()->selectAll();
  QTest::keyClicks(box->lineEdit(), text);
}

TEST_F(DataDialogForms, TheNumericDialogKeepsValueOnOneSideAndChecksItsOperands) {
  // Set before the dialog is made, since the numeric dialog takes the name it shows from this
  // global.
  g_strLoadTarget = "sales";
  frmDataNum d;
  d.Prepare({DataDialogKind::Numeric, "sales", {"month", "product"}, false, 3, 0});
  d.show();
  EXPECT_EQ(d.windowTitle(), "Data Properties (Numeric)");
  EXPECT_EQ(HelpContextId(&d), 15);
  EXPECT_EQ(d.ssSpellings->Cells().MaxRows(), 2);
  EXPECT_EQ(d.ssSpellings->Cells().MaxCols(), 10);
  EXPECT_EQ(d.optNoModifs->text(), "sales");
  EXPECT_EQ(d.optModifs->text(), "sales");
  EXPECT_TRUE(d.optNoModifs->isChecked());
  EXPECT_EQ(d.cboVariable->currentText(), "sales");
  EXPECT_EQ(d.cboValue->currentText(), "Value");
  EXPECT_EQ(d.cboOp->currentText(), "+");
  EXPECT_FALSE(d.cboValue->isEnabled());
  EXPECT_EQ(d.cboSpec[1]->currentText(), "month");
  EXPECT_FALSE(d.cboSpec[2]->isVisibleTo(&d)) << "no spacing in the delimited layout";

  // The value box was disabled while the option without modifications was chosen; choosing the
  // other one opens it for typing.
  Tick(d.optModifs);
  EXPECT_TRUE(d.cboValue->isEnabled());
  // 1000 doesn't mention Value, so the left operand turns into Value. The next entry, Value*2,
  // does mention it, so the left one goes back to the object's name, sales.
  Type(d.cboValue, "1000");
  EXPECT_EQ(d.cboVariable->currentText(), "Value");
  Type(d.cboValue, "Value*2");
  EXPECT_EQ(d.cboVariable->currentText(), "sales");

  // abc on the right cannot be parsed: the dialog stays open.
  Type(d.cboValue, "abc");
  EXPECT_EQ(d.cboVariable->currentText(), "Value");
  // One pair of replies is enough here: the left operand is the bare word Value, which isn't sent
  // to the server.
  s.md.replies = {{}, Parseable(false)};
  QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  EXPECT_EQ(s.Messages().back(), "Invalid field value: abc");
  EXPECT_EQ(s.ui.messages.back().icon, MsgIcon::Exclamation);
  EXPECT_TRUE(d.isVisible());

  Type(d.cboValue, "Value*2");
  // Takes the commands sent so far off the record, so that the next comparison sees those of the
  // second click alone.
  Sent();
  // Two pairs, one per operand, the right one first. For the parse the word Value is replaced by
  // 1, so Value*2 is tested as 1*2, while the expression handed over at the end keeps the word.
  s.md.replies = {{}, Parseable(true), {}, Parseable(true)};
  QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"parse '1*2'", "fetch info(parse, parseable)", "parse 'sales'",
                                              "fetch info(parse, parseable)"}));
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const DataPropertyValues v = d.Values();
  EXPECT_TRUE(v.modify);
  EXPECT_EQ(ValueExpression(v), "sales + Value*2");
}

TEST_F(DataDialogForms, TheSeriesBoxAsksForItsValuesAndOkCountsThem) {
  frmDataBool d;
  d.Prepare({DataDialogKind::Boolean, "instock", {"month"}, false, 3, 0});
  d.show();
  // The number of spelling rows follows the kind of dialog: three for Boolean, two for numeric and
  // one for text.
  EXPECT_EQ(d.ssSpellings->Cells().MaxRows(), 3);
  EXPECT_EQ(d.lblSpelling[2]->text(), "No:");
  EXPECT_TRUE(d.cmdSpec[0]->isEnabled());
  EXPECT_FALSE(d.txtSpec->isEnabled());
  Tick(d.chkSpec);
  EXPECT_TRUE(d.txtSpec->isEnabled());
  // Ticking the series box disables OK until there are values as well as a dimension; month
  // already stands in the dimension box.
  EXPECT_FALSE(d.cmdSpec[0]->isEnabled()) << "no values yet";
  QTest::keyClicks(d.txtSpec, "'XYZ'");
  EXPECT_TRUE(d.cmdSpec[0]->isEnabled());

  // A count of 0 means that no value matched. The dialog stays open and the message ends with the
  // count itself.
  s.md.replies = {Long(0)};
  QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"fetch dl.testlimit('month', '\\'XYZ\\'')"}));
  EXPECT_EQ(s.Messages().back(), GetResString(6287) + "0");
  EXPECT_TRUE(d.isVisible());

  d.txtSpec->clear();
  QTest::keyClicks(d.txtSpec, "'JAN26' to 'MAR26'");
  // Column first, then row: these two cells are the first and second spellings of row 2, which
  // come back as entries 0 and 1 of rows[1].
  d.ssSpellings->Cells().SetText(1, 2, "y");
  d.ssSpellings->Cells().SetText(2, 2, "yes");
  s.md.replies = {Long(3)};
  QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  // The count the server returned is kept twice, in the label on the dialog and as the series
  // length in the values handed over.
  EXPECT_EQ(d.lblAcrossValNum->text(), "3");
  const DataPropertyValues v = d.Values();
  EXPECT_TRUE(v.series);
  EXPECT_EQ(v.seriesLength, 3);
  EXPECT_EQ(v.values, "'JAN26' to 'MAR26'");
  EXPECT_EQ(v.spellings.rows[1].mid(0, 2), (QStringList{"y", "yes"}));
}

// The two dialogs differ only in the fixed-width flag. The delimited one is never shown; it serves
// as the measure for the 320 twips by which both the window and its series frame must grow to make
// room for the spacing box.
TEST_F(DataDialogForms, TheFixedWidthLayoutShowsTheSpacingBox) {
  frmDataText delimited;
  delimited.Prepare({DataDialogKind::Text, "label", {"month"}, false, 2, 0});
  frmDataText d;
  d.Prepare({DataDialogKind::Text, "label", {"month"}, true, 2, 0});
  d.show();
  EXPECT_EQ(d.ssSpellings->Cells().MaxRows(), 1);
  EXPECT_TRUE(d.cboSpec[2]->isVisibleTo(&d));
  EXPECT_TRUE(d.lblBetween->isVisibleTo(&d));
  EXPECT_EQ(d.cboSpec[2]->currentText(), "1");
  EXPECT_EQ(d.height() - delimited.height(), TwipsToPixelsSize(0, 320).height());
  EXPECT_EQ(d.fraSeries->height() - delimited.fraSeries->height(), TwipsToPixelsSize(0, 320).height());
  // The series box is ticked here so that the values box accepts the range typed further down.
  Tick(d.chkSpec);
  d.cboSpec[2]->lineEdit()->selectAll();
  QTest::keyClick(d.cboSpec[2]->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(d.cboSpec[2]->currentText(), "1") << "an emptied spacing box takes 1 again";
  QTest::keyClicks(d.cboSpec[2]->lineEdit(), "x");
  EXPECT_EQ(d.cboSpec[2]->currentText(), "1") << "only digits";
  // The text dialog shows an invalid range without an icon.
  QTest::keyClicks(d.txtSpec, "'MAR' to 'JAN'");
  s.md.replies = {Long(0)};
  QTest::mouseClick(d.cmdSpec[0], Qt::LeftButton);
  EXPECT_EQ(s.ui.messages.back().icon, MsgIcon::None);
}

TEST_F(DataDialogForms, EnterStaysInTheGridsAndTheCloseBoxCancels) {
  frmDataText d;
  d.Prepare({DataDialogKind::Text, "label", {"month"}, false, 2, 0});
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  // Both grids must behave alike: the first Enter opens an editor in the cell, the second keeps
  // the text, and neither reaches OK, which isn't the default button while a grid has the focus.
  for (controls::Grid* grid : {d.ssSpellings, d.ssReplace}) {
    grid->setFocus();
    EXPECT_FALSE(d.cmdSpec[0]->isDefault());
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_NE(grid->Editor(), nullptr);
    QTest::keyClicks(grid->Editor(), "x");
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(grid->Cells().Text(1, 1), "x");
  }
  d.txtPrefix->setFocus();
  EXPECT_TRUE(d.cmdSpec[0]->isDefault());
  Tick(d.optUpperCase);
  Tick(d.chkStrip);
  // Values can be read while the dialog is still open. The x typed into cell 1, 1 of each grid
  // arrives as the first spelling of the first row and as the text to replace in the first
  // modification.
  const DataPropertyValues v = d.Values();
  EXPECT_TRUE(v.strip);
  EXPECT_TRUE(v.modifications.upperCase);
  EXPECT_EQ(v.spellings.rows[0].value(0), "x");
  EXPECT_EQ(v.modifications.rows.at(0).replace, "x");

  g_bDialogCancelled = false;
  // The close box must leave both signs of a cancel, the global flag and the Rejected result.
  d.close();
  EXPECT_TRUE(g_bDialogCancelled);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  g_bDialogCancelled = false;
}

}  // namespace
