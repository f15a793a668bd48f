#pragma once
// The field grid of the text loader designer and its table of field records, kept in step:
// grid row 1 holds the column headings, grid row n + 1 is field n and owns record n + 1
// (records 0 and 1 are never used). The object column is the grid's last column: column 3
// in the delimited layout (Field #, Sample Text, Tolvar Object), column 4 in the
// fixed-width one (Field #, Field Columns, Sample Text, Tolvar Object).
//
// Changes that touch several rows hold back the grid's drawing and draw once at the end.
#include <QString>
#include <vector>

#include "GridCells.h"
#include "TextFieldMapping.h"

class FieldLayout {
 public:
  explicit FieldLayout(controls::GridCells& grid) : m_grid(grid) {}

  controls::GridCells& Grid() { return m_grid; }
  const controls::GridCells& Grid() const { return m_grid; }
  bool FixedWidth() const { return m_fixedWidth; }
  void SetFixedWidth(bool fixed) { m_fixedWidth = fixed; }
  int ObjectCol() const { return m_fixedWidth ? 4 : 3; }
  int SampleCol() const { return m_fixedWidth ? 3 : 2; }
  int LastRow() const { return m_grid.MaxRows(); }

  std::vector<TextFieldMapping>& Records() { return m_records; }
  const std::vector<TextFieldMapping>& Records() const { return m_records; }
  TextFieldMapping& Record(int row) { return m_records.at(static_cast<std::size_t>(row)); }
  const TextFieldMapping& Record(int row) const { return m_records.at(static_cast<std::size_t>(row)); }
  // The table made afresh and empty, for rows 0 to lastRow.
  void ResetRecords(int lastRow) { m_records.assign(static_cast<std::size_t>(lastRow + 1), TextFieldMapping{}); }

  void ClearFieldMapping(int row) { ::ClearFieldMapping(Record(row)); }
  void CopyFieldMapping(int from, int to) { ::CopyFieldMapping(Record(from), Record(to)); }
  void StoreFieldModifications(int row, const FieldModifications& dialog) { ::StoreFieldModifications(Record(row), dialog); }
  void StoreFieldSpellings(int row, const FieldSpellings& dialog) { ::StoreFieldSpellings(Record(row), dialog); }
  // The rows from 2 on, other than rowNum, whose object is objName; firstOcc the first.
  int GetDimOccurance(const QString& objName, int rowNum, int& firstOcc) const;

  // Marks the series of vSeriesLength rows from startRow (fewer at the grid's end) as
  // mapping name.
  void MarkSeries(int startRow, const QString& name);
  // Deletes the whole series that holds the active row.
  void DeleteSeries();
  // The grid's KeyDown: every key is swallowed (keyCode set to 0); Delete on a field row
  // empties its mapping (a whole series after the question). True when a mapping was
  // removed: the layout changed.
  bool KeyDown(int& keyCode);
  // The active cell moves to the object column of the next row (not past the last).
  void SelectNextRow(int row);

 private:
  // The row's object cell, and in the fixed-width layout its Field Columns and Sample
  // Text cells and its column spec, emptied.
  void EmptyRowCells(int row);

  controls::GridCells& m_grid;
  std::vector<TextFieldMapping> m_records;
  bool m_fixedWidth = false;
};
