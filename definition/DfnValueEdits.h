#pragma once
// Editing a dimension's values in the values grid: typing over a value renames it; typing
// into the Parent, Order, Long Name or Short Name cell sets the value's parent in the shown
// hierarchy, its order or its labels; the button beside the Parent cell opens the parent
// picker. Each change is sent when the cell is left, and undone in the grid when the server
// refuses it. Every value typed is quoted for the Director's command; an empty text is NA.
//
// A cell left unchanged sends nothing; an empty new name is refused before anything is
// sent; Enter in the picker with no entry chosen commits nothing; the picker stays open
// while the focus moves between its list and its own scroll bar.
#include <QString>

namespace dfn {

class DfnForm;

void CommitValueCell(DfnForm& form, int col, int row);
void PositionParentPicker(DfnForm& form, int row);
void CommitParentPick(DfnForm& form);
bool SetValueParent(DfnForm& form, const QString& parent);
// The Click of lstHier.
void PickerClicked(DfnForm& form);

// The grid's cell events, its keys and mouse, the picker's keys and focus.
void InstallValueEditEvents(DfnForm& form);

}  // namespace dfn
