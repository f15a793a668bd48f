/*
 * Carries out what follows a click on a check box of the definition window. CheckBoxClicked marks
 * the definition as changed and branches on the box's index: it applies rules to other controls,
 * marks a number format setting, or sends a property key through the hook. The mode flags and the
 * object type are globals that must be set before a click arrives.
 */
#include "DfnCheckBoxes.h"

#include "AppState.h"
#include "DfnControls.h"
#include "DfnHooks.h"
#include "DfnNumberFormat.h"
#include "DfnState.h"
#include "DfnWindow.h"

namespace dfn {

namespace {

// Without the hook nothing is sent, and the click's other effects still happen.
void Send(DfnForm& f, const char* key) {
  if (Hooks().ApplyPropertyChange) Hooks().ApplyPropertyChange(f, QString::fromLatin1(key));
}

void SqlDataClicked(DfnForm& f) {
  const bool ticked = f.chkDfn(7).value;
  if (g_bDefineMode) {
    for (int i : {5, 17, 16}) f.cmdDfn(i).visible = ticked;
    f.txtDfn(3).height = ticked ? 750 : 1200;
    // The text is cleared on ticking and unticking alike, and the change event follows if there
    // was any.
    f.SetText(f.txtDfn(3), QString());
  } else {
    // An existing formula's mapping is only shown, its script can be changed; another source
    // would leave its equation without a mapping.
    f.cmdDfn(16).enabled = true;
    f.cmdDfn(5).enabled = false;
    f.cmdDfn(17).enabled = true;
  }
}

}  // namespace

void ApplyInstallRules(DfnForm& f) {
  const bool installed = f.chkDfn(3).value;
  const QString kind = g_strDfnObjType;
  f.chkDfn(1).enabled = installed;
  // SetValue raises the click event if the box was ticked, so its handlers run before the next
  // rule.
  if (g_bDefineMode && kind == QLatin1String("DIMENSION") && !installed) f.SetValue(f.chkDfn(1), false);
  if (IsOneOf(kind, {"FORMULA", "VARIABLE"})) {
    // The type is compared as a whole item: no type chosen is no numeric type.
    const bool numeric = IsOneOf(f.cboDfn(1).text.toUpper(), {"DECIMAL", "SHORTDECIMAL", "INTEGER", "SHORTINTEGER"});
    f.SetTabEnabled(2, numeric && installed && g_bGeneralMode);
  }
  if (!g_bDefineMode && IsOneOf(kind, {"FORMULA", "VARIABLE", "RELATION"}))
    f.SetTabEnabled(kind == QLatin1String("RELATION") ? 3 : 4, installed && g_bGeneralMode);
}

void CheckBoxClicked(DfnForm& f, int index) {
  CheckBox& box = f.chkDfn(index);
  const bool wasEnabled = box.enabled;
  // UserClicked ignores a disabled box, so a second click cannot get in while the change is being
  // sent.
  if (!g_bDefineMode) box.enabled = false;
  g_bDfnChanged = true;
  switch (index) {
    case 0: Send(f, "USERDATA"); break;
    case 1:
      f.fraDfn(8).visible = box.value;
      Send(f, "HIERARCHY");
      break;
    case 2: Send(f, "INPLACE"); break;
    case 3:
      ApplyInstallRules(f);
      Send(f, "INSTALL");
      break;
    case 4: MarkNumberFormat(f, QStringLiteral("SHOWLEADZERO")); break;
    case 5:
      EnableCurrency(f);
      if (box.value) RebuildCurrencyPatterns(f);
      MarkNumberFormat(f, QStringLiteral("ISCURRENCY"));
      break;
    case 6: Send(f, "HIERDEFAULT"); break;
    case 7: SqlDataClicked(f); break;
    case 9: MarkNumberFormat(f, QStringLiteral("USETHOUSANDSEP")); break;
    default: break;
  }
  if (!g_bDefineMode) {
    // The saved state is restored rather than true, so a box that was disabled before stays
    // disabled and does not get the focus.
    box.enabled = wasEnabled;
    if (box.visible && wasEnabled)
      if (IDfnView* view = ActiveDfnView()) view->SetFocus(box);
  }
  if (f.onChanged) f.onChanged();
}

}  // namespace dfn
