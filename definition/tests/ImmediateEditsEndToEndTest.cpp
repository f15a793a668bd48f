// The immediate edits of the demo's objects through the window (offscreen) against a real
// personal server: texts and equations typed and left, install and uninstall through the
// check boxes, and number formats through the Format tab, each read back by opening the
// object again. TOLVAR_HOLD_WINDOW_MS keeps the Format tab of price on the screen that long
// (for a look at it under a display).
#include <QKeySequence>

#include "DefinitionEndToEnd.h"
#include "ResStrings.h"

using namespace connecttest;
using namespace dfnplay;

namespace {

// Replaces the text of a box as the user does: all of it selected, then typed over.
void Retype(frmDfn& w, const char* name, int index, const QString& text) {
  QWidget* box = w.Widget(name, index);
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  Type(w, name, index, text);
}

class ImmediateEdits : public DefinitionEndToEnd {
 protected:
  QStringList Titles() const {
    QStringList out;
    for (const auto& m : ui_.messages) out << m.title;
    return out;
  }
  // The texts of the object's window, read by opening it again.
  QStringList Reopened(const QString& name, const QString& type, const QList<int>& boxes) {
    QStringList texts;
    Edit(name, type, [&](frmDfn& w, dfn::DfnForm& f) {
      for (int b : boxes) texts << f.txtDfn(b).text;
      Click(w, "cmdDfn", 0);
    });
    return texts;
  }
};

const QString kLd = QStringLiteral("O'Neil's \\ figures; 2026");

TEST_F(ImmediateEdits, TextsLeftInEditModeReadBackExactly) {
  Edit("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 1);
    Retype(w, "txtDfn", 1, kLd);
    Retype(w, "txtDfn", 2, "Unit's");  // the LD left for the short description: it goes
    Retype(w, "txtDfn", 8, "Units \\ sold; all");
    ChooseTab(w, 0);  // the tab bar takes no focus: the switch sends what was typed
    ChooseTab(w, 1);
    Retype(w, "txtDfn", 1, kLd + "!");
    QTest::keyClick(w.Widget("txtDfn", 1), Qt::Key_Escape);  // no leave: sent, then closed
  });
  Edit("product", "DIMENSION", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 1);
    Retype(w, "txtDfn", 5, "Product's");
    Retype(w, "txtDfn", 7, "All 'products'");
    Click(w, "cmdDfn", 0);  // the button takes the focus: the leave runs before its Close
  });
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
  EXPECT_EQ(Reopened("units", "VARIABLE", {1, 2, 8}), (QStringList{kLd + "!", "Unit's", "Units \\ sold; all"}));
  EXPECT_EQ(Reopened("product", "DIMENSION", {5, 7}), (QStringList{"Product's", "All 'products'"}));

  Edit("revenue", "FORMULA", [](frmDfn& w, dfn::DfnForm&) {
    Retype(w, "txtDfn", 3, "units * price *\n2");
    Click(w, "cmdDfn", 0);
  });
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
  EXPECT_EQ(Reopened("revenue", "FORMULA", {3}), QStringList{"units * price *\r\n2"});
}

