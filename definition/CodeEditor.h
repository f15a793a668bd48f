#pragma once
// Opening the program and model editor, the dictionary's OpenCodeEditor.
#include <QString>

// Opens an editor on the program or model (its name taken in upper case) as a child window
// of the main window, loaded with the object's text; a second editor on an object that one
// is editing already (in any database) is refused with a message. Leaves one busy level and
// enables the main menus either way. A text the server does not give opens no editor.
void OpenCodeEditor(const QString& name);

// Wires OpenCodeEditor into the dictionary's windows; called once at start-up.
void InstallCodeEditor();
