/*
 * Keeps a sheet's texts, styles, headings and two axes in step, and runs the one edit that can be
 * open at a time. A change to the stored cells ends in Changed, which bumps the revision and
 * raises onChanged or holds it back while drawing is off; sizes and counts go through
 * LayoutChanged first. Look settings pass through SetAttr as 32-bit values, and Look turns them
 * back into typed fields. Calls that would leave the running edit without its cell end it before
 * they touch the stores. Handlers run inside these calls, so the order of storing and notifying
 * matters throughout.
 */
#include "GridCells.h"

#include <algorithm>
#include <numeric>

namespace controls {

namespace {

constexpr int kDefaultCols = 10;
constexpr int kDefaultRows = 100;
constexpr double kDefaultColWidth = 9.0;      // characters
constexpr double kHeadingColWidth = 5.0;      // characters
constexpr double kDefaultRowHeight = 12.0;    // points

// Bijective base 26: there is no zero digit, hence the col - 1 in both steps. For 28 the first
// pass gives digit 1 (B) and leaves 27 / 26 = 1, the second gives A, so the result is AB. Column 0
// skips the loop and gives an empty text, which is the default of the corner cell.
QString ColumnLetters(int col) {
  QString letters;
  while (col > 0) {
    const int digit = (col - 1) % 26;
    letters.prepend(QChar(u'A' + digit));
    col = (col - 1) / 26;
  }
  return letters;
}

// upper_bound finds the first key above count, so the heading of entry count itself stays, and so
// does key 0.
void CutHeadings(std::map<int, QString>& headings, int count) { headings.erase(headings.upper_bound(count), headings.end()); }

// Moves the headings from `at` on by `delta` rows; those of removed rows go.
void ShiftHeadings(std::map<int, QString>& headings, int at, int removed, int inserted) {
  // Map keys can't be changed in place, so the shifted headings are gathered in a new map. With at
  // = 3 and removed = 2, rows 3 and 4 are dropped and row 5 becomes 3; with at = 3 and inserted =
  // 2, row 3 becomes 5.
  std::map<int, QString> moved;
  for (auto& [row, text] : headings) {
    if (row >= at && row < at + removed) continue;
    moved.emplace(row < at ? row : row - removed + inserted, std::move(text));
  }
  headings = std::move(moved);
}

}  // namespace

// Goes through the known enumerators instead of casting, so a number that matches none of them
// becomes Edit and not an invalid enum value.
CellKind CellKindFromNumber(int number) {
  switch (number) {
    case static_cast<int>(CellKind::StaticText): return CellKind::StaticText;
    case static_cast<int>(CellKind::Button): return CellKind::Button;
    case static_cast<int>(CellKind::ComboBox): return CellKind::ComboBox;
    case static_cast<int>(CellKind::CheckBox): return CellKind::CheckBox;
    default: return CellKind::Edit;
  }
}

// The row count is held twice, by the row axis and by the text store, and both must be given the
// same number here and wherever it changes. MaxRows and MaxCols read the axes.
GridCells::GridCells()
    : m_rows(kDefaultRowHeight, kDefaultRowHeight), m_cols(kDefaultColWidth, kHeadingColWidth) {
  m_rows.SetCount(kDefaultRows);
  m_cols.SetCount(kDefaultCols);
  m_texts.SetRows(kDefaultRows);
}

bool GridCells::InSheet(int col, int row) const { return col >= 0 && row >= 0 && col <= MaxCols() && row <= MaxRows(); }

bool GridCells::InData(int col, int row) const { return col >= 1 && row >= 1 && col <= MaxCols() && row <= MaxRows(); }

// The revision grows even while drawing is off; that is how HoldsChanges notices a change. Only
// the callback is put off, and m_pendingChange remembers that one is owed, however many changes
// follow.
void GridCells::Changed() {
  ++m_revision;
  if (m_redrawOff > 0) {
    m_pendingChange = true;
    return;
  }
  if (onChanged) onChanged();
}

void GridCells::LayoutChanged() {
  // Bumped before Changed, so that an onChanged handler already sees the new layout revision.
  ++m_layoutRevision;
  Changed();
}

void GridCells::SetReDraw(bool on) {
  if (!on) {
    // Only the outermost off records the revision; an inner one would otherwise hide changes made
    // since drawing first went off.
    if (m_redrawOff++ == 0) m_offRevision = m_revision;
    return;
  }
  // A surplus on is ignored, so the nesting count never falls below zero.
  if (m_redrawOff == 0) return;
  if (--m_redrawOff == 0 && m_pendingChange) {
    // Cleared before the callback, so a change the handler makes in a pause of its own sets the
    // flag afresh.
    m_pendingChange = false;
    if (onChanged) onChanged();
  }
}

// std::clamp needs a lower bound no greater than the upper one, so an empty sheet is treated as
// having size 1. The active cell is then 1, 1 although InData refuses it. A selection is cut by
// setting it again, which clears it if nothing is left.
void GridCells::ClampActive() {
  m_activeCol = std::clamp(m_activeCol, 1, std::max(1, MaxCols()));
  m_activeRow = std::clamp(m_activeRow, 1, std::max(1, MaxRows()));
  if (m_hasSelection) SetSelection(m_selection.col1, m_selection.row1, m_selection.col2, m_selection.row2);
}

// Sheet size and rows.

void GridCells::SetMaxRows(int rows) {
  rows = std::max(0, rows);
  if (rows == MaxRows()) return;
  // Must come before the texts are cut: with row 50 being edited and 40 rows asked for, the typed
  // text is stored and the handlers run while row 50 still exists. An edit in a row that stays
  // goes on.
  if (m_editing && m_editRow > rows) EndEdit(true);
  m_texts.SetRows(rows);
  m_styles.TruncateRows(rows);
  m_rows.SetCount(rows);
  CutHeadings(m_rowHeadings, rows);
  ClampActive();
  LayoutChanged();
}

void GridCells::SetMaxCols(int cols) {
  cols = std::max(0, cols);
  if (cols == MaxCols()) return;
  if (m_editing && m_editCol > cols) EndEdit(true);
  m_texts.TruncateColumns(cols);
  m_styles.TruncateCols(cols);
  m_cols.SetCount(cols);
  CutHeadings(m_colHeadings, cols);
  ClampActive();
  LayoutChanged();
}

void GridCells::InsertRows(int row, int count) {
  if (count <= 0 || row < 1 || row > MaxRows() + 1) return;
  // m_editRow is not moved along with the rows, so an edit can't go on across the shift, wherever
  // it is.
  if (m_editing) EndEdit(true);
  m_texts.Insert(row, count);
  m_styles.InsertRows(row, count);
  m_rows.Insert(row, count);
  ShiftHeadings(m_rowHeadings, row, 0, count);
  // The active cell follows its contents: inserting 2 rows at 3 moves active row 3 to 5, while
  // active row 2 stays.
  if (m_activeRow >= row) m_activeRow += count;
  m_hasSelection = false;
  ClampActive();
  LayoutChanged();
}

void GridCells::RemoveRows(int row, int count) {
  if (count <= 0 || row < 1 || row > MaxRows()) return;
  // Cuts the count to the rows there are: of 100 rows, removing 5 from row 99 removes 2.
  count = std::min(count, MaxRows() - row + 1);
  if (m_editing) EndEdit(true);
  m_texts.Remove(row, count);
  m_styles.RemoveRows(row, count);
  m_rows.Remove(row, count);
  ShiftHeadings(m_rowHeadings, row, count, 0);
  // An active row below the block moves up with its contents. One inside the block keeps its
  // number and so lands on a row that moved up; ClampActive pulls it back when the block was at
  // the end.
  if (m_activeRow >= row + count) m_activeRow -= count;
  m_hasSelection = false;
  ClampActive();
  LayoutChanged();
}

// Texts.

QString GridCells::Text(int col, int row) const {
  if (!InSheet(col, row)) return QString();
  // Row 0 is tested before column 0, here and in SetText, so the corner belongs to m_colHeadings
  // under key 0. A heading set to an empty text is still found in the map and shows empty, not its
  // default letters or number.
  if (row == 0) {
    const auto it = m_colHeadings.find(col);
    return it != m_colHeadings.end() ? it->second : ColumnLetters(col);
  }
  if (col == 0) {
    const auto it = m_rowHeadings.find(row);
    return it != m_rowHeadings.end() ? it->second : QString::number(row);
  }
  return m_texts.Text(col, row);
}

void GridCells::SetText(int col, int row, const QString& text) {
  if (!InSheet(col, row)) return;
  if (row == 0) {
    m_colHeadings[col] = text;
  } else if (col == 0) {
    m_rowHeadings[row] = text;
  } else {
    m_texts.SetText(col, row, text);
  }
  Changed();
}

void GridCells::ClearText(const GridRange& range) {
  int c1 = range.col1, c2 = range.col2, r1 = range.row1, r2 = range.row2;
  // A whole row or column means data cells only, so its heading is kept. Headings are reached only
  // by a block that names row or column 0.
  if (range.everyCol) {
    c1 = 1;
    c2 = MaxCols();
  }
  if (range.everyRow) {
    r1 = 1;
    r2 = MaxRows();
  }
  if (c1 > c2) std::swap(c1, c2);
  if (r1 > r2) std::swap(r1, r2);
  c1 = std::max(c1, 0);
  r1 = std::max(r1, 0);
  c2 = std::min(c2, MaxCols());
  r2 = std::min(r2, MaxRows());
  // SetText notifies for each cell; the pause turns that into one onChanged at most.
  GridReDrawPause pause(*this);
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      // Empty data cells are skipped, so clearing an empty area changes no revision. Headings are
      // written regardless, because an empty text must be stored to replace the default one.
      if (r == 0 || c == 0 || !m_texts.IsEmpty(c, r)) SetText(c, r, QString());
    }
  }
}

