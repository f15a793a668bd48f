/*
 * Shows a SqlMapping in a combo box and a grid and passes the user's changes to the dfn functions.
 * A choice or edit goes to the mapping first, then Sync copies the whole state back to the
 * controls, so the mapping stays the one source of what is shown. The mapping and the form are
 * held by reference and must outlive the dialog. The m_syncing flag keeps the grid's callbacks
 * quiet while Sync writes cells.
 */
#include "frmSQL.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "Grid.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {
constexpr int kGridWidth = 5100;
}

frmSQL::frmSQL(dfn::DfnForm& form, dfn::SqlMapping& mapping, QWidget* parent)
    : QDialog(parent), m_form(form), m_mapping(mapping) {
  setObjectName(QStringLiteral("frmSQL"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(6840, 4680));
  for (int i = 0; i < 3; ++i) lblSQL[i] = new QLabel(this);
  SetTwipGeometry(lblSQL[0], 120, 120, kGridWidth, 255);
  SetTwipGeometry(lblSQL[2], 120, 525, 1200, 255);
  SetTwipGeometry(lblSQL[1], 120, 960, 2400, 255);
  cboSQL = new QComboBox(this);
  cboSQL->setObjectName(QStringLiteral("cboSQL"));
  SetTwipGeometry(cboSQL, 1380, 480, kGridWidth - 1260, 315);
  lblSQL[2]->setBuddy(cboSQL);
  ssSQL = new controls::Grid(this);
  ssSQL->setObjectName(QStringLiteral("ssSQL"));
  SetTwipGeometry(ssSQL, 120, 1230, kGridWidth, 3300);
  lblSQL[1]->setBuddy(ssSQL);
  for (int i = 0; i < 2; ++i) {
    cmdSQL[i] = new QPushButton(this);
    cmdSQL[i]->setObjectName(QStringLiteral("cmdSQL(%1)").arg(i));
    SetTwipGeometry(cmdSQL[i], 5400, 480 + i * 480, 1320, 375);
    connect(cmdSQL[i], &QPushButton::clicked, this, [this, i] { cmdSQL_Click(i); });
  }
  cmdSQL[0]->setDefault(true);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 5400, 1440, 1320, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  SetHelpContextId(this, 59);
  LoadCaptions();

  // activated fires for a choice by the user, not for setCurrentIndex, so Sync does not set this
  // off. The mapping is validated after the new table is chosen and before the controls are
  // refreshed.
  connect(cboSQL, &QComboBox::activated, this, [this](int i) {
    dfn::ChooseSqlTable(m_mapping, i);
    dfn::ValidateMapping(m_form, m_mapping);
    Sync();
  });
  controls::GridCells& cells = ssSQL->Cells();
  cells.onChange = [this](int col, int row) {
    // Changes made by Sync itself are ignored, or each cell it writes in column 3 would start
    // another Sync. Columns 1 and 2 hold the field and its type, which are not mappings.
    if (m_syncing || col != 3) return;
    // Grid row 0 holds the headings, so grid row 1 is mapping row 0.
    dfn::SetSqlMapping(m_form, m_mapping, row - 1, ssSQL->Cells().Text(col, row));
    Sync();
  };
  // Tells the mapping whether a cell is being edited and then refreshes the OK button alone; a
  // full Sync here would rewrite the cells under the open edit.
  cells.onEditMode = [this](int, int, int mode, bool) {
    if (m_syncing) return;
    dfn::SqlMappingEditing(m_form, m_mapping, mode == 1);
    cmdSQL[0]->setEnabled(m_mapping.okEnabled);
  };
  // The first Sync comes last, once each control it writes to exists.
  Sync();
}

void frmSQL::LoadCaptions() {
  lblSQL[1]->setText(GetResString(6404));
  lblSQL[2]->setText(GetResString(6406));
  cmdSQL[0]->setText(GetResString(1001));
  cmdSQL[1]->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

// The field and type columns locked, the mapping column a combo box of the choices, a solid
// black border round every cell.
void frmSQL::FormatGrid() {
  controls::GridCells& cells = ssSQL->Cells();
  cells.SetMaxCols(3);
  cells.SetMaxRows(static_cast<int>(m_mapping.rows.size()));
  const int headings[] = {6416, 6417, 6418};
  for (int c = 1; c <= 3; ++c) {
    cells.SetText(c, 0, GetResString(headings[c - 1]));
    // Dividing by 3.05 rather than 3 leaves a little room: three columns of about 1672 twips take
    // 5016 of the 5100.
    cells.SetColWidth(c, cells.TwipsToColWidth(kGridWidth / 3.05));
  }
  cells.SetColWidth(0, 0);
  cells.SetLocked(controls::GridRange::Column(1), true);
  cells.SetLocked(controls::GridRange::Column(2), true);
  cells.SetComboBox(controls::GridRange::Column(3), m_mapping.choices.join(QLatin1Char('\t')), true);
  cells.SetBorder(controls::GridRange::All(), controls::BorderAll, controls::BorderStyle::Solid, 0);
}

// Copies the mapping to the controls. It may run again after each change, so it sets the grid's
// size and format anew each time, as the number of rows follows the chosen table.
void frmSQL::Sync() {
  // Set before the first cell is written and cleared after the last; an early return between the
  // two would leave the grid's callbacks ignored from then on.
  m_syncing = true;
  setWindowTitle(m_mapping.caption);
  lblSQL[0]->setText(m_mapping.source);
  {
    QSignalBlocker block(cboSQL);
    if (cboSQL->count() != m_mapping.tables.size()) {
      cboSQL->clear();
      cboSQL->addItems(m_mapping.tables);
    }
    cboSQL->setCurrentIndex(m_mapping.table);
  }
  cboSQL->setEnabled(m_mapping.tableEnabled);
  controls::GridCells& cells = ssSQL->Cells();
  cells.SetReDraw(false);
  // The format comes before the texts because it sets the number of rows they are written into.
  FormatGrid();
  for (int r = 0; r < static_cast<int>(m_mapping.rows.size()); ++r) {
    const dfn::SqlMappingRow& row = m_mapping.rows[static_cast<std::size_t>(r)];
    cells.SetText(1, r + 1, row.field);
    cells.SetText(2, r + 1, row.type);
    cells.SetText(3, r + 1, row.mapping);
  }
  cells.SetReDraw(true);
  ssSQL->setEnabled(m_mapping.gridEnabled);
  cmdSQL[0]->setEnabled(m_mapping.okEnabled);
  m_syncing = false;
}

// OK has nothing left to store, since each edit has already gone into the mapping. Cancel must run
// CancelSqlMapping before the dialog ends. It ends through done, not reject, because reject is
// overridden to call this method.
void frmSQL::cmdSQL_Click(int index) {
  if (index == 1) dfn::CancelSqlMapping(m_mapping);
  done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// exec blocks until the dialog closes, so the references to form and mapping are held no longer
// than this call.
void frmSQL::ShowModal(dfn::DfnForm& form, dfn::SqlMapping& mapping, QWidget* parent) {
  frmSQL dialog(form, mapping, parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
