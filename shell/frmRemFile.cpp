/*
 * Browses a server's directories through g_strCurrentDir, which the handlers set before they call
 * ListRemoteDirs and ListRemoteFiles. Load has to succeed before the window is shown; after that,
 * choosing a type, drive or directory rewrites the pattern in the name box and lists again.
 * lblCurrDir holds the directory last listed, and the handlers return to it when a new one fails.
 * OK resolves the typed text, and only an existing file closes the window with a path in
 * g_strRemoteFileChoice. Two flags silence the list handlers while code fills their lists.
 */
#include "frmRemFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "AppState.h"
#include "ChooseFileServer.h"
#include "Outline.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "modConnection.h"
#include "modHelp.h"

namespace {
// Lets the closed drop-down list repaint before a listing.
void YieldBeforeListing() {
  for (int i = 0; i < 100; ++i) UI().Yield();
}
}  // namespace

frmRemFile::frmRemFile(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRemFile"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(6612, 3456));

  auto label = [this](const char* name, int left, int top, int width) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    SetTwipGeometry(l, left, top, width, 240);
    return l;
  };
  lblRemFile[0] = label("lblRemFile(0)", 240, 120, 2175);
  txtFileSpec = new QLineEdit(this);
  txtFileSpec->setObjectName(QStringLiteral("txtFileSpec"));
  SetTwipGeometry(txtFileSpec, 240, 375, 2172, 315);
  lblRemFile[0]->setBuddy(txtFileSpec);
  lstRemFileList = new QListWidget(this);
  lstRemFileList->setObjectName(QStringLiteral("lstRemFileList"));
  SetTwipGeometry(lstRemFileList, 240, 735, 2175, 1230);
  lblRemFile[1] = label("lblRemFile(1)", 240, 2400, 2175);
  cboSpecTypes = new QComboBox(this);
  cboSpecTypes->setObjectName(QStringLiteral("cboSpecTypes"));
  SetTwipGeometry(cboSpecTypes, 240, 2640, 2175, 315);
  lblRemFile[1]->setBuddy(cboSpecTypes);

  lblRemFile[2] = label("lblRemFile(2)", 2745, 120, 2295);
  lblCurrDir = label("lblCurrDir", 2745, 480, 2295);
  otlRemFiles = new controls::Outline(this);
  otlRemFiles->setObjectName(QStringLiteral("otlRemFiles"));
  otlRemFiles->SetIndentPixels(kChooserOutlineIndentPixels);
  SetTwipGeometry(otlRemFiles, 2745, 720, 2295, 1575);
  lblRemFile[2]->setBuddy(otlRemFiles);
  LblDrives = label("LblDrives", 2745, 2400, 2295);
  cboDrives = new QComboBox(this);
  cboDrives->setObjectName(QStringLiteral("cboDrives"));
  SetTwipGeometry(cboDrives, 2745, 2640, 2295, 315);
  LblDrives->setBuddy(cboDrives);
  LblDrives->hide();
  cboDrives->hide();
  lblServer = label("lblServer", 240, 3120, 735);
  lblCurrSrvr = label("lblCurrSrvr", 1005, 3120, 4035);

  const int tops[2] = {120, 600};
  for (int i = 0; i < 2; ++i) {
    cmdRemFiles[i] = new QPushButton(this);
    cmdRemFiles[i]->setObjectName(QStringLiteral("cmdRemFiles(%1)").arg(i));
    SetTwipGeometry(cmdRemFiles[i], 5280, tops[i], 1095, 375);
    connect(cmdRemFiles[i], &QPushButton::clicked, this, [this, i] { cmdRemFiles_Click(i); });
  }
  cmdRemFiles[0]->setDefault(true);
  cmdRemFiles[1]->setAutoDefault(false);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdHelp->setAutoDefault(false);
  SetTwipGeometry(cmdHelp, 5280, 1185, 1095, 375);

  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  connect(txtFileSpec, &QLineEdit::textChanged, this,
          [this] { cmdRemFiles[0]->setEnabled(!txtFileSpec->text().isEmpty()); });
  // currentIndexChanged also fires when code changes the index. Load relies on this for the first
  // file listing, and LoadDrives has to guard against it.
  connect(cboSpecTypes, &QComboBox::currentIndexChanged, this, [this] { cboSpecTypes_Click(); });
  connect(cboDrives, &QComboBox::currentIndexChanged, this, [this] { cboDrives_Click(); });
  connect(otlRemFiles, &controls::Outline::DblClick, this, [this] { otlRemFiles_DblClick(); });
  connect(lstRemFileList, &QListWidget::currentRowChanged, this, [this] { lstRemFileList_Click(); });
  connect(lstRemFileList, &QListWidget::itemDoubleClicked, this, [this] { cmdRemFiles_Click(0); });
}

// The mode decides which file type Load preselects, so clearing it keeps it from carrying over to
// a later chooser. This also happens when Load failed and the window was never shown.
frmRemFile::~frmRemFile() { g_strRemoteFileMode.clear(); }

