/*
 * Runs a modal prompt for a name: Prepare applies the caller's settings, and the show event then
 * completes the set-up. The two rule flags travel from Prepare to Form_Activate as text in m_tag,
 * so Prepare has to run before the window is shown. Edits keep the state of OK up to date. Both
 * buttons end in the prompt's own functions, AcceptObjectName and CancelObjectName, and OK closes
 * the window only when the former returns true.
 */
#include "frmNewObj.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "AppState.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "frmDimVal.h"
#include "modHelp.h"

namespace {
constexpr int kWidth = 4656, kHeight = 1812, kHeightWithDatabases = 2100;
}

frmNewObj::frmNewObj(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNewObj"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(kWidth, kHeight));

  lblNewObj = new QLabel(this);
  lblNewObj->setObjectName(QStringLiteral("lblNewObj"));
  SetTwipGeometry(lblNewObj, 240, 120, 2775, 240);
  txtNewObj = new QLineEdit(this);
  txtNewObj->setObjectName(QStringLiteral("txtNewObj"));
  txtNewObj->setMaxLength(16);
  SetTwipGeometry(txtNewObj, 240, 360, 2775, 315);
  lblNewObj->setBuddy(txtNewObj);
  lblDB = new QLabel(this);
  lblDB->setObjectName(QStringLiteral("lblDB"));
  SetTwipGeometry(lblDB, 240, 855, 2775, 240);
  cboDB = new QComboBox(this);
  cboDB->setObjectName(QStringLiteral("cboDB"));
  SetTwipGeometry(cboDB, 240, 1095, 2775, 315);
  lblDB->setBuddy(cboDB);
  lblDB->hide();
  cboDB->hide();
  const int tops[2] = {120, 600};
  for (int i = 0; i < 2; ++i) {
    cmdNewObj[i] = new QPushButton(this);
    cmdNewObj[i]->setObjectName(QStringLiteral("cmdNewObj(%1)").arg(i));
    SetTwipGeometry(cmdNewObj[i], 3330, tops[i], 1095, 375);
    connect(cmdNewObj[i], &QPushButton::clicked, this, [this, i] { cmdNewObj_Click(i); });
  }
  cmdNewObj[0]->setDefault(true);
  cmdNewObj[1]->setAutoDefault(false);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdHelp->setAutoDefault(false);
  SetTwipGeometry(cmdHelp, 3330, 1185, 1095, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  connect(txtNewObj, &QLineEdit::textChanged, this, [this] { txtNewObj_Change(); });
  txtNewObj->installEventFilter(this);

  // Form_Load.
  PlaceForm(this, 2);
  LoadCaptions();
  g_bDialogCancelled = false;
}

void frmNewObj::LoadCaptions() {
  setWindowTitle(GetResString(4801));
  cmdNewObj[1]->setText(GetResString(1002));
  cmdNewObj[0]->setText(GetResString(1001));
  cmdHelp->setText(GetResString(1008));
  lblDB->setText(GetResString(4804));
  lblNewObj->setText(GetResString(4805));
}

void frmNewObj::Prepare(const ObjectNamePrompt& p) {
  // An allowEmpty of -1 with a filterKeys of 0 gives "-1,0", which Form_Activate splits at the
  // comma.
  m_tag = QString::number(p.allowEmpty) + QLatin1Char(',') + QString::number(p.filterKeys);
  if (!p.caption.isEmpty()) setWindowTitle(p.caption);
  if (!p.prompt.isEmpty()) lblNewObj->setText(p.prompt);
  // The limit goes in before the default name, because QLineEdit cuts its text to the maximum
  // length in force.
  txtNewObj->setMaxLength(p.maxLength > 0 ? p.maxLength : 32767);
  if (!p.defaultName.isEmpty()) {
    txtNewObj->setText(p.defaultName);
    txtNewObj->setSelection(0, static_cast<int>(txtNewObj->text().size()));
  } else {
    txtNewObj->clear();
  }
  if (p.withDatabase) {
    setFixedSize(TwipsToPixelsSize(kWidth, kHeightWithDatabases));
    lblDB->show();
    cboDB->show();
    cboDB->clear();
    cboDB->addItems(p.databases);
    cboDB->setCurrentIndex(p.databases.isEmpty() ? -1 : p.databaseIndex);
    // The window has just grown from 1812 to 2100 twips, so it is placed again for its new height.
    PlaceForm(this, 2);
  }
  if (p.helpContextId) SetHelpContextId(this, p.helpContextId);
}

void frmNewObj::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

void frmNewObj::Form_Activate() {
  const int comma = static_cast<int>(m_tag.indexOf(QLatin1Char(',')));
  m_bAllowEmpty = m_tag.left(comma).toInt();
  m_bFilterKeys = m_tag.mid(comma + 1).toInt();
  // Show events can come more than once for a window; the flag keeps the filter from being
  // installed twice.
  if (m_bFilterKeys != 0 && !m_filterInstalled) {
    InstallKeyFilter(txtNewObj, KeyFilterKind::ObjectName);
    m_filterInstalled = true;
  }
  // -1 permits an empty name, so OK is enabled at once; 0 ties OK to the box holding text; another
  // value leaves the button as it stands.
  if (m_bAllowEmpty == -1) cmdNewObj[0]->setEnabled(true);
  else if (m_bAllowEmpty == 0) cmdNewObj[0]->setEnabled(!txtNewObj->text().isEmpty());
}

void frmNewObj::txtNewObj_Change() {
  if (m_bAllowEmpty == 0) cmdNewObj[0]->setEnabled(!txtNewObj->text().isEmpty());
}

void frmNewObj::cmdNewObj_Click(int index) {
  if (index == 1) {
    CancelObjectName();
    QDialog::done(QDialog::Rejected);
    return;
  }
  // A direct call does not pass through the button, so its disabled state is checked here too.
  if (index != 0 || !cmdNewObj[0]->isEnabled()) return;
  // The database goes along only when Prepare has shown the list; otherwise it is an empty string.
  // On false the window stays open with the text as typed.
  if (AcceptObjectName(txtNewObj->text(), cboDB->isVisibleTo(this) ? cboDB->currentText() : QString()))
    QDialog::done(QDialog::Accepted);
}

// Going through Cancel makes sure CancelObjectName runs. That branch calls done() and so does not
// come back here.
void frmNewObj::reject() { cmdNewObj_Click(1); }

bool frmNewObj::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtNewObj && event->type() == QEvent::FocusIn) SelectAllText(txtNewObj);
  return QDialog::eventFilter(watched, event);
}

void frmNewObj::ShowModal(QWidget* parent, const ObjectNamePrompt& prompt) {
  frmNewObj form(parent);
  form.Prepare(prompt);
  form.exec();
}

void InstallNamePromptWindows() {
  // MainWindow() is evaluated at each prompt, not when the hooks are installed.
  NamePromptHooks().ShowObjectName = [](const ObjectNamePrompt& p) { frmNewObj::ShowModal(MainWindow(), p); };
  NamePromptHooks().ShowDimensionValue = [](const DimensionValuePrompt& p) { frmDimVal::ShowModal(MainWindow(), p); };
}
