/*
 * Holds the logic of the search dialog apart from its window. ShowSearchDialog loads the
 * dimensions, resets the shared state behind SearchDialog() and shows the window; the handlers
 * then change that state and report it through Changed(). The grid is the store of the criteria:
 * SearchAdd, SearchGridClick and SearchDelete edit its rows, and RunSearch reads them back.
 * SearchApply switches the browser's views first and then calls RunSearch, which sends an
 * INITIALIZE, one command for each grid row, and refreshes the browser.
 */
#include "Search.h"

#include <algorithm>

#include "AppState.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DictionaryDialogs.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "UserInteraction.h"
#include "modBrowser.h"

QVector<SearchDimension> g_aSearchDimensions;

namespace {

using controls::GridRange;

constexpr int kCriterionCol = 1;
constexpr int kStringCol = 2;
constexpr int kJoinCol = 3;
constexpr int kDimensionedBy = 0;
constexpr int kNameContains = 3;
constexpr int kReferencedBy = 4;

QString S(int id) { return GetResString(id); }

void Changed() {
  // Calling an empty std::function throws, so the hook is tested first; without a window the state
  // still changes.
  if (SearchDialog().onChanged) SearchDialog().onChanged();
}

// The sort is stable, so names that differ only in case keep the order they came in.
void SortCaseInsensitive(QStringList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

// The dimensions of the database shown at index in the database list.
QStringList DimensionsOf(int index) {
  QStringList names;
  const SearchDialogState& s = SearchDialog();
  // The index may be stale or negative; it then yields an empty list instead of reaching at() out
  // of range.
  if (index < 0 || index >= s.databases.size()) return names;
  for (const SearchDimension& d : g_aSearchDimensions) {
    if (d.strDatabase == s.databases.at(index)) names << d.strDimension;
  }
  SortCaseInsensitive(names);
  return names;
}

// Leaves the heading and one blank row. Row 1 has to stay, because SearchAdd and SearchActivate
// take an empty criterion there as "no criteria yet".
void ResetGrid(controls::GridCells& g) {
  g.SetMaxCols(3);
  g.SetMaxRows(1);
  g.SetText(kCriterionCol, 0, S(7427));
  g.SetText(kStringCol, 0, S(7428));
  g.SetText(kJoinCol, 0, S(7429));
  g.ClearText(GridRange::Row(1));
}

}  // namespace

SearchDialogState& SearchDialog() {
  static SearchDialogState state;
  return state;
}

QString SearchCriterionName(int index) {
  // The position in the table is the criterion's option number: 0 gives string 6108, 5 gives 6106,
  // and 6 or -1 gives an empty name.
  static const int kTags[] = {6108, 6110, 6112, 6114, 6116, 6106};
  return index >= 0 && index < 6 ? S(kTags[index]) : QString();
}

QString SearchDimensionsCommand(const QString& database) {
  return QStringLiteral("call db.GetObj('") + QuoteNestedString(database) + QStringLiteral("', 'DIMENSION')");
}

QString SearchRowCommand(const QStringList& databases, const QString& criterion, const QString& text,
                         const QString& join) {
  QStringList quoted;
  // The names are quoted one by one before joining, so the backslash of the separator does not
  // pass through QuoteNestedString. With databases A and B, criterion C, text T and join And the
  // command reads Call sch.Build('A-\nB', 'C', 'T', 'And'), where \n is two characters and not a
  // line break.
  for (const QString& d : databases) quoted << QuoteNestedString(d);
  return QStringLiteral("Call sch.Build('") + quoted.join(QStringLiteral("-\\n")) + QStringLiteral("', '") +
         QuoteNestedString(criterion) + QStringLiteral("', '") + QuoteNestedString(text) + QStringLiteral("', '") +
         QuoteNestedString(join) + QStringLiteral("')");
}

void LoadSearchDimensions() {
  g_aSearchDimensions.clear();
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (slot.strName.isEmpty()) continue;
    // A database whose command fails or returns no data block is skipped, and the others are still
    // loaded.
    if (!RunDirector(QString(), SearchDimensionsCommand(slot.strName)) || g_Session.iDataBlocks <= 0) continue;
    const int rows = static_cast<int>(g_Session.lEdgeValues);
    for (int r = 1; r <= rows; ++r) {
      ReadEdgeValue(r);
      MoveToRow(r);
      g_aSearchDimensions.append(SearchDimension{g_Session.strValue, slot.strName});
    }
  }
}

