/*
 * Shows a window of a long server-held list in a list box or grid, keeping one fetched page per
 * list in memory. CreateVList has the server build the list and fills a slot, and InitVListSlot
 * then sizes the rows and the scroll bar. From there ScrollVList turns each bar position into a
 * top row, fetches a page when the cached one does not cover the shown rows, and paints. The slot
 * number ties a control to its entry in g_aVLists and to its page in g_aVListCache. List
 * positions, page rows and columns count from 1.
 */
#include "modVList.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "KeyCodes.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "TextHelpers.h"
#include "UserInteraction.h"

QVector<QVector<VListItem>> g_aVListCache;
// Set while ScrollVList runs, so that a call brought on by its own SetValue returns at once. One
// flag serves every slot.
bool g_bVListScrolling = false;

namespace {

using controls::kKeyDown;
using controls::kKeyEnd;
using controls::kKeyHome;
using controls::kKeyPageDown;
using controls::kKeyPageUp;
using controls::kKeyUp;
constexpr int kHorizontalBarTwips = 255;
constexpr int kMaxColumns = 5;

// The pointer goes into g_aVLists itself, so it must not be kept across anything that makes the
// table grow.
VListInfo* Slot(int slot) { return slot >= 0 && slot < g_aVLists.size() ? &g_aVLists[slot] : nullptr; }

bool IsGrid(const VListInfo& v) { return v.strControlKind == QLatin1String("SPREAD"); }

// Grows the table and the page on demand, so a valid slot can be indexed up to g_iMaxFetch rows
// even before its first fetch.
QVector<VListItem>& Cache(int slot) {
  while (g_aVListCache.size() < g_aVLists.size()) g_aVListCache.append(QVector<VListItem>());
  QVector<VListItem>& page = g_aVListCache[slot];
  if (page.size() < g_iMaxFetch) page.resize(g_iMaxFetch);
  return page;
}

// A whole number rounded half to even, as the list's arithmetic rounds.
int Round(double x) { return static_cast<int>(std::nearbyint(x)); }

// The last list position a top row may take so that the shown rows stay inside the list.
int32_t LastTop(const VListInfo& v) { return std::max<int32_t>(1, v.lCount - v.iVisibleRows + 1); }

// The rows to show from the top row, bounded by the list's count.
int ShownRows(const VListInfo& v) {
  // With 100 entries, 20 visible rows and top row 95 this gives 6; an empty list gives 0.
  return std::max(0, std::min<int>(v.iVisibleRows, v.lCount - v.lTopIndex + 1));
}

// The first position of the page to fetch so that it holds the rows from the top row t:
// a page centred on t in the middle of the list, the last page near its end, else the first.
int32_t PageStart(const VListInfo& v, int32_t t, int n) {
  const int half = n / 2;
  int32_t start = 1;
  // With n = 100 and 1000 entries, top row 500 starts the page at 450, 980 starts it at 901, and
  // 30 leaves it at 1.
  if (t - half >= 1 && t + half <= v.lCount) start = t - half;
  else if (t - half > 0) start = std::max<int32_t>(v.lCount - n + 1, 1);
  // The shown rows begin with the top row and lie inside the page where the page can hold
  // them all.
  const int32_t last = t + ShownRows(v) - 1;
  // With n = 10, 8 shown rows and t = 50, the centred page 45 to 54 would miss row 57, so the
  // start moves to 48.
  if (start > t || (last - t < n && start + n - 1 < last)) start = std::max<int32_t>(1, std::min(t, last - n + 1));
  return start;
}

// firstRow is the page row that holds the top row. A list box shows only column 1, and is left
// empty for a hierarchy; a grid keeps its header in row 1, so entries begin in grid row 2.
void Paint(VListInfo& v, int slot, IVListControl& control, int firstRow) {
  const QVector<VListItem>& page = Cache(slot);
  const int rows = std::min(ShownRows(v), static_cast<int>(page.size()) - firstRow + 1);
  if (!IsGrid(v)) {
    control.ClearItems();
    if (v.strViewKind == QLatin1String("HIERARCHY")) return;
    for (int r = 0; r < rows; ++r) control.AddItem(page[firstRow - 1 + r].columns[0]);
    return;
  }
  // Blanking everything below the header first keeps old text from remaining under a shorter set
  // of rows.
  for (int row = 2; row <= control.RowCount(); ++row)
    for (int col = 1; col <= control.ColCount(); ++col) control.SetText(col, row, QString());
  const bool hierarchy = v.strViewKind == QLatin1String("HIERARCHY");
  for (int r = 0; r < rows && r + 2 <= control.RowCount(); ++r) {
    const VListItem& item = page[firstRow - 1 + r];
    for (int k = 1; k <= v.iColumns; ++k) {
      // A hierarchy leaves grid column 3 to the parent picker's buttons.
      const int col = hierarchy && k >= 3 ? k + 1 : k;
      control.SetText(col, r + 2, item.columns[k - 1]);
    }
  }
}

}  // namespace

