// The definition window itself (offscreen) against a real personal server with the demo
// database: each kind defined through the window, reopened in EDIT mode, the demo's objects
// opened, and the refusals that keep the input. The user is played on the window's widgets.
// Skipped while the server programs are not built.
#include "DefinitionEndToEnd.h"

using namespace connecttest;
using namespace dfnplay;

namespace {

// Plays whole user sessions on the definition window and checks both ends: what the server and the
// browser hold afterwards, and what the window shows when an object is opened again. A script runs
// while its window is open modally, so the statements after Define or Edit see its finished
// effects. In these scripts button 1 of cmdDfn creates the object and button 0 closes the window.
// The LD below carries a quote, a backslash and a semicolon, so that it survives only if the
// escaping on the way to the server is undone on the way back.
const QString kLd = QStringLiteral("O'Neil's \\ figures; 2026");

TEST_F(DefinitionEndToEnd, EachKindDefinedThroughTheWindowIsInTheBrowserAndReopensAsDefined) {
  Define(0, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "city");
    Choose(w, "cboDfn", 1, "Text");
    Type(w, "txtDfn", 4, "12");
    Click(w, "chkDfn", 3);
    Click(w, "chkDfn", 1);
    // The LD is typed on tab 1, so the script switches there first, as a user has to.
    ChooseTab(w, 1);
    Type(w, "txtDfn", 1, kLd);
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  Define(6, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "sales");
    Choose(w, "cboDfn", 1, "Decimal");
    // Deliberately not in alphabetical order, so that the reopened window can show whether the
    // chosen order was kept.
    MoveDimensions(w, {"region", "month", "product"});
    Click(w, "optDfn", 2);
    ChooseTab(w, 1);
    Type(w, "txtDfn", 1, kLd);
    Click(w, "cmdDfn", 1);
    // A second variable in the same showing. The name is typed without clearing the box, so the
    // creation of sales must have emptied it; otherwise the object would not be called notes.
    // Product must also be back among the available dimensions.
    Type(w, "txtDfn", 0, "notes");
    Choose(w, "cboDfn", 1, "Text");
    Type(w, "txtDfn", 4, "40");
    MoveDimensions(w, {"product"});
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  Define(1, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "margin");
    Choose(w, "cboDfn", 1, "Decimal");
    MoveDimensions(w, {"month", "product", "region"});
    // Type turns the line break into a press of Return, so the formula is entered as two lines.
    Type(w, "txtDfn", 3, "revenue * 0.2 -\n+ units");
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  Define(2, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "forecast");
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  Define(3, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "cleanup");
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  Define(4, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "product.area");
    // The entry is looked up by its exact text, here in lower case; reopened, the same type reads
    // Area.
    Choose(w, "cboDfn", 1, "area");
    MoveDimensions(w, {"product"});
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  Define(5, [](frmDfn& w, dfn::DfnForm&) {
    Type(w, "txtDfn", 0, "picks");
    Choose(w, "cboDfn", 1, "product");
    Click(w, "cmdDfn", 1);
    Click(w, "cmdDfn", 0);
  });
  // A refused creation would have left a message, so this covers all the windows above at once.
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
  // The exact lists mix the demo's objects with the new ones. Defining city accounts for more than
  // itself: city.hier and city.levels here, city.long among the variables, city.level and
  // city.parent among the relations.
  EXPECT_EQ(Folder("Dimension"), (QStringList{"area", "city", "city.hier", "city.levels", "month", "product", "region"}));
  EXPECT_TRUE(Folder("Variable").contains("sales") && Folder("Variable").contains("notes") &&
              Folder("Variable").contains("city.long"));
  EXPECT_EQ(Folder("Formula"), (QStringList{"margin", "revenue"}));
  EXPECT_EQ(Folder("Model"), (QStringList{"forecast", "plan"}));
  EXPECT_EQ(Folder("Program"), (QStringList{"cleanup", "report"}));
  EXPECT_EQ(Folder("Relation"), (QStringList{"city.level", "city.parent", "product.area", "region.area"}));
  EXPECT_EQ(Folder("Valueset"), (QStringList{"picks", "topproducts"}));

  // The checks sit inside the script, so a window that never opened would pass unnoticed without
  // this flag.
  bool shown = false;
  Edit("city", "DIMENSION", [&](frmDfn& w, dfn::DfnForm& f) {
    shown = true;
    EXPECT_EQ(w.windowTitle(), "Edit CITY");
    EXPECT_EQ(f.cboDfn(1).text, "Text");
    EXPECT_EQ(f.txtDfn(4).text, "12");
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.Widget("txtDfn", 1))->text(), kLd);
    EXPECT_TRUE(f.chkDfn(3).value);
    EXPECT_TRUE(f.chkDfn(1).value) << "installed with its hierarchy dimension";
    EXPECT_EQ(g_HierState.strParentRel, "city.parent");
    Click(w, "cmdDfn", 0);
  });
  EXPECT_TRUE(shown);
  Edit("sales", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(f.cboDfn(1).text, "Decimal");
    EXPECT_EQ(f.lstDfn(1).Texts(), (QStringList{"region", "month", "product"})) << "in the order chosen";
    EXPECT_TRUE(f.optDfn(2).value) << "temporary";
    EXPECT_EQ(f.txtDfn(1).text, kLd);
    // The script typed nothing into txtDfn 2, yet it comes back filled: sales with a capital.
    EXPECT_EQ(f.txtDfn(2).text, "Sales");
    Click(w, "cmdDfn", 0);
  });
  Edit("notes", "VARIABLE", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(f.txtDfn(4).text, "40");
    // Option 1 is set although sales, defined just before in the same window, was given option 2.
    EXPECT_TRUE(f.optDfn(1).value);
    Click(w, "cmdDfn", 0);
  });
  Edit("margin", "FORMULA", [](frmDfn& w, dfn::DfnForm& f) {
    // The form holds the line break as CR LF, while the text widget reports a bare LF; both are
    // checked because the text is converted between them.
    EXPECT_EQ(f.txtDfn(3).text, "revenue * 0.2 -\r\n+ units");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(w.Widget("txtDfn", 3))->toPlainText(), "revenue * 0.2 -\n+ units");
    Click(w, "cmdDfn", 0);
  });
  Edit("product.area", "RELATION", [](frmDfn& w, dfn::DfnForm& f) {
    EXPECT_EQ(f.cboDfn(1).text, "Area");
    EXPECT_EQ(f.lstDfn(1).Texts(), QStringList{"product"});
    Click(w, "cmdDfn", 0);
  });
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(DefinitionEndToEnd, TheDemosObjectsOpenInEditMode) {
  const struct {
    const char* name;
    const char* type;
    const char* dataType;
    QStringList dims;
  } cases[] = {
      {"units", "VARIABLE", "Decimal", {"month", "product", "region"}},
      {"product", "DIMENSION", "Text", {}},
      {"revenue", "FORMULA", "Decimal", {"month", "product", "region"}},
      {"region.area", "RELATION", "Area", {"region"}},
  };
  for (const auto& c : cases) {
    // Reset per case, so that one opened window cannot vouch for the next.
    bool shown = false;
    Edit(c.name, c.type, [&](frmDfn& w, dfn::DfnForm& f) {
      shown = true;
      EXPECT_EQ(w.windowTitle(), "Edit " + QString(c.name).toUpper());
      EXPECT_EQ(f.cboDfn(1).text, c.dataType) << c.name;
      EXPECT_EQ(f.lstDfn(1).Texts(), c.dims) << c.name;
      EXPECT_FALSE(f.txtDfn(1).text.isEmpty()) << c.name << ": its LD";
      Click(w, "cmdDfn", 0);
    });
    EXPECT_TRUE(shown) << c.name;
  }
  EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

TEST_F(DefinitionEndToEnd, RefusalsShowTheServersLogAndKeepTheInput) {
  // A dimension the browser still lists but the database does not hold.
  QString demo = "DEMO";
  // The window can then offer ghost for choosing, and the refusal has to come from the server.
  ASSERT_TRUE(InsertObjectInBrowser(demo, "Dimension", "ghost"));
  Define(6, [&](frmDfn& w, dfn::DfnForm& f) {
    Type(w, "txtDfn", 0, "units");
    Choose(w, "cboDfn", 1, "Decimal");
    Click(w, "cmdDfn", 1);
    // Stops the script if the refusal showed no message, since last() needs a list that is not
    // empty.
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_TRUE(ui_.messages.last().text.contains("units already exists")) << ui_.messages.last().text.toStdString();
    EXPECT_EQ(ui_.messages.last().title, "Definition Error");
    EXPECT_EQ(f.txtDfn(0).text, "units");

    QLineEdit* name = qobject_cast<QLineEdit*>(w.Widget("txtDfn", 0));
    // The refused name is still in the box, and typing only adds to it: without the clearing, the
    // name could become unitshaunted.
    name->clear();
    Type(w, "txtDfn", 0, "haunted");
    MoveDimensions(w, {"ghost"});
    Click(w, "cmdDfn", 1);
    EXPECT_TRUE(ui_.messages.last().text.contains("ghost is not a dimension")) << ui_.messages.last().text.toStdString();
    EXPECT_EQ(f.lstDfn(1).Texts(), QStringList{"ghost"});
    // The window still holds input that was not created, so a No is queued for a question on
    // closing.
    ui_.answers = {MsgAnswer::No};
    Click(w, "cmdDfn", 0);
  });
  Define(1, [&](frmDfn& w, dfn::DfnForm& f) {
    Type(w, "txtDfn", 0, "bad");
    Choose(w, "cboDfn", 1, "Decimal");
    MoveDimensions(w, {"product"});
    Type(w, "txtDfn", 3, "price * bogus");
    Click(w, "cmdDfn", 1);
    // If this refusal showed nothing, the last message would still be the one about ghost, which
    // does not mention bogus.
    EXPECT_TRUE(ui_.messages.last().text.contains("at 'bogus'")) << ui_.messages.last().text.toStdString();
    EXPECT_EQ(f.txtDfn(3).text, "price * bogus");
    EXPECT_EQ(f.txtDfn(0).text, "bad");
    ui_.answers = {MsgAnswer::No};
    Click(w, "cmdDfn", 0);
  });
  // Neither the refusals nor closing with No may leave an entry in the browser.
  EXPECT_FALSE(Folder("Variable").contains("haunted"));
  EXPECT_FALSE(Folder("Formula").contains("bad"));
}

}  // namespace
