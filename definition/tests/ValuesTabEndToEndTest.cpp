// The Values tab of the definition window (offscreen) against a real personal server: the
// four layouts, cell edits and the parent picker, hierarchies, the add dialogs, deleting,
// sorting, levels and calculation. The user is played on the window's widgets and dialogs;
// what the server keeps is read back in the window's session.
#include <QGroupBox>
#include <QRegularExpression>
#include <QListWidget>
#include <QScrollBar>

#include "Grid.h"
#include "DefinitionEndToEnd.h"
#include "SpinButton.h"
#include "frmAddIntDim.h"
#include "frmAddTime.h"
#include "frmAddVal.h"
#include "frmCalc.h"
#include "frmDimVal.h"
#include "frmLvl.h"
#include "frmNewObj.h"
#include "frmSort.h"

namespace {

using namespace dfnplay;

// Plays `play` on the dialog of type T once it is the modal window (the click that follows
// opens it); a dialog the play leaves open is cancelled.
template <class T>
void WhenShown(std::function<void(T&)> play) {
  auto tries = std::make_shared<int>(0);
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [play, tries, poll] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      play(*d);
      if (d->isVisible()) static_cast<QDialog*>(d)->reject();
      return;
    }
    if (++*tries < 300) QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
}

// TOLVAR_SHOT_PAUSE=<step> keeps the window showing for a while at that step, so that a
// screenshot of a run under a display can be taken.
void HoldForScreenshot(const char* step) {
  if (qEnvironmentVariable("TOLVAR_SHOT_PAUSE") == QLatin1String(step)) QTest::qWait(6000);
}

void Press(QPushButton* b) {
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

controls::Grid& ValueGrid(frmDfn& w) { return *qobject_cast<controls::Grid*>(w.Widget("ssHier")); }
QListWidget& Picker(frmDfn& w) { return *qobject_cast<QListWidget*>(w.Widget("lstHier")); }

// The texts of the grid's rows below the header, "a|b|c" a row.
QStringList Rows(frmDfn& w) {
  const controls::GridCells& c = ValueGrid(w).Cells();
  QStringList rows;
  for (int r = 2; r <= c.MaxRows(); ++r) {
    QStringList cells;
    for (int col = 1; col <= c.MaxCols(); ++col) cells << c.Text(col, r);
    rows << cells.join('|');
  }
  return rows;
}
QStringList Header(frmDfn& w) {
  const controls::GridCells& c = ValueGrid(w).Cells();
  QStringList cells;
  for (int col = 1; col <= c.MaxCols(); ++col) cells << c.Text(col, 1);
  return cells;
}

void ClickCell(frmDfn& w, int col, int row) {
  controls::Grid& g = ValueGrid(w);
  g.ShowCell(col, row);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(col, row).center());
  QApplication::processEvents();
}

// Types over a cell of the value grid (F2 begins the edit) and leaves it with Enter.
void EditCell(frmDfn& w, int col, int row, const QString& text) {
  controls::Grid& g = ValueGrid(w);
  ClickCell(w, col, row);
  QTest::keyClick(&g, Qt::Key_F2);
  auto* line = qobject_cast<QLineEdit*>(g.Editor());
  ASSERT_NE(line, nullptr) << "no editor on " << col << "," << row;
  line->selectAll();
  if (text.isEmpty()) QTest::keyClick(line, Qt::Key_Delete);
  else QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
}

class ValuesTabEndToEnd : public DefinitionEndToEnd {
 protected:
  void SetUp() override {
    DefinitionEndToEnd::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallNamePromptWindows();
  }
  void TearDown() override {
    ResetNamePromptHooks();
    DefinitionEndToEnd::TearDown();
  }

