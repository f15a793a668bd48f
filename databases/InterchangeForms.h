#pragma once
// Wires the interchange export and import and the conversion of application databases to
// the main window's menus once at start-up: Tools > Export JXF shows the one export window,
// Tools > Import > JXF and File > Convert their dialogs. Called by Main before the menu
// commands.
void InstallInterchangeWindows();

// Whether the mouse pointer shows the hourglass: the windows' buttons then do nothing.
bool HourglassShows();

namespace controls {
class Grid;
}
// An object list of the interchange windows: no heading row or column of the grid's own
// (row 1 holds the header texts), no block selection.
void SetUpObjectGrid(controls::Grid& grid);
