/*
 * Holds the one installed set of hooks and a set of defaults that work with no window present.
 * Callers reach the set through BrowserHooks() and may replace single members; the helpers at the
 * end test a hook before calling it, because calling an empty std::function throws.
 */
#include "BrowserServices.h"

namespace {

struct DefaultViewMarks {
  bool checked[3] = {true, false, false};
  bool searchEnabled = false;
};

// Kept outside the hook set, so that the four default view hooks, and any copies of them, share
// the same marks.
DefaultViewMarks& Marks() {
  static DefaultViewMarks marks;
  return marks;
}

int Slot(BrowserView view) { return static_cast<int>(view); }

BrowserServices Defaults() {
  BrowserServices s;
  s.IsViewChecked = [](BrowserView v) { return Marks().checked[Slot(v)]; };
  s.SetViewChecked = [](BrowserView v, bool on) { Marks().checked[Slot(v)] = on; };
  s.IsSearchResultsEnabled = [] { return Marks().searchEnabled; };
  s.SetSearchResultsEnabled = [](bool on) { Marks().searchEnabled = on; };
  s.SetMenuEnabled = [](const QString&, bool) {};
  s.SetToolButtonEnabled = [](int, bool) {};
  s.DisableMainMenus = [] {};
  s.EnableMainMenus = [] {};
  s.ShowHourglass = [] {};
  s.RestorePointer = [] {};
  s.EditSelectedObject = [] {};
  s.RefreshInspector = [] {};
  s.PopupDictionaryMenu = [] {};
  s.IsInspectorChecked = [] { return false; };
  s.SetInspectorChecked = [](bool) {};
  s.SetDisconnectedMenus = [] {};
  s.UnloadBrowser = [] {};
  s.EndProgram = [] {};
  // An empty name is the answer for a cancelled choice.
  s.ChooseFile = [](const QString&, const QString&, const QString&, unsigned, const QString&) { return QString(); };
  s.ShowPasswordDialog = [] {};
  s.ShowDetachDialog = [](const QStringList&, const QList<int>&) {};
  s.FocusBrowser = [] {};
  s.ConnectToServer = [] {};
  return s;
}

// Built on first use, so code that runs during static initialisation can already reach the hooks.
BrowserServices& Installed() {
  static BrowserServices services = Defaults();
  return services;
}

}  // namespace

BrowserServices& BrowserHooks() { return Installed(); }

// Both halves are needed: new default hooks alone would still read the old marks.
void ResetBrowserHooks() {
  Marks() = DefaultViewMarks{};
  Installed() = Defaults();
}

HourglassGuard::HourglassGuard() {
  if (BrowserHooks().ShowHourglass) BrowserHooks().ShowHourglass();
}

HourglassGuard::~HourglassGuard() {
  if (BrowserHooks().RestorePointer) BrowserHooks().RestorePointer();
}

// Without a hook, no view counts as checked.
bool IsViewChecked(BrowserView view) { return BrowserHooks().IsViewChecked && BrowserHooks().IsViewChecked(view); }

void SetViewChecked(BrowserView view, bool checked) {
  if (BrowserHooks().SetViewChecked) BrowserHooks().SetViewChecked(view, checked);
}