  // A dimension defined through the window, installed (and hierarchical) or not.
  void DefineDimension(const QString& name, const QString& type, bool install, bool hierarchical,
                       const QString& width = QString()) {
    Define(0, [&](frmDfn& w, dfn::DfnForm&) {
      Type(w, "txtDfn", 0, name);
      Choose(w, "cboDfn", 1, type);
      if (!width.isEmpty()) Type(w, "txtDfn", 4, width);
      if (install) Click(w, "chkDfn", 3);
      if (hierarchical) Click(w, "chkDfn", 1);
      Click(w, "cmdDfn", 1);
      Click(w, "cmdDfn", 0);
    });
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
  }
  // A command in the window's session, as another step of the user would send it.
  void Send(const QString& command) {
    ASSERT_TRUE(RunDirector(QString(), command)) << command.toStdString();
    ASSERT_EQ(g_Session.strLogText, "") << command.toStdString();
  }
  QString Fetch(const QString& query) { return FetchValue(QString(), query).toString(); }
  // The city dimension: installed, hierarchical, with three values and their labels.
  void MakeCity() {
    DefineDimension("city", "Text", true, true, "12");
    for (const char* v : {"Oslo", "Bergen", "Tromso"})
      Send(QStringLiteral("Call vdl.HierMntDim('ADD','city','%1','%2','%1 city')").arg(v, QString(v).left(2).toUpper()));
  }
  // Close, answering the recalculation question, when it comes, with Cancel.
  void Close(frmDfn& w) {
    const int layout = g_HierState.iLayout;
    if (g_HierState.bChanged && (layout == 2 || layout == 4)) ui_.answers = {MsgAnswer::Cancel};
    Click(w, "cmdDfn", 0);
  }
  // Adds a hierarchy through the window's Add... and its name prompt.
  void AddHierarchyInWindow(frmDfn& w, const QString& name) {
    WhenShown<frmDimVal>([name](frmDimVal& d) {
      QTest::keyClicks(d.txtDimVal, name);
      Press(d.cmdDimVal[0]);
    });
    Click(w, "cmdDfn", 9);
  }
};

