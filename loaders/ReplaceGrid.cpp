/*
 * Builds the three-column replacement grid, fits its columns to a given width and reads its rows
 * back as pairs. BuildReplaceGrid must come first, since it creates the rows and columns the
 * others work on.
 */
#include "ReplaceGrid.h"

using controls::GridRange;

void BuildReplaceGrid(controls::GridCells& grid) {
  controls::GridReDrawPause pause(grid);
  grid.SetMaxCols(3);
  grid.SetMaxRows(kReplaceGridRows);
  grid.SetRowHidden(0, true);
  grid.SetColHidden(0, true);
  grid.SetKind(GridRange::Column(1), controls::CellKind::Edit);
  grid.SetKind(GridRange::Column(2), controls::CellKind::Edit);
  grid.SetComboBox(GridRange::Column(3), QStringLiteral("True\tFalse"), false);
  grid.SetActiveCell(1, 1);
}

void SetupReplaceGrid(controls::GridCells& grid, double widthTwips) {
  if (widthTwips <= 0 || grid.DigitWidthTwips() <= 0) return;
  for (int col = 1; col <= 3; ++col) grid.SetColWidth(col, grid.TwipsToColWidth(widthTwips / 3));
}

std::vector<FieldModifications::Pair> ReplaceGridPairs(const controls::GridCells& grid) {
  std::vector<FieldModifications::Pair> out;
  // Blank rows are handed over too, so row n is always element n - 1; StoreFieldModifications
  // drops those without a text to replace.
  for (int row = 1; row <= kReplaceGridRows && row <= grid.MaxRows(); ++row)
    out.push_back({grid.Text(1, row), grid.Text(2, row), grid.Text(3, row) == QLatin1String("True")});
  return out;
}
