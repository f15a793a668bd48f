#pragma once
// The definition window's life: the two ways of opening it (a new object in DEFINE mode,
// an existing one in EDIT mode), its load, activation, tab switch, close and unload. Each
// opening makes a fresh set of controls (DfnControls.h), shows it through the view that
// Hooks().MakeView gives, and returns when the window has closed.
#include <QString>

namespace dfn {

class DfnForm;
class IDfnView;

// kind 0 DIMENSION ... 6 VARIABLE.
void OpenNewDefinition(int kind);
// name as the browser lists it, kind its type. Runs inside the busy level the edit command
// entered and leaves it. A property fetch that fails shows the server's message and opens
// nothing.
void OpenDefinition(const QString& name, const QString& kind);

// The window's events routed to their rules.
void InstallDfnEvents(DfnForm& form);
// The load steps: captions, lists, the default number format in DEFINE mode, the databases.
void LoadDfnForm(DfnForm& form);
// The captions of every control, the window and the tabs from the string table.
void LoadCaptions(DfnForm& form);
// Activation: at the first showing (the number-format marks are cleared then) and on the
// return from one of the window's own dialogs.
void ActivateDfnForm(DfnForm& form, bool firstShowing);
// The Click of the index tab.
void TabSwitch(DfnForm& form);
// The Close button's step: asks in DEFINE mode while input is unsent; unloads the window
// unless the user keeps it. Also the close box's and Escape's step.
void CloseStep(DfnForm& form);
// The unload steps (the view runs them when the window goes).
void UnloadDfnForm(DfnForm& form);

// The window open now and its view (nullptr when none is).
DfnForm* ActiveDfnForm();
IDfnView* ActiveDfnView();

}  // namespace dfn
