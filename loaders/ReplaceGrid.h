#pragma once
// The Replace / With / Match case grid of the text data-property dialog and the
// dimension-property dialog: 100 rows of a text to replace, its replacement and whether the
// pair matches case ("True" or "False", a choice in column 3). The labels stand above the
// grid, so its own headings are not shown.
#include "GridCells.h"
#include "TextFieldMapping.h"

inline constexpr int kReplaceGridRows = 100;

// The grid as the dialogs load it.
void BuildReplaceGrid(controls::GridCells& grid);
// Each of the three columns a third of the grid's width (in twips).
void SetupReplaceGrid(controls::GridCells& grid, double widthTwips);
// Rows 1 to 100 in order, as the dialogs hand them over.
std::vector<FieldModifications::Pair> ReplaceGridPairs(const controls::GridCells& grid);
