// The Format tab as the window shows it (offscreen): enabled exactly for a numeric formula
// or variable that is installed, in the general application mode, in both modes.
#include <QTabBar>

#include "DfnFixture.h"
#include "IndexTab.h"
#include "frmDfn.h"

namespace dfn {
namespace {

class dfn_FormatTabWindow : public DfnTest {};

TEST_F(dfn_FormatTabWindow, EnabledForAnInstalledNumericObjectInTheGeneralMode) {
  const struct {
    const char* kind;
    const char* type;  // "" for none chosen
    bool install, define, general, enabled;
  } cases[] = {
      {"VARIABLE", "Decimal", true, true, true, true},
      {"VARIABLE", "Decimal", false, true, true, false},
      {"VARIABLE", "", true, true, true, false},
      {"VARIABLE", "Text", true, true, true, false},
      {"VARIABLE", "Shortinteger", true, true, false, false},
      {"FORMULA", "Integer", true, true, true, true},
      {"FORMULA", "Date", true, true, true, false},
      {"FORMULA", "Shortdecimal", true, false, true, true},
      {"FORMULA", "Shortdecimal", false, false, true, false},
      {"VARIABLE", "Boolean", true, false, true, false},
      {"VARIABLE", "Integer", true, false, true, true},
      {"VARIABLE", "Decimal", true, false, false, false},
  };
  for (const auto& c : cases) {
    g_bGeneralMode = c.general;
    auto f = Laid(c.kind, c.define);
    if (c.define) {
      if (*c.type) f->UserPicked(f->cboDfn(1), f->cboDfn(1).Find(c.type));
      if (c.install) f->UserClicked(f->chkDfn(3));
    } else {
      // As the property reply fills an existing object's window.
      g_bDfnLoading = true;
      f->AddItem(f->cboDfn(1), c.type);
      f->SetListIndex(f->cboDfn(1), 0);
      f->SetValue(f->chkDfn(3), c.install);
      g_bDfnLoading = false;
    }
    frmDfn window(*f);
    auto* tab = qobject_cast<controls::IndexTab*>(window.Widget("tabDfn"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Bar()->isTabEnabled(2), c.enabled)
        << c.kind << " " << c.type << (c.install ? " installed" : "") << (c.define ? " DEFINE" : " EDIT")
        << (c.general ? "" : " financial");
  }
  g_bGeneralMode = true;
}

}  // namespace
}  // namespace dfn
