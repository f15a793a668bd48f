#pragma once
// The two-list picker of dimensions (Available and Selected) with its add and remove
// buttons, for any pair of lists and buttons. The Available list is sorted; Selected keeps
// the order of the moves and holds at most 32 entries.
#include <QString>

namespace dfn {

class DfnForm;
struct ListBox;
struct Control;

inline constexpr int kMaxSelected = 32;

// Add: enabled exactly when an Available entry is picked and Selected holds fewer than 32;
// remove: exactly when a Selected entry is picked.
void EnablePickerButtons(ListBox& available, ListBox& selected, Control& add, Control& remove);
// "ADD" (any case) moves the picked Available entry to the end of Selected; any other
// operation moves the picked Selected entry back to its sorted place in Available. The
// button just used is left disabled (its list has no pick any more).
void MovePickerItem(DfnForm& form, const QString& operation, ListBox& available, ListBox& selected, Control& add,
                    Control& remove);

}  // namespace dfn
