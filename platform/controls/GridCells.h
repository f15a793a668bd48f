#pragma once
// The cells of a spreadsheet grid, without a window: texts, cell kinds, looks, sizes, the
// active cell and the user's edits. The grid window (Grid.h) shows a GridCells and turns the
// mouse and the keyboard into its User* calls; logic code and tests work on the cells alone.
//
// Addressing: data rows 1..MaxRows and data columns 1..MaxCols; row 0 is the heading row and
// column 0 the heading column (their texts default to the column's letters and the row's
// number until set). Every argument out of range is ignored (getters answer an empty value).
//
// Looks are set for a GridRange (GridTypes.h): a cell, a block, a whole column or row, the
// whole sheet; the setting made last wins. A cell can be typed into when its kind is Edit or
// ComboBox and it is not locked while the sheet is protected (Protect is on at first); heading
// cells never are. Locked cells of a protected sheet are inert: no typing, no ticking, no
// button press.
//
// Changing MaxRows or MaxCols keeps every cell that stays; cells cut off are gone for good
// (growing again gives empty cells). InsertRows and RemoveRows move the rows below, with
// their texts, looks and sizes. SortRows moves only texts.
//
// Notifications. Program calls (SetText, SetActiveCell, ...) raise only onChanged and
// onActiveCellMoved, except that a call which takes the edited cell away, moves off it or
// makes it read-only first ends the running edit, keeping what was typed (with its
// onEditMode and onChange). The User* calls stand for the user's actions and raise the
// events the windows answer:
//  - onEditMode(col, row, 1, false) when an edit begins (by the user or by SetEditMode),
//    onEditMode(col, row, 0, changed) when it ends; the cell holds the new text by then.
//  - onChange(col, row): a user's edit changed the cell's text (once, when the edit ends, or
//    when a check box was ticked or unticked by the user).
//  - onLeaveCell(col, row, newCol, newRow, cancel): the user moves the active cell; setting
//    cancel keeps it where it is. Then onLeaveRow(row) and onEnterRow(newRow) when the row
//    changes. A move ends a running edit first.
//  - onButtonClicked(col, row): a button cell pressed or a check box toggled by the user.
// ChangeMade is the sheet's changed flag: cleared when an edit begins and when one is
// cancelled, set by typing that changes the text and by SetChangeMade.
//
// Drawing. SetReDraw(false) holds back onChanged until the matching SetReDraw(true), which
// raises it once when anything changed; pairs nest, so an inner off/on keeps an outer off in
// force. "Keep the drawing state, switch it off, restore it" is one off/on pair
// (GridReDrawPause does it for a scope).
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "GridAxis.h"
#include "GridStyles.h"
#include "GridTexts.h"
#include "GridTypes.h"

namespace controls {

enum class GridScrollBars : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

class GridCells {
 public:
  GridCells();
  GridCells(const GridCells&) = delete;
  GridCells& operator=(const GridCells&) = delete;

  std::function<void()> onChanged;
  std::function<void()> onActiveCellMoved;
  std::function<void(int col, int row)> onChange;
  std::function<void(int col, int row, int mode, bool changeMade)> onEditMode;
  std::function<void(int col, int row, int newCol, int newRow, bool& cancel)> onLeaveCell;
  std::function<void(int row)> onLeaveRow;
  std::function<void(int row)> onEnterRow;
  std::function<void(int col, int row)> onButtonClicked;
  // The text an edit of the cell begins with, in place of the text it shows (a number
  // shown rounded is edited in full). Unset, or answering a null text: the cell's text.
  // Ending the edit unchanged (or cancelling it) puts the shown text back.
  std::function<QString(int col, int row)> editStartText;

  // Size of the sheet (a new sheet has 10 columns and 100 rows).
  int MaxRows() const { return m_rows.Count(); }
  void SetMaxRows(int rows);
  int MaxCols() const { return m_cols.Count(); }
  void SetMaxCols(int cols);
  // `count` empty rows before `row` (1..MaxRows + 1); MaxRows grows by count.
  void InsertRows(int row, int count = 1);
  // Removes rows row..row + count - 1; MaxRows shrinks by as many.
  void RemoveRows(int row, int count = 1);

