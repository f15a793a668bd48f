#pragma once
// The rules of frmAddVal ("Add Dimension Values"): one value of a text, ID or conjoint
// dimension at a time, with its long and short names where the dimension has label
// variables. The value typed is copied into the name boxes; Uppercase sends it upper-cased.
// The dialog stays open for the next value and asks before it closes on a value typed and
// not added.
#include <QString>

struct AddValDialog {
  QString value;            // txtAdd(0)
  QString longName;         // txtAdd(2)
  QString shortName;        // txtAdd(1)
  bool upcase = true;       // chkUpcase
  bool longEnabled = false;
  bool shortEnabled = false;
  int valueMaxLength = 0;   // 0: no limit
  bool addEnabled = false;
  bool pending = false;     // m_bPending
};

// dataType: the Data Type combo's text; width: the Width box's text.
void LoadAddVal(AddValDialog& d, const QString& dataType, const QString& width);
// The Change of the value box.
void AddValValueChanged(AddValDialog& d, const QString& text);
// Add for the dimension named in the definition window: true when the value was added
// (the boxes are empty again).
bool AddValPressed(AddValDialog& d, const QString& dimension);
// Close and the close box: false when the user chose to finish the value (the dialog
// stays open, the focus to the value box).
bool AddValMayClose(const AddValDialog& d);
// The command text: the value and the short and long names quoted for the Director's
// command, one a line (the continuation marks kept for the Director's own command).
QString AddValCommand(const QString& dimension, const QString& value, const QString& shortName,
                      const QString& longName);
