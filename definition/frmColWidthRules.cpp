/*
 * Moves column widths between the open table's slot in g_aTableSlots and the dialog's text copy,
 * and reformats the table after a change.
 */
#include "frmColWidthRules.h"

#include "DataTable.h"
#include "DfnControls.h"
#include "SessionTables.h"

namespace dfn {

std::optional<ColumnWidths> LoadColumnWidths(const DfnForm& form) {
  const int slot = TableSlotOf(form);
  if (slot < 0) return std::nullopt;
  const TableSlot& s = g_aTableSlots[slot];
  ColumnWidths w;
  w.slot = slot;
  w.labelEnabled = s.vDimCount != 0;
  if (w.labelEnabled) w.label = s.vLabelWidth.toString();
  w.data = QString::number(s.iDataWidth);
  return w;
}

void ApplyColumnWidths(DfnForm& form, const ColumnWidths& widths) {
  if (widths.slot < 0 || widths.slot >= g_aTableSlots.size() || !widths.OkEnabled()) return;
  TableSlot& s = g_aTableSlots[widths.slot];
  s.vLabelWidth = widths.label;
  // Cutting to three digits keeps the number within int16_t: "1250" would become 125, and 999 is
  // the largest result.
  s.iDataWidth = static_cast<int16_t>(widths.data.left(kColumnWidthDigits).toInt());
  FormatDataTable(form, widths.slot);
}

}  // namespace dfn
