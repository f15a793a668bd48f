#pragma once
// The dimension-property dialog's work without the window. The dialog asks how a field that
// loads a dimension is treated: whether values the dimension lacks are added to it (APPEND)
// or only existing ones matched (MATCH); for text dimensions how the field's text is
// modified; for a dimension loaded by two fields in which order their texts are joined.
//
// The window's height decides which of its frames show: at its design height only the
// add-values box and the buttons; the text loader raises it to reveal the modifications
// frame (a text dimension) and below it the joined-fields frame (a second field of one).
// The relational loader shows the dialog as loaded, for the add-values box alone, and keeps
// it between uses, so a later use finds the box as it was left; Cancel puts the dialog back
// as loaded.
#include <QString>

#include "TextFieldMapping.h"

// What the text loader prepares before showing the dialog.
struct AppendOrMatchSetup {
  int mode = 2;         // 0 an INTEGER dimension, 2 any other
  bool joined = false;  // a second field of the dimension: show the join order
  QString upperText, lowerText;  // the two fields' column-2 texts, upper row first
};

// What the dialog hands over after OK.
struct AppendOrMatchValues {
  bool addValues = false;   // chkAddValues: APPEND
  bool lowerFirst = false;  // optOrder 1: the lower row's text comes first
  FieldModifications modifications;
};

// The places the height rule reads, in twips (the window's height includes its frame).
struct AppendOrMatchGeometry {
  int designHeight = 0;
  int modifsTop = 0, modifsHeight = 0;
  int joinTop = 0, joinHeight = 0;
};

int AppendOrMatchHeight(const AppendOrMatchSetup& setup, const AppendOrMatchGeometry& g);
// The caption and help context the text loader gives the dialog.
int AppendOrMatchCaptionId(int mode);
int AppendOrMatchHelpContext(int mode);
// The texts of the join labels: for each order option, the first and the second label.
struct JoinLabels {
  QString field1[2], field2[2];
};
JoinLabels AppendOrMatchJoinLabels(const QString& upperText, const QString& lowerText);