TEST_F(ImmediateEdits, AnEquationRefusedShowsWhatRefusedIt) {
  Edit("revenue", "FORMULA", [&](frmDfn& w, dfn::DfnForm& f) {
    Retype(w, "txtDfn", 3, "units >>> price");
    ChooseTab(w, 1);
    ASSERT_EQ(Messages().size(), 1) << "refused at cns: nothing compiled after it";
    EXPECT_TRUE(Messages()[0].contains("cannot hold >>>")) << Messages()[0].toStdString();
    ChooseTab(w, 0);
    Retype(w, "txtDfn", 3, "units * bogus");
    ChooseTab(w, 1);
    ASSERT_EQ(Messages().size(), 2);
    EXPECT_TRUE(Messages()[1].contains("line 1 at 'bogus'")) << Messages()[1].toStdString();
    EXPECT_EQ(Titles(), QStringList(2, GetResString(3413)));
    EXPECT_EQ(f.txtDfn(3).text, "units * bogus") << "the user's text stays";
    Click(w, "cmdDfn", 0);
  });

  // In the database that holds kelmap, a compiled equation using LAG is warned of.
  Define(6, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "kelmap");
    Choose(w, "cboDfn", 1, "Text");
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  ui_.messages.clear();
  Edit("revenue", "FORMULA", [](frmDfn& w, dfn::DfnForm&) {
    Retype(w, "txtDfn", 3, "lag(units, 1, month) * price");
    Click(w, "cmdDfn", 0);
  });
  EXPECT_EQ(Messages(), QStringList{GetResString(7430)});
  EXPECT_EQ(Reopened("revenue", "FORMULA", {3}), QStringList{"lag(units, 1, month) * price"});
}

TEST_F(ImmediateEdits, InstallListsTheSupportingObjectsAndUninstallRemovesExactlyThose) {
  const QStringList before = Texts();
  Edit("region", "DIMENSION", [&](frmDfn& w, dfn::DfnForm& f) {
    Click(w, "chkDfn", 3);
    EXPECT_TRUE(Folder("Variable").contains("region.long") && Folder("Variable").contains("region.short"));
    Click(w, "chkDfn", 1);
    EXPECT_TRUE(Folder("Dimension").contains("region.hier"));
    EXPECT_TRUE(Folder("Relation").contains("region.parent"));
    EXPECT_TRUE(f.chkDfn(3).value && f.chkDfn(1).value);
    EXPECT_EQ(Texts().size(), before.size() + 7);

    ui_.answers = {MsgAnswer::No};
    Click(w, "chkDfn", 3);
    EXPECT_TRUE(f.chkDfn(3).value) << "kept";
    EXPECT_EQ(Texts().size(), before.size() + 7);
    ui_.answers = {MsgAnswer::Yes};
    Click(w, "chkDfn", 3);
    EXPECT_FALSE(f.chkDfn(3).value || f.chkDfn(1).value);
    Click(w, "cmdDfn", 0);
  });
  EXPECT_EQ(Texts(), before) << "exactly what the install added is gone";
  ASSERT_EQ(Messages().size(), 2) << "a question each time, none for Hierarchical";
  EXPECT_EQ(Messages()[1], GetResString(3409) + "REGION?");
  Edit("region", "DIMENSION", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_FALSE(f.chkDfn(3).value);
    Click(w, "cmdDfn", 0);
  });
}

TEST_F(ImmediateEdits, NumberFormatsSetAsDefaultAndUsedAgain) {
  Edit("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    Choose(w, "cboDfn", 2, "4");
    Click(w, "chkDfn", 5);
    Choose(w, "cboDfn", 5, "FF");
    Choose(w, "cboDfn", 7, "(FF1)");
    Click(w, "cmdDfn", 0);
  });
  Edit("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(f.cboDfn(2).text, "4");
    EXPECT_TRUE(f.chkDfn(5).value);
    EXPECT_EQ(f.cboDfn(5).text, "FF");
    EXPECT_EQ(f.cboDfn(7).text, "(FF1)");
    // The shown format as the default: the warning names units, which has its own.
    ChooseTab(w, 2);
    Choose(w, "cboDfn", 2, "1");
    Click(w, "cmdDfn", 11);
    Click(w, "cmdDfn", 0);
  });
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains("UNITS in database DEMO: DECIMALDIGITS")) << Messages()[0].toStdString();
  EXPECT_EQ(Titles()[0], GetResString(3403));
  Define(6, [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(f.cboDfn(2).text, "1") << "a new window starts with the new default";
    EXPECT_TRUE(f.chkDfn(5).value);
    Click(w, "cmdDfn", 0);
  });
  // Use Default takes the object's own format away.
  Edit("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    Click(w, "cmdDfn", 15);
    Click(w, "cmdDfn", 0);
  });
  Edit("price", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    Click(w, "chkDfn", 3);
    ChooseTab(w, 2);
    Choose(w, "cboDfn", 2, "3");
    Click(w, "cmdDfn", 0);
    EXPECT_EQ(f.cboDfn(2).text, "3");
  });
  ui_.messages.clear();
  Edit("units", "VARIABLE", [](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    Click(w, "cmdDfn", 11);
    Click(w, "cmdDfn", 0);
  });
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].contains("PRICE in database DEMO")) << Messages()[0].toStdString();
  EXPECT_FALSE(Messages()[0].contains("UNITS")) << "units follows the default again";
}