// toInt gives 0 for a text that is no number, so an empty text or a word counts as unticked, while
// any other whole number, such as 2, counts as ticked.
bool GridCells::Checked(int col, int row) const { return Text(col, row).trimmed().toInt() != 0; }

// Sorts a list of row offsets and then moves the texts to match. Looks, sizes and row headings
// stay where they are. Nothing happens with fewer than two rows or without a key inside the
// columns.
void GridCells::SortRows(int col1, int row1, int col2, int row2, const std::vector<SortKey>& keys) {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  col1 = std::max(col1, 1);
  row1 = std::max(row1, 1);
  col2 = std::min(col2, MaxCols());
  row2 = std::min(row2, MaxRows());
  std::vector<SortKey> valid;
  for (const SortKey& key : keys) {
    if (key.col >= col1 && key.col <= col2) valid.push_back(key);
  }
  if (row2 <= row1 || col2 < col1 || valid.empty()) return;
  // Ended before the keys are read, so that the typed text takes part in the sort.
  if (m_editing) EndEdit(true);

  const int n = row2 - row1 + 1;
  std::vector<std::vector<QString>> keyTexts(valid.size());
  for (size_t k = 0; k < valid.size(); ++k) {
    keyTexts[k].reserve(static_cast<size_t>(n));
    for (int r = row1; r <= row2; ++r) keyTexts[k].push_back(m_texts.Text(valid[k].col, r));
  }
  // order[i] is the offset of the old row that ends up at row1 + i. Texts b, A, a sorted ascending
  // give 1, 2, 0: A and a compare equal and keep their order, and b goes last.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (size_t k = 0; k < valid.size(); ++k) {
      const int cmp = QString::compare(keyTexts[k][static_cast<size_t>(a)], keyTexts[k][static_cast<size_t>(b)],
                                       Qt::CaseInsensitive);
      // Descending tests cmp > 0 instead of negating the ascending result: equal rows must answer
      // false both ways, or the comparison would not be a valid ordering for stable_sort.
      if (cmp != 0) return valid[k].order == SortOrder::Ascending ? cmp < 0 : cmp > 0;
    }
    return false;
  });

  if (col1 == 1 && col2 == MaxCols()) {
    m_texts.Reorder(row1, order);
  } else {
    // The block is copied out first, since writing row1 + i would overwrite texts that a later row
    // still has to take.
    std::vector<std::vector<QString>> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      for (int c = col1; c <= col2; ++c) rows[static_cast<size_t>(i)].push_back(m_texts.Text(c, row1 + i));
    }
    for (int i = 0; i < n; ++i) {
      const auto& from = rows[static_cast<size_t>(order[static_cast<size_t>(i)])];
      for (int c = col1; c <= col2; ++c) m_texts.SetText(c, row1 + i, from[static_cast<size_t>(c - col1)]);
    }
  }
  Changed();
}