TEST_F(ValuesTabEndToEnd, TheLayoutFollowsTheDimensionsLabelsAndHierarchySupport) {
  DefineDimension("port", "Text", true, false);
  DefineDimension("period", "Month", true, true);
  MakeCity();
  for (const char* v : {"Harstad", "Bodo"})
    Send(QStringLiteral("Call vdl.HierMntDim('ADD','port','%1','%2','Port of %1')").arg(v, QString(v).left(2).toUpper()));
  const struct {
    const char* name;
    int layout;
    QStringList header;
    bool hierarchyInfo;
  } cases[] = {
      {"month", 1, {"Dimension Value"}, false},
      {"period", 2, {"Child", "Parent", "", "Order"}, true},
      {"port", 3, {"Dimension Value", "Long Name", "Short Name"}, false},
      {"city", 4, {"Child", "Parent", "", "Order", "Long Name", "Short Name"}, true},
  };
  for (const auto& c : cases) {
    Edit(c.name, "DIMENSION", [&](frmDfn& w, dfn::DfnForm& f) {
      ChooseTab(w, 2);
      EXPECT_EQ(g_HierState.iLayout, c.layout) << c.name;
      EXPECT_EQ(Header(w), c.header) << c.name;
      EXPECT_TRUE(ValueGrid(w).isVisible()) << c.name;
      EXPECT_EQ(w.Widget("fraDfn", 8)->isVisible(), c.hierarchyInfo) << c.name;
      EXPECT_EQ(f.Get("lstHier").tag, "1") << "both lists exist";
      if (c.layout == 3) HoldForScreenshot("layout3");
      if (c.layout == 2 || c.layout == 4) {
        // No hierarchy yet: only Add... of the frame, and Parent and Order locked.
        EXPECT_FALSE(w.Widget("cboHier")->isEnabled());
        EXPECT_TRUE(w.Widget("cmdDfn", 9)->isEnabled());
        EXPECT_FALSE(w.Widget("cmdDfn", 14)->isEnabled());
      }
      if (QString(c.name) == "city") {
        EXPECT_EQ(Rows(w), (QStringList{"Oslo||||Oslo city|OS", "Bergen||||Bergen city|BE", "Tromso||||Tromso city|TR"}));
        EXPECT_TRUE(ValueGrid(w).Cells().Locked(2, 2));
        AddHierarchyInWindow(w, "standard");
        EXPECT_EQ(f.Combo("cboHier").Texts(), QStringList{"STANDARD"});
        EXPECT_FALSE(ValueGrid(w).Cells().Locked(2, 2)) << "a first hierarchy opens the Parent column";
        EXPECT_TRUE(w.Widget("cmdDfn", 14)->isEnabled());
      }
      // Leaving the tab and coming back with the same layout rebuilds nothing.
      const QString list = g_aVLists[0].strVListName;
      ChooseTab(w, 0);
      ChooseTab(w, 2);
      EXPECT_EQ(g_HierState.iLayout, c.layout);
      EXPECT_EQ(g_aVLists[0].strVListName, list);
      Close(w);
    });
  }
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(ValuesTabEndToEnd, EachColumnEditedAndARefusalPutsTheOldTextBack) {
  MakeCity();
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    AddHierarchyInWindow(w, "standard");
    EditCell(w, 1, 2, "Kristiania");
    EXPECT_EQ(Fetch("Convert(CITY(CITY 1),Text)"), "Kristiania");
    EXPECT_EQ(Rows(w).value(0).section('|', 0, 0), "Kristiania");
    EXPECT_EQ(Picker(w).count() > 0 ? Picker(w).item(0)->text() : QString(), "Kristiania") << "the picker too";

    const int shown = static_cast<int>(ui_.messages.size());
    EditCell(w, 1, 3, "kristiania");
    ASSERT_EQ(ui_.messages.size(), shown + 1);
    EXPECT_EQ(ui_.messages.last().title, "Rename Error");
    EXPECT_EQ(ValueGrid(w).Cells().Text(1, 3), "Bergen");
    EditCell(w, 1, 3, "");
    EXPECT_EQ(ui_.messages.last().text, "A dimension value cannot be empty.");
    EXPECT_EQ(ValueGrid(w).Cells().Text(1, 3), "Bergen");

    EditCell(w, 2, 3, "Kristiania");
    EXPECT_EQ(Fetch("city.parent(CITY 'Bergen', city.hier 'STANDARD')"), "Kristiania");
    EXPECT_TRUE(g_HierState.bChanged);
    EditCell(w, 2, 4, "Paris");
    EXPECT_EQ(ui_.messages.last().title, "Error Setting Parent");
    EXPECT_EQ(ValueGrid(w).Cells().Text(2, 4), "");
    EditCell(w, 4, 3, "2.5");
    EXPECT_EQ(FetchValue(QString(), "city.order(CITY 'Bergen', city.hier 'STANDARD')").toDouble(), 2.5);
    EditCell(w, 4, 4, "soon");
    EXPECT_EQ(ui_.messages.last().title, "Error Setting Order");
    EXPECT_EQ(ui_.messages.last().text, "The order is a number.");
    EXPECT_EQ(ValueGrid(w).Cells().Text(4, 4), "");
    const QString label = QStringLiteral("Capital \\ O'Neil");
    EditCell(w, 5, 2, label);
    EXPECT_EQ(Fetch("city.long(CITY 'Kristiania')"), label);
    EditCell(w, 6, 2, "");
    EXPECT_EQ(Fetch("city.short(CITY 'Kristiania')"), "") << "a cleared cell sends NA";
    Close(w);
  });
  // Opened again, the grid reads back what was written.
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    EXPECT_EQ(Rows(w), (QStringList{"Kristiania||||Capital \\ O'Neil|", "Bergen|Kristiania|| 2.5|Bergen city|BE",
                                    "Tromso||||Tromso city|TR"}));
    Close(w);
  });
}

