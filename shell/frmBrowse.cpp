/*
 * Lets the user pick a directory through a drive box and a directory list that drive each other
 * and the process's current directory. A new drive goes through drvNew_Change to
 * DirectoryList::SetPath, and so do a double-click and Enter; SetPath rebuilds the list and
 * reports a changed path through onChange, which moves the current directory. The OK button hands
 * the list's path to RouteChosenDirectory with the form's tag. The constructor fills both lists
 * before it connects their handlers, so the first fill triggers neither.
 */
#include "frmBrowse.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmremdirRules.h"
#include "modHelp.h"

namespace {
// Item data slot for an entry's full path; the visible text cannot serve, as it carries
// indentation and a marker.
constexpr int kPathRole = Qt::UserRole + 1;
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { SetPath(item->data(kPathRole).toString()); });
}

QString DirectoryList::EntryPath(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kPathRole).toString() : QString();
}

// The list is rebuilt even when the path is the one already shown, but onChange runs only for a
// different one. The path is made absolute and cleaned first, so that two spellings of one
// directory compare equal.
void DirectoryList::SetPath(const QString& dir) {
  const QFileInfo info(dir);
  if (dir.isEmpty() || !info.isDir()) return;
  const QString path = QDir::cleanPath(info.absoluteFilePath());
  // Compared before m_path is overwritten.
  const bool changed = path != m_path;
  m_path = path;
  clear();
  // The path from the root down, each level indented one step further.
  QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // For /usr/lib the entries are "/", "usr" and "lib" at depths 0, 1 and 2, with full paths /,
  // /usr and /usr/lib; the subdirectories of lib follow at depth 3.
  QString at = QStringLiteral("/");
  auto add = [this](const QString& text, const QString& full, int depth, bool open) {
    auto* it = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + (open ? QStringLiteral("[-] ") : QStringLiteral("[+] ")) + text, this);
    it->setData(kPathRole, full);
    return it;
  };
  add(QStringLiteral("/"), at, 0, true);
  int depth = 1;
  for (const QString& part : parts) {
    at = QDir::cleanPath(at + QLatin1Char('/') + part);
    add(part, at, depth++, true);
  }
  // Done before the subdirectories are added, while the last row is still the open directory
  // itself.
  setCurrentRow(count() - 1);
  const QStringList subdirs = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& sub : subdirs) add(sub, QDir::cleanPath(path + QLatin1Char('/') + sub), depth, false);
  if (changed && onChange) onChange();
}

frmBrowse::frmBrowse(const QString& tag, QWidget* parent) : QDialog(parent), m_tag(tag) {
  setObjectName(QStringLiteral("frmBrowse"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5160, 3468));

  auto label = [this](int i, int top, int height) {
    lblNew[i] = new QLabel(this);
    lblNew[i]->setObjectName(QStringLiteral("lblNew(%1)").arg(i));
    SetTwipGeometry(lblNew[i], 240, top, 3480, height);
  };
  label(0, 120, 480);
  lblNew[0]->setWordWrap(true);
  label(3, 600, 240);
  dirNew = new DirectoryList(this);
  dirNew->setObjectName(QStringLiteral("dirNew"));
  SetTwipGeometry(dirNew, 240, 840, 3120, 1605);
  lblNew[3]->setBuddy(dirNew);
  label(1, 2640, 240);
  drvNew = new QComboBox(this);
  drvNew->setObjectName(QStringLiteral("drvNew"));
  SetTwipGeometry(drvNew, 240, 2880, 3120, 315);
  lblNew[1]->setBuddy(drvNew);
  const int tops[2] = {120, 600};
  for (int i = 0; i < 2; ++i) {
    cmdBrowse[i] = new QPushButton(this);
    cmdBrowse[i]->setObjectName(QStringLiteral("cmdBrowse(%1)").arg(i));
    SetTwipGeometry(cmdBrowse[i], 3840, tops[i], 1095, 375);
    connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });
  }
  cmdBrowse[0]->setDefault(true);
  // Keeps OK the default button when Cancel has the focus.
  cmdBrowse[1]->setAutoDefault(false);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdHelp->setAutoDefault(false);
  SetTwipGeometry(cmdHelp, 3840, 1185, 1095, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

  // Form_Load: the lists start at the process's current directory and its drive.
  PlaceForm(this, 2);
  LoadCaptions();
  SetHelpContextId(this, 5);
  const QString current = QDir::currentPath();
  QString currentDrive;
  for (const QFileInfo& drive : QDir::drives()) {
    const QString root = drive.absoluteFilePath();
    drvNew->addItem(root);
    // Several roots can be a prefix of the current directory; the longest one, the closest match,
    // wins.
    if (current.startsWith(root, Qt::CaseInsensitive) && root.size() > currentDrive.size()) currentDrive = root;
  }
  drvNew->setCurrentIndex(drvNew->findText(currentDrive));
  dirNew->SetPath(current);
  // Set after the first SetPath, which therefore does not touch the current directory.
  dirNew->onChange = [this] { QDir::setCurrent(dirNew->Path()); };
  dirNew->installEventFilter(this);
  // Connected after setCurrentIndex; otherwise the initial selection would send the list to the
  // drive's root instead of the current directory.
  connect(drvNew, &QComboBox::currentIndexChanged, this, [this] { drvNew_Change(); });
}

void frmBrowse::LoadCaptions() {
  setWindowTitle(GetResString(3801));
  cmdBrowse[1]->setText(GetResString(1002));
  cmdBrowse[0]->setText(GetResString(1001));
  cmdHelp->setText(GetResString(1008));
  lblNew[0]->setText(GetResString(3804));
  lblNew[1]->setText(GetResString(3805));
  lblNew[3]->setText(GetResString(3806));
}

void frmBrowse::drvNew_Change() {
  const QString drive = drvNew->currentText();
  if (drive.isEmpty()) return;
  // A drive that is unreadable or cannot become the current directory is reported, and the
  // directory list stays where it was.
  if (!QFileInfo(drive).isReadable() || !QDir::setCurrent(drive)) {
    ShowMessage(QStringLiteral("Drive ") + drive + QStringLiteral(" cannot be read."), QString(), MsgIcon::Exclamation);
    return;
  }
  dirNew->SetPath(drive);
}

bool frmBrowse::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dirNew && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // With no current row EntryPath gives an empty path, which SetPath ignores.
      dirNew->SetPath(dirNew->EntryPath(dirNew->currentRow()));
      // The key is consumed here, as the dialog would otherwise take Enter as a press of its
      // default button, OK.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmBrowse::cmdBrowse_Click(int index) {
  if (index == 0) {
    RouteChosenDirectory(m_tag, dirNew->Path());
    QDialog::done(QDialog::Accepted);
  } else if (index == 1) {
    QDialog::done(QDialog::Rejected);
  }
}

// Takes the Cancel path, which ends in QDialog::done and so does not come back here.
void frmBrowse::reject() { cmdBrowse_Click(1); }
