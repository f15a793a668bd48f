/*
 * Builds the dialog that shows one hierarchy's levels in a grid and writes the edited descriptions
 * back. The constructor lays out the controls and fills the grid from LoadLevels; Ok collects the
 * description column and hands it to SaveLevels. No level name goes back with the descriptions, so
 * the grid rows must keep the order in which they were loaded.
 */
#include "frmLvl.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "BrowserServices.h"
#include "Grid.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmLvlRules.h"
#include "modHelp.h"

namespace {

constexpr int kGridWidth = 4200;

}  // namespace

frmLvl::frmLvl(const QString& hierarchy, QWidget* parent) : QDialog(parent), m_hierarchy(hierarchy) {
  setObjectName(QStringLiteral("frmLvl"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5700, 3060));
  setWindowTitle(GetResString(4401));
  lblLvl = new QLabel(GetResString(4404), this);
  lblLvl->setObjectName(QStringLiteral("lblLvl"));
  SetTwipGeometry(lblLvl, 120, 120, kGridWidth, 255);
  ssLvl = new controls::Grid(this);
  ssLvl->setObjectName(QStringLiteral("ssLvl"));
  SetTwipGeometry(ssLvl, 120, 420, kGridWidth, 2460);
  const int captions[3] = {1001, 1002, 1008};
  for (int i = 0; i < 3; ++i) {
    cmdLvl[i] = new QPushButton(GetResString(captions[i]), this);
    cmdLvl[i]->setObjectName(QStringLiteral("cmdLvl(%1)").arg(i));
    SetTwipGeometry(cmdLvl[i], 4440, 420 + 450 * i, 1080, 375);
    // With autoDefault off, a focused Cancel or Help does not take over Enter from the default OK
    // button.
    cmdLvl[i]->setAutoDefault(false);
  }
  cmdLvl[0]->setDefault(true);
  connect(cmdLvl[0], &QPushButton::clicked, this, [this] { Ok(); });
  connect(cmdLvl[1], &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  connect(cmdLvl[2], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

  UI().SetBusy(0);
  HourglassGuard hourglass;
  PlaceForm(this, 2);
  SetHelpContextId(this, 51);
  lblLvl->setText(GetResString(4405) + hierarchy);
  controls::GridCells& cells = ssLvl->Cells();
  {
    // The pause lasts to the end of this block, so the grid is filled as one step before the busy
    // state is lifted.
    controls::GridReDrawPause pause(cells);
    // The grid's own header row and column are hidden; row 1 serves as the heading instead, which
    // is why it is locked and why the data starts at row 2.
    cells.SetRowHidden(0, true);
    cells.SetColHidden(0, true);
    cells.SetMaxCols(2);
    cells.SetColWidth(1, cells.TwipsToColWidth(std::round(kGridWidth * 0.4)));
    cells.SetColWidth(2, cells.TwipsToColWidth(std::round(kGridWidth * 0.6)));
    const std::vector<LevelRow> rows = LoadLevels(hierarchy);
    // One row more than the levels, for the heading: 3 levels give 4 rows, with the data in rows 2
    // to 4.
    cells.SetMaxRows(static_cast<int>(rows.size()) + 1);
    cells.SetText(1, 1, GetResString(4408));
    cells.SetText(2, 1, GetResString(4409));
    cells.SetLocked(controls::GridRange::Row(1), true);
    cells.SetLocked(controls::GridRange::Column(1), true);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      cells.SetText(1, i + 2, rows[static_cast<std::size_t>(i)].level);
      cells.SetText(2, i + 2, rows[static_cast<std::size_t>(i)].description);
    }
    // Cell (2, 2) is the first description; without levels that row does not exist.
    if (!rows.empty()) cells.SetActiveCell(2, 2);
  }
  UI().SetBusy(-1);
}

// Reads the descriptions from row 2 down, skipping the heading. The dialog closes when SaveLevels
// returns true; otherwise it stays open with the edits in the grid.
void frmLvl::Ok() {
  controls::GridCells& cells = ssLvl->Cells();
  // An open cell edit is ended before the cells are read.
  if (cells.EditMode()) cells.SetEditMode(false);
  QStringList descriptions;
  for (int row = 2; row <= cells.MaxRows(); ++row) descriptions << cells.Text(2, row);
  if (SaveLevels(m_hierarchy, descriptions)) done(QDialog::Accepted);
}
