/*
 * Builds the login dialog in code and passes what the user typed to LoginDialogOk, which decides
 * whether the dialog closes or offers another try. The constructor lays out the domain form first
 * and then rearranges it when LoginUsesHostLayout says so. Cancel, Esc and the window's close
 * button all end in CmdCancel_Click, and m_bClosing keeps that from running again once the dialog
 * is closing. The flag is not reset, so a dialog object serves one login; ShowModal makes a new
 * one each time.
 */
#include "FrmLogin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ConnectLogin.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "WindowHelpers.h"
#include "modConnection.h"
#include "modHelp.h"

namespace {

constexpr int kHelpContext = 73;
// The host login has no domain row: the rows below it move up, the frame and form shrink.
constexpr int kHostLayoutShift = 600;
constexpr int kHostFormShrink = 300;

// The program's small font; the form's own font (the frame caption) is bold.
QFont DialogFont(bool bold) {
  QFont f = QApplication::font();
  f.setBold(bold);
  return f;
}

}  // namespace

FrmLogin::FrmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmLogin"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  // Child widgets inherit this bold font, which is why labels, boxes and buttons set the plain one
  // themselves and the frame caption stays bold.
  setFont(DialogFont(true));

  frameLogin = new QGroupBox(this);
  frameLogin->setObjectName(QStringLiteral("frameLogin"));
  SetTwipGeometry(frameLogin, 240, 120, 4572, 1968);

  // Labels and boxes are children of the frame, so their positions count from the frame's corner
  // and not from the form's.
  auto label = [this](const char* name, int top) {
    auto* l = new QLabel(frameLogin);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(DialogFont(false));
    SetTwipGeometry(l, 240, top, 1250, 255);
    return l;
  };
  auto box = [this](const char* name, int top, int width, int height) {
    auto* e = new QLineEdit(frameLogin);
    e->setObjectName(QString::fromLatin1(name));
    e->setFont(DialogFont(false));
    SetTwipGeometry(e, 1545, top, width, height);
    return e;
  };
  lblDomainName = label("lblDomainName", 465);
  txtDomainName = box("txtDomainName", 450, 2655, 285);
  LblUserID = label("LblUserID", 960);
  TxtUserID = box("TxtUserID", 945, 2652, 288);
  lblPassword = label("lblPassword", 1455);
  TxtPassword = box("TxtPassword", 1440, 2652, 288);
  SetPasswordBox(TxtPassword);
  // A buddy lets an access key in the label's caption move the focus to its box.
  lblDomainName->setBuddy(txtDomainName);
  LblUserID->setBuddy(TxtUserID);
  lblPassword->setBuddy(TxtPassword);

  auto button = [this](const char* name, int left, int top, int height) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(DialogFont(false));
    // In a QDialog an auto-default button takes over Enter when it has the focus. Switching that
    // off leaves Enter with OK, the default button.
    b->setAutoDefault(false);
    SetTwipGeometry(b, left, top, 1095, height);
    return b;
  };
  CmdOK = button("CmdOK", 5040, 120, 372);
  CmdOK->setDefault(true);
  CmdCancel = button("CmdCancel", 5055, 600, 372);
  cmdHelp = button("cmdHelp", 5055, 1185, 375);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
  connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

  int formHeight = 2316;
  // The load.
  SetHelpContextId(this, kHelpContext);
  // For the host login the frame height drops from 1968 to 1368, the user id label moves from 960
  // to 360 and the password label from 1455 to 855. The form loses only 300, from 2316 to 2016.
  if (LoginUsesHostLayout()) {
    SetTwipGeometry(frameLogin, 240, 120, 4572, 1968 - kHostLayoutShift);
    formHeight -= kHostFormShrink;
    lblDomainName->hide();
    txtDomainName->hide();
    SetTwipGeometry(LblUserID, 240, 960 - kHostLayoutShift, 1250, 255);
    SetTwipGeometry(TxtUserID, 1545, 945 - kHostLayoutShift, 2652, 288);
    SetTwipGeometry(lblPassword, 240, 1455 - kHostLayoutShift, 1250, 255);
    SetTwipGeometry(TxtPassword, 1545, 1440 - kHostLayoutShift, 2652, 288);
  } else {
    txtDomainName->setText(g_Session.strDomain);
  }
  TxtUserID->setText(g_Session.strUser);
  // The size must be final before PlaceForm centres the dialog.
  setFixedSize(TwipsToPixelsSize(6360, formHeight));
  PlaceForm(this, 2);
  LoadCaptions();
  // Replaces the frame title that LoadCaptions has just set, so it has to come after it. Calling
  // LoadCaptions again would bring back the title without the server description.
  frameLogin->setTitle(GetResString(4108) + g_Connection.strServerDescription);
  // The first box the user types into.
  if (TxtUserID->text().isEmpty()) TxtUserID->setFocus();
  else TxtPassword->setFocus();
}

void FrmLogin::ShowModal(QWidget* parent) {
  FrmLogin dialog(parent);
  dialog.exec();
}

void FrmLogin::LoadCaptions() {
  setWindowTitle(GetResString(4101));
  frameLogin->setTitle(GetResString(4104));
  lblDomainName->setText(GetResString(4105));
  LblUserID->setText(GetResString(4107));
  lblPassword->setText(GetResString(4106));
  CmdOK->setText(GetResString(1001));
  CmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

void FrmLogin::CmdOK_Click() {
  // isHidden is true here only if the host layout hid the box; the login then gets an empty
  // domain.
  const QString domain = txtDomainName->isHidden() ? QString() : txtDomainName->text();
  const LoginStep step = LoginDialogOk(TxtUserID->text(), TxtPassword->text(), domain);
  // On Retry the dialog stays open with user id and domain kept, and only the password is cleared.
  if (step == LoginStep::Retry) {
    TxtPassword->clear();
    TxtPassword->setFocus();
    return;
  }
  // Any step other than Retry closes with Accepted, so the dialog code alone does not say that the
  // login succeeded.
  TxtPassword->clear();
  m_bClosing = true;
  done(QDialog::Accepted);
}

void FrmLogin::CmdCancel_Click() {
  LoginDialogCancel();
  TxtPassword->clear();
  // Set before done, so that a reject or close event arriving during closing does not cancel a
  // second time.
  m_bClosing = true;
  done(QDialog::Rejected);
}

void FrmLogin::cmdHelp_Click() { ShowFormHelp(this); }

// QDialog calls this for Esc. Going through CmdCancel_Click makes sure LoginDialogCancel hears of
// it.
void FrmLogin::reject() {
  if (!m_bClosing) CmdCancel_Click();
}

void FrmLogin::closeEvent(QCloseEvent* event) {
  if (!m_bClosing) CmdCancel_Click();
  event->accept();
}