TEST_F(ValuesTabEndToEnd, ThePickerByMouseKeysAndEnter) {
  MakeCity();
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    AddHierarchyInWindow(w, "standard");
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << "the focus moves only in the active window";
    QListWidget& picker = Picker(w);
    ClickCell(w, 3, 4);
    ASSERT_TRUE(picker.isVisible());
    HoldForScreenshot("layout4-picker");
    EXPECT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.geometry().top(), ValueGrid(w).geometry().top() + ValueGrid(w).CellRect(2, 4).bottom() + 1)
        << "under the row's Parent cell";
    QTest::mouseClick(picker.viewport(), Qt::LeftButton, {}, picker.visualItemRect(picker.item(1)).center());
    QApplication::processEvents();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(ValueGrid(w).Cells().Text(2, 4), "Bergen");
    EXPECT_EQ(Fetch("city.parent(CITY 'Tromso', city.hier 'STANDARD')"), "Bergen");

    // A second click on a button closes the open picker; the next opens it under its row.
    ClickCell(w, 3, 2);
    ASSERT_TRUE(picker.isVisible());
    ClickCell(w, 3, 3);
    EXPECT_FALSE(picker.isVisible());
    ClickCell(w, 3, 3);
    ASSERT_TRUE(picker.isVisible());
    // The focus on its own scroll bar keeps it open.
    QWidget* bar = w.Widget("vsbHier", 1);
    ASSERT_TRUE(bar->isVisible());
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    QApplication::processEvents();
    EXPECT_TRUE(picker.isVisible());
    // Keys move the choice without committing it; Enter commits.
    picker.setFocus();
    const int from = picker.currentRow();
    QTest::keyClick(&picker, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(picker.currentRow(), from - 1);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(Fetch("city.parent(CITY 'Bergen', city.hier 'STANDARD')"), "");
    QTest::keyClick(&picker, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(Fetch("city.parent(CITY 'Bergen', city.hier 'STANDARD')"), "Oslo");
    EXPECT_EQ(ValueGrid(w).Cells().Text(2, 3), "Oslo");

    // Once the list has been painted afresh (after a rename) nothing is chosen: Enter then
    // commits nothing.
    EditCell(w, 1, 4, "Tromsoe");
    ClickCell(w, 3, 2);
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.currentRow(), -1);
    QTest::keyClick(&picker, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Fetch("city.parent(CITY 'Oslo', city.hier 'STANDARD')"), "");
    // A click into the grid closes it (once the focus has left it).
    ClickCell(w, 3, 2);
    ASSERT_TRUE(picker.isVisible());
    ClickCell(w, 1, 3);
    ValueGrid(w).setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(picker.isVisible());
    Close(w);
  });
  EXPECT_EQ(ui_.messages.size(), 1) << Messages().join('|').toStdString();
}

TEST_F(ValuesTabEndToEnd, HierarchiesAddedAndDeletedAndARefusedAddLeavesTheCombo) {
  MakeCity();
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm& f) {
    ChooseTab(w, 2);
    AddHierarchyInWindow(w, "standard");
    AddHierarchyInWindow(w, "coast");
    EXPECT_EQ(f.Combo("cboHier").Texts(), (QStringList{"STANDARD", "COAST"}));
    EXPECT_EQ(f.Combo("cboHier").text, "COAST");
    EXPECT_EQ(g_HierState.strHierarchy, "COAST");
    // The prompt refuses a name the hierarchy dimension holds already.
    Send("Call vdl.HierMnt(4,'CITY','INLAND')");
    WhenShown<frmDimVal>([](frmDimVal& d) {
      QTest::keyClicks(d.txtDimVal, "inland");
      Press(d.cmdDimVal[0]);
      EXPECT_TRUE(d.isVisible());
    });
    Click(w, "cmdDfn", 9);
    EXPECT_EQ(ui_.messages.last().title, "Value Exists");
    // A hierarchy the server keeps without its value: the server refuses, the combo stays.
    Send("Call vdl.HierMntDim('DELETE','city.hier','INLAND')");
    AddHierarchyInWindow(w, "inland");
    EXPECT_EQ(ui_.messages.last().title, "Error Adding Hierarchy");
    EXPECT_EQ(f.Combo("cboHier").Texts(), (QStringList{"STANDARD", "COAST"}));

    // Parents of one hierarchy are not those of another.
    Choose(w, "cboHier", -1, "STANDARD");
    EditCell(w, 2, 3, "Oslo");
    ui_.answers = {MsgAnswer::Cancel};  // leaving a changed hierarchy asks to calculate
    Choose(w, "cboHier", -1, "COAST");
    EXPECT_EQ(ui_.messages.last().title, "Recalculate Hierarchy?");
    EXPECT_EQ(ValueGrid(w).Cells().Text(2, 3), "");
    ui_.answers = {MsgAnswer::Yes};
    Click(w, "cmdDfn", 10);
    EXPECT_EQ(f.Combo("cboHier").Texts(), QStringList{"STANDARD"});
    EXPECT_EQ(f.Combo("cboHier").text, "STANDARD");
    EXPECT_EQ(ValueGrid(w).Cells().Text(2, 3), "Oslo");
    ui_.answers = {MsgAnswer::Yes};
    Click(w, "cmdDfn", 10);
    EXPECT_EQ(f.Combo("cboHier").Count(), 0);
    EXPECT_TRUE(ValueGrid(w).Cells().Locked(2, 2)) << "the last hierarchy gone, Parent is locked again";
    EXPECT_EQ(f.txtDfn(6).text, "");
    Close(w);
  });
  EXPECT_EQ(Fetch("Convert(city.hier(city.hier 1),Text)"), "");
}

