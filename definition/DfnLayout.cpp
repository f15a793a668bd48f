/*
 * Turns the freshly placed window into the one for a given kind of object and mode. LayoutDfnForm
 * runs the steps in a fixed order: edit-mode changes, the table row's captions and tab height, the
 * kind's own function, the financial-mode changes, and last the database row, which is measured
 * from the finished tab. The mode and kind are stored as captions of two hidden labels, and
 * ShowTabPanel reads them back whenever it picks a panel. Several steps adjust the current numbers
 * by an offset, so a window should be laid out once after ApplyWindowLayout.
 */
#include "DfnLayout.h"

#include "AppInit.h"
#include "AppState.h"
#include "CommandChannel.h"
#include "DfnControls.h"
#include "DfnState.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SharedChecks.h"
#include "modBrowser.h"

namespace dfn {

// Built on the first call and kept for the program's life, so the references LayoutOf returns stay
// valid. Values follow the field order of KindLayout: the FORMULA row for EDIT keeps the loaded
// captions except those of tabs 3 and 4 (7327, 7328), disables tab 2, and disables tab 3 too in
// the packaged database.
const std::vector<KindLayout>& LayoutTable() {
  static const std::vector<KindLayout> table{
      {"DIMENSION", true, 7323, 7337, 0, 0, -1, -1, 24, 3495},
      {"DIMENSION", false, 0, 7325, 0, 0, -1, -1, 37, 4935},
      {"FORMULA", true, 7326, 7324, 0, 0, 2, -1, 25, 5220},
      {"FORMULA", false, 0, 0, 7327, 7328, 2, 3, 38, 5220},
      {"MODEL", true, 7329, 7330, 0, 0, -1, -1, 26, 1815},
      {"MODEL", false, 7329, 7330, 0, 0, -1, -1, 26, 1815},
      {"PROGRAM", true, 7331, 7332, 0, 0, -1, -1, 27, 1815},
      {"PROGRAM", false, 7331, 7332, 0, 0, -1, -1, 27, 1815},
      {"RELATION", true, 7333, 7334, 0, 0, -1, -1, 28, 3495},
      {"RELATION", false, 0, 7335, 0, 0, -1, 2, 41, 3495},
      {"VALUESET", true, 7336, 7337, 0, 0, -1, -1, 29, 3495},
      {"VALUESET", false, 7336, 7337, 0, 0, -1, -1, 29, 3495},
      {"VARIABLE", true, 7338, 7324, 0, 0, 2, -1, 30, 5220},
      {"VARIABLE", false, 0, 0, 7339, 7340, 2, 3, 42, 5220},
  };
  return table;
}

const KindLayout& LayoutOf(const QString& kind, bool define) {
  for (const KindLayout& row : LayoutTable())
    if (kind.compare(QLatin1String(row.kind), Qt::CaseInsensitive) == 0 && row.define == define) return row;
  // A kind without a row gets the first one, DIMENSION in DEFINE mode, whatever mode was asked
  // for.
  return LayoutTable().front();
}

// Compares mode and kind exactly, so both must be in upper case, as LayoutDfnForm stores them.
// Tabs and panels part ways in EDIT mode: a dimension's tab 2 shows panel 3, and a relation's tabs
// 2 and 3 show panels 3 and 4, because neither has a Format tab there.
int PanelForTab(const QString& mode, const QString& kind, int tab) {
  if (mode == QLatin1String("DEFINE")) return kind == QLatin1String("MODEL") ? 1 : tab;
  if (tab < 2) return tab;
  if (kind == QLatin1String("DIMENSION")) return 3;
  if (kind == QLatin1String("RELATION")) return tab + 1;
  return tab;
}

void ShowTabPanel(DfnForm& f) {
  // Depends on LayoutDfnForm having filled both labels first; with empty captions the tab number
  // would be taken as the panel number.
  const int shown = PanelForTab(f.Get("lblMode").caption, f.Get("lblObject").caption, f.tabDfn().currTab);
  for (int i = 0; i < 5; ++i) {
    f.pnlDfn(i).visible = i == shown;
    f.pnlDfn(i).enabled = i == shown;
  }
  if (f.onChanged) f.onChanged();
}

// Asks which database holds the object kelmap and compares the answer with the browser's
// selection, letter case included. Each call sends a query.
bool InPackagedDatabase() {
  return FetchValue(QString(), QStringLiteral("OBJ(DATABASE 'kelmap')")).toString() == GetSelectedDatabase();
}

namespace {

void Show(std::initializer_list<Control*> controls, bool visible) {
  for (Control* c : controls) c->visible = visible;
}

void Enable(std::initializer_list<Control*> controls, bool enabled) {
  for (Control* c : controls) c->enabled = enabled;
}

// The four description boxes with their labels.
void ShowDescriptions(DfnForm& f, bool singular, bool plural) {
  Show({&f.txtDfn(2), &f.Get("lblShortName"), &f.txtDfn(8), &f.Get("lblDescription")}, singular);
  Show({&f.txtDfn(5), &f.Get("lblShortNameP"), &f.txtDfn(7), &f.Get("lblDescriptionP")}, plural);
}

void ShowDimensionsFrame(DfnForm& f, bool visible) {
  Show({&f.fraDfn(1), &f.lstDfn(0), &f.lstDfn(1), &f.lblDfn(6), &f.lblDfn(7), &f.cmdDfn(3), &f.cmdDfn(4)}, visible);
}

void ShowWidth(DfnForm& f, bool visible) { Show({&f.txtDfn(4), &f.lblDfn(12)}, visible); }

// Expects the positions from the table. In EDIT mode the window grows to 7600, which makes the tab
// 7140 wide and puts cmdDfn(0) at 6200; LayoutDatabaseRow later aligns the list with the wider
// tab.
void LayoutDimension(DfnForm& f, bool define) {
  if (define) {
    f.txtDfn(4).enabled = true;
    Enable({&f.fraDfn(1), &f.lstDfn(0), &f.lstDfn(1), &f.lblDfn(6), &f.lblDfn(7)}, false);
  } else {
    f.width = 7600;
    f.tabDfn().width = f.width - 460;
    f.cmdDfn(0).left = f.width - 1400;
  }
  Show({&f.optDfn(1), &f.optDfn(2), &f.chkDfn(2)}, false);
  // With the options hidden, the storage frame holds only the width box, which moves up to 450 so
  // that the frame can shrink to 1000. Its top of 1900 clears the frame above, which ends at 540 +
  // 1150 = 1690.
  Control& storage = f.fraDfn(5);
  storage.top = 1900;
  storage.height = 1000;
  f.txtDfn(4).top = 450;
  f.lblDfn(12).top = 470;
  f.fraDfn(6).height = 1150;
  Show({&f.chkDfn(0), &f.chkDfn(3), &f.chkDfn(1)}, true);
  Show({&f.fraDfn(7), &f.fraDfn(9), &f.lblDfn(2)}, false);
  ShowDescriptions(f, true, true);
  f.fraDfn(3).visible = true;
  f.Get("ssHier").visible = true;
  // The values of a dimension take the panel the data table has for the other kinds.
  Show({&f.Get("ssVT"), &f.Get("Frame4"), &f.Get("fraPage", 0), &f.Get("fraPage", 1), &f.Get("fraPage", 2)}, false);
}

void LayoutFormula(DfnForm& f, bool define) {
  Show({&f.optDfn(1), &f.optDfn(2), &f.chkDfn(2), &f.chkDfn(1), &f.cmdDfn(6), &f.lblDfn(2)}, false);
  ShowWidth(f, false);
  ShowDescriptions(f, true, false);
  f.chkDfn(0).visible = true;
  f.fraDfn(7).visible = true;
  Show({&f.fraDfn(5), &f.fraDfn(9)}, false);
  f.txtDfn(3).height = 1200;
  // chkDfn(7) has the same place as chkDfn(1), hidden above. The frame needs 1150 to hold it (840
  // + 255 = 1095); without it the last box ends at 795 and 855 is enough.
  if (g_bDynamicSql) {
    f.chkDfn(7).visible = true;
    f.chkDfn(7).enabled = define && IsSqlEnabled();
    f.fraDfn(6).height = 1150;
  } else {
    f.chkDfn(7).visible = false;
    f.fraDfn(6).height = 855;
  }
  Show({&f.cmdDfn(5), &f.cmdDfn(17), &f.cmdDfn(16)}, false);
  f.fraDfn(6).top = f.fraDfn(1).top;
}

void LayoutModel(DfnForm& f) {
  Show({&f.pnlDfn(0), &f.pnlDfn(2)}, false);
  f.pnlDfn(1).visible = true;
  ShowDescriptions(f, false, false);
  Show({&f.fraDfn(5), &f.fraDfn(6), &f.fraDfn(9)}, false);
}

void LayoutProgram(DfnForm& f) {
  f.txtDfn(4).enabled = false;
  ShowDimensionsFrame(f, false);
  f.pnlDfn(2).visible = false;
  ShowDescriptions(f, false, false);
  Show({&f.fraDfn(5), &f.fraDfn(6), &f.fraDfn(9), &f.fraDfn(7)}, false);
}

// Both storage options shown with Permanent chosen; Temporary at 700.
void PermanentOrTemporary(DfnForm& f) {
  Show({&f.optDfn(1), &f.optDfn(2)}, true);
  f.optDfn(2).top = 700;
  f.SetValue(f.optDfn(1), true);
}

void LayoutRelation(DfnForm& f, bool define) {
  // In EDIT mode the relation's tab is 3495 high, not the 5220 of a formula or variable, so the
  // data grid is cut from 3600.
  if (!define) f.Get("ssVT").height = 2800;
  PermanentOrTemporary(f);
  Show({&f.chkDfn(2), &f.chkDfn(1)}, false);
  ShowWidth(f, false);
  // Leaves a gap of 60 under the frame above: that one ends at 540 + 900 = 1440 and this one
  // starts at 540 + 960 = 1500.
  f.fraDfn(5).top = f.fraDfn(1).top + 960;
  f.fraDfn(5).height = 1320;
  f.fraDfn(6).visible = true;
  f.fraDfn(6).height = 900;
  ShowDimensionsFrame(f, true);
  Show({&f.fraDfn(7), &f.fraDfn(9)}, false);
  ShowDescriptions(f, true, false);
}

void LayoutValueset(DfnForm& f) {
  ShowDimensionsFrame(f, true);
  Show({&f.chkDfn(2), &f.chkDfn(1)}, false);
  PermanentOrTemporary(f);
  Show({&f.cmdDfn(6), &f.lblDfn(2)}, false);
  ShowWidth(f, false);
  ShowDescriptions(f, false, false);
  Show({&f.fraDfn(7), &f.fraDfn(6), &f.fraDfn(9)}, false);
  Control& storage = f.fraDfn(5);
  storage.visible = true;
  storage.top = f.fraDfn(1).top;
  // Taken off the table's 1320, giving 1020, which still holds the Temporary option ending at 700
  // + 255 = 955. Running this twice would cut the frame twice.
  storage.height -= 300;
}

void LayoutVariable(DfnForm& f, bool define) {
  if (define) f.optDfn(2).enabled = true;
  Show({&f.optDfn(1), &f.optDfn(2), &f.chkDfn(2)}, true);
  f.SetValue(f.optDfn(1), true);
  f.chkDfn(1).visible = false;
  ShowWidth(f, true);
  ShowDescriptions(f, true, false);
  f.fraDfn(7).visible = false;
  f.fraDfn(5).height = 1656;
  f.fraDfn(6).height = 940;
  // Stretches the dimensions frame to end level with the storage frame, so the storage height must
  // be set first: 1800 + 1656 - 540 = 2916. The sparse frame below then starts at 540 + 2916 =
  // 3456.
  f.fraDfn(1).height = f.fraDfn(5).Bottom() - f.fraDfn(6).top;
  f.lstDfn(0).height = 1800;
  f.lstDfn(1).height = 1800;
  Control& sparse = f.fraDfn(9);
  if (g_Session.iServerVersion == 1) {
    sparse.visible = true;
    sparse.top = f.fraDfn(1).Bottom();
    sparse.height = 1200;
    f.lblDfn(2).height = 800;
    f.lblDfn(2).visible = true;
    f.cmdDfn(6).visible = define;
  } else {
    sparse.visible = false;
  }
}

// Runs before LayoutTabs, so that a row with its own caption id, such as MODEL, replaces the
// caption set here. The object's name must already be in txtDfn(0).
void LayoutEditMode(DfnForm& f) {
  f.caption = GetResString(7322) + f.txtDfn(0).text.toUpper();
  Enable({&f.cboDfn(1), &f.cboDfn(0), &f.txtDfn(0), &f.txtDfn(4), &f.lstDfn(0), &f.optDfn(1), &f.optDfn(2)}, false);
  Show({&f.cmdDfn(1), &f.cmdDfn(6)}, false);
  f.cmdDfn(0).top = f.txtDfn(0).top;
  Show({&f.Get("lblName"), &f.txtDfn(0), &f.cboDfn(0)}, false);
  f.Get("lblDBName").visible = true;
  // Closes the space left by the hidden name row. The database row follows, since it is placed
  // from the tab's bottom edge.
  f.tabDfn().top -= 200;
}

void LayoutTabs(DfnForm& f, const KindLayout& row) {
  if (row.captionId) f.caption = GetResString(row.captionId);
  if (row.tabsId) f.SetTabCaptions(GetResString(row.tabsId));
  if (row.tab3CaptionId) f.SetTabCaption(3, GetResString(row.tab3CaptionId));
  if (row.tab4CaptionId) f.SetTabCaption(4, GetResString(row.tab4CaptionId));
  if (row.disabledTab >= 0) f.SetTabEnabled(row.disabledTab, false);
  // The index is tested first, so rows with -1 do not cost a query.
  if (row.packagedDisabledTab >= 0 && InPackagedDatabase()) f.SetTabEnabled(row.packagedDisabledTab, false);
  f.helpContextId = row.helpContextId;
  f.tabDfn().height = row.tabHeight;
}

// The financial application's mode has no Options.
void LayoutFinancialMode(DfnForm& f) {
  f.fraDfn(6).visible = false;
  f.fraDfn(5).top = f.fraDfn(6).top;
  f.chkDfn(1).visible = false;
  f.SetValue(f.chkDfn(1), false);
}

// For a new model the tab ends at 960 + 1815 = 2775, so the list goes to 2975 and the window
// becomes 3875 high.
void LayoutDatabaseRow(DfnForm& f) {
  IndexTab& tab = f.tabDfn();
  ComboBox& list = f.cboDfn(0);
  list.top = tab.Bottom() + 200;
  list.left = tab.left + tab.width - list.width;
  Control& label = f.Get("lblDatabase");
  label.top = list.top + 30;
  label.left = list.left - label.width;
  Control& name = f.Get("lblDBName");
  name.top = list.top;
  name.left = list.left;
  f.height = list.top + 900;
}

}  // namespace

// Any mode other than DEFINE is treated as EDIT.
void LayoutDfnForm(DfnForm& f, const QString& kindText, const QString& modeText) {
  const QString kind = kindText.toUpper();
  const QString mode = modeText.toUpper();
  const bool define = mode == QLatin1String("DEFINE");
  f.Get("lblMode").caption = mode;
  f.Get("lblObject").caption = kind;
  if (!define) LayoutEditMode(f);
  LayoutTabs(f, LayoutOf(kind, define));
  if (kind == QLatin1String("DIMENSION")) LayoutDimension(f, define);
  else if (kind == QLatin1String("FORMULA")) LayoutFormula(f, define);
  else if (kind == QLatin1String("MODEL")) LayoutModel(f);
  else if (kind == QLatin1String("PROGRAM")) LayoutProgram(f);
  else if (kind == QLatin1String("RELATION")) LayoutRelation(f, define);
  else if (kind == QLatin1String("VALUESET")) LayoutValueset(f);
  else if (kind == QLatin1String("VARIABLE")) LayoutVariable(f, define);
  if (!g_bGeneralMode) LayoutFinancialMode(f);
  LayoutDatabaseRow(f);
  f.SetCurrTab(0);
  ShowTabPanel(f);
  // Cleared last, so that a change raised by the steps above does not count as the user's input.
  g_bDfnChanged = false;
}

}  // namespace dfn
