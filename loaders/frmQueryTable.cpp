/*
 * Puts the SQL loader design on screen and passes the user's events to it. The constructor builds
 * the controls, creates the design on the grid's cells, attaches the callbacks and only then runs
 * Form_Load, which already draws through ShowControls. After that an event calls a step of
 * m_design, the step changes its control data and calls onChanged, and ShowControls copies that
 * data back to the widgets. The grid is the exception: the design writes its cells directly.
 */
#include "frmQueryTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>

#include "Grid.h"
#include "LoaderGridDrags.h"
#include "LoaderWindowParts.h"
#include "Outline.h"
#include "OutlineItems.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmControls.h"
#include "modBrowser.h"
#include "modHelp.h"

namespace {

constexpr int kHelpContext = 54;

}  // namespace

frmQueryTable::frmQueryTable(int slot, QWidget* parent) : QWidget(parent) {
  SetUpLoaderWindow(this, QStringLiteral("Import SQL Data"), slot, kHelpContext);
  BuildControls();
  // The design works on the grid's cells, so BuildControls must have created ssFields by now. Wire
  // and WireGrid come later because their lambdas capture the design by reference.
  m_design = std::make_unique<SqlLoaderDesign>(ssFields->Cells(), slot);
  m_design->gridWidthTwips = 7260 - 300;  // inside the grid's frame and scroll bar
  m_design->onChanged = [this] { ShowControls(); };
  m_design->onBeep = [] { QApplication::beep(); };
  ssFields->SetDragMimeType(RowDragMimeType(slot));
  LoadCaptions();
  Wire();
  WireGrid();
  cboMore[0]->addItems({"1", "2", "3", "4", "5"});
  cboMore[1]->addItems({"EOF", "1", "2", "5", "10", "20", "50", "100"});
  cboMore[2]->addItems({"500", "750", "1000", "1250", "1500", "2000", "5000"});
  SetFixedFont(txtSelField);
  m_design->Form_Load();
  ShowControls();
}

frmQueryTable::~frmQueryTable() = default;

// The slot number ends the type, so slot 3 gives a type ending in ".3". ssFields_DragDrop can then
// tell a row of its own grid from a row of another loader window.
QString frmQueryTable::RowDragMimeType(int slot) {
  return QStringLiteral("application/x-tolvar-querytable-rows.") + QString::number(slot);
}

void frmQueryTable::BuildControls() {
  frmODConnect = LoaderButton(this, 120, 120, 1815);
  lblDb[0] = LoaderLabel(this, 2100, 120, 5280, 255);
  lblDb[1] = LoaderLabel(this, 2100, 390, 5280, 255);
  lblSelTable = LoaderLabel(this, 120, 780, 1300, 255);
  cboSQLTables = new QComboBox(this);
  SetTwipGeometry(cboSQLTables, 120, 1035, 4320, 315);
  lblField = LoaderLabel(this, 120, 1440, 4000, 255);
  txtSelField = new QLineEdit(this);
  txtSelField->setReadOnly(true);
  SetTwipGeometry(txtSelField, 120, 1695, 4320, 315);

  Frame3D2 = new QGroupBox(this);
  SetTwipGeometry(Frame3D2, 4500, 720, 2880, 1380);
  // Positions are in twips, 1440 to the inch. The boxes start at 255, 600 and 945, and the last
  // one ends at 1260, inside the frame's height of 1380.
  for (int i = 0; i < 3; ++i) {
    lblMore[i] = LoaderLabel(Frame3D2, 90, 300 + i * 345, 1860, 255);
    cboMore[i] = new QComboBox(Frame3D2);
    cboMore[i]->setEditable(true);
    cboMore[i]->setInsertPolicy(QComboBox::NoInsert);
    SetTwipGeometry(cboMore[i], 1980, 255 + i * 345, 840, 315);
    InstallKeyFilter(cboMore[i]->lineEdit(), KeyFilterKind::Digit);
    lblMore[i]->setBuddy(cboMore[i]);
  }
  // Only the first box has to report that the focus leaves it: that is when a typed sample row is
  // checked and read.
  cboMore[0]->lineEdit()->installEventFilter(this);

  lblReader = LoaderLabel(this, 120, 2160, 2000, 255);
  ssFields = new controls::Grid(this);
  SetTwipGeometry(ssFields, 120, 2400, 7260, 3240);
  ssFields->setAcceptDrops(true);

  cmdSave = LoaderButton(this, 1740, 5790);
  cmdClose = LoaderButton(this, 3150, 5790);
  cmdHelp = LoaderButton(this, 4560, 5790);
  FormType = new QLabel(GetResString(5013), this);
  FormType->hide();
}

void frmQueryTable::LoadCaptions() {
  frmODConnect->setText(GetResString(5012));
  lblSelTable->setText(GetResString(5016));
  lblSelTable->setBuddy(cboSQLTables);
  lblReader->setText(GetResString(5014));
  lblReader->setBuddy(ssFields);
  lblField->setText(GetResString(5015));
  lblField->setBuddy(txtSelField);
  Frame3D2->setTitle(GetResString(5003));
  lblMore[0]->setText(GetResString(5009));
  lblMore[1]->setText(GetResString(5008));
  lblMore[2]->setText(GetResString(5007));
  cmdSave->setText(GetResString(5011));
  cmdClose->setText(GetResString(1003));
  cmdHelp->setText(GetResString(1008));
}