// The slot number comes back even when the server call fails. The dimension is filled in only on
// success, and while it is empty the slot counts as free and ScrollVList ignores it.
int CreateVList(const QString& viewKind, const QString& objects, const QString& dimension, IVListControl& control,
                const QString& controlKind, int columns) {
  int slot = -1;
  // The last entry is left out of the search: with three entries only slots 0 and 1 are tried, and
  // if both are taken slot 2 is used and a fourth entry appended.
  for (int i = 0; i + 1 < g_aVLists.size(); ++i)
    if (g_aVLists[i].strDimension.isEmpty()) {
      slot = i;
      break;
    }
  if (slot < 0) {
    // The last slot is never handed out while it is last: the table grows first.
    slot = std::max(0, static_cast<int>(g_aVLists.size()) - 1);
    g_aVLists.append(VListInfo{});
    while (g_aVListCache.size() < g_aVLists.size()) g_aVListCache.append(QVector<VListItem>(g_iMaxFetch));
  }
  control.SetTags(QString::number(slot));
  UI().ShowStatus(GetResString(8002) + dimension + QStringLiteral("..."));
  const bool ran = RunDirector(QString(), QStringLiteral("Call VDL.CreateVList('") + QuoteNestedString(dimension) +
                                              QStringLiteral("', ") + QString::number(slot) + QStringLiteral(")"));
  if (!ran) {
    UI().ShowStatus(GetResString(8003));
    return slot;
  }
  const QString reply = g_Session.strValue;
  // The reply is the list's name, a comma and its count: "V3,250" gives name V3 and 250 entries. A
  // missing name or an unreadable count is treated as a failure.
  const int comma = reply.indexOf(QLatin1Char(','));
  bool counted = false;
  const double count = comma > 0 ? reply.mid(comma + 1).trimmed().toDouble(&counted) : 0.0;
  if (!g_Session.strLogText.isEmpty() || g_Session.iDataBlocks == 0 || !counted) {
    const QString why = g_Session.strLogText.isEmpty() ? GetResString(8006) + reply : JoinLines(g_Session.strLogText);
    UI().MessageBox(why, GetResString(8001), MsgIcon::Exclamation, MsgButtons::Ok);
    UI().ShowStatus(GetResString(8003));
    return slot;
  }
  // Taken only after the table may have grown, since appending can move the entries.
  VListInfo& v = g_aVLists[slot];
  v.strViewKind = viewKind.toUpper();
  v.strControlKind = controlKind.toUpper();
  v.lControlHeight = control.Height();
  v.strVListName = reply.left(comma);
  v.lCount = static_cast<int32_t>(std::lround(count));
  v.strDimension = dimension;
  // False means the bar already stood at 1, so setting it changed nothing and the first page needs
  // a forced scroll.
  if (!InitVListSlot(slot, control, viewKind, objects, columns)) ScrollVList(slot, control, true);
  UI().ShowStatus(GetResString(8003));
  return slot;
}

// Needs the slot's control kind, height and count set beforehand. Returns whether the bar had to
// move to reach 1.
bool InitVListSlot(int slot, IVListControl& control, const QString& viewKind, const QString& objects, int columns) {
  VListInfo* v = Slot(slot);
  if (!v) return false;
  // Zero marks that no page has been fetched, which makes the next ScrollVList load one.
  v->lCacheStart = 0;
  v->strObjects = objects;
  v->iColumns = std::clamp(columns, 0, kMaxColumns);
  v->strViewKind = viewKind.toUpper();
  if (IsGrid(*v)) {
    const int rowHeight = std::max(1, control.RowHeight());
    const int usable = v->lControlHeight - (control.HorizontalScrollBar() ? kHorizontalBarTwips : 0);
    // One row goes to the header: 3000 usable twips at 300 a row fit 9 entries.
    v->iFitRows = std::max(0, usable / rowHeight - 1);
  }
  const bool wasAtOne = control.Value() == 1;
  UpdateVListScrollBar(slot, control);
  control.SetValue(1);
  return !wasAtOne;
}

void FitVListRows(int slot, IVListControl& control) {
  VListInfo* v = Slot(slot);
  if (!v) return;
  if (!IsGrid(*v)) {
    v->iVisibleRows = control.Height() / std::max(1, control.ItemHeight());
    return;
  }
  v->iVisibleRows = std::min<int32_t>(v->iFitRows, v->lCount);
  control.SetVisibleRows(v->iVisibleRows + 1);
  control.SetRowCount(std::min<int32_t>(control.VisibleRows(), v->lCount + 1));
}

