/*
 * Keeps the cells of the field grid and the field records in step when a series is marked or
 * mappings are deleted. KeyDown is the entry for deletion: it clears a single row itself and hands
 * a row that belongs to a series to DeleteSeries. Both use EmptyRowCells for what the user sees
 * and ClearFieldMapping for the record.
 */
#include "FieldLayout.h"

#include "ResStrings.h"
#include "TextLoaderCommands.h"
#include "UserInteraction.h"

using controls::GridReDrawPause;

namespace {
constexpr int kDeleteKey = 46;
}

int FieldLayout::GetDimOccurance(const QString& objName, int rowNum, int& firstOcc) const {
  return ::GetDimOccurance(m_records, objName, rowNum, firstOcc);
}

// The start record's vSeriesLength must be set beforehand. With startRow 4 and a length of 3, rows
// 4, 5 and 6 become members, and only row 4 is flagged as the start.
void FieldLayout::MarkSeries(int startRow, const QString& name) {
  const int n = Record(startRow).vSeriesLength;
  Record(startRow).bSeriesStart = -1;
  GridReDrawPause pause(m_grid);
  for (int row = startRow; row < startRow + n && row <= LastRow(); ++row) {
    m_grid.SetText(ObjectCol(), row, name + GetResString(7206));
    Record(row).vObject = name;
    Record(row).bSeriesMember = -1;
  }
}

void FieldLayout::EmptyRowCells(int row) {
  m_grid.SetText(ObjectCol(), row, QString());
  if (!m_fixedWidth) return;
  m_grid.SetText(2, row, QString());
  m_grid.SetText(3, row, QString());
  Record(row).strColumnSpec.clear();
}

void FieldLayout::DeleteSeries() {
  GridReDrawPause pause(m_grid);
  int row = m_grid.ActiveRow();
  while (row > 2 && Record(row).bSeriesStart != -1) --row;
  for (;;) {
    ClearFieldMapping(row);
    EmptyRowCells(row);
    ++row;
    // A start flag on the next row means an adjacent series begins there, which must survive
    // although its rows are members too.
    if (row > LastRow() || Record(row).bSeriesMember == 0 || Record(row).bSeriesStart == -1) break;
  }
}

bool FieldLayout::KeyDown(int& keyCode) {
  const int key = keyCode;
  keyCode = 0;
  const int row = m_grid.ActiveRow();
  if (key != kDeleteKey || row < 2 || row > LastRow()) return false;
  GridReDrawPause pause(m_grid);
  if (Record(row).bSeriesMember == -1) {
    if (UI().MessageBox(GetResString(6256), GetResString(6257), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
      return false;
    DeleteSeries();
  } else {
    EmptyRowCells(row);
  }
  Record(row).vObject.clear();
  ClearFieldMapping(row);
  return true;
}

void FieldLayout::SelectNextRow(int row) {
  if (row >= LastRow()) return;
  GridReDrawPause pause(m_grid);
  m_grid.SetActiveCell(ObjectCol(), row + 1);
}
