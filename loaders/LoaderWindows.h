#pragma once
// Wires the loader windows at start-up: Tools > Import > ASCII and SQL open a designer, the
// designer's Save and the dictionary's and the editor's Execute open the run dialog.
void InstallLoaderWindows();
