#pragma once
// The look of a grid's cells, kept in layers: the sheet (every data cell), one layer per
// column, one per row and one per cell (row 0 and column 0, the headings, have their own
// row and column layer and never take the sheet's). Each attribute set in a layer remembers
// when it was set, and a cell shows, attribute by attribute, the value set last among its
// cell, its row, its column and the sheet, or the attribute's default when none was set.
// So whole columns and rows cost one layer whatever their length, rows added later take
// their column's look, and a later setting always wins over an earlier one.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>

#include "GridTypes.h"

namespace controls {

enum class CellAttr : int {
  Kind,
  TypeText,
  Picture,
  Picture2,
  TypeColour,
  ComboEditable,
  EditLength,
  Locked,
  ForeColour,
  BackColour,
  Align,
  Bold,
  BorderLeft,
  BorderTop,
  BorderRight,
  BorderBottom,
};
inline constexpr int kCellAttrCount = 16;

class GridStyles {
 public:
  using Values = std::array<quint32, kCellAttrCount>;

  GridStyles();

  // Sets one attribute for the range within a sheet of maxCols x maxRows.
  void Set(const GridRange& range, CellAttr attr, quint32 value, int maxCols, int maxRows);
  quint32 Get(int col, int row, CellAttr attr) const;
  Values Effective(int col, int row) const;

  // Texts (captions, item lists, picture keys) are kept once and referred to by number;
  // 0 is the empty text.
  quint32 Intern(const QString& text);
  QString String(quint32 id) const;

  // Row layers and cell layers follow rows inserted and removed.
  void InsertRows(int at, int count);
  void RemoveRows(int at, int count);
  // Layers beyond the sheet's new size are dropped.
  void TruncateRows(int rows);
  void TruncateCols(int cols);

  static quint32 PackBorder(BorderStyle style, int colour);
  static CellBorder UnpackBorder(quint32 value);

 private:
  struct Slot {
    quint32 seq = 0;
    quint32 value = 0;
  };
  using Layer = std::array<Slot, kCellAttrCount>;
  static quint64 Key(int col, int row) { return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col); }
  Layer& ColumnLayer(int col);
  std::array<const Layer*, 4> LayersOf(int col, int row) const;

  quint32 m_seq = 0;
  Layer m_sheet{};
  std::vector<Layer> m_cols;
  std::map<int, Layer> m_rows;
  std::unordered_map<quint64, Layer> m_cells;
  QStringList m_strings;
  QHash<QString, quint32> m_stringIds;
};

}  // namespace controls
