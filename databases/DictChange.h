#pragma once
// Dictionary > Copy, Rename and Delete on the selected object: the server checks and
// carries out each change (vdl.DictCheck, vdl.DictChange), the dialog frmDictChange asks for
// the new name, deletions are confirmed, and the browser is brought up to date in place
// (or its view rebuilt where it cannot be: in the Search Results view).
//
// A change the server did not answer is no change: the command stops with the channel's
// message, the dialog stays open and the browser stays as it is.
#include <QString>

// What the commands put into frmDictChange (its LoadCaptions texts are replaced by these).
struct DictChangeForm {
  QString caption;  // "Copy" or "Rename"
  QString lblFrom;  // "Copy units..."
  QString lblTo;    // "&Enter new object name:"
  QString txtTo;    // "NewObject", all of it selected
  QString tag;      // "COPY" or "RENAME"
};

// The most characters of a new name.
inline constexpr int kMaxObjectNameLength = 16;

void CopySelectedObject();
void RenameSelectedObject();
void DeleteSelectedObject();

// The dialog's OK with its Tag and the typed name: true when the change was made and the
// dialog is to close; false leaves it open (the reason has been shown).
bool DictChangeOk(const QString& tag, const QString& newName);
// Cancel and the close box: g_bDialogCancelled is set and the dialog closes.
void DictChangeCancel();
// OK is enabled while the name box is not empty.
inline bool DictChangeOkEnabled(const QString& newName) { return !newName.isEmpty(); }
// The help context of the dialog: 12 for a copy, 64 otherwise.
int DictChangeHelpContext(const QString& tag);

// Command texts, each value quoted for a Director command.
QString DictCheckCommand(const QString& op, const QString& database, const QString& name);
QString DictChangeCommand(const QString& op, const QString& database, const QString& name,
                          const QString& newName = QString());
