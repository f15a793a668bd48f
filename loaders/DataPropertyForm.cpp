/*
 * Builds and runs the part that the data-property dialogs have in common. Ask creates the dialog
 * for the kind, Prepare fills it from the setup, and the modal loop runs until OK or Cancel. Edits
 * in the series box lead to UpdateOK, which decides whether OK is enabled; OK then passes Values()
 * to CheckDataDialog and closes only when that accepts. The controls hold the entered data, so
 * Values reads them directly, and derived dialogs add their own through PrepareModifications and
 * ReadModifications.
 */
#include "DataPropertyForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "AppState.h"
#include "Grid.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmDataBool.h"
#include "frmDataNum.h"
#include "frmDataText.h"
#include "modHelp.h"

namespace {

// Twips. The window's height counts its caption and frame.
constexpr int kWidth = 7020;
// Taken off in FinishLayout because setFixedSize sets the area inside the frame.
constexpr int kFrameTwips = 405;
constexpr int kRowTwips = 300;
constexpr int kGridTop = 450;
constexpr int kLeft = 240, kInnerWidth = 5280;
constexpr int kSeriesHeight = 1380, kSpacingGrowth = 320;
constexpr int kScrollBarTwips = 300, kSpellingWidth = 1080;

QLabel* Label(QWidget* parent, int left, int top, int width) {
  auto* l = new QLabel(parent);
  SetTwipGeometry(l, left, top, width, 255);
  return l;
}

}  // namespace

// BuildControls must come first, since the other steps use the pointers it fills. Wire comes after
// the boxes have their first contents, so filling them does not call the handlers.
DataPropertyForm::DataPropertyForm(DataDialogKind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  BuildControls();
  LoadCaptions();
  Wire();
  SetHelpContextId(this, DataDialogHelpContext(kind));
}

DataPropertyForm::~DataPropertyForm() = default;

void DataPropertyForm::BuildControls() {
  const int rows = DataDialogSpellingRows(m_kind);
  lblValuesFor = Label(this, kLeft, 180, 3000);
  ssSpellings = new controls::Grid(this);
  SetTwipGeometry(ssSpellings, kLeft + 720, kGridTop, kInnerWidth - 720, rows * kRowTwips + kScrollBarTwips);
  controls::GridCells& g = ssSpellings->Cells();
  g.SetMaxCols(kSpellingColumns);
  g.SetMaxRows(rows);
  g.SetRowHidden(0, true);
  g.SetColHidden(0, true);
  g.SetScrollBars(controls::GridScrollBars::Horizontal);
  for (int col = 1; col <= kSpellingColumns; ++col) g.SetColWidth(col, g.TwipsToColWidth(kSpellingWidth));
  // Grid rows count from 1 because row 0 is the hidden header, while lblSpelling counts from 0 and
  // has three places, so rows must not exceed 3.
  for (int row = 1; row <= rows; ++row) {
    g.SetRowHeight(row, controls::GridCells::TwipsToRowHeight(kRowTwips));
    lblSpelling[row - 1] = Label(this, kLeft, kGridTop + 30 + (row - 1) * kRowTwips, 700);
  }
  lblValuesFor->setBuddy(ssSpellings);
  KeepEnterIn(ssSpellings);
  // First free position below the grid. With two rows this is 450 + 600 + 300 + 150 = 1500 twips.
  m_modifsTop = kGridTop + rows * kRowTwips + kScrollBarTwips + 150;

  chkSpec = new QCheckBox(this);
  fraSeries = new QGroupBox(this);
  lblDimension = Label(fraSeries, 120, 330, 2040);
  cboSpec[1] = new QComboBox(fraSeries);
  SetTwipGeometry(cboSpec[1], 2220, 285, 2940, 315);
  lblDimVals = Label(fraSeries, 120, 720, 2040);
  txtSpec = new QLineEdit(fraSeries);
  SetTwipGeometry(txtSpec, 2220, 675, 2940, 315);
  lblExample = Label(fraSeries, 2220, 1020, 2940);
  lblBetween = Label(fraSeries, 120, 1380, 2040);
  cboSpec[2] = new QComboBox(fraSeries);
  cboSpec[2]->setEditable(true);
  cboSpec[2]->setInsertPolicy(QComboBox::NoInsert);
  // The spacing box ends at 1335 + 315 = 1650, below the 1380 of the series frame. It fits only
  // after Prepare has added 320, which makes 1700, and until then it stays hidden.
  SetTwipGeometry(cboSpec[2], 2220, 1335, 900, 315);
  InstallKeyFilter(cboSpec[2]->lineEdit(), KeyFilterKind::Digit);
  lblDimension->setBuddy(cboSpec[1]);
  lblDimVals->setBuddy(txtSpec);
  lblBetween->setBuddy(cboSpec[2]);
  // Never shown: it stores the series length that the check returned, for Values to read back.
  lblAcrossValNum = new QLabel(this);
  lblAcrossValNum->hide();

  for (int i = 0; i < 2; ++i) {
    cmdSpec[i] = new QPushButton(this);
    SetTwipGeometry(cmdSpec[i], kWidth - 1455, 240 + i * 480, 1215, 375);
  }
  cmdHelp = new QPushButton(this);
  SetTwipGeometry(cmdHelp, kWidth - 1455, 1200, 1215, 375);
  cmdSpec[0]->setDefault(true);

  cboSpec[2]->addItems({"0", "1", "2", "3", "4", "5"});
  cboSpec[2]->setCurrentIndex(0);
  lblBetween->hide();
  cboSpec[2]->hide();
}

