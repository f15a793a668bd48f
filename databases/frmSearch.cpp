/*
 * Builds the dictionary search dialog and ties it to the shared state from SearchDialog(). User
 * actions are handed to the Search functions, and ShowState, registered as the state's onChanged
 * callback, copies the state back into the widgets. While it does so m_showing is set, which makes
 * the text and list handlers ignore the signals it causes. The constructor registers the grid
 * cells and the callback before it calls SearchFormLoad. Later openings reuse the same object and
 * pass through showEvent, which sizes the columns and calls SearchActivate.
 */
#include "frmSearch.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "FormPlacement.h"
#include "Grid.h"
#include "ResStrings.h"
#include "Search.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {

// Becomes null by itself when the main window deletes the dialog as its child, so Instance then
// makes a new one instead of handing out a dead object.
QPointer<frmSearch> g_search;

// The search string's key filter: characters are dropped with a beep while the criterion
// offers its values to pick from.
bool DropsKey(const QKeyEvent* key) {
  // Keys without text, such as the arrows, and control characters, such as Backspace, are let
  // through whatever the criterion is.
  return !key->text().isEmpty() && key->text().at(0).isPrint() && !SearchStringKeyAccepted();
}

}  // namespace

frmSearch& frmSearch::Instance() {
  if (!g_search) g_search = new frmSearch(MainWindow());
  return *g_search;
}

void frmSearch::ShowModal() {
  frmSearch& dialog = Instance();
  PlaceForm(&dialog, 2);
  dialog.exec();
}

