/*
 * Shows the properties of one database in a two-column grid, names on the left and values on the
 * right, and saves them on OK. The constructor builds the grid, loads m_props and copies its
 * values into the cells; later edits go back to m_props through the grid's change callback. OK
 * hands over all rows once more before saving. Grid row 1 holds the headings, so the values start
 * at row 2.
 */
#include "frmDBProp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "Grid.h"
#include "KeyFilters.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {
// With the left margin of 120 this ends at 6360 twips, leaving the same margin in the 6480 wide
// window.
constexpr int kGridWidth = 6240;
// The one grid row whose typing passes through the object name filter; its value is Values()[3].
constexpr int kLanguageDimensionRow = 5;
}  // namespace

frmDBProp::frmDBProp(QWidget* parent, const QString& database) : QDialog(parent), m_props(database) {
  setObjectName(QStringLiteral("frmDBProp"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(6480, 4560));
  lblDB = new QLabel(this);
  SetTwipGeometry(lblDB, 120, 120, kGridWidth, 255);
  ssDB = new controls::Grid(this);
  ssDB->setObjectName(QStringLiteral("ssDB"));
  SetTwipGeometry(ssDB, 120, 420, kGridWidth, 3420);
  lblDB->setBuddy(ssDB);
  for (int i = 0; i < 2; ++i) {
    cmdDB[i] = new QPushButton(this);
    cmdDB[i]->setObjectName(QStringLiteral("cmdDB(%1)").arg(i));
    // The buttons stand at 2280 and 3720, and Help follows at the same step of 1440, at 5160.
    SetTwipGeometry(cmdDB[i], 2280 + i * 1440, 3990, 1215, 375);
    connect(cmdDB[i], &QPushButton::clicked, this, [this, i] { cmdDB_Click(i); });
  }
  cmdDB[0]->setDefault(true);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 5160, 3990, 1215, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  LoadCaptions();
  SetHelpContextId(this, 20);

  BuildPropertyGrid();
  m_props.Load();
  controls::GridCells& cells = ssDB->Cells();
  // Row 2 takes Values()[0]; the shift by two skips the hidden row 0 and the heading row.
  for (int row = 2; row <= kPropertyRows; ++row) cells.SetText(2, row, m_props.Values()[row - 2]);

  // Set only after the cells are filled, so that loading is not reported as a change by the user.
  cells.onChange = [this](int col, int row) {
    if (col == 2) m_props.Change(row, ssDB->Cells().Text(col, row));
  };
  connect(ssDB, &controls::Grid::EnterRow, this, [](int row) { UI().ShowStatus(PropertyDescription(row)); });
  connect(ssDB, &controls::Grid::LeaveRow, this, [](int) { UI().ShowStatus(QString()); });
  connect(ssDB, &controls::Grid::KeyPress, this, [this](int& key) { KeyPress(key); });
}

frmDBProp::~frmDBProp() { UI().ShowStatus(QStringLiteral("OFF")); }

void frmDBProp::LoadCaptions() {
  setWindowTitle(GetResString(2901));
  lblDB->setText(GetResString(2902) + QLatin1Char(' ') + m_props.Database());
  cmdDB[0]->setText(GetResString(1001));
  cmdDB[1]->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

void frmDBProp::BuildPropertyGrid() {
  controls::GridCells& cells = ssDB->Cells();
  // Stays in force until the method returns, so it covers all the set-up below.
  const controls::GridReDrawPause pause(cells);
  cells.SetMaxCols(2);
  cells.SetMaxRows(kPropertyRows);
  cells.SetRowHidden(0, true);
  cells.SetColHidden(0, true);
  cells.SetScrollBars(controls::GridScrollBars::None);
  cells.SetAllowBlockSelection(false);
  // The two columns share the grid's width.
  const double half = cells.TwipsToColWidth((kGridWidth - 90) / 2.0);
  cells.SetColWidth(1, half);
  cells.SetColWidth(2, half);
  cells.SetText(1, 1, GetResString(2909));
  cells.SetText(2, 1, GetResString(2910));
  cells.SetFontBold(controls::GridRange::Row(1), true);
  for (int row = 2; row <= kPropertyRows; ++row) cells.SetText(1, row, GetResString(PropertyNameId(row)));
  cells.SetKind(controls::GridRange::All(), controls::CellKind::Edit);
  // The order matters: everything is unlocked first, then the name column and heading row are
  // locked, which leaves only column 2 from row 2 down open for editing.
  cells.SetLocked(controls::GridRange::All(), false);
  cells.SetLocked(controls::GridRange::Column(1), true);
  cells.SetLocked(controls::GridRange::Row(1), true);
  cells.SetProtect(true);
  cells.SetActiveCell(2, 2);
}

void frmDBProp::KeyPress(int& keyAscii) {
  controls::GridCells& cells = ssDB->Cells();
  if (cells.ActiveRow() != kLanguageDimensionRow) return;
  // Outside edit mode no text is being typed yet, so the key counts as the first character.
  const bool empty = cells.EditMode() ? cells.EditText().isEmpty() : true;
  const KeyFilterResult r = ObjectNameKeyFilter(keyAscii, empty);
  if (r.beep) QApplication::beep();
  // The key is a reference: writing the filter's result back is what changes or drops the typed
  // character.
  keyAscii = r.key;
}

void frmDBProp::cmdDB_Click(int index) {
  if (index == 1) {
    done(QDialog::Rejected);
    return;
  }
  controls::GridCells& cells = ssDB->Cells();
  // Edit mode ends before the cells are read, because Text gives the cell's content and not the
  // text still being typed.
  if (cells.EditMode()) cells.SetEditMode(false);
  for (int row = 2; row <= kPropertyRows; ++row) m_props.Edit(row, cells.Text(2, row));
  // If Save returns false the dialog stays open with the values as entered.
  if (m_props.Save()) done(QDialog::Accepted);
}

void frmDBProp::ShowModal(QWidget* parent, const QString& database) {
  frmDBProp dialog(parent, database);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