void frmQueryTable::Wire() {
  SqlLoaderDesign& d = *m_design;
  connect(frmODConnect, &QPushButton::clicked, this, [&d] { d.frmODConnect_Click(); });
  connect(cboSQLTables, qOverload<int>(&QComboBox::activated), this,
          [this, &d](int i) { d.cboSQLTables_Click(cboSQLTables->itemText(i)); });
  // textEdited and activated fire for the user's input, not for setEditText or setCurrentIndex, so
  // ShowControls can write to the boxes without starting these steps again.
  for (int i = 0; i < 3; ++i) {
    connect(cboMore[i]->lineEdit(), &QLineEdit::textEdited, this, [&d, i](const QString& t) { d.cboMore_Edit(i, t); });
    connect(cboMore[i], qOverload<int>(&QComboBox::activated), this,
            [this, &d, i](int item) { d.cboMore_Click(i, cboMore[i]->itemText(item)); });
  }
  connect(cmdSave, &QPushButton::clicked, this, [&d] { d.cmdSave_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { CloseLoaderWindow(this); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

void frmQueryTable::WireGrid() {
  SqlLoaderDesign& d = *m_design;
  connect(ssFields, &controls::Grid::Click, this, [&d](int col, int row) { d.ssFields_Click(col, row); });
  connect(ssFields, &controls::Grid::KeyDown, this, [&d](int& key, int) { d.ssFields_KeyDown(key); });
  connect(ssFields, &controls::Grid::KeyUp, this, [&d](int, int) { d.ssFields_KeyUp(); });
  connect(ssFields, &controls::Grid::GotFocus, this, [] { UI().ShowStatus(GetResString(5035)); });
  connect(ssFields, &controls::Grid::LostFocus, this, [] { UI().ShowStatus(QString()); });
  // DropGridRow later takes m_iDragRow as the source row of the move.
  WireLoaderGridDrags(ssFields, this, d.m_iDragRow, [&d](int row) { d.ssFields_DragOver(row); });
  connect(ssFields, &controls::Grid::DragDrop, this,
          [this](const QMimeData* data, int col, int row) { ssFields_DragDrop(data, col, row); });
}

void frmQueryTable::ssFields_DragDrop(const QMimeData* data, int col, int row) {
  if (!data) return;
  if (data->hasFormat(controls::Outline::DragMimeType())) {
    // The browser's outline drags its current item; an object is at the third level
    // (database, folder, object).
    const controls::OutlineItems* o = g_frmBrowser ? g_frmBrowser->otlDB : nullptr;
    // The drag data is the item's path. It is matched with the browser's current item before that
    // item's level and name are read, so a selection that has changed since the drag began is not
    // mapped by mistake.
    const bool current = o && o->ListIndex() >= 0 &&
                         QString::fromUtf8(data->data(controls::Outline::DragMimeType())) == o->FullPath(o->ListIndex());
    const bool object = current && o->Level(o->ListIndex()) == 3;
    // Items that are no objects go on too, with an empty name: DropBrowserItem ends the drag and
    // beeps.
    m_design->DropBrowserItem(col, row, object, object ? o->List(o->ListIndex()) : QString());
  } else if (data->hasFormat(ssFields->DragMimeType())) {
    m_design->DropGridRow(col, row);
  }
  // A row of another loader window's grid is no mapping of this one: ignored.
}

void frmQueryTable::ShowControls() {
  const QueryTableControls& c = m_design->c;
  const QSignalBlocker b1(cboSQLTables), b2(cboMore[0]), b3(cboMore[1]), b4(cboMore[2]);
  lblDb[0]->setText(c.lblDb0);
  lblDb[1]->setText(c.lblDb1);
  QStringList shown;
  for (int i = 0; i < cboSQLTables->count(); ++i) shown << cboSQLTables->itemText(i);
  if (shown != c.cboSQLTables) {
    cboSQLTables->clear();
    cboSQLTables->addItems(c.cboSQLTables);
  }
  // indexOf gives -1 for a table that is not in the list, which leaves the box without a
  // selection.
  cboSQLTables->setCurrentIndex(c.cboSQLTables.indexOf(c.cboSQLTablesText));
  txtSelField->setText(c.txtSelField);
  txtSelField->setEnabled(c.txtSelFieldEnabled);
  for (int i = 0; i < 3; ++i) {
    // Writing the same text again would still move the cursor to the end, so a user correcting the
    // 2 in 250 would lose their place.
    if (cboMore[i]->currentText() != c.cboMore[i]) cboMore[i]->setEditText(c.cboMore[i]);
    cboMore[i]->setEnabled(c.cboMoreEnabled);
    lblMore[i]->setEnabled(c.cboMoreEnabled);
  }
  cmdSave->setEnabled(c.cmdSaveEnabled);
}

bool frmQueryTable::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed here and still goes on to the line edit, which needs it to end its
  // own editing.
  if (watched == cboMore[0]->lineEdit() && event->type() == QEvent::FocusOut) m_design->cboSample_LostFocus();
  return QWidget::eventFilter(watched, event);
}

void frmQueryTable::closeEvent(QCloseEvent* event) {
  // Form_Unload gives up the loader slot, so it must run once; a further close event is simply
  // accepted.
  if (m_unloaded) {
    event->accept();
    return;
  }
  // A close by code (its database closing) asks nothing; the user's runs the Close steps.
  if (!property("UnloadByCode").toBool() && !m_design->cmdClose_Click()) {
    event->ignore();
    return;
  }
  m_unloaded = true;
  m_design->Form_Unload();
  event->accept();
}
