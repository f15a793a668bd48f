#pragma once
// The definition window laid out for one kind of object and mode: the window caption, the
// tabs and which of them start disabled, the help context, the tab's height, which controls
// the General and Labels panels show, their sizes, the database row and the window's height.
#include <QString>
#include <vector>

namespace dfn {

class DfnForm;

// One row of the layout table. A caption id of 0 means "Edit " and the name in upper case;
// a tabs id of 0 keeps the captions the window loaded with (3308).
struct KindLayout {
  const char* kind;
  bool define;             // the DEFINE row (false: EDIT)
  int captionId;
  int tabsId;
  int tab3CaptionId;       // 0: tab 3 keeps its caption
  int tab4CaptionId;
  int disabledTab;         // -1: none
  int packagedDisabledTab; // disabled as well in the packaged application's database; -1: none
  int helpContextId;
  int tabHeight;
};

// Fourteen rows: each kind in both modes (MODEL, PROGRAM and VALUESET alike in both).
const std::vector<KindLayout>& LayoutTable();
const KindLayout& LayoutOf(const QString& kind, bool define);

// The panel shown for tab t (0 General, 1 Labels, 2 Format, 3 Values or Data, 4 Data
// Driven Format).
int PanelForTab(const QString& mode, const QString& kind, int tab);
// Hides and disables every panel but the one for the current tab.
void ShowTabPanel(DfnForm& form);

// Lays out the freshly loaded window; mode "DEFINE" or "EDIT" (in EDIT mode the name is in
// txtDfn(0) already). Ends on tab 0 with the unsaved-input mark cleared.
void LayoutDfnForm(DfnForm& form, const QString& kind, const QString& mode);

// Whether the browser's selected database is the packaged application's database.
bool InPackagedDatabase();

}  // namespace dfn
