#pragma once
// The browser window's answers to the user and the three view commands, apart from the
// window itself: the window (frmDBBrowser) hands its events here and shows the result.
#include <Qt>

#include "modBrowser.h"

// View > All Objects, View > User Visible Objects, View > Search Results.
void ViewAllObjects();
void ViewUserVisibleObjects();
void ViewSearchResults();

// The window's load: the form-level state cleared, help context 17.
void BrowserWindowLoad(BrowserWindow& window);

enum class BrowserShowState { Normal, Minimised, Maximised };

// Sizes of the window's parts after a size change, in twips.
struct BrowserLayout {
  bool apply = false;  // false: minimised, nothing is laid out
  int windowWidth = 0, windowHeight = 0;  // the window's size after the minimums
  int outlineWidth = 0, outlineHeight = 0;
  int label0Width = 0;
  int label1Left = 0, label1Width = 0;
  bool operator==(const BrowserLayout&) const = default;
};
// In the normal state the window is at least 2000 wide and 1000 high; a maximised one is
// laid out as it is.
BrowserLayout BrowserResizeLayout(BrowserShowState state, double width, double height);

// A mouse press on the outline at (x, y) twips: records where a drag may start; with the
// right button (while connected) the Dictionary menu pops up.
void BrowserOutlineMouseDown(BrowserWindow& window, Qt::MouseButton button, double x, double y);
// A mouse move over the outline: true when a drag of the current object item starts now
// (the button held, the press recorded, more than 50 twips away horizontally or
// vertically). One press starts at most one drag.
bool BrowserOutlineMouseMove(BrowserWindow& window, Qt::MouseButtons buttons, double x, double y);

// The current item changed: statusId is the status text to show (6004 for a click, 6005
// and 6006 for the change notifications).
void BrowserCurrentChanged(BrowserWindow& window, int statusId);
// A click on the outline (held off while a double-click answer runs).
void BrowserOutlineClick(BrowserWindow& window);
// A double-click: an object item is opened.
void BrowserOutlineDblClick(BrowserWindow& window);

// The user closes the browser window from its control menu or close box: true when the
// close is cancelled (the user did not confirm the disconnection).
bool BrowserQueryClose(bool byUser);

// The distance a mouse must move with a button held before a drag starts, in twips.
inline constexpr double kDragThresholdTwips = 50.0;