  // Texts. A check box's text is "1" when ticked and "0" (or empty) when not.
  QString Text(int col, int row) const;
  void SetText(int col, int row, const QString& text);
  void ClearText(const GridRange& range);
  bool Checked(int col, int row) const;
  // Sorts rows row1..row2 by the keys in turn (texts compared without regard to case; rows
  // that compare equal keep their order), moving the texts of columns col1..col2. Keys
  // outside col1..col2 are ignored.
  void SortRows(int col1, int row1, int col2, int row2, const std::vector<SortKey>& keys);

  // Cell kinds and looks.
  void SetKind(const GridRange& range, CellKind kind);
  void SetButton(const GridRange& range, const QString& caption, const QString& picture = QString(),
                 int colour = kDefaultColour);
  // `items` separated by TAB characters; `editable`: typed text is kept, else only an item
  // of the list can be chosen.
  void SetComboBox(const GridRange& range, const QString& items, bool editable);
  // Picture keys for the unticked and the ticked state ("" = the view's own box).
  void SetCheckBox(const GridRange& range, const QString& unticked = QString(), const QString& ticked = QString());
  // The most characters the user can type (0 = no limit); program texts are not cut.
  void SetEditLength(const GridRange& range, int length);
  void SetLocked(const GridRange& range, bool locked);
  bool Protect() const { return m_protect; }
  void SetProtect(bool on);
  void SetForeColor(const GridRange& range, int colour);
  void SetBackColor(const GridRange& range, int colour);
  void SetAlignment(const GridRange& range, CellAlign align);
  void SetFontBold(const GridRange& range, bool bold);
  // `sides`: BorderSide flags; the other sides keep their borders.
  void SetBorder(const GridRange& range, unsigned sides, BorderStyle style, int colour = 0);

  CellKind Kind(int col, int row) const;
  bool Locked(int col, int row) const;
  CellLook Look(int col, int row) const;
  bool IsEditable(int col, int row) const;
  // The items of a combo box cell.
  QStringList ComboItems(int col, int row) const;

  // Column widths in characters (the width of a digit in the grid's font), row heights in
  // points. Index -1 sets every data column or row; 0 is the heading.
  double ColWidth(int col) const { return m_cols.Size(col); }
  void SetColWidth(int col, double width);
  double RowHeight(int row) const { return m_rows.Size(row); }
  void SetRowHeight(int row, double height);
  bool ColHidden(int col) const { return m_cols.Hidden(col); }
  void SetColHidden(int col, bool hidden);
  bool RowHidden(int row) const { return m_rows.Hidden(row); }
  void SetRowHidden(int row, bool hidden);
  int ColsFrozen() const { return m_cols.Frozen(); }
  void SetColsFrozen(int cols);
  int RowsFrozen() const { return m_rows.Frozen(); }
  void SetRowsFrozen(int rows);
  const GridAxis& RowAxis() const { return m_rows; }
  const GridAxis& ColAxis() const { return m_cols; }

  // Twips conversions. The window tells the digit width of its font.
  double ColWidthToTwips(double width) const { return width * m_digitTwips; }
  double TwipsToColWidth(double twips) const { return m_digitTwips > 0 ? twips / m_digitTwips : 0.0; }
  static double RowHeightToTwips(double height) { return height * 20.0; }
  static double TwipsToRowHeight(double twips) { return twips / 20.0; }
  double DigitWidthTwips() const { return m_digitTwips; }
  void SetDigitWidthTwips(double twips);

  GridScrollBars ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(GridScrollBars bars);
  // The number of rows the window means to show (kept as set; it draws nothing by itself).
  int VisibleRows() const { return m_visibleRows; }
  void SetVisibleRows(int rows) { m_visibleRows = std::max(0, rows); }