TEST_F(ValuesTabEndToEnd, AddingThroughEachDialogAndDeleting) {
  MakeCity();
  DefineDimension("step", "Integer", false, false);
  DefineDimension("period", "Month", false, false);
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    WhenShown<frmAddVal>([this](frmAddVal& d) {
      QTest::keyClicks(d.txtAdd[0], "narvik");
      EXPECT_EQ(d.txtAdd[1]->text(), "narvik") << "copied into the names";
      d.txtAdd[2]->clear();
      QTest::keyClicks(d.txtAdd[2], "Port \\ O'Hara");
      Press(d.cmdAdd[0]);
      EXPECT_EQ(d.txtAdd[0]->text(), "");
      QTest::keyClicks(d.txtAdd[0], "bodo");
      d.chkUpcase->setChecked(false);
      // Close with a value typed and not added asks; No closes.
      Press(d.cmdAdd[0]);
      QTest::keyClicks(d.txtAdd[0], "oslo");
      Press(d.cmdAdd[0]);
      EXPECT_TRUE(d.isVisible()) << "a refused add keeps the dialog";
      ui_.answers = {MsgAnswer::Yes};  // finish adding: the dialog stays
      Press(d.cmdAdd[1]);
      EXPECT_TRUE(d.isVisible());
      ui_.answers = {MsgAnswer::No};
      Press(d.cmdAdd[1]);
    });
    Click(w, "cmdDfn", 2);
    EXPECT_TRUE(std::any_of(ui_.messages.begin(), ui_.messages.end(), [](const auto& m) {
      return m.title == "Add Dimension Values" && m.text.contains("oslo is a value of dimension city already");
    })) << Messages().join('|').toStdString();
    EXPECT_TRUE(Rows(w).join(';').contains("NARVIK||||Port \\ O'Hara|narvik")) << Rows(w).join(';').toStdString();
    EXPECT_TRUE(Rows(w).join(';').contains("bodo|")) << Rows(w).join(';').toStdString();
    EXPECT_EQ(g_aVLists[0].lCount, 5);

    // Delete the active row's value after the question.
    ClickCell(w, 1, 2);
    ui_.answers = {MsgAnswer::Yes};
    Click(w, "cmdDfn", 7);
    EXPECT_EQ(g_aVLists[0].lCount, 4);
    EXPECT_EQ(Rows(w).value(0).section('|', 0, 0), "Bergen");
    EXPECT_EQ(Fetch("Convert(CITY(CITY 5),Text)"), "");
    Close(w);
  });
  Edit("step", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    WhenShown<frmAddIntDim>([](frmAddIntDim& d) {
      QTest::keyClicks(d.txtAdd, "03");
      EXPECT_EQ(d.txtAdd->text(), "3") << "no leading zero";
      Press(d.cmdAdd[1]);
    });
    Click(w, "cmdDfn", 2);
    EXPECT_EQ(Rows(w), (QStringList{"1", "2", "3"}));
    Close(w);
  });
  Edit("period", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    WhenShown<frmAddTime>([](frmAddTime& d) {
      EXPECT_FALSE(d.txtAdd[1]->isEnabled()) << "an empty dimension asks for its first period";
      QTest::keyClicks(d.txtAdd[0], "mar26");
      Press(d.cmdAdd[0]);
      EXPECT_EQ(d.txtAdd[0]->text(), "MAR26");
      EXPECT_FALSE(d.txtAdd[0]->isEnabled());
      QTest::keyClicks(d.txtAdd[1], "2");
      d.optAdd[0]->setChecked(true);
      Press(d.cmdAdd[0]);
      QTest::keyClicks(d.txtAdd[1], "1");
      d.optAdd[1]->setChecked(true);
      Press(d.cmdAdd[0]);
      EXPECT_EQ(d.txtAdd[0]->text(), "JAN26");
      Press(d.cmdAdd[1]);
    });
    Click(w, "cmdDfn", 2);
    EXPECT_EQ(Rows(w), (QStringList{"JAN26", "FEB26", "MAR26", "APR26"}));
    Close(w);
  });
}

