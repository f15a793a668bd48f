#pragma once
// The Values tab of an existing dimension: the layout the server chooses for its values
// grid (1 a plain list, 2 a hierarchy, 3 a list with long and short names, 4 a hierarchy
// with names), the hierarchies and their info, the two paged lists (the grid's in slot 0,
// the parent picker's in slot 1), the grid's look, the hierarchy combo and the Add and
// Delete of a hierarchy, and the sort that refreshes the lists. Cell edits and the picker
// are DfnValueEdits.h; adding, deleting, sorting, levels and calculation DfnValueDialogs.h.
//
// A refused hierarchy add or delete is shown and leaves the combo as it was.
#include <QString>

namespace dfn {

class DfnForm;

void ShowDimensionValues(DfnForm& form);
void LoadHierarchySetup(DfnForm& form);
void EnableHierarchyControls(DfnForm& form);
void LoadHierarchyView(DfnForm& form);
void LayoutValueGrid(DfnForm& form);
void PromptRecalcHierarchy(DfnForm& form);
// The Click of cboHier.
void HierarchyChosen(DfnForm& form);
// Add... (cmdDfn(9)) and Delete (cmdDfn(10)) of the Hierarchy Info frame.
void AddHierarchy(DfnForm& form);
void DeleteHierarchy(DfnForm& form);
// Sorts both lists on the server; with refetch sets them up again and repaints them,
// laying the grid out again first with relayout. kind "DIMENSION" (or "PARENT") names the
// lists; any other kind sends empty names (before the lists exist).
void SortAndRefreshValues(DfnForm& form, bool refetch, bool relayout, const QString& kind);

// A Director command of the tab judged by its reply: false, with the log shown under the
// title (string titleId), when the server refused it; false with nothing shown when the
// command did not go through (RunDirector has said so).
bool ServerAccepted(bool ran, int titleId);

// Whether the grid holds a value below its header row.
bool GridHoldsValues(DfnForm& form);

// The hooks of the definition window that the values tab fills (ShowDimensionValues,
// PromptRecalcHierarchy, KillVList and its buttons).
void InstallValuesTab();
// The values tab's events of one opening: the combo, the grid, the picker and the scroll
// bars (called by InstallDfnEvents).
void InstallValuesTabEvents(DfnForm& form);

}  // namespace dfn
