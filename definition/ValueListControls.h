/*
 * Adapts two unlike controls, a grid and a list box, to the one interface the paging code works
 * with. The base class covers what both have, a control with geometry and a scroll bar beside it;
 * each derived class fills in its own half of the remaining calls and gives neutral answers to the
 * other half. The objects hold references into the form, so they must not outlive it.
 */
#pragma once
// The values tab's two paged lists as modVList reaches them: the value grid ssHier with its
// scroll bar vsbHier(0) (slot 0), and the parent picker lstHier with vsbHier(1) (slot 1).
// Each is made for one step over the window's controls and keeps nothing of its own.
#include "modVList.h"

namespace dfn {

class DfnForm;
struct Control;
struct GridControl;
struct ListBox;
struct ScrollBar;

// Both constants index g_aVLists, where each slot also holds the list's count of values. A size
// check against kPickerSlot covers the grid's slot too, since it is the lower one.
inline constexpr int kGridSlot = 0;
inline constexpr int kPickerSlot = 1;

// Height, Left and Width describe the list control, whereas BarLeft, BarWidth, Value and Max
// describe the scroll bar. The row and item calls are left to the derived classes.
class ScrollBarOf : public IVListControl {
 public:
  ScrollBarOf(DfnForm& form, Control& control, ScrollBar& bar) : form_(form), control_(control), bar_(bar) {}
  void SetTags(const QString& tag) override;
  int Height() const override;
  int Left() const override;
  int Width() const override;
  void SetWidth(int twips) override;
  int Value() const override;
  void SetValue(int value) override;
  int Max() const override;
  void SetMax(int max) override;
  void SetSmallChange(int change) override;
  void SetLargeChange(int change) override;
  bool BarVisible() const override;
  void SetBarVisible(bool visible) override;
  int BarLeft() const override;
  int BarWidth() const override;

 protected:
  // Protected because the picker makes its changes through the form as well.
  DfnForm& form_;
  Control& control_;
  ScrollBar& bar_;
};

// The grid half: rows, columns and the active cell are real, and the item calls are stubs that
// report height 0 and index -1 and drop whatever is written.
class ValueGridList final : public ScrollBarOf {
 public:
  explicit ValueGridList(DfnForm& form);
  int RowHeight() const override;
  bool HorizontalScrollBar() const override;
  void SetVisibleRows(int rows) override;
  int VisibleRows() const override;
  int RowCount() const override;
  void SetRowCount(int rows) override;
  int ColCount() const override;
  void SetText(int col, int row, const QString& text) override;
  int ActiveRow() const override;
  int ActiveCol() const override;
  void SetActiveCell(int col, int row) override;
  int ItemHeight() const override { return 0; }
  void ClearItems() override {}
  void AddItem(const QString&) override {}
  int ListIndex() const override { return -1; }
  void SetListIndex(int) override {}

 private:
  // The same ssHier as control_, typed so that its cells can be reached.
  GridControl& grid_;
};

// The picker half: items and the list index are real. Row and column questions answer 0 and their
// setters do nothing, so a caller has to know which slot it holds before it divides by RowHeight.
class ParentPickerList final : public ScrollBarOf {
 public:
  explicit ParentPickerList(DfnForm& form);
  int RowHeight() const override { return 0; }
  bool HorizontalScrollBar() const override { return false; }
  void SetVisibleRows(int) override {}
  int VisibleRows() const override { return 0; }
  int RowCount() const override { return 0; }
  void SetRowCount(int) override {}
  int ColCount() const override { return 0; }
  void SetText(int, int, const QString&) override {}
  int ActiveRow() const override { return 0; }
  int ActiveCol() const override { return 0; }
  void SetActiveCell(int, int) override {}
  int ItemHeight() const override;
  void ClearItems() override;
  void AddItem(const QString& text) override;
  int ListIndex() const override;
  void SetListIndex(int index) override;

 private:
  // The same lstHier as control_, typed for its items and index.
  ListBox& list_;
};

}  // namespace dfn
