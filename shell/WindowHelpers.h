#pragma once
// Window helpers every window uses: the busy state, the status line, window placement,
// text-box conveniences, the key filters of typing boxes, the program's title and font.
#include <QSize>
#include <QString>

class QApplication;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

// The program's title: the caption of message boxes that have none of their own.
QString ProgramTitle();

// The program's font: small enough that captions fit the windows' twip layout.
void ApplyProgramFont(QApplication& app);

// Enters (0) or leaves (-1) one busy level. The outermost enter makes every window loaded
// at that moment (hidden ones included) read-only through the busy control of frmControls;
// leaving the last level frees them. Nested levels only count.
void SetBusy(int mode);

// The main window's status line shows `text`; "OFF" in any case empties it.
void ShowStatus(const QString& text);
// The label that ShowStatus writes (the main window's lblMsg); null forgets it.
void SetStatusLabel(QLabel* label);
QLabel* StatusLabel();

// The main window, for placement of child windows (null before it loads).
void SetMainWindow(QWidget* mainWindow);
QWidget* MainWindow();

// Moves a window: 0 a child window at the left of the main window's client area, 1 at its
// right, both vertically centred on the main window; 2 a dialog centred on the screen
// (only in its normal state); any other mode leaves it.
void PlaceForm(QWidget* form, int mode);

// A window size given in twips, in pixels.
QSize TwipsToPixelsSize(int width, int height);

// Places a control at a position and size given in twips (15 twips to a pixel).
void SetTwipGeometry(QWidget* control, int left, int top, int width, int height);

// Selects the whole text of a text box (line or multi-line).
void SelectAllText(QWidget* textBox);
// Gives a control the system's fixed-pitch font.
void SetFixedFont(QWidget* control);
// Scrolls a multi-line text box so that its last line is visible.
void ScrollToEnd(QWidget* textBox);
// Makes a line box a password box that shows each character as "*".
void SetPasswordBox(QLineEdit* box);

// The key filters of typing boxes: installed on a text box, they replace each typed
// character by the filter's answer (swallowing it for 0) and beep when the filter says so.
// Keys that are not characters (arrows, Enter, Tab, Escape, Delete) and control keys pass.
enum class KeyFilterKind { Digit, FileName, ObjectName };
void InstallKeyFilter(QWidget* textBox, KeyFilterKind kind);
// The character code a key press types, as the key filters take it (Backspace as
// kBackspace); 0 for a key that types no character.
int TypedKeyCode(const QKeyEvent& key);

// Shows the hourglass until the matching RestorePointer (they nest).
void ShowHourglass();
void RestorePointer();