// Looks.

void GridCells::SetAttr(const GridRange& range, CellAttr attr, quint32 value) {
  // The sheet's current size goes along so that the style store can resolve ranges over every
  // column or row.
  m_styles.Set(range, attr, value, MaxCols(), MaxRows());
  // The new kind or lock may have made the edited cell read-only. The test comes after the style
  // is set because IsEditable reads it from there.
  if (m_editing && !IsEditable(m_editCol, m_editRow)) EndEdit(true);
  Changed();
}

void GridCells::SetKind(const GridRange& range, CellKind kind) {
  SetAttr(range, CellAttr::Kind, static_cast<quint32>(kind));
}

// The caption shares TypeText with a combo box's items, and the picture shares Picture with a
// check box's unticked state. SetKind alone leaves both, so a button turned into a combo box that
// way offers its caption as an item.
void GridCells::SetButton(const GridRange& range, const QString& caption, const QString& picture, int colour) {
  GridReDrawPause pause(*this);
  SetAttr(range, CellAttr::Kind, static_cast<quint32>(CellKind::Button));
  // Styles hold only numbers, so a text is interned and its number stored; Look gets the text back
  // with String.
  SetAttr(range, CellAttr::TypeText, m_styles.Intern(caption));
  SetAttr(range, CellAttr::Picture, m_styles.Intern(picture));
  SetAttr(range, CellAttr::TypeColour, static_cast<quint32>(colour));
}

