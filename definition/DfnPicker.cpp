/*
 * Moves one picked entry at a time between two lists and keeps both buttons in step with the picks
 * and the size limit.
 */
#include "DfnPicker.h"

#include "DfnControls.h"

namespace dfn {

void EnablePickerButtons(ListBox& available, ListBox& selected, Control& add, Control& remove) {
  add.enabled = available.listIndex >= 0 && selected.Count() < kMaxSelected;
  remove.enabled = selected.listIndex >= 0;
}

void MovePickerItem(DfnForm& f, const QString& operation, ListBox& available, ListBox& selected, Control& add,
                    Control& remove) {
  const bool adding = operation.toUpper() == QLatin1String("ADD");
  ListBox& from = adding ? available : selected;
  ListBox& to = adding ? selected : available;
  const int picked = from.listIndex;
  // An add to a full Selected list moves nothing, yet onChanged still runs.
  if (picked >= 0 && (!adding || selected.Count() < kMaxSelected)) {
    // A copy, so the entry stays whole while both lists change.
    const ListEntry entry = from.items[picked];
    f.AddItem(to, entry.text, entry.itemData);
    f.RemoveItem(from, from.listIndex);
  }
  if (available.listIndex < 0 && adding) add.enabled = false;
  if (selected.listIndex < 0) remove.enabled = false;
  if (f.onChanged) f.onChanged();
}

}  // namespace dfn