TEST_F(ValuesTabEndToEnd, SortLevelsAndCalculation) {
  MakeCity();
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm&) {
    ChooseTab(w, 2);
    AddHierarchyInWindow(w, "standard");
    // By Long Name, descending.
    WhenShown<frmSort>([](frmSort& d) {
      EXPECT_EQ(d.cboSort->count(), 5);
      d.cboSort->setCurrentIndex(d.cboSort->findText("Long Name"));
      emit d.spnSort->SpinUp();
      EXPECT_EQ(d.txtSort->text(), "Descending");
      Press(d.cmdSort[0]);
    });
    Click(w, "cmdDfn", 8);
    EXPECT_EQ(g_HierState.iSortField, 4);
    EXPECT_EQ(g_HierState.strSortOrder, "D");
    EXPECT_EQ(Rows(w).join(';').remove(QRegularExpression("\\|[^;]*")), "Tromso;Oslo;Bergen");
    // The dialog shows the sort chosen last; Cancel keeps it.
    WhenShown<frmSort>([](frmSort& d) {
      EXPECT_EQ(d.cboSort->currentText(), "Long Name");
      EXPECT_EQ(d.txtSort->text(), "Descending");
      Press(d.cmdSort[1]);
    });
    Click(w, "cmdDfn", 8);
    EXPECT_EQ(g_HierState.iSortField, 4);

    EditCell(w, 2, 3, "Tromso");  // Oslo under Tromso
    EditCell(w, 2, 4, "Oslo");    // Bergen under Oslo
    WhenShown<frmCalc>([](frmCalc& d) {
      EXPECT_TRUE(d.optCalc[0]->isChecked());
      EXPECT_TRUE(d.optCalc[0]->isEnabled());
      Press(d.cmdCalc[0]);
    });
    Click(w, "cmdDfn", 14);
    EXPECT_FALSE(g_HierState.bChanged);
    // Levels: three, their descriptions written back with ' and \.
    WhenShown<frmLvl>([](frmLvl& d) {
      controls::GridCells& c = d.ssLvl->Cells();
      EXPECT_EQ(c.MaxRows(), 4);
      EXPECT_EQ(c.Text(1, 2), "1");
      c.SetText(2, 2, "Land");
      c.SetText(2, 3, "County \\ O'Hara");
      Press(d.cmdLvl[1]);  // Cancel sends nothing
    });
    Click(w, "cmdDfn", 13);
    WhenShown<frmLvl>([](frmLvl& d) {
      controls::GridCells& c = d.ssLvl->Cells();
      EXPECT_EQ(c.Text(2, 2), "");
      c.SetText(2, 2, "Land");
      c.SetText(2, 3, "County \\ O'Hara");
      c.SetText(2, 4, "A >>> B");
      Press(d.cmdLvl[0]);
      EXPECT_TRUE(d.isVisible()) << "a description holding >>> is refused";
      c.SetText(2, 4, "Town");
      Press(d.cmdLvl[0]);
    });
    Click(w, "cmdDfn", 13);
    EXPECT_EQ(ui_.messages.last().text, "A level description cannot contain >>>.");
    WhenShown<frmLvl>([](frmLvl& d) {
      EXPECT_EQ(d.ssLvl->Cells().Text(2, 3), "County \\ O'Hara");
      Press(d.cmdLvl[1]);
    });
    Click(w, "cmdDfn", 13);
    // A cycle is refused by the calculation, for all hierarchies.
    EditCell(w, 2, 2, "Bergen");
    WhenShown<frmCalc>([](frmCalc& d) {
      d.optCalc[1]->setChecked(true);
      Press(d.cmdCalc[0]);
    });
    Click(w, "cmdDfn", 14);
    EXPECT_EQ(ui_.messages.last().title, "Error Calculating Hierarchy");
    EXPECT_TRUE(ui_.messages.last().text.contains("is its own ancestor in STANDARD")) << ui_.messages.last().text.toStdString();
    Close(w);
  });
}

}  // namespace
