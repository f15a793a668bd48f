// The dimension-property dialog as its two callers show it: the frames its height reveals,
// the values it hands over after OK, Cancel and the close box putting it back as loaded,
// and Enter staying in the replace grid.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "AppState.h"
#include "Grid.h"
#include "ResStrings.h"
#include "frmAppendOrMatch.h"
#include "modHelp.h"

namespace {

// Whether the control lies inside the window's client area (the height hides what is below).
bool Shows(const frmAppendOrMatch& d, const QWidget* w) { return w->isVisibleTo(&d) && w->geometry().bottom() < d.height(); }

// Each case pairs a setup with what the dialog must reveal. The setup's first value is the kind of
// dimension (0 INTEGER, 2 text), the flag says the drop is a second field, and the two texts
// describe the fields to be joined.
TEST(AppendOrMatchForm, TheHeightRevealsTheFramesTheDimensionNeeds) {
  struct Case {
    const char* what;
    AppendOrMatchSetup setup;
    bool modifs, join;
    int caption, help;
  };
  const Case cases[] = {
      {"an INTEGER dimension", {0, false, {}, {}}, false, false, 5110, 34},
      {"a text dimension", {2, false, {}, {}}, true, false, 5111, 35},
      {"the second field of a text dimension", {2, true, "Col 1 Width 4", "Col 9 Width 3"}, true, true, 5111, 35},
  };
  // A new dialog per case starts from the loaded state, caption 5101 and help context 33, so the
  // later caption and help checks prove that Prepare changed them. A frame below the window's
  // lower edge counts as hidden, which is why Shows compares geometry with the height as well as
  // visibility.
  for (const Case& c : cases) {
    frmAppendOrMatch d;
    EXPECT_EQ(d.windowTitle(), GetResString(5101));
    EXPECT_EQ(HelpContextId(&d), 33);
    d.Prepare(c.setup);
    d.show();
    EXPECT_TRUE(Shows(d, d.chkAddValues)) << c.what;
    EXPECT_TRUE(Shows(d, d.cmdHelp)) << c.what;
    EXPECT_EQ(Shows(d, d.fraModifs), c.modifs) << c.what;
    EXPECT_EQ(Shows(d, d.fraJoin), c.join) << c.what;
    EXPECT_EQ(d.windowTitle(), GetResString(c.caption)) << c.what;
    EXPECT_EQ(HelpContextId(&d), c.help) << c.what;
  }
  frmAppendOrMatch d;
  d.Prepare(cases[2].setup);
  // The two order options show the same pair of fields in opposite orders: index 0 puts the first
  // field in front, index 1 the second. Index 0 is the choice before the user touches anything.
  EXPECT_EQ(d.lblField1[0]->text(), "Col 1 Width 4");
  EXPECT_EQ(d.lblField2[0]->text(), "Col 9 Width 3");
  EXPECT_EQ(d.lblField1[1]->text(), "Col 9 Width 3");
  EXPECT_EQ(d.lblField2[1]->text(), "Col 1 Width 4");
  EXPECT_TRUE(d.optOrder[0]->isChecked());
}

TEST(AppendOrMatchForm, OkHandsOverWhatTheUserChose) {
  // Cleared first, so that the check after OK can't be decided by a value another test left in
  // this global.
  g_bDialogCancelled = false;
  frmAppendOrMatch d;
  d.Prepare({2, true, "A", "B"});
  // ShowModal doesn't return until the dialog ends, so the user's actions are queued before it and
  // run inside its event loop. The click on OK at the end is what lets the test go on.
  QTimer::singleShot(0, &d, [&d] {
    QTest::mouseClick(d.chkAddValues, Qt::LeftButton);
    QTest::mouseClick(d.optUpperCase, Qt::LeftButton);
    d.optOrder[1]->setChecked(true);
    // SetText takes the column before the row. Column 1 holds the text to replace, column 2 its
    // replacement and column 3 the match-case mark.
    controls::GridCells& g = d.ssReplace->Cells();
    g.SetText(1, 1, "-");
    g.SetText(2, 1, " ");
    g.SetText(3, 1, "True");
    g.SetText(2, 2, "skipped: nothing to replace");
    g.SetText(1, 100, "&");
    g.SetText(2, 100, "and");
    QTest::keyClicks(d.txtPrefix, "O'Brien");
    QTest::keyClicks(d.txtSuffix, "\\x");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  ASSERT_TRUE(d.ShowModal());
  EXPECT_FALSE(g_bDialogCancelled);
  const AppendOrMatchValues v = d.Values();
  EXPECT_TRUE(v.addValues);
  EXPECT_TRUE(v.lowerFirst);
  EXPECT_TRUE(v.modifications.upperCase);
  EXPECT_FALSE(v.modifications.lowerCase);
  EXPECT_EQ(v.modifications.prefix, "O'Brien");
  EXPECT_EQ(v.modifications.suffix, "\\x");
  // Storing the values packs the grid's rows: row 1 goes to index 0, row 2 is dropped because its
  // first column is empty, and row 100 goes to index 1, giving a count of 2. A ticked match-case
  // becomes -1 and an empty one 0; upper case is stored as 1.
  TextFieldMapping r;
  StoreFieldModifications(r, v.modifications);
  ASSERT_EQ(r.iReplaceCount, 2);
  EXPECT_EQ(r.astrReplaceFrom[0], "-");
  EXPECT_EQ(r.astrReplaceWith[0], " ");
  EXPECT_EQ(r.abMatchCase[0], -1);
  EXPECT_EQ(r.astrReplaceFrom[1], "&");
  EXPECT_EQ(r.abMatchCase[1], 0);
  EXPECT_EQ(r.iCase, 1);
}

TEST(AppendOrMatchForm, AKeptDialogKeepsItsBoxAfterOkAndIsLoadedAfreshAfterCancel) {
  frmAppendOrMatch d;  // as the relational loader keeps it
  QTimer::singleShot(0, &d, [&d] {
    QTest::mouseClick(d.chkAddValues, Qt::LeftButton);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  ASSERT_TRUE(d.ShowModal());
  EXPECT_TRUE(d.Values().addValues);
  EXPECT_TRUE(d.chkAddValues->isChecked()) << "the next use finds the box as it was left";

  // The same dialog object is cancelled twice, by the button and then by the close box, and both
  // must give the same result. Prepare comes before each showing because a cancel takes the dialog
  // back to its loaded state, with the modification frame hidden and caption 5101.
  for (const bool closeBox : {false, true}) {
    g_bDialogCancelled = false;
    d.Prepare({2, false, {}, {}});
    QTimer::singleShot(0, &d, [&d, closeBox] {
      QTest::keyClicks(d.txtPrefix, "P");
      if (closeBox) d.close();
      else QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(d.ShowModal());
    EXPECT_TRUE(g_bDialogCancelled);
    EXPECT_FALSE(d.chkAddValues->isChecked());
    EXPECT_EQ(d.txtPrefix->text(), "");
    EXPECT_FALSE(d.fraModifs->isVisibleTo(&d));
    EXPECT_EQ(d.windowTitle(), GetResString(5101));
  }
  // The cancels left the flag set; it is global, so it is cleared for the tests that follow.
  g_bDialogCancelled = false;
}

TEST(AppendOrMatchForm, EnterStaysInTheReplaceGrid) {
  frmAppendOrMatch d;
  d.Prepare({2, false, {}, {}});
  // Recorded inside the queued steps, because once ShowModal has returned the dialog is closed
  // whichever key ended it.
  bool stillOpen = false;
  QTimer::singleShot(0, &d, [&] {
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.ssReplace->setFocus();
    QTest::keyClick(d.ssReplace, Qt::Key_Return);  // begins an edit of the cell
    ASSERT_NE(d.ssReplace->Editor(), nullptr);
    QTest::keyClicks(d.ssReplace->Editor(), "-");
    QTest::keyClick(d.ssReplace->Editor(), Qt::Key_Return);  // keeps it
    // With the edit kept, this Enter goes to the grid itself and must still not press OK.
    QTest::keyClick(d.ssReplace, Qt::Key_Return);
    stillOpen = d.isVisible();
    EXPECT_EQ(d.ssReplace->Cells().Text(1, 1), "-");
    // OK stops being the default button while the grid has the focus and becomes it again when the
    // prefix box takes over. Without that switch, Enter meant for a cell would accept the dialog.
    EXPECT_FALSE(d.cmdOK->isDefault());
    d.txtPrefix->setFocus();
    EXPECT_TRUE(d.cmdOK->isDefault());
    QTest::keyClick(d.txtPrefix, Qt::Key_Return);  // OK, the default button again
  });
  EXPECT_TRUE(d.ShowModal());
  EXPECT_TRUE(stillOpen);
}

}  // namespace
