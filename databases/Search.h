#pragma once
// Dictionary > Search: the dialog frmSearch composes criteria joined by And/Or, Apply hands
// them to the server's search library (sch.Build) and switches the browser to its Search
// Results view, which runs them again whenever it is refreshed.
//
// The dialog's state and answers are here, without the window: the criteria grid is a
// GridCells (heading row 0; columns 1 criterion, 2 search string, 3 the And/Or joining the
// row to the next), the option buttons are the chosen criterion (0 Dimensioned by, 1 Object
// type, 2 Data type, 3 Name contains, 4 Referenced by, 5 User Visible), the combo box the
// search string with the values offered, the list box the databases to search.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "GridCells.h"

// The dimensions offered for Dimensioned by, rebuilt at every opening of the dialog: in the
// order of the attached databases' slots, within one in the server's order.
struct SearchDimension {
  QString strDimension;
  QString strDatabase;
};
extern QVector<SearchDimension> g_aSearchDimensions;

struct SearchDialogState {
  controls::GridCells* grdCriteria = nullptr;  // the window's grid (never null while it is open)
  int criterion = 0;
  QStringList values;     // what cboString offers, sorted
  QString text;           // cboString's text
  QStringList databases;  // lstDB
  QList<bool> selected;
  int currentDatabase = 0;
  bool addEnabled = false;
  bool criteriaButtonsEnabled = false;  // Apply, Clear, Delete
  bool userVisibleEnabled = true;       // only in the general application mode
  int currentRow = 1;                   // the grid's current row
  std::function<void()> onChanged;      // anything above changed
};
SearchDialogState& SearchDialog();

void ShowSearchDialog();
void LoadSearchDimensions();

// The dialog's answers.
void SearchFormLoad();
void SearchActivate();
void SearchCriterionClick(int index);
// A key typed into the search string: false when it is dropped with a beep (while the
// criterion offers its values to pick from).
bool SearchStringKeyAccepted();
void SearchStringChanged(const QString& text);
void SearchDatabaseListClick();
void SearchAdd();
void SearchGridClick(int col, int row);
void SearchApply();
void SearchClear();
void SearchDelete();
// Sends the criteria and refreshes the browser (part of Apply).
void RunSearch();

// The criterion names sent to the server, by option (their Tags).
QString SearchCriterionName(int index);
// Command texts.
QString SearchDimensionsCommand(const QString& database);
QString SearchRowCommand(const QStringList& databases, const QString& criterion, const QString& text,
                         const QString& join);
