/*
 * Turns outline events and the View commands into changes of the browser's state, working through
 * BrowserHooks() and UI() instead of touching menus itself. A press stores its position in the
 * BrowserWindow, and later moves are measured against it to decide whether a drag starts. Click
 * and double-click share m_bInEvent, so one that arrives while the other is being answered is
 * dropped.
 */
#include "BrowserEvents.h"

#include <cmath>

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "Disconnect.h"
#include "ResStrings.h"
#include "UserInteraction.h"

namespace {

// Clears the other two marks while setting one, so the three items behave as a radio group.
void SetView(BrowserView checked) {
  for (BrowserView v : {BrowserView::UserVisible, BrowserView::AllObjects, BrowserView::SearchResults}) {
    SetViewChecked(v, v == checked);
  }
}

}  // namespace

void ViewAllObjects() {
  if (IsViewChecked(BrowserView::AllObjects)) return;
  SetView(BrowserView::AllObjects);
  RunDirector(QString(), QStringLiteral("vdl.view = 'ALL'"));
  RebuildBrowser();
}

void ViewUserVisibleObjects() {
  if (IsViewChecked(BrowserView::UserVisible)) return;
  SetView(BrowserView::UserVisible);
  RunDirector(QString(), QStringLiteral("vdl.view = 'USER'"));
  RefreshBrowserView();
}

void ViewSearchResults() {
  const BrowserServices& hooks = BrowserHooks();
  if (IsViewChecked(BrowserView::SearchResults)) return;
  // A missing hook counts as disabled, and the current view then keeps its mark.
  if (!hooks.IsSearchResultsEnabled || !hooks.IsSearchResultsEnabled()) return;
  SetView(BrowserView::SearchResults);
  RunDirector(QString(), QStringLiteral("vdl.view = 'SEARCH'"));
  RefreshBrowserView();
}

void BrowserWindowLoad(BrowserWindow& window) {
  window.m_bInEvent = false;
  window.m_sngDownX = 0.0;
  window.m_sngDownY = 0.0;
  window.SetHelpContext(17);
}

// Minimums apply in the normal state only: 1500 by 800 becomes 2000 by 1000, giving an outline of
// 1904 by 320, label 0 980 wide, and label 1 at 1020 with width 860. The two labels stay 40 twips
// apart.
BrowserLayout BrowserResizeLayout(BrowserShowState state, double width, double height) {
  BrowserLayout layout;
  if (state == BrowserShowState::Minimised) return layout;
  if (state == BrowserShowState::Normal) {
    if (height < 1000.0) height = 1000.0;
    if (width < 2000.0) width = 2000.0;
  }
  layout.apply = true;
  const int w = static_cast<int>(std::lround(width));
  layout.windowWidth = w;
  layout.windowHeight = static_cast<int>(std::lround(height));
  layout.outlineHeight = layout.windowHeight - 680;
  layout.outlineWidth = w - 96;
  layout.label0Width = w / 2 - 20;
  layout.label1Left = w / 2 + 20;
  layout.label1Width = w / 2 - 140;
  return layout;
}

void BrowserOutlineMouseDown(BrowserWindow& window, Qt::MouseButton button, double x, double y) {
  window.m_sngDownX = x;
  window.m_sngDownY = y;
  if (!g_bConnected) return;
  g_bDragging = false;
  g_bMouseDown = false;
  if (button == Qt::RightButton && BrowserHooks().PopupDictionaryMenu) BrowserHooks().PopupDictionaryMenu();
}

bool BrowserOutlineMouseMove(BrowserWindow& window, Qt::MouseButtons buttons, double x, double y) {
  if (buttons == Qt::NoButton) return false;
  if (!(window.m_sngDownX > 0.0 && window.m_sngDownY > 0.0)) return false;
  if (!(std::fabs(x - window.m_sngDownX) > kDragThresholdTwips || std::fabs(y - window.m_sngDownY) > kDragThresholdTwips))
    return false;
  // Forgetting the press before the item is tested means that a move past the threshold uses it up
  // even when the current item is not at level 3. Zero therefore means no press is recorded.
  window.m_sngDownX = 0.0;
  window.m_sngDownY = 0.0;
  const controls::OutlineItems* o = window.otlDB;
  return o && o->ListIndex() >= 0 && o->Level(o->ListIndex()) == 3;
}

void BrowserCurrentChanged(BrowserWindow&, int statusId) {
  UI().SetBusy(0);
  UI().ShowStatus(GetResString(statusId));
  UpdateBrowserStatus();
  if (BrowserHooks().RefreshInspector) BrowserHooks().RefreshInspector();
  UI().SetBusy(-1);
}

void BrowserOutlineClick(BrowserWindow& window) {
  if (window.m_bInEvent) return;
  window.m_bInEvent = true;
  BrowserCurrentChanged(window, 6004);
  window.m_bInEvent = false;
}

void BrowserOutlineDblClick(BrowserWindow& window) {
  if (window.m_bInEvent) return;
  window.m_bInEvent = true;
  UI().SetBusy(0);
  const controls::OutlineItems* o = window.otlDB;
  if (o && o->ListIndex() >= 0 && o->Level(o->ListIndex()) == 3) {
    if (BrowserHooks().RefreshInspector) BrowserHooks().RefreshInspector();
    // The busy state ends before the object opens, while m_bInEvent stays set until
    // OpenSelectedObject returns.
    UI().SetBusy(-1);
    OpenSelectedObject();
  } else {
    UI().SetBusy(-1);
  }
  window.m_bInEvent = false;
}

bool BrowserQueryClose(bool byUser) {
  // A close that does not come from the user goes ahead without a question.
  if (!byUser) return false;
  return !ConfirmDisconnect();
}