void DataPropertyForm::FinishLayout(QWidget* modifications, int height) {
  int top = m_modifsTop;
  if (modifications) {
    SetTwipGeometry(modifications, kLeft, top, kInnerWidth, height);
    top += height + 120;
  }
  SetTwipGeometry(chkSpec, kLeft, top, kInnerWidth, 300);
  SetTwipGeometry(fraSeries, kLeft, top + 360, kInnerWidth, kSeriesHeight);
  // Without a modifications frame and with two spelling rows, top is 1500 and the height 1500 +
  // 360 + 1380 + 720 - 405 = 3555 twips.
  setFixedSize(TwipsToPixelsSize(kWidth, top + 360 + kSeriesHeight + 720 - kFrameTwips));
  chkSpec_Click();  // the series part starts disabled
}

void DataPropertyForm::LoadCaptions() {
  const bool text = m_kind == DataDialogKind::Text;
  setWindowTitle(GetResString(DataDialogCaptionId(m_kind)));
  cmdSpec[0]->setText(GetResString(1001));
  cmdSpec[1]->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
  lblValuesFor->setText(GetResString(m_kind == DataDialogKind::Numeric ? 8312 : 5606));
  lblSpelling[0]->setText(GetResString(m_kind == DataDialogKind::Boolean ? 8406 : 5607));
  if (m_kind == DataDialogKind::Numeric) lblSpelling[1]->setText(GetResString(8302));
  if (m_kind == DataDialogKind::Boolean) {
    lblSpelling[1]->setText(GetResString(8404));
    lblSpelling[2]->setText(GetResString(8405));
  }
  fraSeries->setTitle(GetResString(text ? 5604 : 8402));
  chkSpec->setText(GetResString(8403));
  lblDimension->setText(GetResString(5618));
  lblDimVals->setText(GetResString(5619));
  lblBetween->setText(GetResString(5620));
  lblExample->setText(GetResString(5621));
}

