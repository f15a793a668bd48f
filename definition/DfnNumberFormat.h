#pragma once
// The lists of the Format tab, the currency patterns built from the symbol, and the Format
// tab's box rules that do not send (the marks and sends are the number-format edits' hooks).
#include <QString>
#include <QStringList>

namespace dfn {

class DfnForm;

// The twelve number-format keys in their fixed order.
const QStringList& NumberFormatKeys();

// Decimal digits 0-9, the number patterns, the currency symbols and the separators.
void FillNumberFormatLists(DfnForm& form);
// The positive patterns S1, 1S, +S1, S1+, +1S, 1+S and the negative ones (S1), -S1, S-1,
// S1-, (1S), -1S, 1-S, 1S- for the symbol S ("$" when the box is empty), each list keeping
// the position chosen before (the first entry when none was).
void RebuildCurrencyPatterns(DfnForm& form);
// The server's default format applied to the window, and the patterns rebuilt.
void LoadDefaultNumberFormat(DfnForm& form);
// The keys written and every changed mark cleared.
void ClearNumberFormatMarks(DfnForm& form);
// The Currency frame enabled while Is Currency is ticked, the Number frame while it is not.
void EnableCurrency(DfnForm& form);
// A key marked changed (the mark hook; nothing while the window is being filled).
void MarkNumberFormat(DfnForm& form, const QString& key);
// The Change of the editable boxes: the symbol (5), the thousands (8) and decimal (9) separators.
void FormatBoxChanged(DfnForm& form, int combo);

}  // namespace dfn
