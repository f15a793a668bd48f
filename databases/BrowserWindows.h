#pragma once
// Wires the browser and the database commands to the windows: the browser window created
// at connect, the View menu's marks and the menus the browser enables, the password and
// detach dialogs, the file dialog of the attach, the application initialisation and the end
// of a session with the main window's close rules. Called once by Main, after the
// connection windows are installed (it takes the browser's place in the connection hooks).
class frmDBBrowser;

void InstallBrowserWindows();

// The browser window while one exists, else null.
frmDBBrowser* BrowserForm();