void UpdateVListScrollBar(int slot, IVListControl& control) {
  VListInfo* v = Slot(slot);
  if (!v) return;
  FitVListRows(slot, control);
  const int32_t c = std::min<int32_t>(kVListMaxPositions, v->lCount);
  control.SetSmallChange(1);
  if (v->lCount != 0) {
    // While the count is within kVListMaxPositions, one bar position is one row: 100 entries with
    // 20 visible give e = 20, a maximum of 81, which is also the last top row, and a large change
    // of 20. Longer lists share the positions out in proportion.
    const int e = Round(static_cast<double>(c) / v->lCount * v->iVisibleRows);
    const int max = c - e + 1;
    control.SetMax(max);
    control.SetLargeChange(
        std::max(2, Round(static_cast<double>(max + e - 1) * std::max(v->iVisibleRows, 1) / v->lCount)));
  } else {
    control.SetMax(0);
    control.SetLargeChange(1);
  }
  if (v->strViewKind == QLatin1String("PULLDOWN")) {
    control.SetBarVisible(false);
    return;
  }
  const bool fits = v->iFitRows >= v->lCount;
  // The width changes only together with the bar's visibility, so repeated calls do not widen or
  // narrow the control again.
  if (fits && control.BarVisible()) {
    control.SetBarVisible(false);
    control.SetWidth(control.Width() + control.BarWidth());
  } else if (!fits && !control.BarVisible()) {
    control.SetWidth(control.BarLeft() - control.Left());
    control.SetBarVisible(true);
  }
}

// Scales the top row to the bar: with a maximum of 981, 20 visible rows and 10000 entries, top row
// 5000 gives 500.
int VListThumbPosition(int slot, const IVListControl& control) {
  const VListInfo* v = Slot(slot);
  if (!v || v->lCount == 0) return 1;
  const int max = control.Max();
  const float p = static_cast<float>(max + v->iVisibleRows - 1) / static_cast<float>(v->lCount) *
                  static_cast<float>(v->lTopIndex);
  if (v->lTopIndex == 1) return 1;
  if (control.Value() == max) return max;
  // Positions 1 and max mean the very first and last top row to ScrollVList. Stopping at max - 2,
  // or at 3 near the start, leaves room for a single step that does not jump to the end of the
  // list.
  if (p >= static_cast<float>(max)) return max - 2;
  if (p > 0 && p < 2) return 3;
  return static_cast<int>(std::floor(p));
}

void ScrollVList(int slot, IVListControl& control, bool force) {
  if (g_bVListScrolling) return;
  VListInfo* v = Slot(slot);
  if (!v || v->strDimension.isEmpty()) return;
  // Negative when the bar moved down, hence the subtractions from lTopIndex below.
  const int d = v->iLastScroll - control.Value();
  if (d == 0 && !force) return;
  UI().SetBusy(0);
  UI().ShowStatus(GetResString(8004));
  HourglassGuard hourglass;
  g_bVListScrolling = true;

  const int value = control.Value();
  const int max = control.Max();
  if (value == max) {
    v->lTopIndex = LastTop(*v);
  } else if (value <= 1) {
    v->lTopIndex = 1;
  } else if (d == 1 || d == -1) {
    v->lTopIndex -= d;
  } else {
    // Each position stands for several rows in a long list: 10000 entries over 1000 positions make
    // a move from 500 to 530 advance the top row by 300.
    v->lTopIndex -= Round(static_cast<double>(v->lCount) / std::max(1, max + v->iVisibleRows - 1) * d);
  }
  // The top row stays within the list, whatever the arithmetic gave.
  v->lTopIndex = std::clamp(v->lTopIndex, int32_t{1}, LastTop(*v));
  // A single step moves the top row by one even where a position covers many rows, so the thumb is
  // put back to match. iLastScroll is read afterwards, so the next move is measured from the
  // corrected position.
  if (value != max && value > 1) control.SetValue(VListThumbPosition(slot, control));
  v->iLastScroll = control.Value();

  const int32_t t = v->lTopIndex;
  const int n = g_iMaxFetch;
  int firstRow = 1;
  if (v->lCacheStart == 0) {
    if (v->lCount > 0) FetchVListPage(slot, t);  // an empty list has no page
    v->lCacheStart = t;
  } else if (t >= v->lCacheStart && t + ShownRows(*v) <= v->lCacheStart + n) {
    // A page starting at 450 holds top row 460 in its row 11. The server is asked again only when
    // forced.
    firstRow = t - v->lCacheStart + 1;
    if (force) FetchVListPage(slot, v->lCacheStart);
  } else {
    v->lCacheStart = PageStart(*v, t, n);
    FetchVListPage(slot, v->lCacheStart);
    firstRow = t - v->lCacheStart + 1;
  }
  Paint(*v, slot, control, firstRow);

  g_bVListScrolling = false;
  UI().ShowStatus(GetResString(8005));
  UI().SetBusy(-1);
}

