#pragma once
// The program and model editor's work without its window. Each open editor holds a slot of
// g_aEditorSlots (its window's Tag is the slot number); the slot names the object (upper
// case), its database and context, and whether the text changed since it was loaded or
// last saved.
//
// Texts here have CR LF line ends, as the command helpers take them; the window converts
// at its text box, once each way.
//
// Every save goes out as vb.Text = <text> and then Call vdl.SaveObj('<name>') and is judged
// by its reply: a refused save is shown (its log, exclamation icon) and leaves the text
// marked changed; whatever needed the save (an Execute, a close) stops there.
#include <QString>
#include <functional>

class MenuModel;

// The slot's object name, "" for a slot that is not one.
QString EditorObject(int slot);
bool EditorChanged(int slot);
void MarkEditorChanged(int slot, bool changed);

// Whether any editor slot holds the object (upper-cased), in whatever database.
bool IsObjectBeingEdited(const QString& name);
// The window's caption: "Edit " and the name.
QString EditorCaption(const QString& name);

// The statuses a save shows while it runs (strings 5720 and 5721 for Save; 5724 and 5725
// for the save before Execute; none on closing).
struct SaveStatus {
  int running = 0;  // shown with the name and "..."; 0 = none
  int done = 0;
};
// Saves the text as the slot's object, inside one busy level. True when the server took
// it: the slot is then clean.
bool SaveEditorText(int slot, const QString& text, SaveStatus status = {5720, 5721});

// Compiles the text as the slot's object without saving it. The server's messages go to
// showErrors with the temporary names VB.TEMPPRG and VDL.TEMPMODEL replaced by the object's
// name (left in g_Session.strLogText, which the errors window shows); a text that compiles
// gives "Compilation successful!". The changed mark stays as it was.
void CompileEditorText(int slot, const QString& text, const std::function<void()>& showErrors);
// The compile log with the object's name in place of the temporary names.
QString CompileErrorsWithName(const QString& log, const QString& name);

// Where an Execute goes once the text is saved.
struct ExecuteRoutes {
  std::function<void()> runLoader;                        // the run dialog, for g_strCommand
  std::function<void(const QString& command)> commandWindow;  // the command window, preset
};
// Executes the slot's object: a changed text is saved first (a refused save stops here);
// then a program with a loader file (its DLFILE property) goes to the run dialog with its
// name in g_strCommand, a program to the command window as "Call NAME", and a model as its
// bare name. A type that cannot be fetched stops it.
void ExecuteEditor(int slot, const QString& text, const ExecuteRoutes& routes);

// The close request of an editor, whatever closes it: "compile <name>" first, then, for a
// changed text, the question Save changes to NAME before closing? (Yes, No, Cancel). True
// when the window may close: the slot's name is then free and the slot clean. Cancel, and a
// save after Yes that the server refuses, keep the window open and set g_bDialogCancelled,
// so that a caller closing several windows stops.
bool EditorCloseRequest(int slot, const QString& text);
// The unloaded editor's slot is cleared.
void ClearEditorSlot(int slot);

// The main window's toolbar while an editor is active (buttons 0, 1, 2, 3, 6 and 7
// hidden), and once none is (what the application mode shows: buttons 0, 1 and 2, or in
// the financial application's mode only button 2; button 3 hidden).
MenuModel EditorToolbarState(bool editorActive, bool orvMode);
