#pragma once
// Wires the dictionary tools to the windows once at start-up: the Dictionary menu's
// commands and their availability, File > New Database, the inspector (Window > Inspector,
// the toolbar, the browser's refreshes), the browser's open gesture, and the windows the
// logic shows. Called by Main after the browser's windows and before the menu commands.
void InstallDictionaryWindows();