void frmRemFile::LoadCaptions() {
  setWindowTitle(GetResString(4301));
  cmdRemFiles[1]->setText(GetResString(1002));
  cmdRemFiles[0]->setText(GetResString(1001));
  cmdHelp->setText(GetResString(1008));
  txtFileSpec->setText(GetResString(4304));
  LblDrives->setText(GetResString(4305));
  lblCurrSrvr->setText(GetResString(4306));
  lblServer->setText(GetResString(4307));
  lblCurrDir->setText(GetResString(4308));
  lblRemFile[2]->setText(GetResString(4309));
  lblRemFile[1]->setText(GetResString(4310));
  lblRemFile[0]->setText(GetResString(4311));
}

bool frmRemFile::Load() {
  SetHelpContextId(this, 4);
  ShowHourglass();
  PlaceForm(this, 2);
  // Captions come before the listing, since lblCurrDir first gets a caption here that
  // ListRemoteDirs then replaces with the directory.
  LoadCaptions();
  UI().ShowStatus(GetResString(4316));
  g_strRemoteFileChoice.clear();
  bool listed = ListRemoteDirs();
  if (!listed) {
    g_strCurrentDir = QStringLiteral("/");
    listed = ListRemoteDirs();
  }
  if (listed) {
    const bool unix = IsUnixServer();
    {
      // Adding the first entry to an empty combo box selects it, which would start a listing too
      // early, so signals are blocked. Leaving the index at -1 makes the later selection count as
      // a change even when it picks entry 0.
      const QSignalBlocker block(cboSpecTypes);
      cboSpecTypes->clear();
      for (const RemoteFileType& t : RemoteFileTypes(unix)) cboSpecTypes->addItem(t.entry);
      cboSpecTypes->setCurrentIndex(-1);
    }
    if (!unix) {
      cboDrives->show();
      LblDrives->show();
      SetTwipGeometry(otlRemFiles, 2745, 720, 2295, 1572);
      ServerChdir(g_strCurrentDir);
      LoadDrives();
    }
    // This selection runs cboSpecTypes_Click, which fills the name box and makes the first file
    // listing. It therefore comes after the directory listing and outside the signal block.
    cboSpecTypes->setCurrentIndex(FileTypeIndexForMode(g_strRemoteFileMode));
    lblCurrSrvr->setText(g_Connection.strServerDescription);
  }
  RestorePointer();
  UI().ShowStatus(QString());
  return listed;
}

QString frmRemFile::TypePattern() const { return PatternOfType(cboSpecTypes->currentText(), IsUnixServer()); }

// Lists g_strCurrentDir into the outline and the label. On failure both keep their former content,
// but g_strCurrentDir still names the directory that failed, so the caller has to set it again:
// Load tries "/", the handlers go back to the text of lblCurrDir.
bool frmRemFile::ListRemoteDirs() {
  ShowHourglass();
  g_strCurrentDir = ListingDirectory(g_strCurrentDir);
  QList<DirectoryRow> rows;
  if (!ListRemoteDirectory(g_strCurrentDir, rows)) {
    RestorePointer();
    return false;
  }
  const bool unix = IsUnixServer();
  g_strCurrentDir = ShownDirectory(g_strCurrentDir, unix);
  lblCurrDir->setText(g_strCurrentDir);
  FillDirectoryOutline(otlRemFiles->Items(), rows, g_strCurrentDir, unix);
  otlRemFiles->EnsureShown(otlRemFiles->Items().ListIndex());
  RestorePointer();
  return true;
}

void frmRemFile::ListRemoteFiles(const QString& pattern) {
  ShowHourglass();
  QStringList names;
  if (ListRemoteFileNames(g_strCurrentDir, pattern, names)) {
    // Row changes caused by the refill must not reach lstRemFileList_Click, which would overwrite
    // the pattern in the name box with a file name. When the listing fails, the old names stay.
    m_bFillingFiles = true;
    lstRemFileList->clear();
    lstRemFileList->addItems(names);
    m_bFillingFiles = false;
  }
  RestorePointer();
}

void frmRemFile::LoadDrives() {
  // Clearing, filling and selecting can each signal an index change. While the flag is false
  // cboDrives_Click ignores them; otherwise filling the list would itself switch drives and list
  // again.
  m_bDrivesReady = false;
  cboDrives->clear();
  const QStringList drives = ServerDrives();
  cboDrives->addItems(drives);
  cboDrives->setCurrentIndex(MatchingDriveIndex(drives, g_strCurrentDir));
  m_bDrivesReady = true;
}

void frmRemFile::cboSpecTypes_Click() {
  txtFileSpec->setText(TypePattern());
  YieldBeforeListing();
  ListRemoteFiles(txtFileSpec->text());
}

