/*
 * Lets the user walk through a server's directories and choose one. The methods share m_strDir: a
 * double-click in the outline or a choice of drive sets it, ListRemoteDirs settles it and redraws
 * the outline and path label, and OK passes it to RouteChosenDirectory. On a server other than
 * UNIX, LoadDrives keeps the drive list in step with it.
 */
#include "frmremdir.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "AppState.h"
#include "ChooseFileServer.h"
#include "Outline.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmremdirRules.h"
#include "modHelp.h"

frmremdir::frmremdir(const QString& tag, QWidget* parent) : QDialog(parent), m_tag(tag) {
  setObjectName(QStringLiteral("frmremdir"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5160, 3660));

  auto label = [this](const QString& name, int top, int height) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    SetTwipGeometry(l, 240, top, 3570, height);
    return l;
  };
  lblNew[0] = label(QStringLiteral("lblNew(0)"), 120, 360);
  lblNew[3] = label(QStringLiteral("lblNew(3)"), 480, 240);
  lblCurrDir = label(QStringLiteral("lblCurrDir"), 720, 240);
  otlRemFiles = new controls::Outline(this);
  otlRemFiles->setObjectName(QStringLiteral("otlRemFiles"));
  otlRemFiles->SetIndentPixels(kChooserOutlineIndentPixels);
  SetTwipGeometry(otlRemFiles, 240, 990, 3120, 1800);
  lblNew[3]->setBuddy(otlRemFiles);
  LblDrives = label(QStringLiteral("LblDrives"), 2895, 240);
  cboDrives = new QComboBox(this);
  cboDrives->setObjectName(QStringLiteral("cboDrives"));
  SetTwipGeometry(cboDrives, 240, 3135, 3120, 315);
  LblDrives->setBuddy(cboDrives);
  // The drive controls are built for either kind of server and start hidden; the end of the
  // constructor shows them when the server is not UNIX.
  LblDrives->hide();
  cboDrives->hide();
  const int tops[2] = {105, 585};
  for (int i = 0; i < 2; ++i) {
    cmdBrowse[i] = new QPushButton(this);
    cmdBrowse[i]->setObjectName(QStringLiteral("cmdBrowse(%1)").arg(i));
    SetTwipGeometry(cmdBrowse[i], 3840, tops[i], 1095, 375);
    connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
  }
  cmdBrowse[0]->setDefault(true);
  cmdBrowse[1]->setAutoDefault(false);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdHelp->setAutoDefault(false);
  SetTwipGeometry(cmdHelp, 3840, 1185, 1095, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  connect(cboDrives, &QComboBox::currentIndexChanged, this, [this] { cboDrives_Click(); });
  connect(otlRemFiles, &controls::Outline::DblClick, this, [this] { otlRemFiles_DblClick(); });

  // Form_Load.
  SetHelpContextId(this, 5);
  ShowHourglass();
  PlaceForm(this, 2);
  LoadCaptions();
  UI().ShowStatus(GetResString(4209));
  m_strDir = g_strCurrentDir;
  // Listing comes first because it can replace an empty m_strDir with the server's start
  // directory; ServerChdir and LoadDrives below then get the settled path.
  ListRemoteDirs();
  if (!IsUnixServer()) {
    LblDrives->show();
    cboDrives->show();
    // The shorter outline ends at 990 + 1572 = 2562 twips instead of 2790, which widens the gap
    // above the drive label at 2895.
    SetTwipGeometry(otlRemFiles, 240, 990, 3120, 1572);
    ServerChdir(m_strDir);
    LoadDrives();
  }
  RestorePointer();
  UI().ShowStatus(QString());
}

void frmremdir::LoadCaptions() {
  setWindowTitle(GetResString(4201));
  cmdBrowse[1]->setText(GetResString(1002));
  cmdBrowse[0]->setText(GetResString(1001));
  cmdHelp->setText(GetResString(1008));
  LblDrives->setText(GetResString(4204));
  lblCurrDir->setText(GetResString(4205));
  lblNew[3]->setText(GetResString(4206));
  lblNew[0]->setText(GetResString(4207));
}

void frmremdir::ListRemoteDirs() {
  ShowHourglass();
  otlRemFiles->Items().Clear();
  const bool unix = IsUnixServer();
  // An empty path means no directory is current yet, so browsing begins where the server starts.
  if (m_strDir.isEmpty()) m_strDir = ServerStartDirectory(unix);
  m_strDir = ListingDirectory(m_strDir);
  QList<DirectoryRow> rows;
  // On failure the outline stays empty, as cleared above, and the label shows the path that was
  // tried. The pointer has to be restored on this way out too.
  if (!ListRemoteDirectory(m_strDir, rows)) {
    lblCurrDir->setText(m_strDir);
    RestorePointer();
    return;
  }
  m_strDir = ShownDirectory(m_strDir, unix);
  lblCurrDir->setText(m_strDir);
  FillDirectoryOutline(otlRemFiles->Items(), rows, m_strDir, unix);
  otlRemFiles->EnsureShown(otlRemFiles->Items().ListIndex());
  RestorePointer();
}

void frmremdir::LoadDrives() {
  // Refilling the box emits currentIndexChanged; while the flag is down cboDrives_Click returns at
  // once, so the refill does not start another listing.
  m_bDrivesReady = false;
  cboDrives->clear();
  const QStringList drives = ServerDrives();
  cboDrives->addItems(drives);
  cboDrives->setCurrentIndex(MatchingDriveIndex(drives, m_strDir));
  m_bDrivesReady = true;
}

void frmremdir::cboDrives_Click() {
  // An index below 0 means that no drive is selected, as in an empty list.
  if (!m_bDrivesReady || cboDrives->currentIndex() < 0) return;
  for (int i = 0; i < 100; ++i) UI().Yield();
  m_strDir = QString(cboDrives->currentText()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  ListRemoteDirs();
}

void frmremdir::otlRemFiles_DblClick() {
  const int index = otlRemFiles->Items().ListIndex();
  if (index < 0) return;
  const bool unix = IsUnixServer();
  m_strDir = OutlineItemPath(otlRemFiles->Items(), index, unix);
  // The drive list is refilled after m_strDir changes, so that MatchingDriveIndex sees the
  // directory just opened.
  if (!unix) {
    ServerChdir(m_strDir);
    LoadDrives();
  }
  ListRemoteDirs();
}

void frmremdir::cmdBrowse_Click(int index) {
  if (index == 0) {
    // Turns the browsing form back into the server's own: C:/DATA goes out as C:\DATA. On UNIX the
    // path is passed on as it stands.
    if (!IsUnixServer()) m_strDir.replace(QLatin1Char('/'), QLatin1Char('\\'));
    RouteChosenDirectory(m_tag, m_strDir);
    QDialog::done(QDialog::Accepted);
  } else if (index == 1) {
    // Ends through done() because reject() is overridden to call this method.
    QDialog::done(QDialog::Rejected);
  }
}

void frmremdir::reject() { cmdBrowse_Click(1); }