void GridCells::SetComboBox(const GridRange& range, const QString& items, bool editable) {
  GridReDrawPause pause(*this);
  SetAttr(range, CellAttr::Kind, static_cast<quint32>(CellKind::ComboBox));
  SetAttr(range, CellAttr::TypeText, m_styles.Intern(items));
  SetAttr(range, CellAttr::ComboEditable, editable ? 1 : 0);
}

void GridCells::SetCheckBox(const GridRange& range, const QString& unticked, const QString& ticked) {
  GridReDrawPause pause(*this);
  SetAttr(range, CellAttr::Kind, static_cast<quint32>(CellKind::CheckBox));
  SetAttr(range, CellAttr::Picture, m_styles.Intern(unticked));
  SetAttr(range, CellAttr::Picture2, m_styles.Intern(ticked));
}

void GridCells::SetEditLength(const GridRange& range, int length) {
  SetAttr(range, CellAttr::EditLength, static_cast<quint32>(std::max(0, length)));
}

void GridCells::SetLocked(const GridRange& range, bool locked) { SetAttr(range, CellAttr::Locked, locked ? 1 : 0); }

void GridCells::SetProtect(bool on) {
  if (m_protect == on) return;
  m_protect = on;
  if (m_editing && !IsEditable(m_editCol, m_editRow)) EndEdit(true);
  Changed();
}

void GridCells::SetForeColor(const GridRange& range, int colour) {
  SetAttr(range, CellAttr::ForeColour, static_cast<quint32>(colour));
}

void GridCells::SetBackColor(const GridRange& range, int colour) {
  SetAttr(range, CellAttr::BackColour, static_cast<quint32>(colour));
}

