/*
 * Carries a typed login to the server and turns the result into the dialog's next step.
 * LoginDialogOk passes the identity to AttemptLogin, which places it in g_Session, where the
 * identity, open and start calls find it, and returns a code. A refused login leads to the retry
 * question; other results end the dialog, with g_bLoginOk set from the code and the user id saved.
 */
#include "ConnectLogin.h"

#include "Connect.h"
#include "ConnectServices.h"
#include "Mdlink.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "modConnection.h"

int AttemptLogin(const QString& user, const QString& password, const QString& domain) {
  g_Session.strUser = user;
  g_Session.strPassword = password;
  g_Session.strDomain = domain;
  UI().SetBusy(0);
  int code = MD_ERR_FAILED;
  {
    PointerGuard hourglass(MousePointer::Hourglass);
    if (g_Session.iServerVersion == 1) {
      const bool accepted = g_Session.iLoginMode < 0 ? SetHostIdentity() : SetDomainIdentity();
      if (!accepted) {
        code = MD_ERR_REFUSED;
      } else if (g_Session.strServerId.trimmed().isEmpty()) {
        // Without a server name the open would reach the personal server instead.
        code = MD_ERR_NOSERVER;
      } else if (OpenSession(QStringLiteral("remote"))) {
        code = MD_OK;
      } else {
        // A failed open is never a success, whatever error number the interface reports.
        code = g_Session.iLastError != MD_OK ? g_Session.iLastError : MD_ERR_FAILED;
      }
    } else {
      code = StartServer();
    }
  }
  g_Session.strPassword.clear();
  UI().SetBusy(-1);
  return code;
}

LoginStep LoginDialogOk(const QString& user, const QString& password, const QString& domain) {
  const int code = AttemptLogin(user, password, LoginUsesHostLayout() ? QString() : domain);
  // Answering No also turns failure reporting off, and both answers return before the identity is
  // written, so a refused user id does not replace the stored one.
  if (code == MD_ERR_AUTH) {
    if (UI().MessageBox(GetResString(4109), GetResString(4110), MsgIcon::Question, MsgButtons::YesNo) ==
        MsgAnswer::Yes)
      return LoginStep::Retry;
    g_bLoginOk = false;
    g_bReportConnectFailure = false;
    return LoginStep::Close;
  }
  g_bLoginOk = code == MD_OK;
  g_Connection.strUserID = user;
  // The stored domain stays untouched for a host login or a server started through the client
  // interface.
  if (g_Session.iServerVersion == 1 && g_Session.iLoginMode != -1) g_Connection.strDomainName = domain;
  WriteConnectionIdentity();
  return LoginStep::Close;
}

void LoginDialogCancel() {
  g_bLoginOk = false;
  g_bReportConnectFailure = false;
}

bool LoginUsesHostLayout() { return g_Session.iLoginMode == -1; }
