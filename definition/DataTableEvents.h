#pragma once
// What the user does on an open data table, without the window: dragging a dimension tile
// (the header row, the label column, a page label) onto another edge, choosing a page,
// and editing a data cell, which is written back at once. The window turns its mouse,
// keyboard and drop events into these calls and does what they answer (a beep, a drag
// begun, the popup menu).
//
// Drag sources are told by their Tag: "Table" the grid itself, "3" to "6" a page label,
// "BROWSER" an object dragged from the browser.
#include <QString>

namespace dfn {

class DfnForm;

// The edge of the tile pressed in the grid: 1 the header row, 2 the label column, 0 none.
extern int g_iTileSource;
// A page combo's list was dropped down: its next change fetches the page.
extern bool g_bPageDropDown;

inline constexpr char kTableTag[] = "Table";
inline constexpr char kBrowserTag[] = "BROWSER";

// A press on the grid's cell (col, row); -1 outside the cells, 0 the grid's own heading
// row or column. True: the right button, whose popup menu (mnuPopTable) the window shows.
bool TableMouseDown(bool rightButton, int col, int row);
// A move over the grid with the button held or not: true when a tile drag begins now (the
// window then drags the grid with the tile picture).
bool TableMouseMove();
// The button released, or a drag ended.
void TableMouseUp();

// A drop on the grid's cell from a source of that Tag; true: the drop beeps.
bool TableDropOnGrid(DfnForm& form, const QString& sourceTag, int col, int row);
// A drop on page label i (0-3).
void TableDropOnPageLabel(DfnForm& form, const QString& sourceTag, int label);

// Page combos: the release of a key in one, its list dropped down, its text changed.
void PageComboKeyUp(DfnForm& form);
void PageComboDropDown();
void PageComboChange(DfnForm& form);

// A key pressed on the grid (the grid's key code and shift mask): Ctrl+X and Ctrl+V on a
// data cell begin an edit that counts as changed, so a cut or paste is written back like
// typing. True when such an edit began (the window lets the key on to the editor).
bool TableKeyDown(DfnForm& form, int keyCode, int shift);
// The grid's edit mode: 1 an edit of (col, row) begins, 0 it ends (changed: its text is
// not the one it began with). A changed data cell is written back; a refusal shows the
// server's message and puts the old text back.
void TableEditMode(DfnForm& form, int col, int row, int mode, bool changed);

}  // namespace dfn
