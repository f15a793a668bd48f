#pragma once
// The data-property dialogs' work without the windows: frmDataNum (numbers), frmDataText
// (texts and any other data) and frmDataBool (Booleans) ask how a field's text is read when
// a variable or relation is dropped onto it. All three collect spellings and whether the
// field starts a series of similar fields across one of the object's dimensions; the text
// dialog also the case, blank stripping, replacements, prefix and suffix, the numeric one a
// modification of the value. OK checks the series' values and the modification's operands
// on the server and keeps the dialog open while they do not hold.
#include <QString>
#include <QStringList>

#include "TextFieldMapping.h"
#include "UserInteraction.h"

enum class DataDialogKind { Numeric, Text, Boolean };

// What the drop prepares before a dialog shows.
struct DataDialogSetup {
  DataDialogKind kind = DataDialogKind::Text;
  QString target;          // the object being mapped (g_strLoadTarget)
  QStringList dimensions;  // the object's dimensions, in its order
  bool fixedWidth = false;  // the spacing box shows
  int dropRow = 0;
  int nextMappedRow = 0;  // the first row below the drop row that holds a mapping; 0 for none
};

// What a dialog hands over after OK.
struct DataPropertyValues {
  bool series = false;     // chkSpec
  QString dimension;       // cboSpec(1)
  QString values;          // txtSpec, as typed ('JAN96' to 'DEC96')
  QString spacing;         // cboSpec(2)
  int seriesLength = 0;    // lblAcrossValNum, left by OK's check
  FieldSpellings spellings;
  FieldModifications modifications;  // text
  bool strip = false;                // text
  bool modify = false;               // numbers: optModifs
  QString left, op, right;           // numbers: cboVariable, cboOp, cboValue
};

// The captions and help context of each dialog.
int DataDialogCaptionId(DataDialogKind kind);
int DataDialogHelpContext(DataDialogKind kind);
int DataDialogSpellingRows(DataDialogKind kind);

// UpdateOK: OK is enabled unless the series box is ticked and the dimension or the values
// are empty.
bool DataDialogOkEnabled(bool series, const QString& dimension, const QString& values);

// The fetch that counts a series' values, and the operand check of a modification.
QString TestLimitCommand(const QString& dimension, const QString& values);
// An operand as the server checks it: every "Value" (in any case) replaced by 1.
QString OperandAsChecked(const QString& operand);
QString ParseCommand(const QString& checkedOperand);

// OK's decision: hide the dialog, or show the message and stay open.
struct DataDialogCheck {
  bool accepted = false;
  int seriesLength = 0;
  QString message;
  MsgIcon icon = MsgIcon::Exclamation;
  QString title;
};
// Runs OK's checks on the server: the series' values (when the series box is ticked) and
// then the numeric dialog's operands, right before left.
DataDialogCheck CheckDataDialog(const DataDialogSetup& setup, const DataPropertyValues& values);

// The numeric dialog keeps "Value" on exactly one side of its modification: after one box
// changed, the entry the other box takes.
enum class OtherOperand { Keep, Name, ValueWord };
OtherOperand KeepValueOnOneSide(const QString& changed, const QString& other);
// The record's modification of a number ("" for none).
QString ValueExpression(const DataPropertyValues& values);
