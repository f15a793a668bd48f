#pragma once
// Wires the interchange export and import and the conversion of application databases to
// the main window's menus once at start-up: Tools > Export JXF shows the one export window,
// Tools > Import > JXF and File > Convert their dialogs. Called by Main before the menu
// commands.
void InstallInterchangeWindows();

// Whether the mouse pointer shows the hourglass: the windows' buttons then do nothing.
bool HourglassShows();
