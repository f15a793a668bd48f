/*
 * Packs the texts of grid rows into heap blocks and rewrites a row's block when one of its texts
 * changes. RowView decodes a block for reading, and Text and IsEmpty answer through it. SetText
 * builds a fresh block from the old one plus the new text and then swaps it in; TruncateColumns
 * rebuilds long rows through Text and SetText. Inserting, removing and reordering rows moves the
 * owning pointers and leaves the bytes alone. A null pointer stands for a row without texts.
 */
#include "GridTexts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace controls {

namespace {

// A row's block: quint32 columns, quint32 wide (0 or 1), quint32 end[columns] (in
// characters, counted from the start of the characters), then the characters.
constexpr size_t kHead = 2 * sizeof(quint32);

quint32 Read32(const char* p) {
  quint32 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Write32(char* p, quint32 v) { std::memcpy(p, &v, sizeof v); }

bool IsLatin1(QStringView text) {
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) return false;
  }
  return true;
}

// A read view of one block.
struct RowView {
  const char* block = nullptr;
  quint32 columns = 0;
  bool wide = false;

  // A null block leaves columns at 0, so the range tests in Length, Text and IsWideText answer
  // before anything reads through the pointer.
  explicit RowView(const char* b) : block(b) {
    if (!b) return;
    columns = Read32(b);
    wide = Read32(b + sizeof(quint32)) != 0;
  }
  const char* Chars() const { return block + kHead + columns * sizeof(quint32); }
  quint32 End(quint32 i) const { return Read32(block + kHead + i * sizeof(quint32)); }
  // With ends 3, 3, 7, text 1 starts at 3 and is empty, and text 2 starts at 3 with 4 characters.
  quint32 Start(quint32 i) const { return i == 0 ? 0 : End(i - 1); }
  quint32 Length(quint32 i) const { return i < columns ? End(i) - Start(i) : 0; }
  size_t Unit() const { return wide ? 2 : 1; }

  QString Text(quint32 i) const {
    if (i >= columns) return QString();
    const quint32 start = Start(i);
    const qsizetype length = End(i) - start;
    if (length == 0) return QString();
    const char* p = Chars() + start * Unit();
    if (!wide) return QString::fromLatin1(p, length);
    QString out(length, Qt::Uninitialized);
    std::memcpy(out.data(), p, static_cast<size_t>(length) * 2);
    return out;
  }
  // Whether text i holds a character outside Latin-1.
  bool IsWideText(quint32 i) const {
    if (!wide || i >= columns) return false;
    const char* p = Chars() + Start(i) * 2;
    for (quint32 k = 0; k < Length(i); ++k) {
      char16_t c;
      std::memcpy(&c, p + k * 2, 2);
      if (c > 0xFF) return true;
    }
    return false;
  }
  // Copies text i into `out`, `outWide` characters of two bytes.
  void CopyTo(quint32 i, char* out, bool outWide) const {
    const quint32 length = Length(i);
    if (length == 0) return;
    const char* p = Chars() + Start(i) * Unit();
    if (wide == outWide) {
      std::memcpy(out, p, length * Unit());
    } else if (outWide) {  // widen Latin-1
      for (quint32 k = 0; k < length; ++k) {
        // Plain char may be signed: without the cast 0xE9 could widen to 0xFFE9 instead of 0x00E9.
        const char16_t c = static_cast<unsigned char>(p[k]);
        std::memcpy(out + k * 2, &c, 2);
      }
    } else {  // narrow: every character is known to fit
      for (quint32 k = 0; k < length; ++k) {
        char16_t c;
        std::memcpy(&c, p + k * 2, 2);
        out[k] = static_cast<char>(c);
      }
    }
  }
};

void WriteText(QStringView text, char* out, bool wide) {
  if (wide) {
    std::memcpy(out, text.data(), static_cast<size_t>(text.size()) * 2);
  } else {
    for (qsizetype k = 0; k < text.size(); ++k) out[k] = static_cast<char>(text[k].unicode());
  }
}

}  // namespace

GridTexts::Block* GridTexts::At(int row) {
  if (row < 1 || row > Rows()) return nullptr;
  return &m_rows[static_cast<size_t>(row - 1)];
}

const GridTexts::Block* GridTexts::At(int row) const {
  if (row < 1 || row > Rows()) return nullptr;
  return &m_rows[static_cast<size_t>(row - 1)];
}

void GridTexts::SetRows(int rows) { m_rows.resize(static_cast<size_t>(std::max(0, rows))); }

