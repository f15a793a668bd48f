#pragma once
// Paged value lists: an ordered list of one dimension's values that the server builds and
// keeps under a name of its own, shown a window of rows at a time in a grid or a list box
// beside a scroll bar of its own. The client holds one page of g_iMaxFetch rows per list
// (g_aVListCache); a scroll inside that page sends nothing, one outside it fetches one page
// (vdl.GetVList), and only the rows shown are written into the control. The scroll bar's
// range is at most 30,000 positions, mapped in proportion onto a longer list.
//
// The lists live in the slots of g_aVLists (the slot is the list's identity towards the
// caller, written into the tags of its control and scroll bar); the module knows nothing
// of what their columns mean. It reaches its controls through IVListControl, so that the
// page arithmetic runs without a window.
//
// The caller binds its scroll bar's change to ScrollVList (force off) and the keys of its
// control to PageVListByKey where it wants them to page.
#include <QString>
#include <QVector>
#include <array>

// One grid or list box with its scroll bar. Sizes are twips. Setting the scroll bar's value
// raises its change as the control does (which lands in ScrollVList).
class IVListControl {
 public:
  virtual ~IVListControl() = default;
  // The tag of the control and of its scroll bar.
  virtual void SetTags(const QString& tag) = 0;
  virtual int Height() const = 0;
  virtual int Left() const = 0;
  virtual int Width() const = 0;
  virtual void SetWidth(int twips) = 0;

  // A grid: the height of row 1, whether it shows a horizontal scroll bar, the rows it
  // means to show (set, then as it reports them), its row and column counts, its texts,
  // its active cell.
  virtual int RowHeight() const = 0;
  virtual bool HorizontalScrollBar() const = 0;
  virtual void SetVisibleRows(int rows) = 0;
  virtual int VisibleRows() const = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual int ColCount() const = 0;
  virtual void SetText(int col, int row, const QString& text) = 0;
  virtual int ActiveRow() const = 0;
  virtual int ActiveCol() const = 0;
  virtual void SetActiveCell(int col, int row) = 0;

  // A list box: the height of one entry, its entries and the selected one (-1: none).
  virtual int ItemHeight() const = 0;
  virtual void ClearItems() = 0;
  virtual void AddItem(const QString& text) = 0;
  virtual int ListIndex() const = 0;
  virtual void SetListIndex(int index) = 0;

  // The scroll bar (its minimum is 1).
  virtual int Value() const = 0;
  virtual void SetValue(int value) = 0;
  virtual int Max() const = 0;
  virtual void SetMax(int max) = 0;
  virtual void SetSmallChange(int change) = 0;
  virtual void SetLargeChange(int change) = 0;
  virtual bool BarVisible() const = 0;
  virtual void SetBarVisible(bool visible) = 0;
  virtual int BarLeft() const = 0;
  virtual int BarWidth() const = 0;
};

// One cached row: column 1 to column 5.
struct VListItem {
  std::array<QString, 5> columns;
};

extern QVector<QVector<VListItem>> g_aVListCache;  // the page of each slot of g_aVLists
extern bool g_bVListScrolling;                      // ScrollVList is running

// The scroll bar's range never exceeds this many positions.
inline constexpr int kVListMaxPositions = 30000;

// Creates the server list of the dimension's values and a slot for it, and shows its first
// rows. kind "SPREAD" (a grid) or "LISTBOX"; at most 5 columns are read. Answers the slot;
// a creation the server refuses is shown (its log, titled string 8001), and the slot stays
// free.
int CreateVList(const QString& viewKind, const QString& objects, const QString& dimension, IVListControl& control,
                const QString& controlKind, int columns);
// Sets the slot up again for a view kind, objects and column count, forgets its page and
// puts the scroll bar to 1. True when the scroll bar was not at 1 (its change repaints).
bool InitVListSlot(int slot, IVListControl& control, const QString& viewKind, const QString& objects, int columns);
// Shows the rows from the scroll bar's value, fetching a page when they are not cached;
// force repaints (and fetches the cached page again) even when the value has not moved.
void ScrollVList(int slot, IVListControl& control, bool force);
// Up, Down, Page Up, Page Down, Home and End move the scroll bar and the active row.
void PageVListByKey(int keyCode, int slot, IVListControl& control);
// The rows shown and the scroll bar's range, steps and visibility, after lCount changed.
void UpdateVListScrollBar(int slot, IVListControl& control);
// An edited text into column (1-5) of the cached row shown in grid row gridRow.
void WriteVListCell(int slot, int gridRow, int column, const QString& text);
// Deletes the server list and frees the slot.
void KillVList(int slot);

// Internal steps, open for the tests.
void FitVListRows(int slot, IVListControl& control);
int VListThumbPosition(int slot, const IVListControl& control);
void FetchVListPage(int slot, int first);
