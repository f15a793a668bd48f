#pragma once
// The field records of the text loader designer: one TextFieldMapping per row of its
// field grid, telling which object the field loads, where the field lies in the record,
// whether the row starts or continues a series across a dimension, and how the field's
// text is modified and read before it is stored. The grid shows what the user sees; the
// records hold what the user chose, and the loader program is generated from them alone.
//
// A record's column spec belongs to its row: clearing or copying a mapping leaves it.
// The property dialogs hand their answers over as plain values (FieldModifications,
// FieldSpellings); the records keep spellings as the loader's description reads them:
// each spelling with its own backslashes and quotes escaped (\\ and \'), several joined
// by the two characters \n.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

inline constexpr int kReplaceSlots = 101;   // slots 0-100; at most 100 pairs are used
inline constexpr int kMaxReplacePairs = 100;
inline constexpr int kSpellingColumns = 10;

struct TextFieldMapping {
  QString vObject;        // the object loaded from the field, as the browser shows it; "" = not mapped
  QString strColumnSpec;  // "Field <n>" or "Col <s> Width <w>"
  QString strSpacing;     // series start, fixed width: "Sp <n>"
  int bSeriesMember = 0;  // -1: the row belongs to a series (its start included)
  int bSeriesStart = 0;   // -1: the first row of a series
  QString strAcross;      // series start: "ACROSS <dimension> <values>:"
  int vSeriesLength = 0;  // series start: the number of rows of the series
  int bAppend = 0;        // dimensions: -1 appends new values, 0 only matches
  QString strObjectType;  // "DIMENSION", "VARIABLE", "RELATION" or ""
  int iDataMode = 0;      // 0 numeric, 1 Boolean, 2 text
  int iCase = 0;          // 0 unchanged, 1 upper case, 2 lower case
  std::array<QString, kReplaceSlots> astrReplaceFrom;
  std::array<QString, kReplaceSlots> astrReplaceWith;
  std::array<int, kReplaceSlots> abMatchCase{};
  int iReplaceCount = 0;
  int bStrip = 0;
  QString strPrefix;      // written as LSET
  QString strSuffix;      // written as RSET
  int bJoinOrder = 0;     // joined pair: on the second row, -1 = its text comes first
  QString strJoinVar;     // first row of a joined pair: "_joinvar<n>", set by each generation
  QString strNASpell, strYesSpell, strNoSpell, strZeroSpell;
  QString strValueExpr;   // numbers: "Value <op> <operand>" or "<operand> <op> Value"; "" = unchanged

  bool Mapped() const { return !vObject.isEmpty(); }
  bool operator==(const TextFieldMapping&) const = default;
  bool ContinuesSeries() const { return bSeriesMember == -1 && bSeriesStart == 0; }
};

// What the dimension-property and text data-property dialogs hand over: the prefix and
// suffix boxes, the case options, and the Replace / With / Match case grid's rows 1-100 in
// order (a row with an empty Replace cell is skipped).
struct FieldModifications {
  QString prefix, suffix;
  bool upperCase = false, lowerCase = false;
  struct Pair {
    QString replace, with;
    bool matchCase = false;  // the Match case cell reads "True"
  };
  std::vector<Pair> rows;
};

// What the data-property dialogs' spellings grid hands over: up to three rows of up to ten
// cells (row 1 NA, row 2 zero or yes, row 3 no).
struct FieldSpellings {
  std::array<QStringList, 3> rows;
};

// Empties the record's mapping; its column spec stays.
void ClearFieldMapping(TextFieldMapping& record);
// Copies every field but the column spec of `to`.
void CopyFieldMapping(const TextFieldMapping& from, TextFieldMapping& to);
// The dialog's modifications into the record (STRIP is not among them).
void StoreFieldModifications(TextFieldMapping& record, const FieldModifications& dialog);
// The dialog's spellings into the record, by its data mode (which must be set).
void StoreFieldSpellings(TextFieldMapping& record, const FieldSpellings& dialog);
// A text as it stands inside a quoted text of the loader's description: \ as \\, ' as \'.
QString EscapeDescriptionText(const QString& text);
