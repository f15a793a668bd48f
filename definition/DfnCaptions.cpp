// The captions step of the definition window's load: every caption from the string table.
#include "DfnControls.h"
#include "DfnWindow.h"
#include "ResStrings.h"

namespace dfn {

namespace {

// One row ties a control to a string id. An index of -1 marks a name that stands alone, such as
// lblName; other rows give the position within a group of the same name.
struct Caption {
  const char* name;
  int index;
  int id;
};

// clang-format off
const Caption kCaptions[] = {
    {"lblName", -1, 3303}, {"cmdDfn", 1, 3305}, {"cmdDfn", 0, 3306}, {"lblDatabase", -1, 3475},
    {"lblDataType", -1, 3367}, {"fraDfn", 1, 3349}, {"lblDfn", 7, 3343}, {"lblDfn", 6, 3340},
    {"cmdDfn", 3, 3335}, {"cmdDfn", 4, 3334}, {"fraDfn", 5, 3341}, {"optDfn", 1, 3351}, {"optDfn", 2, 3350},
    {"chkDfn", 2, 3348}, {"lblDfn", 12, 3339}, {"fraDfn", 6, 3332}, {"chkDfn", 0, 3347}, {"chkDfn", 3, 3346},
    {"chkDfn", 1, 3345}, {"chkDfn", 7, 3337}, {"fraDfn", 7, 3344}, {"cmdDfn", 5, 3333}, {"cmdDfn", 17, 3330},
    {"cmdDfn", 16, 3331}, {"fraDfn", 9, 3328}, {"lblDfn", 2, 3465}, {"cmdDfn", 6, 3329}, {"lblLD", 0, 3372},
    {"lblShortName", -1, 3371}, {"lblShortNameP", -1, 3370}, {"lblDescription", -1, 3368},
    {"lblDescriptionP", -1, 3369}, {"fraDfn", 0, 3374}, {"chkDfn", 4, 3393}, {"chkDfn", 9, 3353},
    {"chkDfn", 5, 3392}, {"lblDfn", 0, 3396}, {"lblDfn", 14, 3387}, {"lblDfn", 13, 3395}, {"fraDfn", 2, 3355},
    {"lblDfn", 1, 3354}, {"lblDfn", 3, 3377}, {"fraDfn", 4, 3360}, {"lblDfn", 4, 3386}, {"lblDfn", 5, 3385},
    {"lblDfn", 8, 3378}, {"cmdDfn", 11, 3356}, {"cmdDfn", 15, 3336}, {"cmdDfn", 12, 3342}, {"fraDfn", 3, 3381},
    {"cmdDfn", 2, 3361}, {"cmdDfn", 7, 3359}, {"cmdDfn", 8, 3357}, {"fraDfn", 8, 3388}, {"lblDfn", 10, 3366},
    {"lblDfn", 11, 3365}, {"chkDfn", 6, 3394}, {"lblDfn", 15, 3397}, {"cmdDfn", 9, 3362}, {"cmdDfn", 10, 3379},
    {"cmdDfn", 13, 3380}, {"cmdDfn", 14, 3373}, {"lblPage", 0, 3326}, {"lblPage", 1, 3324}, {"lblPage", 2, 3322},
    {"lblPage", 3, 3320}, {"Label2", -1, 3476}, {"fraDimensions", -1, 3310}, {"lblAvailable", -1, 3316},
    {"lblSelected", -1, 3315}, {"cmdFmtSel", 0, 3312}, {"cmdFmtSel", 1, 3311}, {"cmddefedit", 0, 3317},
    {"cmddefedit", 1, 3318},
};
// clang-format on

}  // namespace

// Get throws when no control has the name and index, so each row must match a control made by the
// DfnForm constructor, or the load stops there.
void LoadCaptions(DfnForm& f) {
  f.caption = GetResString(3301);
  f.tag = GetResString(3302);
  // One string holds the captions of all tabs, split at "|". The call also enables each tab again,
  // so steps that disable tabs have to come later.
  f.SetTabCaptions(GetResString(3308));
  // The captions are written straight into the controls without calling onChanged, so the view
  // shows them at its next refresh.
  for (const Caption& c : kCaptions) f.Get(QString::fromLatin1(c.name), c.index).caption = GetResString(c.id);
  // These tags tell a page label's drag from others. Each id is one above its caption's: label 0
  // has caption 3326 and tag 3327, label 3 has 3320 and 3321.
  const int tags[] = {3327, 3325, 3323, 3321};
  for (int i = 0; i < 4; ++i) f.Get("lblPage", i).tag = GetResString(tags[i]);
}

}  // namespace dfn