void GridCells::SetAlignment(const GridRange& range, CellAlign align) {
  SetAttr(range, CellAttr::Align, static_cast<quint32>(align));
}

void GridCells::SetFontBold(const GridRange& range, bool bold) { SetAttr(range, CellAttr::Bold, bold ? 1 : 0); }

void GridCells::SetBorder(const GridRange& range, unsigned sides, BorderStyle style, int colour) {
  GridReDrawPause pause(*this);
  const quint32 packed = GridStyles::PackBorder(style, colour);
  if (sides & BorderLeft) SetAttr(range, CellAttr::BorderLeft, packed);
  if (sides & BorderTop) SetAttr(range, CellAttr::BorderTop, packed);
  if (sides & BorderRight) SetAttr(range, CellAttr::BorderRight, packed);
  if (sides & BorderBottom) SetAttr(range, CellAttr::BorderBottom, packed);
}

// Heading cells have a kind too, and Edit is also the answer outside the sheet, so Kind alone
// doesn't tell whether a cell can be typed into; IsEditable checks that.
CellKind GridCells::Kind(int col, int row) const {
  if (!InSheet(col, row)) return CellKind::Edit;
  return static_cast<CellKind>(m_styles.Get(col, row, CellAttr::Kind));
}

bool GridCells::Locked(int col, int row) const {
  return InSheet(col, row) && m_styles.Get(col, row, CellAttr::Locked) != 0;
}

CellLook GridCells::Look(int col, int row) const {
  CellLook look;
  if (!InSheet(col, row)) return look;
  // Fetches the values of the cell in one go; the enumerators of CellAttr serve as positions in
  // that array.
  const GridStyles::Values v = m_styles.Effective(col, row);
  auto at = [&v](CellAttr a) { return v[static_cast<size_t>(a)]; };
  look.text = Text(col, row);
  look.kind = static_cast<CellKind>(at(CellAttr::Kind));
  look.typeText = m_styles.String(at(CellAttr::TypeText));
  look.picture = m_styles.String(at(CellAttr::Picture));
  look.picture2 = m_styles.String(at(CellAttr::Picture2));
  // Colours were cast from int to quint32 when set; casting back restores negative ones as well.
  look.typeColour = static_cast<int>(at(CellAttr::TypeColour));
  look.comboEditable = at(CellAttr::ComboEditable) != 0;
  look.editLength = static_cast<int>(at(CellAttr::EditLength));
  look.locked = at(CellAttr::Locked) != 0;
  look.foreColour = static_cast<int>(at(CellAttr::ForeColour));
  look.backColour = static_cast<int>(at(CellAttr::BackColour));
  look.align = static_cast<CellAlign>(at(CellAttr::Align));
  look.bold = at(CellAttr::Bold) != 0;
  // The order is left, top, right, bottom; code that draws borders relies on these positions.
  look.borders[0] = GridStyles::UnpackBorder(at(CellAttr::BorderLeft));
  look.borders[1] = GridStyles::UnpackBorder(at(CellAttr::BorderTop));
  look.borders[2] = GridStyles::UnpackBorder(at(CellAttr::BorderRight));
  look.borders[3] = GridStyles::UnpackBorder(at(CellAttr::BorderBottom));
  look.heading = row == 0 || col == 0;
  return look;
}

bool GridCells::IsEditable(int col, int row) const {
  if (!InData(col, row)) return false;
  const CellKind kind = Kind(col, row);
  if (kind != CellKind::Edit && kind != CellKind::ComboBox) return false;
  return !(m_protect && Locked(col, row));
}

