#pragma once
// The program's start: Main (single instance, splash window, language code) and the load
// of the main window, which runs the rest of the start-up up to the first connection.
#include <QPointer>
#include <QString>

class QApplication;
class frmSplash;
class mdiTolvar;

enum class LoadOutcome { Running, EndProgram };

// The main window's load, in order: captions, program-wide values, the check for a sibling
// client program, the window shown over the whole screen with its menus off, the client
// interface loaded, the application mode taken from the command line, the splash window
// closed, then StartSession. EndProgram when the program must end (after its message).
LoadOutcome LoadMainWindow(mdiTolvar& window, const QString& commandLine, const QPointer<frmSplash>& splash);

// A later start asks to see the running program: brings the main window (found by its
// caption "Quorvex Tolvar Administrator") to the front in its normal size. False when no
// window has that caption yet.
bool ActivateRunningWindow();

// The program: returns its exit code.
int Main(QApplication& app);
