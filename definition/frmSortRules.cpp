/*
 * Translates between the sort state in g_HierState and what the sort dialog shows. The state keeps
 * the field as an index into g_astrSortFields, whereas the dialog uses a position in the shorter
 * list its layout offers; LoadSort converts one way and SortOk the other, by name.
 * g_bDialogCancelled is cleared on loading and set on Cancel.
 */
#include "frmSortRules.h"

#include "AppState.h"
#include "DfnState.h"
#include "ResStrings.h"

QStringList SortFieldsFor(int layout) {
  // One row for each layout, 1 to 4, holding indexes into g_astrSortFields. Layout 3 leaves out
  // field 2, so from there on positions and indexes differ.
  static const std::vector<int> kFields[] = {{0, 1}, {0, 1, 2}, {0, 1, 3, 4}, {0, 1, 2, 3, 4}};
  QStringList out;
  if (layout < 1 || layout > 4) return out;
  for (int i : kFields[layout - 1])
    if (i < g_astrSortFields.size()) out << g_astrSortFields[i];
  return out;
}

SortDialog LoadSort() {
  g_bDialogCancelled = false;
  SortDialog d;
  d.direction = GetResString(g_HierState.strSortOrder == QLatin1String("A") ? 3507 : 3508);
  d.fields = SortFieldsFor(g_HierState.iLayout);
  const int field = g_HierState.iSortField;
  // With layout 3, field 3 is found at position 2. A field the layout does not offer gives -1, no
  // choice.
  if (field >= 0 && field < g_astrSortFields.size()) d.fieldIndex = static_cast<int>(d.fields.indexOf(g_astrSortFields[field]));
  return d;
}

QString ToggledDirection(const QString& shown) {
  return GetResString(shown == GetResString(3507) ? 3508 : 3507);
}

void SortOk(const SortDialog& d) {
  // Keeps the first letter of the shown text, "A" for "Ascending", which LoadSort compares with;
  // the resource texts must therefore start with the right letters.
  g_HierState.strSortOrder = d.direction.left(1);
  const QString chosen = d.fieldIndex >= 0 && d.fieldIndex < d.fields.size() ? d.fields[d.fieldIndex] : QString();
  const int field = static_cast<int>(g_astrSortFields.indexOf(chosen));
  // Without a valid choice the former field stays, though the direction has been stored.
  if (field >= 0) g_HierState.iSortField = field;
}

void SortCancel() { g_bDialogCancelled = true; }