void GridTexts::Insert(int row, int count) {
  if (count <= 0 || row < 1 || row > Rows() + 1) return;
  // Blocks are unique_ptrs and cannot be copied, so the empty rows are made here and moved in.
  std::vector<Block> fresh(static_cast<size_t>(count));
  m_rows.insert(m_rows.begin() + (row - 1), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
}

void GridTexts::Remove(int row, int count) {
  if (count <= 0 || row < 1 || row > Rows()) return;
  // Doubles as the 0-based end of the erased range: row 3 with count 2 gives 4, which erases
  // indexes 2 and 3.
  const int last = std::min(Rows(), row + count - 1);
  m_rows.erase(m_rows.begin() + (row - 1), m_rows.begin() + last);
}

void GridTexts::TruncateColumns(int cols) {
  if (cols < 0) cols = 0;
  for (int row = 1; row <= Rows(); ++row) {
    const quint32 columns = RowView(At(row)->get()).columns;
    if (columns <= static_cast<quint32>(cols)) continue;
    // The texts are copied out before the reset frees their block. Setting them again also drops
    // empty columns that now trail, and stores the row in one byte per character if its wide texts
    // were cut off.
    std::vector<QString> kept;
    for (int c = 1; c <= cols; ++c) kept.push_back(Text(c, row));
    At(row)->reset();
    for (int c = 1; c <= cols; ++c) SetText(c, row, kept[static_cast<size_t>(c - 1)]);
  }
}

QString GridTexts::Text(int col, int row) const {
  const Block* b = At(row);
  if (!b || col < 1) return QString();
  return RowView(b->get()).Text(static_cast<quint32>(col - 1));
}

bool GridTexts::IsEmpty(int col, int row) const {
  const Block* b = At(row);
  if (!b || col < 1) return true;
  return RowView(b->get()).Length(static_cast<quint32>(col - 1)) == 0;
}

void GridTexts::SetText(int col, int row, QStringView text) {
  Block* b = At(row);
  if (!b || col < 1) return;
  const RowView old(b->get());
  const quint32 index = static_cast<quint32>(col - 1);
  if (text.isEmpty() && old.Length(index) == 0) return;

  // The new row's columns: up to its last non-empty text.
  quint32 columns = std::max(old.columns, text.isEmpty() ? 0u : index + 1);
  // Clearing column 5 of a row whose other text is in column 1 takes columns from 5 down to 1.
  // Length is 0 beyond the old columns, so a gap before a new text counts as empty.
  while (columns > 0) {
    const quint32 last = columns - 1;
    const quint32 length = last == index ? static_cast<quint32>(text.size()) : old.Length(last);
    if (length > 0) break;
    --columns;
  }
  if (columns == 0) {
    b->reset();
    return;
  }
  // The text being replaced is left out of the test, so a row goes back to one byte once its last
  // wide text is gone. CopyTo relies on this when it narrows.
  bool wide = !IsLatin1(text);
  for (quint32 i = 0; !wide && i < columns; ++i) {
    if (i != index && old.IsWideText(i)) wide = true;
  }
  size_t characters = 0;
  for (quint32 i = 0; i < columns; ++i)
    characters += i == index ? static_cast<size_t>(text.size()) : old.Length(i);

  const size_t unit = wide ? 2 : 1;
  // Kept apart from *b until it is filled, since `old` still reads from the old block. Narrow
  // texts "ab", "" and "c" take 8 + 12 + 3 = 23 bytes.
  Block fresh(new char[kHead + columns * sizeof(quint32) + characters * unit]);
  char* p = fresh.get();
  Write32(p, columns);
  Write32(p + sizeof(quint32), wide ? 1 : 0);
  char* chars = p + kHead + columns * sizeof(quint32);
  quint32 end = 0;
  for (quint32 i = 0; i < columns; ++i) {
    char* out = chars + end * unit;
    if (i == index) {
      WriteText(text, out, wide);
      end += static_cast<quint32>(text.size());
    } else {
      old.CopyTo(i, out, wide);
      end += old.Length(i);
    }
    Write32(p + kHead + i * sizeof(quint32), end);
  }
  *b = std::move(fresh);
}

void GridTexts::Reorder(int first, const std::vector<int>& order) {
  if (first < 1 || first - 1 + static_cast<int>(order.size()) > Rows()) return;
  std::vector<Block> moved(order.size());
  // Two passes, because storing straight into m_rows would free blocks not moved yet. With first 2
  // and order {2, 0, 1}, rows 2, 3, 4 receive the former rows 4, 2, 3.
  for (size_t k = 0; k < order.size(); ++k) moved[k] = std::move(m_rows[static_cast<size_t>(first - 1 + order[k])]);
  for (size_t k = 0; k < order.size(); ++k) m_rows[static_cast<size_t>(first - 1) + k] = std::move(moved[k]);
}

}  // namespace controls
