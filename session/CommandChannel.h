#pragma once
// The command channel: one command text at a time over the open session, its reply read
// into g_Session (log text, data blocks through the reply cursor).
//
// A command went through when ServerExecute returns true: a response exists, its log was
// read, its outcome is 0 and its first data block, if any, is selected on row 1.
// g_Session.strLogText "" means the command produced no message.
#include <QString>
#include <QVariant>
#include <optional>

// Sends one command text and reads its reply. A command while another runs is not sent and
// fails (the running command's reply stays in g_Session).
//
// An execute that gets no response at all finds the connection gone. The rest of that user
// action then sends nothing: every later ServerExecute fails unsent and RunDirector shows
// no further 7412, so one action reports a lost server once. The action ends when the
// event loop it ran in goes idle again (InstallUserActionEnd) or by EndUserAction; a new
// session starts afresh.
bool ServerExecute(const QString& command);
// Whether the current user action found the connection gone.
bool ConnectionLostInAction();
// Ends the current user action: the next execute is sent (and reported) again.
void EndUserAction();
// From now on, the current user action ends whenever the thread's event loop at the level
// at which the action found the connection gone, or an outer one, is about to wait for
// events (a message box shown by the action runs an inner loop, which does not end it).
// Installed once by the windows at start-up; a second call does nothing.
void InstallUserActionEnd();
// Reads the log of the current response into g_Session.strLogText, whole.
bool ReadResponseLog();

// Sends command as a call of the administration library's dispatcher, inside one busy
// level: "Call VDL.Director('" + context + "', '" + command with every ' as \' and every
// hyphen that ends a line as \- (so that the command arrives with its line marks) + "')". The
// context is "LOCAL" in the general mode; otherwise an empty one is the browser's selected
// context. Shows 7412 and returns false when the command did not go through; the log is
// never shown here.
bool RunDirector(const QString& context, const QString& command);
// The command as the Director call's quoted argument, as RunDirector writes it.
QString DirectorArgument(const QString& command);

// Sends "fetch " + query and returns the value typed by its value type: Boolean as a short
// (1 = true), Long and Date as an int, Single as a float, Double as a double, String and ID
// as a QString; NA gives the cleared value of its type. Invalid (Empty) when the fetch did
// not go through or the value has no type. The fetch is not wrapped, so the query goes out
// as it is whatever the context (callers quote its literals with QuoteLiteral).
QVariant FetchValue(const QString& context, const QString& query);

// Assigns a multi-line text (lines separated by CR LF) to a server variable:
// variable + "='" + text + "'" with TAB as five blanks, CR LF as "-" LF, \ as \\ and ' as \',
// and each hyphen that ends a line as \- (so that "units -" keeps its minus).
// Returns whether the assignment went through.
bool AssignServerText(const QString& text, const QString& variable);

// The lines of a server program joined by CR LF (stores the command in g_strCommand).
// Nothing when the command or the reading of its lines failed.
std::optional<QString> LoadProgramText(const QString& programName);

// The current value as text: numbers in the invariant form with a leading blank when not
// negative (" 5", "-5", " 1.5"), texts as they are; invalid for a value without type.
QVariant CurrentValueText();
