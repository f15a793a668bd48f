#pragma once
// The login of a network server connection, apart from its dialog: the typed identity is
// handed to the client interface (identity then open for a server opened by name, a server
// start for one started through the client interface), a refused login offers a retry,
// and the user id (and the domain of a domain login) is kept as the connection's registry
// identity. The typed password is used once and not kept.
#include <QString>

// What the dialog does after OK.
enum class LoginStep {
  Retry,  // the login was refused and the user wants another try: empty the password box
  Close,  // the attempt is over (g_bLoginOk tells how it ended)
};

// The attempt itself: 0 when the session opened or the server started, else the failure's
// code (7 = the server refused the login). The password is cleared from g_Session after it.
int AttemptLogin(const QString& user, const QString& password, const QString& domain);
// OK of the login dialog: the attempt, then the retry question for a refused login or the
// end of the dialog with g_bLoginOk and the identity written.
LoginStep LoginDialogOk(const QString& user, const QString& password, const QString& domain);
// Cancel of the login dialog (also its close from the control menu).
void LoginDialogCancel();
// Whether the login dialog shows the host layout (no domain row).
bool LoginUsesHostLayout();