void DataPropertyForm::Wire() {
  connect(chkSpec, &QCheckBox::toggled, this, [this] { chkSpec_Click(); });
  connect(txtSpec, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  for (int i = 1; i <= 2; ++i) {
    connect(cboSpec[i], &QComboBox::currentTextChanged, this, [this] { cboSpec_Change(); });
    connect(cboSpec[i], qOverload<int>(&QComboBox::activated), this, [this] { cboSpec_Change(); });
  }
  connect(cboSpec[2], &QComboBox::editTextChanged, this, [this] { cboSpec_Change(); });
  SelectOnFocus(txtSpec);
  for (int i = 0; i < 2; ++i) connect(cmdSpec[i], &QPushButton::clicked, this, [this, i] { cmdSpec_Click(i); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

void DataPropertyForm::KeepEnterIn(controls::Grid* grid) {
  // A default button would take Enter from the grid, so OK gives up that role until the focus
  // leaves.
  connect(grid, &controls::Grid::GotFocus, this, [this] { cmdSpec[0]->setDefault(false); });
  connect(grid, &controls::Grid::LostFocus, this, [this] { cmdSpec[0]->setDefault(true); });
}

void DataPropertyForm::SelectOnFocus(QLineEdit* box) { box->installEventFilter(this); }

bool DataPropertyForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Selecting is put off until the event loop runs again, because the mouse press that brought
    // the focus would otherwise clear the selection. With box as context the call is dropped if
    // the box is destroyed first.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
  }
  return QDialog::eventFilter(watched, event);
}

void DataPropertyForm::chkSpec_Click() {
  const bool on = chkSpec->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{fraSeries, lblDimension, lblDimVals, lblBetween, cboSpec[1],
                                                    cboSpec[2], txtSpec})
    w->setEnabled(on);
  UpdateOK();
}

void DataPropertyForm::cboSpec_Change() {
  // An emptied spacing box goes straight back to "1". Setting the text calls this handler again,
  // but the text is no longer empty then, so it stops there.
  if (cboSpec[2]->currentText().isEmpty()) cboSpec[2]->setEditText(QStringLiteral("1"));
  UpdateOK();
}

void DataPropertyForm::UpdateOK() {
  cmdSpec[0]->setEnabled(DataDialogOkEnabled(chkSpec->isChecked(), cboSpec[1]->currentText(), txtSpec->text()));
}

void DataPropertyForm::Prepare(const DataDialogSetup& setup) {
  m_setup = setup;
  cboSpec[1]->clear();
  cboSpec[1]->addItems(setup.dimensions);
  if (!setup.dimensions.isEmpty()) cboSpec[1]->setCurrentIndex(0);
  // isVisibleTo ignores that the dialog itself is not shown yet, where isVisible would be false.
  // Once the box is shown the test fails, so a second Prepare does not enlarge the frame and
  // window again.
  if (setup.fixedWidth && !cboSpec[2]->isVisibleTo(this)) {
    lblBetween->show();
    cboSpec[2]->show();
    cboSpec[2]->setEditText(QStringLiteral("1"));
    fraSeries->resize(fraSeries->width(), fraSeries->height() + TwipsToPixelsSize(0, kSpacingGrowth).height());
    setFixedSize(width(), height() + TwipsToPixelsSize(0, kSpacingGrowth).height());
  }
  txtSpec->clear();
  chkSpec->setChecked(false);
  PrepareModifications(setup);
  // Needed although chkSpec_Click also does it: toggled is not sent when the box was already
  // unticked.
  UpdateOK();
}

DataPropertyValues DataPropertyForm::Values() const {
  DataPropertyValues v;
  v.series = chkSpec->isChecked();
  v.dimension = cboSpec[1]->currentText();
  v.values = txtSpec->text();
  v.spacing = cboSpec[2]->currentText();
  // An empty label converts to 0, which is the length before a series has been accepted.
  v.seriesLength = lblAcrossValNum->text().toInt();
  const controls::GridCells& g = ssSpellings->Cells();
  for (int row = 1; row <= g.MaxRows() && row <= 3; ++row)
    for (int col = 1; col <= kSpellingColumns; ++col) v.spellings.rows[static_cast<std::size_t>(row - 1)] << g.Text(col, row);
  ReadModifications(v);
  return v;
}

void DataPropertyForm::cmdSpec_Click(int index) {
  if (index == 1) {
    g_bDialogCancelled = true;
    // Calls the base class by name, because the override of reject leads back here and would
    // recurse without end.
    QDialog::reject();
    return;
  }
  if (!cmdSpec[0]->isEnabled()) return;
  const DataDialogCheck check = CheckDataDialog(m_setup, Values());
  if (!check.accepted) {
    UI().MessageBox(check.message, check.title, check.icon, MsgButtons::Ok);
    return;
  }
  // Stored before accept so that the values read after closing include the length.
  if (chkSpec->isChecked()) lblAcrossValNum->setText(QString::number(check.seriesLength));
  accept();
}

void DataPropertyForm::reject() { cmdSpec_Click(1); }

std::optional<DataPropertyValues> DataPropertyForm::Ask(QWidget* parent, const DataDialogSetup& setup) {
  std::unique_ptr<DataPropertyForm> dialog;
  switch (setup.kind) {
    case DataDialogKind::Numeric: dialog = std::make_unique<frmDataNum>(parent); break;
    case DataDialogKind::Boolean: dialog = std::make_unique<frmDataBool>(parent); break;
    default: dialog = std::make_unique<frmDataText>(parent); break;
  }
  dialog->Prepare(setup);
  // Comes after Prepare, which may still change the window's size.
  PlaceForm(dialog.get(), 2);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  // Accepting only hides the dialog, so its controls can still be read before the unique_ptr
  // deletes it.
  return dialog->Values();
}
