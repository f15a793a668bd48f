/*
 * Attributes are stored as plain 32-bit numbers: colours and enums are cast, borders are packed,
 * and texts are replaced by a number from Intern. Set writes a value with a rising sequence number
 * into the sheet, a column, a row or single cells. To read, LayersOf gathers the layers that apply
 * to a cell, and Get or Effective picks the highest number for each attribute. A sequence of 0
 * marks a slot never set, so the default stays. The row and truncate methods keep the stored keys
 * in line with the grid's size.
 */
#include "GridStyles.h"

#include <algorithm>

namespace controls {

namespace {

constexpr quint32 kNoColour = static_cast<quint32>(kDefaultColour);

GridStyles::Values Defaults() {
  // The rest start at zero: empty texts, flags off, no length limit and no border.
  GridStyles::Values v{};
  v[static_cast<int>(CellAttr::Kind)] = static_cast<quint32>(CellKind::Edit);
  v[static_cast<int>(CellAttr::TypeColour)] = kNoColour;
  v[static_cast<int>(CellAttr::ForeColour)] = kNoColour;
  v[static_cast<int>(CellAttr::BackColour)] = kNoColour;
  v[static_cast<int>(CellAttr::Align)] = static_cast<quint32>(CellAlign::Left);
  return v;
}

}  // namespace

// Takes number 0 for the empty text, so the first text given to Intern gets 1.
GridStyles::GridStyles() { m_strings << QString(); }

quint32 GridStyles::PackBorder(BorderStyle style, int colour) {
  if (style == BorderStyle::None) return 0;
  // The style sits in the top byte and the colour is masked so it cannot reach it: style number 2
  // with colour 0x0000FF packs to 0x020000FF.
  return (static_cast<quint32>(style) << 24) | (static_cast<quint32>(colour) & 0xFFFFFFu);
}

CellBorder GridStyles::UnpackBorder(quint32 value) {
  CellBorder b;
  b.style = static_cast<BorderStyle>(value >> 24);
  b.colour = static_cast<int>(value & 0xFFFFFFu);
  return b;
}

// Equal texts share one number. Texts are never removed, so a number stored in any layer stays
// valid.
quint32 GridStyles::Intern(const QString& text) {
  if (text.isEmpty()) return 0;
  auto it = m_stringIds.constFind(text);
  if (it != m_stringIds.constEnd()) return it.value();
  const quint32 id = static_cast<quint32>(m_strings.size());
  m_strings << text;
  m_stringIds.insert(text, id);
  return id;
}

QString GridStyles::String(quint32 id) const {
  // An unknown number reads as the empty text.
  return id < static_cast<quint32>(m_strings.size()) ? m_strings[static_cast<qsizetype>(id)] : QString();
}

// Grows the list up to the column, which may move all column layers: a reference or pointer to one
// holds only until the next growth. The column must not be negative; Set checks that.
GridStyles::Layer& GridStyles::ColumnLayer(int col) {
  if (static_cast<size_t>(col) >= m_cols.size()) m_cols.resize(static_cast<size_t>(col) + 1);
  return m_cols[static_cast<size_t>(col)];
}

void GridStyles::Set(const GridRange& range, CellAttr attr, quint32 value, int maxCols, int maxRows) {
  const int a = static_cast<int>(attr);
  // One number serves the whole call. It is raised before use, so 0 stays free for slots never
  // set.
  const Slot slot{++m_seq, value};
  if (range.everyRow && range.everyCol) {
    m_sheet[a] = slot;
  } else if (range.everyRow) {
    // A column outside the sheet is ignored, and so is a row below.
    if (range.col1 >= 0 && range.col1 <= maxCols) ColumnLayer(range.col1)[a] = slot;
  } else if (range.everyCol) {
    if (range.row1 >= 0 && range.row1 <= maxRows) m_rows[range.row1][a] = slot;
  } else {
    // The corners may come in any order and are clipped to the sheet: columns 5 and -1 with
    // maxCols 3 become 0 to 3.
    const int c1 = std::max(0, std::min(range.col1, range.col2));
    const int c2 = std::min(maxCols, std::max(range.col1, range.col2));
    const int r1 = std::max(0, std::min(range.row1, range.row2));
    const int r2 = std::min(maxRows, std::max(range.row1, range.row2));
    for (int r = r1; r <= r2; ++r) {
      // Every cell gets a layer of its own here, so the cost grows with the area, and rows added
      // later are not covered.
      for (int c = c1; c <= c2; ++c) m_cells[Key(c, r)][a] = slot;
    }
  }
}

// The order of the layers does not decide anything, as one Set writes only one of the layers a
// cell sees and numbers never tie. The pointers lead into the containers and hold only until those
// change.
std::array<const GridStyles::Layer*, 4> GridStyles::LayersOf(int col, int row) const {
  std::array<const Layer*, 4> layers{};
  if (auto it = m_cells.find(Key(col, row)); it != m_cells.end()) layers[0] = &it->second;
  const bool headingRow = row == 0;
  const bool headingCol = col == 0;
  // A heading cell takes its heading row's or column's layer; the corner takes both.
  if (headingRow || !headingCol) {
    if (auto it = m_rows.find(row); it != m_rows.end()) layers[1] = &it->second;
  }
  if (headingCol || !headingRow) {
    if (static_cast<size_t>(col) < m_cols.size()) layers[2] = &m_cols[static_cast<size_t>(col)];
  }
  if (!headingRow && !headingCol) layers[3] = &m_sheet;
  return layers;
}

GridStyles::Values GridStyles::Effective(int col, int row) const {
  Values out = Defaults();
  const auto layers = LayersOf(col, row);
  for (int a = 0; a < kCellAttrCount; ++a) {
    quint32 seq = 0;
    for (const Layer* layer : layers) {
      // If the column's colour was set as number 5 and the row's as number 7, the row's wins; a
      // bold set only on the column still shows.
      if (layer && (*layer)[a].seq > seq) {
        seq = (*layer)[a].seq;
        out[a] = (*layer)[a].value;
      }
    }
  }
  return out;
}

// Follows the same rule as Effective for a single attribute, so a change to one must be made in
// both.
quint32 GridStyles::Get(int col, int row, CellAttr attr) const {
  const int a = static_cast<int>(attr);
  quint32 seq = 0;
  quint32 value = Defaults()[a];
  for (const Layer* layer : LayersOf(col, row)) {
    if (layer && (*layer)[a].seq > seq) {
      seq = (*layer)[a].seq;
      value = (*layer)[a].value;
    }
  }
  return value;
}

void GridStyles::InsertRows(int at, int count) {
  if (count <= 0) return;
  std::map<int, Layer> rows;
  // The map is rebuilt because keys cannot be changed in place. Inserting 2 rows at 3 moves row 3
  // to 5 and leaves row 2; the new rows 3 and 4 have no layers and show their columns' look.
  for (auto& [row, layer] : m_rows) rows.emplace(row >= at ? row + count : row, layer);
  m_rows = std::move(rows);
  std::unordered_map<quint64, Layer> cells;
  cells.reserve(m_cells.size());
  for (auto& [key, layer] : m_cells) {
    // Undoes Key: the row is in the upper 32 bits, the column in the lower.
    const int row = static_cast<int>(key >> 32);
    const int col = static_cast<int>(key & 0xFFFFFFFFu);
    cells.emplace(Key(col, row >= at ? row + count : row), layer);
  }
  m_cells = std::move(cells);
}

void GridStyles::RemoveRows(int at, int count) {
  if (count <= 0) return;
  std::map<int, Layer> rows;
  for (auto& [row, layer] : m_rows) {
    // Removing 2 rows at 3 drops the layers of rows 3 and 4, and row 5 becomes row 3.
    if (row >= at && row < at + count) continue;
    rows.emplace(row >= at ? row - count : row, layer);
  }
  m_rows = std::move(rows);
  std::unordered_map<quint64, Layer> cells;
  cells.reserve(m_cells.size());
  for (auto& [key, layer] : m_cells) {
    const int row = static_cast<int>(key >> 32);
    if (row >= at && row < at + count) continue;
    const int col = static_cast<int>(key & 0xFFFFFFFFu);
    cells.emplace(Key(col, row >= at ? row - count : row), layer);
  }
  m_cells = std::move(cells);
}

void GridStyles::TruncateRows(int rows) {
  // The given row is the last one kept: with 10, layers from row 11 on go.
  m_rows.erase(m_rows.upper_bound(rows), m_rows.end());
  std::erase_if(m_cells, [rows](const auto& entry) { return static_cast<int>(entry.first >> 32) > rows; });
}

void GridStyles::TruncateCols(int cols) {
  // Column 0 counts too, so 5 columns keep six layers. A shorter list is left as it is.
  if (m_cols.size() > static_cast<size_t>(cols) + 1) m_cols.resize(static_cast<size_t>(cols) + 1);
  std::erase_if(m_cells, [cols](const auto& entry) { return static_cast<int>(entry.first & 0xFFFFFFFFu) > cols; });
}

}  // namespace controls
