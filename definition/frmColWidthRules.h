#pragma once
// The work of the column-width dialog frmColWidth without its window: the two boxes filled
// from the open data table's slot (widths in characters), the OK rule, and OK's change of
// the slot and the table's formatting. Cancel and the close box change nothing.
#include <QString>
#include <optional>

namespace dfn {

class DfnForm;

// The most digits a width box takes: no column is wider than 999 characters.
inline constexpr int kColumnWidthDigits = 3;

struct ColumnWidths {
  int slot = -1;
  bool labelEnabled = true;  // an object without dimensions has no label column
  QString label;             // txtColWidth(0)
  QString data;              // txtColWidth(1)

  // OK: a data width, and for an object with dimensions a label width.
  bool OkEnabled() const { return !data.isEmpty() && (!labelEnabled || !label.isEmpty()); }
};

// The widths of the table open in the window (nothing when none is).
std::optional<ColumnWidths> LoadColumnWidths(const DfnForm& form);
// OK: the slot takes the widths and the table is formatted with them (a data width of 0
// shows as 12).
void ApplyColumnWidths(DfnForm& form, const ColumnWidths& widths);

}  // namespace dfn
