// The definition window laid out for each kind and mode.
#include "DfnFixture.h"
#include "ResStrings.h"

namespace dfn {
namespace {

class dfn_Layout : public DfnTest {};

TEST_F(dfn_Layout, CaptionsTabsHelpAndHeightsByKindAndMode) {
  // The disabled column holds tab numbers counted from 0. {2} is the Format tab, which is off for
  // a variable or formula as long as it is not installed.
  const struct {
    const char* kind;
    bool define;
    const char* caption;
    QStringList tabs;
    QList<int> disabled;
    int help;
    int tabHeight;
  } cases[] = {
      {"DIMENSION", true, "Define a Dimension", {"&General", "&Labels"}, {}, 24, 3495},
      {"DIMENSION", false, "Edit UNITS", {"&General", "&Labels", "&Values"}, {}, 37, 4935},
      {"FORMULA", true, "Define a Formula", {"&General", "&Labels", "&Format"}, {2}, 25, 5220},
      {"FORMULA", false, "Edit UNITS", {"&General", "&Label", "&Format", "&View Data", "Data D&riven Format"}, {2}, 38, 5220},
      {"MODEL", true, "Define a Model", {"Label"}, {}, 26, 1815},
      {"PROGRAM", true, "Define a Program", {"&General", "&Labels"}, {}, 27, 1815},
      {"RELATION", true, "Define a Relation", {"&General", "&Labels"}, {}, 28, 3495},
      {"RELATION", false, "Edit UNITS", {"&General", "&Labels", "&Data", "Data D&riven Format"}, {}, 41, 3495},
      {"VALUESET", true, "Define a Valueset", {"&General", "&Labels"}, {}, 29, 3495},
      {"VARIABLE", true, "Define a Variable", {"&General", "&Labels", "&Format"}, {2}, 30, 5220},
      {"VARIABLE", false, "Edit UNITS", {"&General", "&Label", "&Format", "&Data", "Data D&riven Format"}, {2}, 42, 5220},
  };
  for (const auto& c : cases) {
    auto f = Laid(c.kind, c.define);
    const std::string what = std::string(c.kind) + (c.define ? " DEFINE" : " EDIT");
    EXPECT_EQ(f->caption, c.caption) << what;
    EXPECT_EQ(f->tabDfn().captions, c.tabs) << what;
    // Checks every tab both ways: those listed must be off and all the others on.
    for (int t = 0; t < f->tabDfn().Tabs(); ++t) EXPECT_EQ(f->tabDfn().TabEnabled(t), !c.disabled.contains(t)) << what << " tab " << t;
    EXPECT_EQ(f->helpContextId, c.help) << what;
    EXPECT_EQ(f->tabDfn().height, c.tabHeight) << what;
    EXPECT_EQ(f->tabDfn().currTab, 0) << what;
    // The window's height follows from the tabs: the database list sits 200 below their bottom and
    // the window ends 900 below the list's top, so 1100 below the tabs in all.
    EXPECT_EQ(f->height, f->cboDfn(0).top + 900) << what;
    EXPECT_EQ(f->cboDfn(0).top, f->tabDfn().Bottom() + 200) << what;
    EXPECT_EQ(f->cmdDfn(1).visible, c.define) << what;
    // Filling and arranging the controls must not count as a change by the user.
    EXPECT_FALSE(g_bDfnChanged) << what;
  }
}

TEST_F(dfn_Layout, WhatThePanelsShowByKind) {
  auto program = Laid("PROGRAM", true);
  for (const auto& c : program->All()) {
    // Looks at the direct children of the General panel that are visible. Whatever is left must be
    // the data type's label or its list, so a control shown by mistake fails with its key.
    if (c->parent != &program->pnlDfn(0) || !c->visible) continue;
    EXPECT_TRUE(c->Key() == "lblDataType" || c->Key() == "cboDfn(1)") << c->Key().toStdString();
  }
  EXPECT_EQ(program->cboDfn(1).text, "NONE");

  // A model has a single tab, so the Labels panel is shown from the start and the General panel is
  // hidden.
  auto model = Laid("MODEL", true);
  EXPECT_TRUE(model->pnlDfn(1).visible);
  EXPECT_FALSE(model->pnlDfn(0).visible);
  EXPECT_FALSE(model->txtDfn(2).visible);

  auto dimension = Laid("DIMENSION", false);
  EXPECT_EQ(dimension->width, 7600);
  EXPECT_EQ(dimension->tabDfn().width, 7140);
  EXPECT_FALSE(dimension->txtDfn(0).visible) << "the name is in the caption";
  EXPECT_TRUE(dimension->Get("lblDBName").visible);
  EXPECT_EQ(dimension->Get("lblDBName").caption, "SALES");

  auto defineDimension = Laid("DIMENSION", true);
  // Compares the whole list, so the order of the types counts as well as their names.
  EXPECT_EQ(defineDimension->cboDfn(1).Texts(),
            (QStringList{"Text", "ID", "Integer", "Day", "Week", "Month", "Quarter", "Year", "Conjoint"}));
  EXPECT_EQ(defineDimension->cboDfn(1).listIndex, -1) << "no type shown";
  EXPECT_EQ(defineDimension->cboDfn(0).text, "SALES") << "the browser's database";
  EXPECT_FALSE(defineDimension->lstDfn(0).enabled) << "until Conjoint is chosen";

  for (int version : {0, 1}) {
    // The version must be set before the window is laid out, as the layout decides then whether
    // the sparse dimensions are shown.
    g_Session.iServerVersion = version;
    auto variable = Laid("VARIABLE", true);
    EXPECT_EQ(variable->fraDfn(9).visible, version == 1) << "sparse dimensions on server version " << version;
    EXPECT_TRUE(variable->optDfn(1).value) << "Permanent chosen";
    EXPECT_TRUE(variable->chkDfn(2).visible);
  }

  // SQL Data depends on this setting. With it on, an existing formula shows the box but does not
  // let it be changed.
  g_bDynamicSql = true;
  auto formula = Laid("FORMULA", false);
  EXPECT_TRUE(formula->chkDfn(7).visible);
  EXPECT_FALSE(formula->chkDfn(7).enabled) << "SQL Data is set at Define only";
  EXPECT_FALSE(formula->cmdDfn(5).visible);
}

TEST_F(dfn_Layout, ThePackagedDatabaseAndTheFinancialMode) {
  // The server names SALES as the packaged database, and the windows laid out below belong to
  // SALES.
  packagedDatabase = "SALES";
  auto variable = Laid("VARIABLE", false);
  EXPECT_FALSE(variable->tabDfn().TabEnabled(3)) << "no data tab in the packaged database";
  auto relation = Laid("RELATION", false);
  // A relation has no Format tab, so its data tab is number 2 where a variable's is 3.
  EXPECT_FALSE(relation->tabDfn().TabEnabled(2));

  // Set before the window is laid out. SetUp and TearDown put the general mode back for other
  // tests.
  g_bGeneralMode = false;
  auto formula = Laid("FORMULA", true);
  EXPECT_FALSE(formula->fraDfn(6).visible) << "no Options in the financial application's mode";
  EXPECT_EQ(formula->cboDfn(2).Count(), 0) << "no number-format lists";
  // The sent commands were not cleared in this test, so this also covers the two windows laid out
  // above.
  EXPECT_TRUE(SentMatching("Call vdl.GetProperty('TV_MSDEFNUMFMT'").isEmpty()) << "no default format fetched";
}

}  // namespace
}  // namespace dfn