void frmRemFile::cboDrives_Click() {
  // The index is -1 when no drive is selected, for instance when no entry matches the current
  // directory.
  if (!m_bDrivesReady || cboDrives->currentIndex() < 0) return;
  YieldBeforeListing();
  g_strCurrentDir = QString(cboDrives->currentText()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  txtFileSpec->setText(TypePattern());
  // A drive that cannot be listed leaves the directory listed before current, with its
  // drive selected again; only a listed drive lists its files.
  if (!ListRemoteDirs()) {
    g_strCurrentDir = lblCurrDir->text();
    // Selecting the former drive again would call this handler a second time, so it is silenced
    // meanwhile. The match is made against the entries already in the box, without asking the
    // server for its drives again.
    m_bDrivesReady = false;
    QStringList entries;
    for (int i = 0; i < cboDrives->count(); ++i) entries << cboDrives->itemText(i);
    cboDrives->setCurrentIndex(MatchingDriveIndex(entries, g_strCurrentDir));
    m_bDrivesReady = true;
    return;
  }
  ListRemoteFiles(txtFileSpec->text());
}

void frmRemFile::otlRemFiles_DblClick() {
  const int index = otlRemFiles->Items().ListIndex();
  if (index < 0) return;
  const bool unix = IsUnixServer();
  g_strCurrentDir = OutlineItemPath(otlRemFiles->Items(), index, unix);
  txtFileSpec->setText(TypePattern());
  if (!unix) {
    ServerChdir(g_strCurrentDir);
    LoadDrives();
  }
  // ListRemoteFiles keeps the old names when its listing fails, so the list is emptied first;
  // names from the previous directory then cannot remain under the new one.
  m_bFillingFiles = true;
  lstRemFileList->clear();
  m_bFillingFiles = false;
  if (ListRemoteDirs()) ListRemoteFiles(txtFileSpec->text());
  else g_strCurrentDir = lblCurrDir->text();
}

void frmRemFile::lstRemFileList_Click() {
  if (m_bFillingFiles) return;
  // There is no current item when the selection has gone, and the typed text is then left alone.
  if (QListWidgetItem* item = lstRemFileList->currentItem()) txtFileSpec->setText(item->text());
}

void frmRemFile::cmdRemFiles_Click(int index) {
  if (index == 1) {
    g_strRemoteFileChoice.clear();
    QDialog::done(QDialog::Rejected);
    return;
  }
  if (index != 0) return;
  const bool unix = IsUnixServer();
  const TypedFileName typed =
      ResolveTypedFileName(txtFileSpec->text(), g_strCurrentDir, otlRemFiles->Items().List(0), unix);
  switch (typed.kind) {
    case TypedFileName::Kind::Unsupported: ShowMessage(GetResString(4312), QString(), MsgIcon::Exclamation); return;
    case TypedFileName::Kind::PatternWithDirectory:
      ShowMessage(GetResString(4313), QString(), MsgIcon::Exclamation);
      return;
    // A pattern only lists the current directory again; the window stays open and no path is
    // chosen.
    case TypedFileName::Kind::Pattern: ListRemoteFiles(typed.text); return;
    case TypedFileName::Kind::Path: break;
  }
  const QString path = typed.text;
  // The path is first tried as a directory, and a Yes enters it instead of returning it. A No
  // leads to the second question below, whether it is a file; only a Yes there accepts the path,
  // and a failed question ends the attempt with the window still open.
  switch (AskRemotePath(path, true)) {
    case PathAnswer::Failed: ShowRemoteFailure(); return;
    case PathAnswer::Yes:
      g_strCurrentDir = path;
      if (!ListRemoteDirs()) {
        g_strCurrentDir = lblCurrDir->text();
        return;
      }
      // A typed path may lie on another drive, so the drive list is loaded again to select the
      // matching one.
      if (!unix) {
        ServerChdir(g_strCurrentDir);
        LoadDrives();
      }
      // The type selection has not changed and sends no signal, so the pattern and the file list
      // are renewed explicitly.
      txtFileSpec->setText(TypePattern());
      ListRemoteFiles(txtFileSpec->text());
      return;
    case PathAnswer::No: break;
  }
  switch (AskRemotePath(path, false)) {
    case PathAnswer::Failed: ShowRemoteFailure(); return;
    case PathAnswer::No: ShowMessage(path + GetResString(4314), GetResString(4315), MsgIcon::Exclamation); return;
    case PathAnswer::Yes: break;
  }
  g_strRemoteFileChoice = path;
  QDialog::done(QDialog::Accepted);
}

// Closing goes through Cancel so that g_strRemoteFileChoice is emptied before ChooseRemoteFile
// returns it.
void frmRemFile::reject() { cmdRemFiles_Click(1); }

QString frmRemFile::ChooseRemoteFile(QWidget* parent, const QString& title) {
  frmRemFile form(parent);
  if (!form.Load()) return QString();
  // The title is set after Load, because LoadCaptions writes a title of its own.
  form.setWindowTitle(title);
  form.exec();
  return g_strRemoteFileChoice;
}