void ShowSearchDialog() {
  QStringList names;
  if (GetAttachedDatabases(names) == 0) {
    ShowMessage(S(7739), S(7740), MsgIcon::Information);
    return;
  }
  // Goes before the state is filled, since the grid pointer is tested below.
  if (DictionaryDialogs().LoadSearchDialog) DictionaryDialogs().LoadSearchDialog();
  {
    // The inner block ends the hourglass before the window is shown.
    HourglassGuard hourglass;
    LoadSearchDimensions();
    SearchDialogState& s = SearchDialog();
    if (s.grdCriteria) ResetGrid(*s.grdCriteria);
    s.databases = names;
    s.selected = QList<bool>(names.size(), false);
    // Index 0 is there because the case of no attached database returned above.
    s.selected[0] = true;
    s.currentDatabase = 0;
    // Needs the dimensions, the database list and the selection set above, as it builds the
    // offered values from them.
    SearchCriterionClick(kDimensionedBy);
    SearchStringChanged(QString());
  }
  if (DictionaryDialogs().ShowSearchDialog) DictionaryDialogs().ShowSearchDialog();
}

void SearchFormLoad() {
  SearchDialog().userVisibleEnabled = g_bGeneralMode;
  Changed();
}

void SearchActivate() {
  SearchDialogState& s = SearchDialog();
  s.currentRow = 1;
  // Only switches the buttons off; SearchAdd is what switches them on.
  if (s.grdCriteria && s.grdCriteria->Text(kCriterionCol, 1).isEmpty()) s.criteriaButtonsEnabled = false;
  Changed();
}

void SearchCriterionClick(int index) {
  SearchDialogState& s = SearchDialog();
  s.criterion = index;
  s.text.clear();
  s.values.clear();
  switch (index) {
    case kDimensionedBy: {
      // Dimensions are offered for a single database, so none or several selected falls back to
      // the first: {true, true, false} becomes {true, false, false}. Exactly one selected is left
      // alone, wherever it is.
      const qsizetype count = std::count(s.selected.begin(), s.selected.end(), true);
      if (count != 1 && !s.selected.isEmpty()) {
        std::fill(s.selected.begin(), s.selected.end(), false);
        s.selected[0] = true;
        s.currentDatabase = 0;
      }
      s.values = DimensionsOf(s.currentDatabase);
      break;
    }
    case 1: s.values = {"Dimension", "Variable", "Formula", "Model", "Program", "Relation", "Valueset"}; break;
    case 2: s.values = {"Boolean", "Text", "ID", "Integer", "Decimal", "Shortinteger", "Short", "Date"}; break;
    case 5: s.values = {"Yes", "No"}; break;
    // Name contains and Referenced by offer no values; their text is typed, which
    // SearchStringKeyAccepted allows for just these two.
    default: break;
  }
  SortCaseInsensitive(s.values);
  s.addEnabled = !s.text.isEmpty();
  Changed();
}

bool SearchStringKeyAccepted() {
  const int c = SearchDialog().criterion;
  return c == kNameContains || c == kReferencedBy;
}

void SearchStringChanged(const QString& text) {
  SearchDialogState& s = SearchDialog();
  s.text = text;
  s.addEnabled = !text.isEmpty();
  Changed();
}

void SearchDatabaseListClick() {
  SearchDialogState& s = SearchDialog();
  // The other criteria offer values that don't depend on the database, so their text and list
  // stay.
  if (s.criterion != kDimensionedBy) return;
  s.text.clear();
  // With several databases selected, the first one supplies the dimensions; with none, indexOf
  // gives -1 and the list is empty.
  const qsizetype first = s.selected.indexOf(true);
  s.values = first < 0 ? QStringList() : DimensionsOf(static_cast<int>(first));
  s.addEnabled = false;
  Changed();
}

