#pragma once
// The whole-menu states of the main window: everything off while a long action runs or
// before a connection, everything back afterwards, and the disconnected state (File and
// Help usable, only the Help button). "B" below is "the browser's outline lists at least
// one item".
//
//                       File Dict Tools View Sys Window Help  buttons
//   DisableMainMenus     off  off  off   off  off  off   off  0-7 off
//   EnableMainMenus      on   B    on    B    on   on    on   0,1 on; 2 = B; 3-7 on
//   SetDisconnectedMenus on   off  off   off  off  off   on   5 on; 0-4 off; 6, 7 kept
//
// SetDisconnectedMenus also moves the View check mark from Search Results back to User
// Visible Objects. They act on the main window while it exists, else do nothing.
void DisableMainMenus();
void EnableMainMenus();
void SetDisconnectedMenus();
