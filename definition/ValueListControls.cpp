/*
 * Carries the list code's paging calls to the two lists of the values tab and their scroll bars.
 * The shared base answers size questions from the list control and position questions from its
 * bar, and the two derived classes add the grid's rows or the picker's items. Thumb moves and
 * changes to the picker go through the form, while plain bar properties such as the step sizes are
 * written straight to the control's fields. Heights and widths are in twips, so the grid's own row
 * height is converted on the way out.
 */
#include "ValueListControls.h"

#include <algorithm>
#include <cmath>

#include "DfnControls.h"

namespace dfn {

namespace {

// An entry's height when the window has not told it: a line of the window's font.
constexpr int kDefaultItemTwips = 240;

}  // namespace

// List and bar get the same tag, so either one leads to the same text.
void ScrollBarOf::SetTags(const QString& tag) {
  control_.tag = tag;
  bar_.tag = tag;
}

int ScrollBarOf::Height() const { return control_.height; }
int ScrollBarOf::Left() const { return control_.left; }
int ScrollBarOf::Width() const { return control_.width; }
void ScrollBarOf::SetWidth(int twips) { control_.width = twips; }
int ScrollBarOf::Value() const { return bar_.value; }
// Goes through the form instead of writing bar_.value, as the clamp in SetMax does.
void ScrollBarOf::SetValue(int value) { form_.SetValue(bar_, value); }
int ScrollBarOf::Max() const { return bar_.max; }

// Stores the new end before it moves the thumb, so the form already sees the new range. With min 0
// and the thumb at 40, a new end of 25 moves it to 25; an end below min leaves it at min.
void ScrollBarOf::SetMax(int max) {
  bar_.max = max;
  // A thumb beyond the new end moves to it, as the control's own does.
  if (bar_.value > std::max(bar_.min, max)) form_.SetValue(bar_, std::max(bar_.min, max));
}

void ScrollBarOf::SetSmallChange(int change) { bar_.smallChange = change; }
void ScrollBarOf::SetLargeChange(int change) { bar_.largeChange = change; }
bool ScrollBarOf::BarVisible() const { return bar_.visible; }
void ScrollBarOf::SetBarVisible(bool visible) { bar_.visible = visible; }
int ScrollBarOf::BarLeft() const { return bar_.left; }
int ScrollBarOf::BarWidth() const { return bar_.width; }

// ssHier is looked up twice: as a plain control for the base's geometry and as a grid for its
// cells.
ValueGridList::ValueGridList(DfnForm& form)
    : ScrollBarOf(form, form.Get(QStringLiteral("ssHier")), form.vsbHier(0)), grid_(form.Grid(QStringLiteral("ssHier"))) {}

// Row 1 stands for the height of all rows. The conversion is rounded to the nearest twip, where a
// plain cast would cut the fraction off.
int ValueGridList::RowHeight() const {
  return static_cast<int>(std::lround(controls::GridCells::RowHeightToTwips(grid_.cells.RowHeight(1))));
}

// A grid with just a vertical bar, or with none, answers false.
bool ValueGridList::HorizontalScrollBar() const {
  const controls::GridScrollBars bars = grid_.cells.ScrollBars();
  return bars == controls::GridScrollBars::Horizontal || bars == controls::GridScrollBars::Both;
}

void ValueGridList::SetVisibleRows(int rows) { grid_.cells.SetVisibleRows(rows); }
int ValueGridList::VisibleRows() const { return grid_.cells.VisibleRows(); }
int ValueGridList::RowCount() const { return grid_.cells.MaxRows(); }
void ValueGridList::SetRowCount(int rows) { grid_.cells.SetMaxRows(rows); }
int ValueGridList::ColCount() const { return grid_.cells.MaxCols(); }
void ValueGridList::SetText(int col, int row, const QString& text) { grid_.cells.SetText(col, row, text); }
int ValueGridList::ActiveRow() const { return grid_.cells.ActiveRow(); }
int ValueGridList::ActiveCol() const { return grid_.cells.ActiveCol(); }
void ValueGridList::SetActiveCell(int col, int row) { grid_.cells.SetActiveCell(col, row); }

ParentPickerList::ParentPickerList(DfnForm& form)
    : ScrollBarOf(form, form.Get(QStringLiteral("lstHier")), form.vsbHier(1)), list_(form.List(QStringLiteral("lstHier"))) {}

// A height of 0 or less counts as not told and gives 240 twips, so the result is above 0 in either
// case.
int ParentPickerList::ItemHeight() const { return list_.itemHeight > 0 ? list_.itemHeight : kDefaultItemTwips; }
void ParentPickerList::ClearItems() { form_.Clear(list_); }
void ParentPickerList::AddItem(const QString& text) { form_.AddItem(list_, text); }
int ParentPickerList::ListIndex() const { return list_.listIndex; }
void ParentPickerList::SetListIndex(int index) { form_.SetListIndex(list_, index); }

}  // namespace dfn
