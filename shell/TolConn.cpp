/*
 * Builds the connect dialog, fills it from the connection descriptions and passes the user's pick
 * on to Connect. The constructor does all the loading, so the dialog is complete before exec shows
 * it. Each list row carries its description's position in g_colConnections; OK gives that position
 * to PrepareChosenConnection, closes the dialog and only then connects. The Cancel button, Escape
 * and the window's close box end in CmdCancel_Click, and m_bClosing keeps a close already under
 * way from running it again.
 */
#include "TolConn.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "Connect.h"
#include "ConnectServices.h"
#include "ResStrings.h"
#include "StartUp.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "modConnection.h"
#include "modHelp.h"

namespace {
constexpr int kHelpContext = 10;
}

TolConn::TolConn(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TolConn"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);

  lblTolConnections = new QLabel(this);
  lblTolConnections->setObjectName(QStringLiteral("lblTolConnections"));
  SetTwipGeometry(lblTolConnections, 240, 120, 3990, 255);

  lstconnection = new QListWidget(this);
  lstconnection->setObjectName(QStringLiteral("lstconnection"));
  lstconnection->setSortingEnabled(true);
  SetTwipGeometry(lstconnection, 240, 360, 4572, 1968);
  connect(lstconnection, &QListWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });

  chkSave = new QCheckBox(this);
  chkSave->setObjectName(QStringLiteral("chkSave"));
  SetTwipGeometry(chkSave, 240, 2505, 3855, 255);
  ChkPrompt = new QCheckBox(this);
  ChkPrompt->setObjectName(QStringLiteral("ChkPrompt"));
  SetTwipGeometry(ChkPrompt, 240, 2865, 3975, 255);

  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  SetTwipGeometry(cmdOK, 5085, 120, 1095, 375);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Without auto-default, Enter pressed while this button has the focus still goes to OK, the
  // default button.
  cmdCancel->setAutoDefault(false);
  SetTwipGeometry(cmdCancel, 5085, 600, 1095, 375);
  connect(cmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  cmdHelp->setAutoDefault(false);
  SetTwipGeometry(cmdHelp, 5085, 1185, 1095, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

  // The size is fixed before PlaceForm, which works from the measured frame.
  setFixedSize(TwipsToPixelsSize(6408, 3276));

  // The load: placed, help context, captions, the list, then the two boxes.
  PlaceForm(this, 2);
  SetHelpContextId(this, kHelpContext);
  LoadCaptions();
  LoadConnections();
  // Only a stored "0" clears the box; any other text, an empty one included, checks it.
  ChkPrompt->setChecked(ReadTolvarSetting(QStringLiteral("ServerPrompt"), 10) != QStringLiteral("0"));
  chkSave->setChecked(true);
}

void TolConn::ShowModal(QWidget* parent) {
  TolConn dialog(parent);
  dialog.exec();
}

void TolConn::LoadCaptions() {
  setWindowTitle(GetResString(2801));
  lblTolConnections->setText(GetResString(2802));
  chkSave->setText(GetResString(2813));
  ChkPrompt->setText(GetResString(2812));
  cmdOK->setText(GetResString(1001));
  cmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

void TolConn::LoadConnections() {
  LoadConnectionList();
  lstconnection->clear();
  int position = 0;
  for (const ClsConnection& c : g_colConnections) {
    // Skipped entries are counted too: with types 0, 1, 0 the rows hold 1 and 3. The list sorts
    // itself by name, so a row number could not stand in for the position.
    ++position;
    if (c.m_iConnectionType != 0) continue;
    auto* item = new QListWidgetItem(c.m_strServerDescription);
    item->setData(Qt::UserRole, position);
    lstconnection->addItem(item);
  }
  const bool any = lstconnection->count() > 0;
  if (any) lstconnection->setCurrentRow(0);
  cmdOK->setEnabled(any);
  chkSave->setEnabled(any);
  ChkPrompt->setEnabled(any);
}

void TolConn::cmdOK_Click() {
  QListWidgetItem* item = lstconnection->currentItem();
  if (!cmdOK->isEnabled() || !item) return;
  const bool saveAsDefault = chkSave->isChecked();
  const bool showAtStart = ChkPrompt->isChecked();
  const std::optional<ConnectChoice> choice = PrepareChosenConnection(item->data(Qt::UserRole).toInt());
  // With no choice the dialog stays open, and the user can pick again or cancel.
  if (!choice) return;

  // Set before done, so that a close event or reject during the closing does not run Cancel and
  // set the menus to disconnected.
  m_bClosing = true;
  done(QDialog::Accepted);
  UI().Yield();
  // A failed connect returns before the prompt setting is written.
  if (!Connect(choice->kind, choice->serverText, saveAsDefault)) return;
  WriteServerPrompt(showAtStart);
}

void TolConn::CmdCancel_Click() {
  ConnectHooks().SetDisconnectedMenus();
  m_bClosing = true;
  done(QDialog::Rejected);
}

void TolConn::cmdHelp_Click() { ShowFormHelp(this); }

// The base reject is not called, since CmdCancel_Click ends the dialog itself through done.
void TolConn::reject() {
  if (!m_bClosing) CmdCancel_Click();
}

void TolConn::closeEvent(QCloseEvent* event) {
  if (!m_bClosing) CmdCancel_Click();
  event->accept();
}