QStringList GridCells::ComboItems(int col, int row) const {
  if (!InSheet(col, row)) return {};
  // Empty items are dropped: two TABs in a row give no blank choice, so a fixed list can't be set
  // to an empty text by typing.
  return m_styles.String(m_styles.Get(col, row, CellAttr::TypeText)).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

// Sizes.

void GridCells::SetColWidth(int col, double width) {
  m_cols.SetSize(col, width);
  LayoutChanged();
}

void GridCells::SetRowHeight(int row, double height) {
  m_rows.SetSize(row, height);
  LayoutChanged();
}

void GridCells::SetColHidden(int col, bool hidden) {
  m_cols.SetHidden(col, hidden);
  LayoutChanged();
}

void GridCells::SetRowHidden(int row, bool hidden) {
  m_rows.SetHidden(row, hidden);
  LayoutChanged();
}

void GridCells::SetColsFrozen(int cols) {
  m_cols.SetFrozen(cols);
  LayoutChanged();
}

void GridCells::SetRowsFrozen(int rows) {
  m_rows.SetFrozen(rows);
  LayoutChanged();
}

void GridCells::SetDigitWidthTwips(double twips) {
  // Refusing zero and below keeps the width positive for TwipsToColWidth. Reporting the same width
  // again causes no new layout.
  if (twips <= 0 || twips == m_digitTwips) return;
  m_digitTwips = twips;
  LayoutChanged();
}

void GridCells::SetScrollBars(GridScrollBars bars) {
  if (bars == m_scrollBars) return;
  m_scrollBars = bars;
  LayoutChanged();
}

// Selection and the active cell.

void GridCells::SetAllowBlockSelection(bool on) {
  // SetSelection doesn't consult this flag, so the program can still select a block while it is
  // off.
  m_allowBlocks = on;
  if (!on) ClearSelection();
}

void GridCells::SetSelection(int col1, int row1, int col2, int row2) {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  // Headings can't be selected: columns 0 to 3 become 1 to 3. A block wholly outside the data ends
  // up with its bounds crossed and clears the selection instead.
  col1 = std::max(col1, 1);
  row1 = std::max(row1, 1);
  col2 = std::min(col2, MaxCols());
  row2 = std::min(row2, MaxRows());
  if (col1 > col2 || row1 > row2) {
    ClearSelection();
    return;
  }
  m_selection = GridRange::Block(col1, row1, col2, row2);
  m_hasSelection = true;
  Changed();
}

void GridCells::ClearSelection() {
  if (!m_hasSelection) return;
  m_hasSelection = false;
  Changed();
}

void GridCells::SetActiveCell(int col, int row) {
  if (!InData(col, row)) return;
  // Naming the cell being edited leaves its edit running; any other cell ends it first, so the
  // handlers still see the old active cell.
  if (m_editing && (col != m_editCol || row != m_editRow)) EndEdit(true);
  if (col == m_activeCol && row == m_activeRow) return;
  m_activeCol = col;
  m_activeRow = row;
  Changed();
  if (onActiveCellMoved) onActiveCellMoved();
}

// Edits.

void GridCells::BeginEdit(const QString* typed) {
  if (m_editing || !IsEditable(m_activeCol, m_activeRow)) return;
  m_editing = true;
  m_editCol = m_activeCol;
  m_editRow = m_activeRow;
  // Three texts drive an edit: the original shown by the cell, the start text and the current one.
  // If a cell shows 3.1 and editStartText answers 3.14159, an edit left untouched must not store
  // the longer number, so EndEdit compares with the start text.
  m_editOriginal = Text(m_editCol, m_editRow);
  m_editText = m_editOriginal;
  if (editStartText) {
    const QString start = editStartText(m_editCol, m_editRow);
    // Null means no answer; an empty text that isn't null is taken and starts the edit blank.
    if (!start.isNull()) m_editText = start;
  }
  m_editStart = m_editText;
  m_changeMade = false;
  // Comes after the start text and the flag are set, so that the typed text counts as a change. It
  // passes the same checks as later typing, and a refused text leaves the start text in place.
  if (typed) UserEditText(*typed);
  Changed();
  if (onEditMode) onEditMode(m_editCol, m_editRow, 1, false);
}

void GridCells::EndEdit(bool keep) {
  if (!m_editing) return;
  // Copied because the handlers below may begin another edit, which would overwrite the members.
  const int col = m_editCol;
  const int row = m_editRow;
  // An untouched edit falls back to the original, so changed is false. It is also false when the
  // user typed exactly what the cell showed.
  const QString text = keep && m_editText != m_editStart ? m_editText : m_editOriginal;
  const bool changed = keep && text != m_editOriginal;
  // Cleared before any callback, so a handler that ends the edit again finds none running. The
  // text is stored before them too, for handlers that read the cell.
  m_editing = false;
  if (!keep) m_changeMade = false;
  if (changed) m_texts.SetText(col, row, text);
  Changed();
  if (onEditMode) onEditMode(col, row, 0, changed);
  if (changed && onChange) onChange(col, row);
}

void GridCells::SetEditMode(bool on) {
  if (on) {
    BeginEdit(nullptr);
  } else {
    EndEdit(true);
  }
}

// The answer tells whether an edit is running now, so it is also true when one was already open;
// BeginEdit then does nothing and a typed text is not used.
bool GridCells::UserBeginEdit() {
  BeginEdit(nullptr);
  return m_editing;
}

bool GridCells::UserBeginEdit(const QString& typed) {
  BeginEdit(&typed);
  return m_editing;
}

void GridCells::UserEditText(const QString& text) {
  if (!m_editing) return;
  QString t = text;
  const CellLook look = Look(m_editCol, m_editRow);
  // A fixed list takes only a text equal to one of its items, including case; anything else leaves
  // the edit as it was.
  if (look.kind == CellKind::ComboBox && !look.comboEditable &&
      !ComboItems(m_editCol, m_editRow).contains(t))
    return;
  // Cut before the comparison below: with a limit of 3 and abc in the edit, typing abcd gives abc
  // again and doesn't set the changed flag.
  if (look.editLength > 0 && t.size() > look.editLength) t.truncate(look.editLength);
  if (t == m_editText) return;
  m_editText = t;
  m_changeMade = true;
}

void GridCells::UserEndEdit(bool keep) { EndEdit(keep); }

// Returns whether the active cell is at the target, so a move to the cell it is already on answers
// true without leave or enter events.
bool GridCells::UserMoveTo(int col, int row) {
  if (!InData(col, row)) return false;
  // Ended first, so onLeaveCell finds the new text in the cell. A cancelled move doesn't reopen
  // the edit.
  if (m_editing) EndEdit(true);
  if (col == m_activeCol && row == m_activeRow) return true;
  const int oldCol = m_activeCol;
  const int oldRow = m_activeRow;
  bool cancel = false;
  if (onLeaveCell) onLeaveCell(oldCol, oldRow, col, row, cancel);
  // The handler may have changed the sheet.
  if (cancel || !InData(col, row)) return false;
  const bool rowChanged = oldRow != row;
  // Raised while ActiveRow still names the old row; onEnterRow comes after the move and sees the
  // new one.
  if (rowChanged && onLeaveRow) onLeaveRow(oldRow);
  m_activeCol = col;
  m_activeRow = row;
  Changed();
  if (onActiveCellMoved) onActiveCellMoved();
  if (rowChanged && onEnterRow) onEnterRow(row);
  return true;
}

bool GridCells::UserToggleCheck(int col, int row) {
  if (!InData(col, row) || Kind(col, row) != CellKind::CheckBox) return false;
  if (m_protect && Locked(col, row)) return false;
  // Writes to the text store directly so that Changed runs once, below; InData has already ruled
  // out headings. An empty or 0 text becomes 1, and a ticked one becomes 0.
  m_texts.SetText(col, row, Checked(col, row) ? QStringLiteral("0") : QStringLiteral("1"));
  Changed();
  if (onChange) onChange(col, row);
  if (onButtonClicked) onButtonClicked(col, row);
  return true;
}

// A press changes nothing in the sheet, so there is no Changed here; true means the press was
// accepted, even when no handler is set.
bool GridCells::UserPressButton(int col, int row) {
  if (!InData(col, row) || Kind(col, row) != CellKind::Button) return false;
  if (m_protect && Locked(col, row)) return false;
  if (onButtonClicked) onButtonClicked(col, row);
  return true;
}

}  // namespace controls
