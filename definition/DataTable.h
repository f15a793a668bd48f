#pragma once
// The data table of the definition window's Data tab: the data of a variable, formula or
// relation in the grid ssVT, one dimension across (row 1), one down (column 1), up to four
// page dimensions in the page combos (cboPage 0-3, their labels and frames). The server's
// table program keeps which dimension stands where under the table's slot (the window's
// Tag); the client asks it for each dimension's values and for the chosen page.
//
// Grid layout (rows and columns from 1): row 1 the values across; column 1 from row 3 the
// values down; (1, 2) the name of the dimension down; row 2 the object's name over every
// data column; data cells from row 3 and column 2. A one-dimensional object shows its
// dimension down the rows and one data column; one without dimensions shows one cell.
//
// Each data cell keeps, beside the text it shows ("1,234.57"), the text its editor begins
// with ("1234.5678"), so that an edit works from the value itself.
#include <QString>

namespace dfn {

class DfnForm;
struct Control;

// False while a table's dimension values are being fetched: page fetches do nothing then.
extern bool g_bTableReady;

// Edge positions: 1 across, 2 down, 3 to 6 page dimensions 1 to 4.
inline constexpr int kAcross = 1;
inline constexpr int kDown = 2;
inline constexpr int kFirstPage = 3;
inline constexpr int kLastPage = 6;

// Validates, registers and initialises the table, fetches every dimension's values and the
// first page, formats and shows the grid. A refusal shows its message and opens nothing.
void OpenDataTable(DfnForm& form, const QString& name, const QString& kind);
// One dimension's values into the header row, the label column or a page combo. False
// when the server did not answer with a dimension (its message is shown).
bool FetchDimValues(DfnForm& form, int slot, int position);
// The data of the page chosen in the visible page combos into the data cells.
void FetchTablePage(DfnForm& form, int slot);
// Colours, locks, the hidden header row or column, the column widths, the grid's place.
void FormatDataTable(DfnForm& form, int slot);
// Moves the dimensions at two edge positions between their edges, on the server and in
// the grid; both edges' values are fetched again, then the page. A refused rotation
// leaves the table as it was.
void RotateTable(DfnForm& form, int from, int to);

// The slot in the window's Tag (-1 when it holds none that is open).
int TableSlotOf(const DfnForm& form);
// The text a data cell's edit begins with (null outside the data cells).
QString TableEditText(int col, int row);
// Keeps the text a data cell's edit begins with after a change was written.
void KeepTableEditText(int col, int row, const QString& text);

// The page combo i (0-3) and its label and frame.
Control& PageFrame(DfnForm& form, int i);

// Sets the definition window's hooks of the data table (OpenDataTable, FetchTablePage).
void InstallDataTable();

}  // namespace dfn
