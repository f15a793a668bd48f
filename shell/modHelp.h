#pragma once
// Context help of the windows: each window carries a help context id, and its Help button
// opens the application's help file at that context.
#include <QString>

class QWidget;

// The application's help file (the program's zadmin.hlp, set at start-up).
void SetAppHelpFile(const QString& path);
QString AppHelpFile();

void SetHelpContextId(QWidget* window, int id);
int HelpContextId(const QWidget* window);

// Opens the application help file at the window's help context. Says so and opens nothing
// when the window has no context, no help file is set, or the file does not exist.
void ShowFormHelp(QWidget* form);
