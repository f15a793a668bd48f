#pragma once
// The immediate edits of an existing object: in EDIT mode each change of a field is sent at
// once as one command (ApplyPropertyChange), from the leave of a text box, the click of a
// check box and the drill-direction list. Install and Hierarchical install and uninstall
// the object's supporting structures, asking before anything is deleted.
//
// Guards: nothing is sent in DEFINE mode, while the window is being filled or while the
// program is busy (the send itself holds a busy level, so a box ticked again by the send
// sends nothing); m_bRevertingCheck marks a box the program ticks again after the user
// declined an uninstall, m_bUninstalling an uninstall that clears Hierarchical itself.
#include <QString>
#include <QStringList>

namespace dfn {

class DfnForm;
struct Control;

// What the commands of one edit are made of, as the window holds it.
struct EditInputs {
  QString name;       // the Name box, trimmed (the object's name as the window shows it)
  QString database;   // the object's database, trimmed
  QString hierarchy;  // the hierarchy the Values tab shows
  QString text;       // the text box's text
  bool ticked = false;          // the check box's tick
  int drillDirection = 0;       // 0 Up, 1 Down
  bool hierarchical = false;    // for an install: Hierarchical
  bool userVisible = false;     // for an install: User Visible
  QString kind;                 // DIMENSION, FORMULA, RELATION, VARIABLE
};

// The commands of the key (upper case) before the Director's wrapping, in the order they
// are sent: LD, the four labels, EQ (after the equation is in VB.TEXT), HIERDESC, USERDATA,
// INPLACE, HIERDEFAULT, DRILLDIR, INSTALL (ticked: the install and the property fetch that
// follows it; cleared: the uninstall) and HIERARCHY. Texts are quoted for a Director
// command; the LD goes as a quoted literal. Empty for a key that sends nothing.
QStringList EditCommands(const QString& key, const EditInputs& in);

// The edit hooks of the definition window (ApplyPropertyChange, TextBoxLeft and the
// number-format marks, sends and buttons) installed in DfnHooks.
void InstallImmediateEdits();

// Sends the change of one field of the object open in the window.
void ApplyPropertyChange(DfnForm& form, const QString& key);
// The leave of txtDfn(index): the typed text sent when it is a property box.
void TextBoxLeft(DfnForm& form, int index);
// A text typed and not yet sent when the window goes by its close box or Escape, which move
// no focus and so raise no leave: sent first, for the text box that has the focus.
void SendPendingEdit(DfnForm& form, Control* focused);

}  // namespace dfn