TEST_F(ImmediateEdits, ADefinedVariableKeepsTheFormatMarkedBeforeDefine) {
  std::string log;
  ASSERT_TRUE(endtoend::RunPlain({"Call VDL.Director('LOCAL', 'Call vdl.SetProperty(na,\\'TV_MSDEFNUMFMT\\',"
                                  "\\'DECIMALDIGITS,5>>>\\')')"},
                                 &log))
      << log;
  Define(6, [](frmDfn& w, dfn::DfnForm& f) {
    Type(w, "txtDfn", 0, "stock");
    Choose(w, "cboDfn", 1, "Decimal");
    MoveDimensions(w, {"product"});
    Click(w, "chkDfn", 3);
    ChooseTab(w, 2);
    EXPECT_EQ(f.cboDfn(2).text, "5") << "the default loaded";
    Choose(w, "cboDfn", 2, "2");
    Click(w, "cmdDfn", 1);
    // The next one is not installed: its marks are not sent.
    Type(w, "txtDfn", 0, "stock2");
    Choose(w, "cboDfn", 1, "Decimal");
    MoveDimensions(w, {"product"});
    ChooseTab(w, 2);
    Choose(w, "cboDfn", 2, "2");
    ChooseTab(w, 0);
    Click(w, "chkDfn", 3);
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
  const struct {
    const char* name;
    const char* digits;
  } objects[] = {{"stock", "2"}, {"stock2", "5"}};
  for (const auto& o : objects) {
    Edit(o.name, "VARIABLE", [&](frmDfn& w, dfn::DfnForm& f) {
      EXPECT_EQ(f.cboDfn(2).text, o.digits) << o.name << ": sent only when installed";
      Click(w, "cmdDfn", 0);
    });
  }
}

TEST_F(ImmediateEdits, TheFormatTabOfPriceWithACurrencyFormat) {
  Edit("price", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    auto* tab = qobject_cast<controls::IndexTab*>(w.Widget("tabDfn"));
    EXPECT_FALSE(tab->Bar()->isTabEnabled(2)) << "not installed";
    Click(w, "chkDfn", 3);
    EXPECT_TRUE(tab->Bar()->isTabEnabled(2));
    ChooseTab(w, 2);
    Click(w, "chkDfn", 5);
    Choose(w, "cboDfn", 5, QString(QChar(0xA3)));
    Choose(w, "cboDfn", 6, QString(QChar(0xA3)) + "1");
    Choose(w, "cboDfn", 7, "(" + QString(QChar(0xA3)) + "1)");
    EXPECT_TRUE(f.cboDfn(6).enabled && !f.cboDfn(3).enabled) << "the currency patterns, not the number's";
    if (const int hold = qEnvironmentVariableIntValue("TOLVAR_HOLD_WINDOW_MS"); hold > 0) QTest::qWait(hold);
    Click(w, "cmdDfn", 0);
  });
  Edit("price", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_TRUE(f.chkDfn(5).value);
    EXPECT_EQ(f.cboDfn(6).text, QString(QChar(0xA3)) + "1");
    EXPECT_EQ(f.cboDfn(7).text, "(" + QString(QChar(0xA3)) + "1)");
    Click(w, "cmdDfn", 0);
  });
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

}  // namespace
