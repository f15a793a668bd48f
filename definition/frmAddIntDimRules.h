#pragma once
// The rules of frmAddIntDim ("Add Integer Dimension Values"): a number of values to add to
// an integer dimension, digits only and without a leading zero. OK closes the dialog once
// the values are added; a refusal is shown and the dialog stays open.
#include <QString>

#include "KeyFilters.h"

void LoadAddIntDim();
// A key typed into the box that holds `text`.
KeyFilterResult AddIntDimKey(const QString& text, int key);
bool AddIntDimOkEnabled(const QString& text);
// OK: true when the values were added (the dialog closes).
bool AddIntDimOk(const QString& text);
QString AddIntDimCommand(const QString& dimension, const QString& count);
