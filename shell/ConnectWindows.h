#pragma once
// Wires the connection code to the windows: the connect and login dialogs, the Open dialog
// of the first run, the mouse pointer, the main window's menus, the relational connection
// tables, the start-up's connection hooks, and the directory library as the place where
// the client interface is found. Called once by Main before the main window loads.
//
// The browser window is created through ConnectHooks().CreateBrowser. Until the browser's
// own window is wired there, an empty placeholder child window named "frmDBBrowser" stands
// in for it.
class QWidget;

void InstallConnectWindows();

// The placeholder browser window of the last connection, null when there is none.
QWidget* PlaceholderBrowser();
