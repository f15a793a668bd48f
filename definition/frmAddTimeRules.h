#pragma once
// The rules of frmAddTime ("Add Time Dimension Values"): an empty time dimension takes its
// first period; after that the dialog asks for a number of periods to add before the first
// period or after the last one, and shows the dimension's first value. The dialog stays
// open for further adds; g_bDialogCancelled tells the values tab whether anything was added.
#include <QString>
#include <cstdint>

struct AddTimeDialog {
  QString firstPeriod;        // txtAdd(0)
  bool firstEnabled = true;
  bool before = false;        // optAdd(0) chosen (else optAdd(1), after)
  QString periods;            // txtAdd(1), digits only
  bool specEnabled = false;   // the frame, both options and the periods box
  bool addEnabled = false;
  int32_t valueCount = 0;     // the values the dimension has (the grid list's count)
  bool focusPeriods = false;  // the periods box is to take the focus
};

void LoadAddTime(AddTimeDialog& d);
// The Change of either box.
void AddTimeBoxChanged(AddTimeDialog& d, const QString& text);
// Add: sends the periods; a refusal is shown and the dialog stays as it was.
void AddTimePressed(AddTimeDialog& d);
// The command text: the spec quoted for the Director's command, before TRUE or FALSE.
QString AddTimeCommand(const QString& dimension, const QString& spec, bool before);
// The dimension's first value (NA past the end: "").
QString FirstDimensionValue(const QString& dimension);