// Moves only the bar and the active row, and fetches or paints nothing itself. Home and End leave
// the active row alone; Up and Down act only at the edge of the shown rows.
void PageVListByKey(int keyCode, int slot, IVListControl& control) {
  VListInfo* v = Slot(slot);
  if (!v) return;
  const bool grid = IsGrid(*v);
  if (!grid && control.ListIndex() == -1) return;
  const int value = control.Value();
  const int max = control.Max();
  const int lastItem = v->iVisibleRows - 1;
  const auto setRow = [&](int row) {
    if (grid) control.SetActiveCell(control.ActiveCol(), row);
    else control.SetListIndex(row);
  };
  const bool onFirst = grid ? control.ActiveRow() == 2 : control.ListIndex() == 0;
  const bool onLast = grid ? control.ActiveRow() == control.RowCount() : control.ListIndex() == lastItem;
  switch (keyCode) {
    case kKeyPageUp:
      control.SetValue(std::max(value - v->iVisibleRows, 1));
      setRow(grid ? 2 : 0);
      break;
    case kKeyPageDown:
      control.SetValue(std::min(value + v->iVisibleRows, max));
      setRow(grid ? control.RowCount() : lastItem);
      break;
    case kKeyEnd: control.SetValue(max); break;
    case kKeyHome: control.SetValue(1); break;
    case kKeyUp:
      if (onFirst && value > 1) {
        control.SetValue(value - 1);
        if (grid) setRow(2);
      }
      break;
    case kKeyDown:
      if (onLast && value < max) {
        control.SetValue(value + 1);
        setRow(grid ? control.RowCount() : lastItem);
      }
      break;
    default: break;
  }
}

// Changes the cached page only, so the text lasts until that page is fetched again. With top row
// 460, cache start 450 and grid row 2, the page row is 11, as in ScrollVList.
void WriteVListCell(int slot, int gridRow, int column, const QString& text) {
  VListInfo* v = Slot(slot);
  if (!v || column < 1 || column > kMaxColumns) return;
  const int row = v->lTopIndex - v->lCacheStart + gridRow - 1;
  QVector<VListItem>& page = Cache(slot);
  if (row >= 1 && row <= page.size()) page[row - 1].columns[column - 1] = text;
}

// Resetting the entry empties its dimension, which frees the slot for CreateVList. The table does
// not shrink, so other slot numbers stay valid.
void KillVList(int slot) {
  VListInfo* v = Slot(slot);
  if (!v) return;
  if (!v->strVListName.isEmpty())
    RunDirector(QString(), QStringLiteral("Call VDL.KillVList('") + QuoteNestedString(v->strVListName) + QStringLiteral("')"));
  *v = VListInfo{};
  if (slot < g_aVListCache.size()) g_aVListCache[slot].fill(VListItem{});
}

// Does not touch lCacheStart; the caller must set it to the same first position, or rows will be
// looked up in the wrong place.
void FetchVListPage(int slot, int first) {
  VListInfo* v = Slot(slot);
  if (!v) return;
  const QString command = QStringLiteral("Call vdl.GetVList('") + v->strViewKind + QStringLiteral("','") +
                          QuoteNestedString(v->strObjects) + QStringLiteral("','") + QuoteNestedString(v->strDimension) +
                          QStringLiteral("','") + QuoteNestedString(v->strVListName) + QStringLiteral("',") +
                          QString::number(first) + QLatin1Char(',') + QString::number(g_iMaxFetch) + QLatin1Char(')');
  QVector<VListItem>& page = Cache(slot);
  if (!RunDirector(QString(), command) || g_Session.iDataBlocks == 0) return;
  // The reply may hold fewer rows than asked for near the list's end, and never more are stored
  // than the page has room for.
  const int rows = std::min<int>(g_Session.lEdgeValues, static_cast<int>(page.size()));
  const int columns = std::min(v->iColumns, kMaxColumns);
  for (int r = 1; r <= rows; ++r) {
    MoveToRow(r);
    for (int k = 1; k <= columns; ++k) {
      SelectField(k);
      // A value the object does not hold for this row shows empty.
      page[r - 1].columns[k - 1] = g_Session.bNA ? QString() : CurrentValueText().toString();
    }
  }
}
