/*
 * Lets the user choose a JXF file, tick the objects wanted from it and import them into a
 * database. ListJxfFile is the centre: the load, the Enter key and the file button set
 * m_strFilePath and call it, and it resets the options, refills the grid and enables the controls
 * according to whether there is a path. OK gathers the options and ticked names into an
 * ImportRequest for RunImport, which closes the dialog through a callback when the import
 * succeeds. The buttons and the grid do nothing while the hourglass shows, so no second command
 * starts during a running one.
 */
#include "frmImportJXF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChooseFile.h"
#include "ChooseFileRules.h"
#include "CommonDialog.h"
#include "Grid.h"
#include "InterchangeForms.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmControls.h"
#include "modBrowser.h"
#include "modHelp.h"

namespace {

// The width of the grid and of the outer frame; the column widths are shares of it, so they follow
// a change here.
constexpr int kGridTwips = 6132;

QString S(int id) { return GetResString(id); }

}  // namespace

// The grid is made in the initializer list because m_grid is bound to its cells. This works only
// while ssFields is declared before m_grid in the class, as members are initialized in that order.
frmImportJXF::frmImportJXF(QWidget* parent)
    : QDialog(parent), ssFields(new controls::Grid(this)), m_grid(ssFields->Cells()) {
  setObjectName(QStringLiteral("frmImportJXF"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  lblDataFile = new QLabel(this);
  SetTwipGeometry(lblDataFile, 120, 150, 1000, 255);
  lblFile = new QLineEdit(this);
  lblFile->setObjectName(QStringLiteral("lblFile"));
  SetTwipGeometry(lblFile, 1140, 90, 5112, 315);
  lblDataFile->setBuddy(lblFile);
  fraImp[0] = new QGroupBox(this);
  SetTwipGeometry(fraImp[0], 120, 540, kGridTwips, 1500);
  fraImp[1] = new QGroupBox(fraImp[0]);
  SetTwipGeometry(fraImp[1], 120, 270, 2880, 1110);
  fraImp[2] = new QGroupBox(fraImp[0]);
  SetTwipGeometry(fraImp[2], 3132, 270, 2880, 1110);
  // The three rows stand 270 twips apart at 270, 540 and 810; the last ends at 1065, inside the
  // frame's height of 1110.
  for (int i = 0; i < 3; ++i) {
    optImpMAR[i] = new QRadioButton(fraImp[1]);
    optImpMAR[i]->setObjectName(QStringLiteral("optImpMAR%1").arg(i));
    SetTwipGeometry(optImpMAR[i], 180, 270 + i * 270, 2500, 255);
    optImpDDU[i] = new QCheckBox(fraImp[2]);
    optImpDDU[i]->setObjectName(QStringLiteral("optImpDDU%1").arg(i));
    SetTwipGeometry(optImpDDU[i], 180, 270 + i * 270, 2500, 255);
  }
  lblReader1 = new QLabel(this);
  SetTwipGeometry(lblReader1, 120, 2160, 1440, 255);
  txtNumObjects = new QLabel(this);
  txtNumObjects->setObjectName(QStringLiteral("txtNumObjects"));
  SetTwipGeometry(txtNumObjects, 1680, 2160, 3000, 255);
  ssFields->setObjectName(QStringLiteral("ssFields"));
  SetTwipGeometry(ssFields, 120, 2460, kGridTwips, 2640);
  lblReader1->setBuddy(ssFields);
  SetUpObjectGrid(*ssFields);
  const frmControls& pictures = frmControls::Instance();
  // Registered under the two names that ImportObjectGrid::Fill gives to its check boxes, before
  // the first listing.
  ssFields->SetPicture(QString::fromLatin1(kUntickedPicture), pictures.picObjType[0]);
  ssFields->SetPicture(QString::fromLatin1(kTickedPicture), pictures.picObjType[1]);
  Label1 = new QLabel(this);
  SetTwipGeometry(Label1, 120, 5280, 1600, 255);
  cboDB = new QComboBox(this);
  cboDB->setObjectName(QStringLiteral("cboDB"));
  SetTwipGeometry(cboDB, 1800, 5220, 2520, 315);
  Label1->setBuddy(cboDB);
  static const int kButtonTops[] = {90, 510, 2460, 2880};
  for (int i = 0; i < 4; ++i) {
    cmd[i] = new QPushButton(this);
    cmd[i]->setObjectName(QStringLiteral("cmd%1").arg(i));
    SetTwipGeometry(cmd[i], 6420, kButtonTops[i], 1215, 375);
    connect(cmd[i], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
  }
  cmd[0]->setDefault(true);
  cmdFile = new QPushButton(this);
  cmdFile->setObjectName(QStringLiteral("cmdFile"));
  SetTwipGeometry(cmdFile, 6420, 930, 1215, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 6420, 1350, 1215, 375);
  setFixedSize(TwipsToPixelsSize(7755, 5700));

  // The load.
  LoadCaptions();
  // Replaces the title LoadCaptions has just set, so it has to come after it.
  setWindowTitle(S(4521));
  SetHelpContextId(this, 52);
  // The name is only offered: m_strFilePath stays empty, so the listing below shows the no-file
  // state until Enter takes the text or a file is chosen.
  lblFile->setText(QString(g_strLoadSpecName).replace(QLatin1Char('/'), QLatin1Char('\\')));
  m_strFilePath.clear();
  txtNumObjects->clear();
  QStringList databases;
  GetAttachedDatabases(databases);
  cboDB->addItems(databases);
  // The index is -1 when the browser's database is not among the attached ones; the first is then
  // selected. With no databases at all nothing is.
  const int selected = static_cast<int>(databases.indexOf(GetSelectedDatabase()));
  cboDB->setCurrentIndex(databases.isEmpty() ? -1 : std::max(selected, 0));
  UI().ShowStatus(QString());
  ListJxfFile();

  lblFile->installEventFilter(this);
  // Connected after the field has its first text, so filling it does not set off a listing.
  connect(lblFile, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty()) m_strFilePath.clear();
    ListJxfFile();
  });
  connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  connect(ssFields, &controls::Grid::Click, this, [this](int col, int row) {
    if (!HourglassShows()) m_grid.Click(col, row);
  });
}

frmImportJXF::~frmImportJXF() { UI().ShowStatus(S(4530)); }

void frmImportJXF::ShowModal(QWidget* parent) {
  // The dialog lives on the stack, so it still exists while exec runs and the import's callback
  // closes it.
  frmImportJXF dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}

void frmImportJXF::LoadCaptions() {
  setWindowTitle(S(4501));
  lblDataFile->setText(S(4536));
  cmdFile->setText(S(4502));
  fraImp[0]->setTitle(S(4507));
  fraImp[1]->setTitle(S(4513));
  fraImp[2]->setTitle(S(4508));
  optImpMAR[0]->setText(S(4516));
  optImpMAR[1]->setText(S(4515));
  optImpMAR[2]->setText(S(4517));
  optImpDDU[0]->setText(S(4510));
  optImpDDU[1]->setText(S(4509));
  optImpDDU[2]->setText(S(4511));
  lblReader1->setText(S(4520));
  Label1->setText(S(4518));
  cmd[0]->setText(S(1001));
  cmd[1]->setText(S(1002));
  cmd[2]->setText(S(4504));
  cmd[3]->setText(S(4503));
  cmdHelp->setText(S(1008));
}

void frmImportJXF::FormatObjectGrid() {
  m_grid.Format();
  controls::GridCells& cells = ssFields->Cells();
  // The check box column gets a tenth of the width, the name six tenths and the type three; of
  // 6132 twips that is about 613, 3679 and 1840, the last two less half a column unit.
  cells.SetColWidth(1, cells.TwipsToColWidth(kGridTwips * 0.1));
  cells.SetColWidth(2, cells.TwipsToColWidth(kGridTwips * 0.6) - 0.5);
  cells.SetColWidth(3, cells.TwipsToColWidth(kGridTwips * 0.3) - 0.5);
}

void frmImportJXF::EnableListed(bool listed) {
  for (int i : {0, 2, 3}) cmd[i]->setEnabled(listed);
  // Cancel works without a file too. The file field, its button and the database box are not
  // touched here, so a file can still be chosen.
  cmd[1]->setEnabled(true);
  for (int i = 0; i < 3; ++i) {
    optImpMAR[i]->setEnabled(listed);
    optImpDDU[i]->setEnabled(listed);
  }
  for (QGroupBox* frame : fraImp) frame->setEnabled(listed);
  ssFields->setEnabled(listed);
}

void frmImportJXF::ListJxfFile() {
  HourglassGuard hourglass;
  // Every listing puts the options back to the first merge choice with data only, so choices made
  // earlier do not outlast it.
  optImpMAR[0]->setChecked(true);
  optImpDDU[0]->setChecked(true);
  optImpDDU[1]->setChecked(false);
  optImpDDU[2]->setChecked(false);
  controls::GridReDrawPause pause(ssFields->Cells());
  FormatObjectGrid();
  if (!m_strFilePath.isEmpty()) {
    m_strFilePath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const std::optional<QList<ListedObject>> objects = ListJxfObjects(m_strFilePath);
    // Null means the listing failed, and ListJxfObjects has shown why. A file with no objects
    // gives an empty list instead and takes the normal way.
    if (!objects) {
      // The file is forgotten: the no-file state.
      m_strFilePath.clear();
      ShowFile(QString());
      // The path is empty by now, so this call takes the other branch and does not come here
      // again.
      ListJxfFile();
      return;
    }
    txtNumObjects->setText(QString::number(objects->size()) + S(4522));
    EnableListed(true);
    m_grid.Fill(*objects);
  } else {
    txtNumObjects->clear();
    EnableListed(false);
  }
  ssFields->Cells().SetActiveCell(1, 2);
}

void frmImportJXF::ShowFile(const QString& path) {
  // Without the blocker the new text would start a listing of its own, and an empty one would
  // clear the path.
  const QSignalBlocker quiet(lblFile);
  lblFile->setText(path);
}

void frmImportJXF::cmdFile_Click() {
  if (HourglassShows()) return;
  frmControls::Instance().CMDialog1->HelpCommand = 1;
  frmControls::Instance().CMDialog1->HelpContext = 70;
  g_strRemoteFileMode = QStringLiteral("OPEN_JXF_FILE");
  const QString path = ChooseFile(QString(), QString(), S(4534), S(4535), 0x1005);
  // No file chosen: the present file, its list and its ticks stay.
  if (path.isEmpty()) return;
  m_strFilePath = path;
  ShowFile(path);
  ListJxfFile();
}

void frmImportJXF::Cmd_Click(int index) {
  if (HourglassShows()) return;
  switch (index) {
    case 0: {
      // The numbers are those ImportModeText takes: 0 APPEND, 1 MATCH, 2 REPLACE.
      const int merge = optImpMAR[0]->isChecked() ? 0 : optImpMAR[1]->isChecked() ? 1 : 2;
      ImportRequest r;
      r.database = cboDB->currentText();
      r.names = m_grid.TickedNames();
      // With 40 of 40 ticked one ALL request is sent, with 39 two batches of names. The test for
      // an empty list keeps 0 of 0 from counting as all.
      r.all = !r.names.isEmpty() && r.names.size() == m_grid.Count();
      r.path = m_strFilePath;
      r.mode = ImportModeText(merge, optImpDDU[0]->isChecked(), optImpDDU[1]->isChecked(), optImpDDU[2]->isChecked());
      // The callback runs only after success; otherwise the dialog stays open with its ticks.
      RunImport(r, [this] { accept(); });
      break;
    }
    // The base class is named because the dialog's own reject() comes back to this case and would
    // call itself without end.
    case 1: QDialog::reject(); break;
    case 2: m_grid.TickAll(true); break;
    case 3: m_grid.TickAll(false); break;
    default: break;
  }
}

// Going through Cmd_Click puts Esc and the close box under the same hourglass test as the Cancel
// button.
void frmImportJXF::reject() { Cmd_Click(1); }

bool frmImportJXF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblFile) {
    if (event->type() == QEvent::FocusIn) SelectAllText(lblFile);
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_strFilePath = QString(lblFile->text()).replace(QLatin1Char('\\'), QLatin1Char('/'));
        ListJxfFile();
        // The key ends here: passed on, it would reach the dialog and press the default button,
        // OK.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