frmSearch::frmSearch(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(8280, 5820));
  fraSearch[0] = new QGroupBox(this);
  // Frames 1 to 3 are children of frame 0, so their positions count from its corner: frame 3 at
  // 3300, 240 lies at 3420, 300 in the dialog.
  for (int i = 1; i < 4; ++i) fraSearch[i] = new QGroupBox(fraSearch[0]);
  SetTwipGeometry(fraSearch[0], 120, 60, 6720, 5640);
  SetTwipGeometry(fraSearch[1], 120, 240, 3060, 2100);
  SetTwipGeometry(fraSearch[3], 3300, 240, 3300, 2100);
  SetTwipGeometry(fraSearch[2], 120, 3060, 6480, 2460);

  m_options = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    optCriteria[i] = new QRadioButton(fraSearch[1]);
    optCriteria[i]->setObjectName(QStringLiteral("optCriteria%1").arg(i));
    SetTwipGeometry(optCriteria[i], 180, 300 + i * 290, 2760, 255);
    // The button's id is its criterion number; SearchCriterionClick receives it, and ShowState
    // uses it to find the button to check.
    m_options->addButton(optCriteria[i], i);
  }
  lblSearch2 = new QLabel(fraSearch[0]);
  SetTwipGeometry(lblSearch2, 120, 2460, 1500, 255);
  cboString = new QComboBox(fraSearch[0]);
  cboString->setObjectName(QStringLiteral("cboString"));
  cboString->setEditable(true);
  // Enter must not add the typed text to the list, because ShowState compares the list with
  // s.values and would refill it.
  cboString->setInsertPolicy(QComboBox::NoInsert);
  SetTwipGeometry(cboString, 1620, 2400, 3720, 315);
  // Typed keys go to the combo's inner line edit, which exists only once the combo is editable, so
  // this must come after setEditable.
  cboString->lineEdit()->installEventFilter(this);
  lblSearch2->setBuddy(cboString);
  cmdAdd = new QPushButton(fraSearch[0]);
  cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
  SetTwipGeometry(cmdAdd, 5460, 2370, 1140, 375);

  grdCriteria = new controls::Grid(fraSearch[2]);
  grdCriteria->setObjectName(QStringLiteral("grdCriteria"));
  SetTwipGeometry(grdCriteria, 120, 300, 5040, 2040);
  controls::GridCells& cells = grdCriteria->Cells();
  cells.SetMaxCols(3);
  cells.SetMaxRows(1);
  cells.SetColHidden(0, true);
  cells.SetLocked(controls::GridRange::All(), true);
  cells.SetProtect(true);
  cells.SetAllowBlockSelection(false);
  for (int i = 0; i < 3; ++i) {
    cmdSearchCriteria[i] = new QPushButton(fraSearch[2]);
    cmdSearchCriteria[i]->setObjectName(QStringLiteral("cmdSearchCriteria%1").arg(i));
    SetTwipGeometry(cmdSearchCriteria[i], 5280, 300 + i * 480, 1080, 375);
  }
  lstDB = new QListWidget(fraSearch[3]);
  lstDB->setObjectName(QStringLiteral("lstDB"));
  lstDB->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SetTwipGeometry(lstDB, 120, 300, 3060, 1680);
  cmdClose = new QPushButton(this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  SetTwipGeometry(cmdClose, 6960, 180, 1140, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 6960, 660, 1140, 375);
  LoadCaptions();
  SetHelpContextId(this, 68);
  LayOutGridColumns();

  SearchDialogState& s = SearchDialog();
  // Both are set before SearchFormLoad runs at the end, so they are in place when it fills the
  // state.
  s.grdCriteria = &cells;
  s.onChanged = [this] { ShowState(); };
  // idClicked comes from clicks and not from setChecked, so this handler needs no m_showing test.
  connect(m_options, &QButtonGroup::idClicked, this, [](int id) { SearchCriterionClick(id); });
  connect(cboString, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!m_showing) SearchStringChanged(text);
  });
  connect(lstDB, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_showing) return;
    SearchDialogState& state = SearchDialog();
    for (int i = 0; i < lstDB->count() && i < state.selected.size(); ++i) state.selected[i] = lstDB->item(i)->isSelected();
    // currentRow is -1 when no item is current; the state then gets 0.
    state.currentDatabase = std::max(lstDB->currentRow(), 0);
  });
  // A click updates the selection before itemClicked is emitted, so state.selected is already
  // current when this runs.
  connect(lstDB, &QListWidget::itemClicked, this, [] { SearchDatabaseListClick(); });
  connect(cmdAdd, &QPushButton::clicked, this, [] { SearchAdd(); });
  connect(grdCriteria, &controls::Grid::Click, this, [](int col, int row) { SearchGridClick(col, row); });
  connect(cmdSearchCriteria[0], &QPushButton::clicked, this, [] { SearchApply(); });
  connect(cmdSearchCriteria[1], &QPushButton::clicked, this, [] { SearchClear(); });
  connect(cmdSearchCriteria[2], &QPushButton::clicked, this, [] { SearchDelete(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  SearchFormLoad();
  ShowState();
}

void frmSearch::LoadCaptions() {
  setWindowTitle(GetResString(6101));
  fraSearch[0]->setTitle(GetResString(6103));
  fraSearch[1]->setTitle(GetResString(6104));
  fraSearch[2]->setTitle(GetResString(6120));
  fraSearch[3]->setTitle(GetResString(6119));
  static const int kCaptions[] = {6109, 6111, 6113, 6115, 6117, 6107};
  for (int i = 0; i < 6; ++i) {
    optCriteria[i]->setText(GetResString(kCaptions[i]));
    optCriteria[i]->setProperty("Tag", SearchCriterionName(i));
  }
  lblSearch2->setText(GetResString(6118));
  cmdAdd->setText(GetResString(6105));
  cmdSearchCriteria[0]->setText(GetResString(6121));
  cmdSearchCriteria[1]->setText(GetResString(6122));
  cmdSearchCriteria[2]->setText(GetResString(6123));
  cmdClose->setText(GetResString(1003));
  cmdHelp->setText(GetResString(1008));
}

void frmSearch::LayOutGridColumns() {
  controls::GridCells& cells = grdCriteria->Cells();
  const double width = PixelsToTwips(grdCriteria->viewport()->width());
  // A viewport 5000 twips wide is shared out as 2000, 2000 and 1000 twips; the last column then
  // gives up one unit of column width. Column 0 is hidden and takes no share.
  cells.SetColWidth(1, cells.TwipsToColWidth(width * 0.4));
  cells.SetColWidth(2, cells.TwipsToColWidth(width * 0.4));
  cells.SetColWidth(3, cells.TwipsToColWidth(width * 0.2) - 1);
}

// The window follows the dialog's state; its own signals are held off meanwhile.
void frmSearch::ShowState() {
  const SearchDialogState& s = SearchDialog();
  m_showing = true;
  // button() gives null for a number without a button, and the checked option then stays as it is.
  if (QAbstractButton* b = m_options->button(s.criterion)) b->setChecked(true);
  optCriteria[5]->setEnabled(s.userVisibleEnabled);
  QStringList offered;
  for (int i = 0; i < cboString->count(); ++i) offered << cboString->itemText(i);
  // Refilled only when the values differ, since clear() also wipes the text being edited. The text
  // is set after this step because filling the list can change it.
  if (offered != s.values) {
    cboString->clear();
    cboString->addItems(s.values);
  }
  // Setting an equal text again would move the cursor to the end while the user is typing in the
  // middle.
  if (cboString->currentText() != s.text) cboString->setEditText(s.text);
  cmdAdd->setEnabled(s.addEnabled);
  for (QPushButton* b : cmdSearchCriteria) b->setEnabled(s.criteriaButtonsEnabled);
  QStringList shown;
  for (int i = 0; i < lstDB->count(); ++i) shown << lstDB->item(i)->text();
  if (shown != s.databases) {
    lstDB->clear();
    lstDB->addItems(s.databases);
  }
  // value(i) gives false past the end, so a database without a flag is shown unselected.
  for (int i = 0; i < lstDB->count(); ++i) lstDB->item(i)->setSelected(s.selected.value(i));
  m_showing = false;
}

void frmSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Repeated at each opening because the constructor measured the viewport before the window had
  // been shown.
  LayOutGridColumns();
  SearchActivate();
  grdCriteria->Cells().SetActiveCell(1, 1);
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cboString->lineEdit() && event->type() == QEvent::KeyPress &&
      DropsKey(static_cast<QKeyEvent*>(event))) {
    QApplication::beep();
    // Returning true keeps the key from the line edit, so the text stays unchanged and no text
    // signal follows.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
