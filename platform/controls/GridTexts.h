#pragma once
// The texts of a grid's data cells (rows and columns from 1), packed into one heap block
// per row: the ends of the row's texts, then their characters, one byte each while every
// character of the row fits in Latin-1 and two bytes each otherwise. A row without texts
// takes no block, and trailing empty columns take no room, so a sheet of short texts costs
// little more than the texts themselves.
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace controls {

class GridTexts {
 public:
  int Rows() const { return static_cast<int>(m_rows.size()); }
  // Rows 1..rows. Rows cut off lose their texts; rows added are empty.
  void SetRows(int rows);
  // Empty rows before `row` (1..Rows() + 1); rows from `row` on move down.
  void Insert(int row, int count);
  // Removes rows row..row + count - 1; the rows below move up.
  void Remove(int row, int count);
  // Drops every text right of column `cols`.
  void TruncateColumns(int cols);

  QString Text(int col, int row) const;
  bool IsEmpty(int col, int row) const;
  void SetText(int col, int row, QStringView text);

  // Moves whole rows: afterwards row first + k holds what row first + order[k] held.
  // `order` is a permutation of 0..order.size() - 1.
  void Reorder(int first, const std::vector<int>& order);

 private:
  using Block = std::unique_ptr<char[]>;
  Block* At(int row);
  const Block* At(int row) const;
  std::vector<Block> m_rows;
};

}  // namespace controls