  // Block selection by the user (on at first). Switching it off clears the selection.
  bool AllowBlockSelection() const { return m_allowBlocks; }
  void SetAllowBlockSelection(bool on);
  // The selected block (col1 <= col2, row1 <= row2), or none.
  bool HasSelection() const { return m_hasSelection; }
  GridRange Selection() const { return m_selection; }
  void SetSelection(int col1, int row1, int col2, int row2);
  void ClearSelection();

  // The active cell (1, 1 at first); the program moves it without events.
  int ActiveCol() const { return m_activeCol; }
  int ActiveRow() const { return m_activeRow; }
  void SetActiveCell(int col, int row);

  // Edit mode of the active cell. SetEditMode(true) begins an edit when the active cell can
  // be typed into; SetEditMode(false) ends the edit, keeping what was typed.
  bool EditMode() const { return m_editing; }
  void SetEditMode(bool on);
  bool ChangeMade() const { return m_changeMade; }
  void SetChangeMade(bool changed) { m_changeMade = changed; }
  // The text being typed.
  QString EditText() const { return m_editText; }

  // The user's actions.
  bool UserMoveTo(int col, int row);
  // Begins an edit of the active cell with its text, or with `typed` in its place.
  bool UserBeginEdit();
  bool UserBeginEdit(const QString& typed);
  // The edit's text now (cut to the edit length; a fixed list takes only its items).
  void UserEditText(const QString& text);
  // Ends the edit: keep = take the typed text, else put the old text back.
  void UserEndEdit(bool keep);
  bool UserToggleCheck(int col, int row);
  bool UserPressButton(int col, int row);

  bool ReDraw() const { return m_redrawOff == 0; }
  void SetReDraw(bool on);
  // Drawing is off and the cells changed since it went off: a window shows nothing new yet.
  bool HoldsChanges() const { return m_redrawOff > 0 && m_revision != m_offRevision; }
  // Bumped on every change; LayoutRevision on changes of sizes, counts and hidden marks.
  quint64 Revision() const { return m_revision; }
  quint64 LayoutRevision() const { return m_layoutRevision; }

 private:
  bool InSheet(int col, int row) const;
  bool InData(int col, int row) const;
  void Changed();
  void LayoutChanged();
  void SetAttr(const GridRange& range, CellAttr attr, quint32 value);
  void BeginEdit(const QString* typed);
  void EndEdit(bool keep);
  void ClampActive();

  GridTexts m_texts;
  GridStyles m_styles;
  GridAxis m_rows;
  GridAxis m_cols;
  // Heading texts set by the program, by column (0: the corner) and by row; few are set.
  std::map<int, QString> m_colHeadings;
  std::map<int, QString> m_rowHeadings;
  bool m_protect = true;
  double m_digitTwips = 105.0;
  GridScrollBars m_scrollBars = GridScrollBars::Both;
  int m_visibleRows = 0;
  bool m_allowBlocks = true;
  bool m_hasSelection = false;
  GridRange m_selection;
  int m_activeCol = 1;
  int m_activeRow = 1;
  bool m_editing = false;
  int m_editCol = 0;
  int m_editRow = 0;
  QString m_editOriginal;
  QString m_editStart;  // the text the edit began with
  QString m_editText;
  bool m_changeMade = false;
  int m_redrawOff = 0;
  bool m_pendingChange = false;
  quint64 m_offRevision = 0;
  quint64 m_revision = 0;
  quint64 m_layoutRevision = 0;
};

// Drawing off for a scope: the grid repaints once when the outermost pause ends.
class GridReDrawPause {
 public:
  explicit GridReDrawPause(GridCells& cells) : m_cells(cells) { m_cells.SetReDraw(false); }
  ~GridReDrawPause() { m_cells.SetReDraw(true); }
  GridReDrawPause(const GridReDrawPause&) = delete;
  GridReDrawPause& operator=(const GridReDrawPause&) = delete;

 private:
  GridCells& m_cells;
};

}  // namespace controls