void SearchAdd() {
  SearchDialogState& s = SearchDialog();
  if (!s.grdCriteria) return;
  controls::GridCells& g = *s.grdCriteria;
  // The first criterion goes into the blank row 1; later ones get a new row at the end.
  if (!g.Text(kCriterionCol, 1).isEmpty()) g.SetMaxRows(g.MaxRows() + 1);
  const int last = g.MaxRows();
  g.SetText(kCriterionCol, last, SearchCriterionName(s.criterion));
  g.SetText(kStringCol, last, s.text);
  // The join belongs to the row before the new one. Adding a third criterion writes And into row 2
  // and leaves row 3 without a join.
  if (last != 1) g.SetText(kJoinCol, last - 1, QStringLiteral("And"));
  s.criteriaButtonsEnabled = true;
  s.currentRow = last - 1;
  // Empties the text, disables Add and reports the change, so no separate Changed() is needed.
  SearchStringChanged(QString());
}

void SearchGridClick(int col, int row) {
  SearchDialogState& s = SearchDialog();
  if (!s.grdCriteria || row < 1) return;
  controls::GridCells& g = *s.grdCriteria;
  s.currentRow = row;
  // The last row has no following row to join, so a click there only makes it current.
  if (col == kJoinCol && row < g.MaxRows()) {
    g.SetText(kJoinCol, row, g.Text(kJoinCol, row) == QLatin1String("And") ? QStringLiteral("Or") : QStringLiteral("And"));
  }
  Changed();
}

void RunSearch() {
  SearchDialogState& s = SearchDialog();
  // Has to precede the row commands, which build the search up one criterion at a time.
  RunDirector(QString(), QStringLiteral("Call sch.Build('', 'INITIALIZE')"));
  QStringList databases;
  for (qsizetype i = 0; i < s.databases.size(); ++i) {
    // value(i) gives false when the selection list is shorter than the database list.
    if (s.selected.value(i)) databases << s.databases.at(i);
  }
  if (s.grdCriteria) {
    const controls::GridCells& g = *s.grdCriteria;
    for (int r = 1; r <= g.MaxRows(); ++r) {
      g_strCommand = SearchRowCommand(databases, g.Text(kCriterionCol, r), g.Text(kStringCol, r), g.Text(kJoinCol, r));
      RunDirector(QString(), g_strCommand);
    }
  }
  RefreshBrowserView();
}

void SearchApply() {
  HourglassGuard hourglass;
  UI().SetBusy(0);
  UI().ShowStatus(S(6125));
  if (g_frmBrowser) g_frmBrowser->SetCaption(QStringLiteral("Search Results Browser"));
  // The views are set before RunSearch, because its last step refreshes the browser.
  SetViewChecked(BrowserView::SearchResults, true);
  SetViewChecked(BrowserView::AllObjects, false);
  SetViewChecked(BrowserView::UserVisible, false);
  if (BrowserHooks().SetSearchResultsEnabled) BrowserHooks().SetSearchResultsEnabled(true);
  RunSearch();
  UI().SetBusy(-1);
  UI().ShowStatus(S(6126));
}

void SearchClear() {
  SearchDialogState& s = SearchDialog();
  if (s.grdCriteria) ResetGrid(*s.grdCriteria);
  s.criteriaButtonsEnabled = false;
  s.currentRow = 1;
  Changed();
}

void SearchDelete() {
  SearchDialogState& s = SearchDialog();
  if (!s.grdCriteria) return;
  controls::GridCells& g = *s.grdCriteria;
  // The only row is emptied instead of removed, keeping row 1 for the next SearchAdd.
  if (g.MaxRows() <= 1) {
    g.SetText(kCriterionCol, 1, QString());
    g.SetText(kStringCol, 1, QString());
    s.criteriaButtonsEnabled = false;
  } else {
    g.RemoveRows(std::clamp(s.currentRow, 1, g.MaxRows()));
    // Removing the last of three rows leaves currentRow at 3 with two rows in the grid, so it is
    // brought back to 2.
    s.currentRow = std::clamp(s.currentRow, 1, g.MaxRows());
  }
  // When the last row was removed, the row before it still holds its And or Or, which now joins
  // nothing.
  g.SetText(kJoinCol, g.MaxRows(), QString());
  Changed();
}
