/*
 * Lets the user collect objects of a database in a grid and export them to a named file in a
 * chosen directory. Objects arrive by drag from the browser or all at once through a button;
 * m_list keeps them in the cells of ssFields, and ObjectAdded and the Delete key keep the count,
 * the buttons and the export-all mark in step. Show keeps one form at a time in g_export, inside
 * an MDI subwindow. The directory comes in through a global hook, which is set in the constructor
 * and cleared on closing.
 */
#include "frmExportJXF.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChooseFile.h"
#include "Grid.h"
#include "InterchangeForms.h"
#include "KeyCodes.h"
#include "Outline.h"
#include "Pictures.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "WindowHelpers.h"
#include "frmremdirRules.h"
#include "mdiTolvar.h"
#include "modBrowser.h"
#include "modHelp.h"

namespace {

constexpr int kGridTwips = 6132;
constexpr int kKeyDelete = 46;

// Becomes null by itself when the form is destroyed, so it does not dangle when the main window
// takes the form down with it.
QPointer<frmExportJXF> g_export;

QString S(int id) { return GetResString(id); }

}  // namespace

// m_list works directly on the cells of ssFields, so the grid has to exist before the list is
// made.
frmExportJXF::frmExportJXF(QWidget* parent)
    : QWidget(parent), ssFields(new controls::Grid(this)), m_list(ssFields->Cells()) {
  setObjectName(QStringLiteral("frmExportJXF"));
  Label1 = new QLabel(this);
  SetTwipGeometry(Label1, 120, 150, 1200, 255);
  txtFileName = new QLineEdit(this);
  txtFileName->setObjectName(QStringLiteral("txtFileName"));
  txtFileName->setMaxLength(12);
  InstallKeyFilter(txtFileName, KeyFilterKind::FileName);
  SetTwipGeometry(txtFileName, 1680, 90, 2400, 315);
  Label1->setBuddy(txtFileName);
  cmdFile = new QPushButton(this);
  cmdFile->setObjectName(QStringLiteral("cmdFile"));
  SetTwipGeometry(cmdFile, 4200, 60, 1215, 375);
  for (int i = 0; i < 2; ++i) lblDir[i] = new QLabel(this);
  lblDir[1]->setObjectName(QStringLiteral("lblDir1"));
  SetTwipGeometry(lblDir[0], 120, 570, 1500, 255);
  SetTwipGeometry(lblDir[1], 1680, 570, 4572, 255);
  Frame3D1 = new QGroupBox(this);
  SetTwipGeometry(Frame3D1, 120, 900, kGridTwips, 615);
  optOverWrite = new QCheckBox(Frame3D1);
  optOverWrite->setObjectName(QStringLiteral("optOverWrite"));
  SetTwipGeometry(optOverWrite, 180, 270, 4200, 255);
  lblReader1 = new QLabel(this);
  SetTwipGeometry(lblReader1, 120, 1650, 1560, 255);
  txtNumObjects = new QLabel(this);
  txtNumObjects->setObjectName(QStringLiteral("txtNumObjects"));
  SetTwipGeometry(txtNumObjects, 1680, 1650, 3000, 255);
  ssFields->setObjectName(QStringLiteral("ssFields"));
  SetTwipGeometry(ssFields, 120, 1950, kGridTwips, 3000);
  lblReader1->setBuddy(ssFields);
  SetUpObjectGrid(*ssFields);
  ssFields->Cells().SetLocked(controls::GridRange::All(), true);
  // OK and Cancel stand at the top, with Help below them at 930; the buttons that add all objects
  // and clear the list stand beside the grid, which starts at 1950.
  static const int kButtonTops[] = {90, 510, 1950, 2370};
  for (int i = 0; i < 4; ++i) {
    cmd[i] = new QPushButton(this);
    cmd[i]->setObjectName(QStringLiteral("cmd%1").arg(i));
    SetTwipGeometry(cmd[i], 6420, kButtonTops[i], 1215, 375);
    connect(cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
  }
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 6420, 930, 1215, 375);
  setFixedSize(TwipsToPixelsSize(7755, 5070));

  // Step 1 and 2 of the load.
  LoadCaptions();
  SetHelpContextId(this, 45);
  lblDir[1]->setText(g_strCurrentDir);
  // Replaces the title that LoadCaptions has just set, so it has to come after that call.
  setWindowTitle(S(3720));
  txtFileName->setText(QString(g_strLoadSpecName).replace(QLatin1Char('/'), QLatin1Char('\\')));
  // Step 3.
  txtNumObjects->clear();
  ResetObjectList();
  UpdateOkButton();

  txtFileName->installEventFilter(this);
  connect(txtFileName, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  connect(ssFields, &controls::Grid::DragOver, this,
          [this](const QMimeData* data, int col, int row, int state, bool& accept) {
            accept = data && data->hasFormat(controls::Outline::DragMimeType());
            if (accept && state == 2 && row >= 1 && row <= ssFields->Cells().MaxRows())
              ssFields->Cells().SetActiveCell(std::max(col, 1), row);
          });
  connect(ssFields, &controls::Grid::DragDrop, this,
          [this](const QMimeData* data, int col, int row) { ssFields_DragDrop(data, col, row); });
  connect(ssFields, &controls::Grid::KeyDown, this, [this](int& key, int shift) { ssFields_KeyDown(key, shift); });
  // Typing is swallowed here and edit mode is ended below as soon as it starts, so the cells
  // change through the list's methods and not by keyboard entry.
  connect(ssFields, &controls::Grid::KeyPress, this, [](int& key) { key = 0; });
  connect(ssFields, &controls::Grid::EditMode, this, [this](int, int, int mode, bool) {
    if (mode == 1) ssFields->Cells().SetEditMode(false);
  });
  // The hook captures this form, so it must not outlive it: both closeEvent and the destructor
  // clear it.
  DirectoryTargetHooks().SetExportDirectory = [this](const QString& dir) { lblDir[1]->setText(dir); };
}

frmExportJXF::~frmExportJXF() { DirectoryTargetHooks().SetExportDirectory = nullptr; }

frmExportJXF* frmExportJXF::Instance() { return g_export; }

// Returns the open form or builds one, and null when there is no main window to hold it. Either
// way the subwindow is shown and made active.
frmExportJXF* frmExportJXF::Show() {
  if (!g_export) {
    mdiTolvar* main = mdiTolvar::Instance();
    if (!main) return nullptr;
    auto* form = new frmExportJXF;
    QMdiSubWindow* sub = main->mdiArea->addSubWindow(form, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Closing the subwindow deletes it together with the form, which is its child.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(WindowIcon());
    sub->setWindowTitle(form->windowTitle());
    sub->adjustSize();
    g_export = form;
    PlaceForm(form, 1);
  }
  auto* sub = qobject_cast<QMdiSubWindow*>(g_export->parentWidget());
  if (sub) {
    sub->show();
    if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  } else {
    g_export->show();
  }
  g_export->activateWindow();
  return g_export;
}

void frmExportJXF::LoadCaptions() {
  setWindowTitle(S(3701));
  Label1->setText(S(3711));
  cmdFile->setText(S(3706));
  lblDir[0]->setText(S(3709));
  Frame3D1->setTitle(S(3707));
  optOverWrite->setText(S(3708));
  lblReader1->setText(S(3713));
  cmd[0]->setText(S(1001));
  cmd[1]->setText(S(1002));
  cmd[2]->setText(S(3703));
  cmd[3]->setText(S(3702));
  cmdHelp->setText(S(1008));
}

void frmExportJXF::FormatObjectGrid() {
  m_list.Format();
  controls::GridCells& cells = ssFields->Cells();
  // Each of the two columns gets half the grid's width, 3066 of 6132 twips, less half a column
  // unit.
  const double half = cells.TwipsToColWidth(kGridTwips / 2.0) - 0.5;
  cells.SetColWidth(1, half);
  cells.SetColWidth(2, half);
  cells.SetFontBold(controls::GridRange::Row(1), true);
  txtNumObjects->setText(S(3723) + QStringLiteral("0") + S(3724));
}

void frmExportJXF::ResetObjectList() {
  HourglassGuard hourglass;
  controls::GridReDrawPause pause(ssFields->Cells());
  FormatObjectGrid();
  // Once a file name has been taken, the overwrite choice survives a reset and the count uses the
  // other pair of texts; without a name the box is cleared.
  if (!m_strFilePath.isEmpty()) {
    txtNumObjects->setText(S(3721) + QStringLiteral("0") + S(3722));
  } else {
    optOverWrite->setChecked(false);
  }
  cmd[0]->setEnabled(false);
  cmd[3]->setEnabled(false);
  cmd[1]->setEnabled(true);
  cmd[2]->setEnabled(true);
  optOverWrite->setEnabled(true);
  ssFields->setEnabled(true);
  ssFields->Cells().SetBackColor(controls::GridRange::All(), 0xFFFFFF);
  ssFields->Cells().SetForeColor(controls::GridRange::All(), 0x000000);
  // Row 1 holds the headings, so the first object row is 2.
  ssFields->Cells().SetActiveCell(1, 2);
}

void frmExportJXF::UpdateOkButton() {
  cmd[0]->setEnabled(!txtFileName->text().isEmpty() && m_list.Count() > 0);
}

void frmExportJXF::TakeFileName() {
  m_strFilePath = txtFileName->text();
  UpdateOkButton();
}

// An object from another database is refused with a beep, and other results that add nothing pass
// silently. Any real addition clears m_bExportAll, so a caller that wants the mark has to set it
// after this call.
void frmExportJXF::ObjectAdded(ExportObjectList::Added added) {
  if (added == ExportObjectList::Added::OtherDatabase) QApplication::beep();
  if (added != ExportObjectList::Added::Added) return;
  cmd[3]->setEnabled(true);
  txtNumObjects->setText(ExportCountLabel(m_list.Count(), true));
  m_bExportAll = false;
  UpdateOkButton();
}

void frmExportJXF::ssFields_DragDrop(const QMimeData* data, int col, int row) {
  // The drag flags are cleared before anything is checked, so a refused drop also ends the drag.
  g_bMouseDown = false;
  g_bDragging = false;
  controls::GridCells& cells = ssFields->Cells();
  // A drop on the heading row lands on row 2, and one below the grid on the last row.
  row = std::clamp(row, 2, cells.MaxRows());
  cells.SetActiveCell(std::max(col, 1), row);
  // Only an object item of the browser: the item the browser's outline drags is its current
  // one, at the third level (database, folder, object).
  const controls::OutlineItems* o = g_frmBrowser ? g_frmBrowser->otlDB : nullptr;
  // The dragged path must match the browser's current item, because the type and the database
  // added below are read from the browser's selection and not from the dropped data.
  const bool fromBrowser = data && data->hasFormat(controls::Outline::DragMimeType()) && o && o->ListIndex() >= 0 &&
                           QString::fromUtf8(data->data(controls::Outline::DragMimeType())) == o->FullPath(o->ListIndex());
  // fromBrowser is tested first because it also proves that o is not null and has a current item.
  if (!fromBrowser || o->Level(o->ListIndex()) != 3) {
    QApplication::beep();
    return;
  }
  ObjectAdded(m_list.Add(row, o->List(o->ListIndex()), GetSelectedObjectType(), GetSelectedDatabase()));
}

void frmExportJXF::ssFields_KeyDown(int& keyCode, int /*shift*/) {
  if (keyCode != kKeyDelete) return;
  if (!m_list.Delete(ssFields->Cells().ActiveRow())) return;
  txtNumObjects->setText(ExportCountLabel(m_list.Count(), false));
  if (m_list.Count() == 0) cmd[3]->setEnabled(false);
  // With one object gone, the list no longer stands for the whole database.
  m_bExportAll = false;
  UpdateOkButton();
}

void frmExportJXF::Cmd_Click(int index) {
  // Clicks made while an operation still shows the hourglass are dropped, so an export or a fill
  // cannot be started a second time on top of it.
  if (HourglassShows()) return;
  switch (index) {
    case 0: {
      m_strFilePath = ExportFilePath(lblDir[1]->text(), txtFileName->text());
      const QString word = optOverWrite->isChecked() ? QStringLiteral("REWRITE") : QStringLiteral("NOREWRITE");
      optOverWrite->setProperty("Tag", word);
      ExportRequest r{m_list.Names(), m_strFilePath, optOverWrite->isChecked(), m_list.Database(), m_bExportAll,
                      m_strAllDatabase};
      // Closing the form is handed over as a callback, so RunExport decides whether and when it
      // happens.
      RunExport(r, [this] { Unload(); });
      break;
    }
    case 1: Unload(); break;
    case 2: {
      HourglassGuard hourglass;
      ssFields->hide();
      ResetObjectList();
      const QString database = GetSelectedDatabase();
      QVector<ObjectEntry> objects;
      ListDatabaseObjects(database, objects);
      bool added = false;
      {
        // The pause has its own block so that drawing is on again before the count and the buttons
        // are updated.
        controls::GridReDrawPause pause(ssFields->Cells());
        // Each object is offered to the last row. The |= still calls Add after an earlier success,
        // where a short-circuiting || would stop adding.
        for (const ObjectEntry& e : objects)
          added |= m_list.Add(ssFields->Cells().MaxRows(), e.strName, e.strType, database) ==
                   ExportObjectList::Added::Added;
      }
      // Called once for the whole batch, so the count and buttons are updated a single time.
      if (added) ObjectAdded(ExportObjectList::Added::Added);
      // This has to follow ObjectAdded, which clears m_bExportAll. The mark is set only when the
      // browser shows all objects, since a filtered view would list just part of the database.
      if (IsViewChecked(BrowserView::AllObjects)) {
        m_bExportAll = true;
        m_strAllDatabase = database;
      }
      ssFields->show();
      break;
    }
    case 3:
      ssFields->hide();
      ResetObjectList();
      ssFields->show();
      m_bExportAll = false;
      m_strAllDatabase.clear();
      break;
    default: break;
  }
}

void frmExportJXF::cmdFile_Click() {
  if (HourglassShows()) return;
  ChooseDirectory(QString::fromLatin1(kTagExport), S(g_Session.iRemote == 1 ? 3718 : 3719));
  UpdateOkButton();
}

void frmExportJXF::Unload() {
  // Inside a subwindow it is the subwindow that must close, since it carries the delete-on-close
  // attribute; closing the form alone would leave an empty frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
  else close();
}

void frmExportJXF::closeEvent(QCloseEvent* event) {
  // Deletion on close is deferred, so the pointer is cleared now and a Show that comes in between
  // builds a new form.
  if (g_export == this) g_export = nullptr;
  DirectoryTargetHooks().SetExportDirectory = nullptr;
  event->accept();
}

// Entering the file name selects it all, and leaving it stores the bare name in m_strFilePath; OK
// later replaces that with the full path. The events still go on to the edit field.
bool frmExportJXF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtFileName) {
    if (event->type() == QEvent::FocusIn) SelectAllText(txtFileName);
    if (event->type() == QEvent::FocusOut) TakeFileName();
  }
  return QWidget::eventFilter(watched, event);
}
