/*
 * Puts the definition window's controls into their containers and gives them their starting
 * positions from one constant table. ApplyWindowLayout sizes the window, hangs the five panels on
 * the index tab, walks the table to set parent, position and size, and then disables or hides the
 * controls that wait for a later rule. It has to run before LayoutDfnForm, which shifts some of
 * these numbers by fixed amounts instead of setting them outright. Several rows share one place,
 * such as cboDfn(0) and lblDBName, and rely on only one of the two being visible at a time.
 */
#include "DfnGeometry.h"

#include "DfnControls.h"

namespace dfn {

namespace {

// One table row: a control, its container and its box in that container's coordinates. Positions
// add up through the nesting: cmdDfn(3) at 1720, 900 inside fraDfn(1) at 120, 540 lies at 1840,
// 1440 on pnlDfn(0). The layout step can therefore move a frame without touching the controls
// inside it.
struct Place {
  // Has to match the name that DfnForm::Get finds the control by; the compiler cannot check it.
  const char* name;
  // -1 for a control without an index, because 0 is a real one: cmdDfn(0) and cmdDfn(1) are two
  // separate buttons.
  int index;
  const char* parent;  // nullptr: the window
  // Follows the same rule as index: Frame4 is a container with -1. It is not read when parent is
  // nullptr.
  int parentIndex;
  // The table's initialisers depend on this order. All four are plain ints, so a row with left and
  // top swapped still compiles and shows up only as a misplaced control.
  int left, top, width, height;
};

// clang-format off
const Place kPlaces[] = {
    // Above the tab.
    {"lblName", -1, nullptr, -1, 120, 165, 600, 255},
    {"txtDfn", 0, nullptr, -1, 780, 120, 2400, 315},
    {"cmdDfn", 1, nullptr, -1, 5580, 120, 1200, 375},
    {"cmdDfn", 0, nullptr, -1, 5580, 540, 1200, 375},
    {"lblMode", -1, nullptr, -1, 3300, 120, 900, 255},
    {"lblObject", -1, nullptr, -1, 3300, 420, 900, 255},
    {"tabDfn", -1, nullptr, -1, 120, 960, kWindowWidth - 460, kTabLayoutHeight},
    // Under the tab (the layout step puts the database row).
    {"cboDfn", 0, nullptr, -1, 4260, 6380, 2400, 315},
    {"lblDatabase", -1, nullptr, -1, 3160, 6410, 1050, 255},
    {"lblDBName", -1, nullptr, -1, 4260, 6380, 2400, 255},
    // General (panel 0).
    {"lblDataType", -1, "pnlDfn", 0, 120, 165, 1000, 255},
    {"cboDfn", 1, "pnlDfn", 0, 1200, 120, 2100, 315},
    {"fraDfn", 1, "pnlDfn", 0, 120, 540, 3900, 2400},
    {"lblDfn", 7, "fraDfn", 1, 120, 240, 1500, 255},
    {"lstDfn", 0, "fraDfn", 1, 120, 480, 1500, 1800},
    {"cmdDfn", 3, "fraDfn", 1, 1720, 900, 460, 360},
    {"cmdDfn", 4, "fraDfn", 1, 1720, 1380, 460, 360},
    {"lblDfn", 6, "fraDfn", 1, 2280, 240, 1500, 255},
    {"lstDfn", 1, "fraDfn", 1, 2280, 480, 1500, 1800},
    {"fraDfn", 6, "pnlDfn", 0, 4140, 540, 2160, 1150},
    {"chkDfn", 0, "fraDfn", 6, 120, 240, 1900, 255},
    {"chkDfn", 3, "fraDfn", 6, 120, 540, 1900, 255},
    {"chkDfn", 1, "fraDfn", 6, 120, 840, 1900, 255},
    {"chkDfn", 7, "fraDfn", 6, 120, 840, 1900, 255},
    {"fraDfn", 5, "pnlDfn", 0, 4140, 1800, 2160, 1320},
    {"optDfn", 1, "fraDfn", 5, 120, 300, 1900, 255},
    {"optDfn", 2, "fraDfn", 5, 120, 600, 1900, 255},
    {"chkDfn", 2, "fraDfn", 5, 120, 900, 1900, 255},
    {"lblDfn", 12, "fraDfn", 5, 120, 1250, 700, 255},
    {"txtDfn", 4, "fraDfn", 5, 840, 1220, 900, 315},
    {"fraDfn", 7, "pnlDfn", 0, 120, 3000, 6180, 1650},
    {"txtDfn", 3, "fraDfn", 7, 120, 240, 5940, 1200},
    {"cmdDfn", 5, "fraDfn", 7, 120, 1080, 1500, 345},
    {"cmdDfn", 17, "fraDfn", 7, 1740, 1080, 1500, 345},
    {"cmdDfn", 16, "fraDfn", 7, 3360, 1080, 1500, 345},
    {"fraDfn", 9, "pnlDfn", 0, 120, 3000, 6180, 1200},
    {"lblDfn", 2, "fraDfn", 9, 120, 240, 4000, 800},
    {"cmdDfn", 6, "fraDfn", 9, 4260, 240, 1740, 360},
    // Labels (panel 1).
    {"lblLD", 0, "pnlDfn", 1, 120, 165, 2200, 255},
    {"txtDfn", 1, "pnlDfn", 1, 2400, 120, 3900, 315},
    {"lblShortName", -1, "pnlDfn", 1, 120, 555, 2200, 255},
    {"txtDfn", 2, "pnlDfn", 1, 2400, 510, 3900, 315},
    {"lblShortNameP", -1, "pnlDfn", 1, 120, 945, 2200, 255},
    {"txtDfn", 5, "pnlDfn", 1, 2400, 900, 3900, 315},
    {"lblDescription", -1, "pnlDfn", 1, 120, 1335, 2200, 255},
    {"txtDfn", 8, "pnlDfn", 1, 2400, 1290, 3900, 315},
    {"lblDescriptionP", -1, "pnlDfn", 1, 120, 1725, 2200, 255},
    {"txtDfn", 7, "pnlDfn", 1, 2400, 1680, 3900, 315},
    // Format (panel 2).
    {"fraDfn", 0, "pnlDfn", 2, 120, 120, 3000, 2520},
    {"chkDfn", 4, "fraDfn", 0, 120, 300, 2700, 255},
    {"chkDfn", 9, "fraDfn", 0, 120, 600, 2700, 255},
    {"chkDfn", 5, "fraDfn", 0, 120, 900, 2700, 255},
    {"lblDfn", 0, "fraDfn", 0, 120, 1290, 2040, 255},
    {"cboDfn", 2, "fraDfn", 0, 2190, 1245, 720, 315},
    {"lblDfn", 14, "fraDfn", 0, 120, 1680, 2040, 255},
    {"cboDfn", 9, "fraDfn", 0, 2190, 1635, 720, 315},
    {"lblDfn", 13, "fraDfn", 0, 120, 2070, 2040, 255},
    {"cboDfn", 8, "fraDfn", 0, 2190, 2025, 720, 315},
    {"fraDfn", 2, "pnlDfn", 2, 3240, 120, 3060, 1020},
    {"lblDfn", 1, "fraDfn", 2, 120, 330, 1000, 255},
    {"cboDfn", 3, "fraDfn", 2, 1140, 285, 1740, 315},
    {"lblDfn", 3, "fraDfn", 2, 120, 690, 1000, 255},
    {"cboDfn", 4, "fraDfn", 2, 1140, 645, 1740, 315},
    {"fraDfn", 4, "pnlDfn", 2, 3240, 1200, 3060, 1440},
    {"lblDfn", 4, "fraDfn", 4, 120, 330, 1000, 255},
    {"cboDfn", 5, "fraDfn", 4, 1140, 285, 1740, 315},
    {"lblDfn", 5, "fraDfn", 4, 120, 690, 1000, 255},
    {"cboDfn", 6, "fraDfn", 4, 1140, 645, 1740, 315},
    {"lblDfn", 8, "fraDfn", 4, 120, 1050, 1000, 255},
    {"cboDfn", 7, "fraDfn", 4, 1140, 1005, 1740, 315},
    {"cmdDfn", 11, "pnlDfn", 2, 3240, 2760, 1440, 360},
    {"cmdDfn", 15, "pnlDfn", 2, 4860, 2760, 1440, 360},
    {"cmdDfn", 12, "pnlDfn", 2, 120, 2760, 1000, 360},
    // Values of a dimension, data of a variable, formula or relation (panel 3).
    {"fraDfn", 3, "pnlDfn", 3, 4500, 60, 2520, 1500},
    {"cmdDfn", 2, "fraDfn", 3, 120, 240, 1100, 345},
    {"cmdDfn", 7, "fraDfn", 3, 1300, 240, 1100, 345},
    {"cmdDfn", 8, "fraDfn", 3, 120, 660, 1100, 345},
    // Below the grid, which leaves it room in the hierarchical layouts.
    {"fraDfn", 8, "pnlDfn", 3, 60, 2535, 4380, 1950},
    {"lblDfn", 10, "fraDfn", 8, 120, 300, 1140, 255},
    {"cboHier", -1, "fraDfn", 8, 1320, 255, 1560, 315},
    {"chkDfn", 6, "fraDfn", 8, 3000, 285, 1260, 255},
    {"lblDfn", 11, "fraDfn", 8, 120, 690, 1140, 255},
    {"txtDfn", 6, "fraDfn", 8, 1320, 645, 2940, 315},
    {"lblDfn", 15, "fraDfn", 8, 120, 1080, 1140, 255},
    {"cboDfn", 10, "fraDfn", 8, 1320, 1035, 1260, 315},
    {"cmdDfn", 9, "fraDfn", 8, 120, 1500, 960, 345},
    {"cmdDfn", 10, "fraDfn", 8, 1140, 1500, 960, 345},
    {"cmdDfn", 13, "fraDfn", 8, 2160, 1500, 960, 345},
    {"cmdDfn", 14, "fraDfn", 8, 3180, 1500, 1080, 345},
    {"ssHier", -1, "pnlDfn", 3, 60, 60, 4380, 4320},
    {"vsbHier", 0, "pnlDfn", 3, 4200, 60, 240, 4320},
    {"lstHier", -1, "pnlDfn", 3, 2100, 600, 2000, 1800},
    {"vsbHier", 1, "pnlDfn", 3, 4100, 600, 240, 1800},
    {"fraPage", 0, "pnlDfn", 3, 60, 60, 1560, 600},
    {"lblPage", 0, "fraPage", 0, 60, 30, 1440, 255},
    {"cboPage", 0, "fraPage", 0, 60, 270, 1440, 315},
    {"fraPage", 1, "pnlDfn", 3, 1680, 60, 1560, 600},
    {"lblPage", 1, "fraPage", 1, 60, 30, 1440, 255},
    {"cboPage", 1, "fraPage", 1, 60, 270, 1440, 315},
    {"fraPage", 2, "pnlDfn", 3, 3300, 60, 1560, 600},
    {"lblPage", 2, "fraPage", 2, 60, 30, 1440, 255},
    {"cboPage", 2, "fraPage", 2, 60, 270, 1440, 315},
    {"Frame4", -1, "pnlDfn", 3, 4920, 60, 1560, 600},
    {"lblPage", 3, "Frame4", -1, 60, 30, 1440, 255},
    {"cboPage", 3, "Frame4", -1, 60, 270, 1440, 315},
    {"ssVT", -1, "pnlDfn", 3, 60, 720, 6300, 3600},
    // Data-driven format (panel 4).
    {"Label2", -1, "pnlDfn", 4, 120, 165, 1700, 255},
    {"cboDftFormula", -1, "pnlDfn", 4, 1860, 120, 2400, 315},
    {"fraDimensions", -1, "pnlDfn", 4, 120, 540, 5000, 2400},
    {"lblAvailable", -1, "fraDimensions", -1, 120, 240, 1900, 255},
    {"lstFmtFormula", 0, "fraDimensions", -1, 120, 480, 1900, 1800},
    {"cmdFmtSel", 0, "fraDimensions", -1, 2160, 900, 560, 360},
    {"cmdFmtSel", 1, "fraDimensions", -1, 2160, 1380, 560, 360},
    {"lblSelected", -1, "fraDimensions", -1, 2880, 240, 1900, 255},
    {"lstFmtFormula", 1, "fraDimensions", -1, 2880, 480, 1900, 1800},
    {"cmddefedit", 0, "pnlDfn", 4, 5280, 660, 1020, 360},
    {"cmddefedit", 1, "pnlDfn", 4, 5280, 1140, 1020, 360},
};
// clang-format on

}  // namespace

// Restores parent, position and size for each control in the table, but not its visibility: apart
// from the first panel, controls are only ever switched off here. A second call on a window
// already laid out would leave hidden whatever the layout step had hidden.
void ApplyWindowLayout(DfnForm& form) {
  form.width = kWindowWidth;
  // Agrees with the table: the tab ends at 960 + 5220 = 6180, the database row starts 200 lower at
  // 6380, and 900 more gives 7280. LayoutDatabaseRow works the sum out again once the kind's tab
  // height is known.
  form.height = 7280;
  IndexTab& tab = form.tabDfn();
  // The panels appear in the table only as containers, so they get their parent here and no size.
  // ShowTabPanel later takes over which one is visible.
  for (int i = 0; i < 5; ++i) {
    Control& p = form.pnlDfn(i);
    p.parent = &tab;
    p.visible = i == 0;
  }
  for (const Place& p : kPlaces) {
    Control& c = form.Get(QString::fromLatin1(p.name), p.index);
    // Only the container's address is kept, so a container's row may stand before or after those
    // of its contents. The controls must stay at the same address for as long as these pointers
    // are used.
    c.parent = p.parent ? &form.Get(QString::fromLatin1(p.parent), p.parentIndex) : nullptr;
    c.left = p.left;
    c.top = p.top;
    c.width = p.width;
    c.height = p.height;
  }
  // Nothing is picked yet: the picker's buttons have nothing to move.
  form.cmdDfn(3).enabled = false;
  // The layout step sets only the visibility of these two buttons, so it does not enable them
  // again when it shows the frame.
  form.cmdDfn(4).enabled = false;
  // Never shown: the mode and kind texts, the program's Repaint button, the spare boxes; and
  // until the layout or a rule shows them: SQL Data with its buttons, the values frames.
  for (Control* c : {&form.Get("lblMode"), &form.Get("lblObject"), &form.cmdDfn(12), &form.Get("lblDBName"),
                     static_cast<Control*>(&form.chkDfn(8)), static_cast<Control*>(&form.optDfn(0)),
                     &form.lblDfn(9), &form.Get("lstHier"), static_cast<Control*>(&form.chkDfn(7)), &form.cmdDfn(5),
                     &form.cmdDfn(16), &form.cmdDfn(17), &form.fraDfn(8), &form.fraDfn(3), &form.Get("ssHier"),
                     static_cast<Control*>(&form.vsbHier(0)), static_cast<Control*>(&form.vsbHier(1))})
    c->visible = false;
}

}  // namespace dfn
