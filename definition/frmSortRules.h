#pragma once
// The rules of frmSort ("Sort Dimension Values"): the sort field, among those the layout
// offers, and the direction, which the spin button toggles. OK keeps them for the values
// tab's next sort; Cancel changes nothing.
#include <QString>
#include <QStringList>

struct SortDialog {
  QStringList fields;  // the field combo's entries
  int fieldIndex = -1; // the entry chosen
  QString direction;   // "Ascending" or "Descending"
};

// The fields offered by a layout (1-4), as g_astrSortFields names them.
QStringList SortFieldsFor(int layout);
SortDialog LoadSort();
// Either arrow of the spin button.
QString ToggledDirection(const QString& shown);
void SortOk(const SortDialog& d);
void SortCancel();
