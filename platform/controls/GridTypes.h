#pragma once
// The value types of the spreadsheet grid: cell kinds, alignments, borders, cell ranges,
// sort keys and the look of one cell as the view paints it.
#include <QString>
#include <array>

namespace controls {

// The kinds of cell, numbered as the server's property rows number them (a row's cell
// type goes to the grid as it comes). CellKindFromNumber maps any other number to Edit.
enum class CellKind : int {
  Edit = 1,
  StaticText = 5,
  Button = 7,
  ComboBox = 8,
  CheckBox = 10,
};
CellKind CellKindFromNumber(int number);

enum class CellAlign : int { Left = 0, Right = 1, Center = 2 };

enum class BorderStyle : int { None = 0, Solid = 1 };

// Sides of a cell, for SetBorder.
enum BorderSide : unsigned {
  BorderLeft = 0x1,
  BorderTop = 0x2,
  BorderRight = 0x4,
  BorderBottom = 0x8,
  BorderAll = 0xF,
};

// "No colour set": the view's palette decides.
inline constexpr int kDefaultColour = -1;

// A set of cells that a setter applies to. Cells are addressed from 1; row 0 is the heading
// row and column 0 the heading column.
//  - Cell(c, r) and Block(c1, r1, c2, r2): those cells as they exist now.
//  - Column(c): every data row of column c, also rows added later (Column(0): the heading
//    column). Row(r): every data column of row r (Row(0): the heading row).
//  - All(): every data cell, also rows and columns added later.
// A later setting wins over an earlier one whatever ranges the two were given for.
struct GridRange {
  int col1 = 0;
  int row1 = 0;
  int col2 = 0;
  int row2 = 0;
  bool everyRow = false;
  bool everyCol = false;

  static GridRange Cell(int col, int row) { return {col, row, col, row, false, false}; }
  static GridRange Block(int col1, int row1, int col2, int row2) { return {col1, row1, col2, row2, false, false}; }
  static GridRange Column(int col) { return {col, 0, col, 0, true, false}; }
  static GridRange Row(int row) { return {0, row, 0, row, false, true}; }
  static GridRange All() { return {0, 0, 0, 0, true, true}; }
};

// A cell position; -1 for none (a point outside the cells).
struct GridCell {
  int col = -1;
  int row = -1;
  bool operator==(const GridCell&) const = default;
};

enum class SortOrder : int { Ascending = 0, Descending = 1 };
struct SortKey {
  int col = 1;
  SortOrder order = SortOrder::Ascending;
};

// One side of a cell border.
struct CellBorder {
  BorderStyle style = BorderStyle::None;
  int colour = 0;
};

// Everything the view needs to paint a cell.
struct CellLook {
  QString text;
  CellKind kind = CellKind::Edit;
  // The button's caption, or the combo box's items separated by TAB characters.
  QString typeText;
  // Picture keys (the view maps keys to pictures): the button's picture; the check box's
  // pictures for unticked (picture) and ticked (picture2).
  QString picture;
  QString picture2;
  int typeColour = kDefaultColour;  // the button's face colour
  bool comboEditable = false;
  int editLength = 0;  // 0 = no limit
  bool locked = false;
  int foreColour = kDefaultColour;  // colours as 0x00BBGGRR
  int backColour = kDefaultColour;
  CellAlign align = CellAlign::Left;
  bool bold = false;
  std::array<CellBorder, 4> borders{};  // left, top, right, bottom
  bool heading = false;
};

}  // namespace controls
