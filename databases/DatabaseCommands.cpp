/*
 * Opens database files on the server, attaches them and lists them in the browser, and also runs
 * the detach dialog and the saving of all databases. The two attach variants differ in how the
 * path is chosen and in their message ids; both hand the path to one shared routine and then run
 * one shared ending that restores the menus, the busy level and the Detach button. Server steps
 * send a command text and read the outcome from g_Session right afterwards. The typed password
 * travels through a global that the dialog fills and the attach empties again.
 */
#include "DatabaseCommands.h"

#include "AppState.h"
#include "BrowserEvents.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextHelpers.h"
#include "UserInteraction.h"
#include "modBrowser.h"

QString g_strDbPassword;
QString g_strPasswordDatabase;

namespace {

// The message ids of the two attach variants.
struct AttachTexts {
  int alreadyAttached;
  // The numbered parts are joined around values: the path goes between the two wrongPassword and
  // the two version parts, the path and then the clash count between the three clash parts.
  int wrongPassword1, wrongPassword2, wrongPasswordTitle;
  int openErrorTitle;
  int clash1, clash2, clash3, clashTitle;
  int version1, version2, versionTitle;
  bool remoteCloseSpelling;
};

constexpr AttachTexts kLocalTexts{7746, 7747, 7748, 7749, 7750, 7751, 7752, 7753, 7754, 7755, 7701, 7702, false};
constexpr AttachTexts kRemoteTexts{7712, 7713, 7714, 7715, 7716, 7717, 7718, 7719, 7720, 7721, 7722, 7723, true};

// The most passwords one attach sends (each typed into its own dialog).
constexpr int kPasswordTries = 2;

QString S(int id) { return GetResString(id); }

// Forgets the password as soon as it has gone out.
void ForgetPassword() {
  g_strDbPassword.fill(QLatin1Char(' '));
  g_strDbPassword.clear();
}

// Button 2 follows the browser's list: enabled from one listed database on, disabled when the list
// is empty or there is no browser window.
void SetDetachButton() {
  const bool any = g_frmBrowser && g_frmBrowser->otlDB && g_frmBrowser->otlDB->ListCount() > 0;
  if (BrowserHooks().SetToolButtonEnabled) BrowserHooks().SetToolButtonEnabled(2, any);
}

// The end of every attach that got past the file choice.
void EndAttach() {
  // OpenAndAttach returns from many places, so the clean-up stands here once. A caller that has
  // entered the busy level and disabled the menus must reach this call.
  g_strPasswordDatabase.clear();
  ForgetPassword();
  SetDetachButton();
  UI().SetBusy(-1);
  if (BrowserHooks().EnableMainMenus) BrowserHooks().EnableMainMenus();
}

void DisableSearchResults() {
  if (BrowserHooks().SetSearchResultsEnabled) BrowserHooks().SetSearchResultsEnabled(false);
}

bool Ask(const QString& text, const QString& title) {
  return UI().MessageBox(text, title, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// Steps common to both variants, from the name check to the attach: the file at path
// (slashes) is opened, its password asked for, the questions asked, and the database
// attached and added to the browser.
void OpenAndAttach(const QString& path, const AttachTexts& t) {
  QString baseName = ServerFileBaseName(path);
  // Names are compared exactly, after capitalising except on a UNIX server: demo matches an
  // attached DEMO elsewhere, but counts as a different name on UNIX.
  if (g_Session.strServerSystem != QLatin1String("UNIX")) baseName = baseName.toUpper();
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (!slot.strName.isEmpty() && slot.strName == baseName) {
      ShowMessage(baseName + S(t.alreadyAttached), QString(), MsgIcon::Exclamation);
      return;
    }
  }

  // The first open goes out with whatever password is set, normally none. If the server keeps
  // answering PASSWORD, the dialog comes up with the count at 0 and again at 1; the third such
  // answer finds it at 2 and ends with the wrong-password message. That makes three opens and two
  // dialogs at most.
  int passwordsSent = 0;
  while (true) {
    bool ran = false;
    {
      HourglassGuard hourglass;
      g_strCommand = OpenDatabaseCommand(path, g_strDbPassword);
      ran = RunDirector(QStringLiteral("LOCAL"), g_strCommand);
      // The password goes out once and is kept nowhere.
      if (!g_strDbPassword.isEmpty()) g_strCommand.clear();
      // Must follow the test above, which needs the password still in place. It also empties the
      // field before the dialog, so that an empty value afterwards means nothing was entered.
      ForgetPassword();
    }
    // The server ends each message of its log with a line end.
    QString log = g_Session.strLogText;
    while (log.endsWith(QLatin1Char('\n')) || log.endsWith(QLatin1Char('\r'))) log.chop(1);
    // A failed run that did leave a log goes on, because the log decides between a password
    // request and an error.
    if (!ran && log.isEmpty()) return;  // not sent or no answer: the failure has been reported
    if (log == QLatin1String("PASSWORD")) {
      if (passwordsSent >= kPasswordTries) {
        ShowMessage(S(t.wrongPassword1) + path + S(t.wrongPassword2), S(t.wrongPasswordTitle), MsgIcon::Information);
        return;
      }
      g_strPasswordDatabase = path;
      if (BrowserHooks().ShowPasswordDialog) BrowserHooks().ShowPasswordDialog();
      // Nothing typed, or no dialog wired: the attach is given up without a message.
      if (g_strDbPassword.isEmpty()) return;
      ++passwordsSent;
      continue;
    }
    if (!log.isEmpty()) {
      ShowMessage(log, S(t.openErrorTitle), MsgIcon::Exclamation);
      // The database's name has not been read at this point, so the close goes by path.
      RunDirector(QStringLiteral("LOCAL"), CloseOpenedDatabaseCommand(path));
      return;
    }
    break;
  }

  // Opened: block 1 names the database, block 2 counts its name clashes, block 3 is "NOK"
  // for a database last updated by an earlier server version.
  QString name;
  int clashes = 0;
  QString version;
  // With fewer than three blocks nothing is read and the name stays empty, which the check below
  // turns into an error. If just block 2 or 3 cannot be selected, its default stays and its
  // question is not asked.
  const bool blocks = g_Session.iDataBlocks >= 3 && SelectDataBlock(1);
  if (blocks) {
    name = g_Session.strValue.trimmed();
    if (SelectDataBlock(2)) clashes = static_cast<int16_t>(g_Session.lValue);
    if (SelectDataBlock(3)) version = g_Session.strValue;
  }
  if (name.isEmpty()) {
    ShowMessage(QStringLiteral("The server opened ") + path + QStringLiteral(" without naming the database."),
                S(t.openErrorTitle), MsgIcon::Exclamation);
    RunDirector(QStringLiteral("LOCAL"), CloseOpenedDatabaseCommand(path, t.remoteCloseSpelling));
    return;
  }
  // The version question is skipped once the clash question has been declined, and either No
  // closes the opened database again before it is attached.
  bool refused = false;
  if (clashes > 0) {
    refused = !Ask(S(t.clash1) + path + S(t.clash2) + QString::number(clashes) + S(t.clash3), S(t.clashTitle));
  }
  if (!refused && version == QLatin1String("NOK")) {
    refused = !Ask(S(t.version1) + path + S(t.version2), S(t.versionTitle));
  }
  if (refused) {
    RunDirector(QStringLiteral("LOCAL"), CloseOpenedDatabaseCommand(name, t.remoteCloseSpelling));
    return;
  }
  // Opening and attaching are separate server commands: the questions above had to be settled
  // while the database was merely open.
  if (!RunDirector(QStringLiteral("LOCAL"), AttachOpenedDatabaseCommand(name))) return;
  if (!g_Session.strLogText.isEmpty()) {
    // The server did not attach it: nothing is listed that is not there.
    ShowMessage(g_Session.strLogText, S(t.openErrorTitle), MsgIcon::Exclamation);
    RunDirector(QStringLiteral("LOCAL"), CloseOpenedDatabaseCommand(name, t.remoteCloseSpelling));
    return;
  }
  QString location = QStringLiteral("REMOTE");
  AddDatabaseToBrowser(name, location);
}

}  // namespace

QString OpenDatabaseCommand(const QString& path, const QString& password) {
  // The password argument is sent even when empty. With values that need no quoting, path
  // c:/data/demo.db and no password give: ifcopy=no;call vdl.dbop('db open', 'c:/data/demo.db','')
  return QStringLiteral("ifcopy=no;call vdl.dbop('db open', '") + QuoteNestedString(path) + QStringLiteral("','") +
         QuoteNestedString(password) + QStringLiteral("')");
}

QString CloseOpenedDatabaseCommand(const QString& nameOrPath, bool remoteSpelling) {
  // The two spellings differ in letter case alone, Call vdl.DBOp against Call vdl.dbop; the
  // argument is the same.
  return (remoteSpelling ? QStringLiteral("Call vdl.DBOp('DB CLOSE', '") : QStringLiteral("Call vdl.dbop('DB CLOSE', '")) +
         QuoteNestedString(nameOrPath) + QStringLiteral("')");
}

QString AttachOpenedDatabaseCommand(const QString& name) {
  return QStringLiteral("CALL VDL.DBATTACH ('") + QuoteNestedString(name) + QStringLiteral("')");
}

void AttachDatabase() {
  QStringList names;
  const int count = GetAttachedDatabases(names);
  // The limit is tested before a file is chosen: with three attached the command goes on, with
  // four it stops here.
  if (count >= kMaxAttachedDatabases) {
    ShowMessage(S(7743) + QString::number(count) + S(7744), S(7745), MsgIcon::Information);
    return;
  }
  g_strPasswordDatabase.clear();
  // The first open sends this global as it stands, so a leftover password would go out with the
  // wrong database.
  ForgetPassword();
  if (!IsViewChecked(BrowserView::UserVisible)) ViewAllObjects();
  if (g_Session.iRemote == 1) {
    AttachRemoteDatabase();
    return;
  }
  const QString path =
      BrowserHooks().ChooseFile ? BrowserHooks().ChooseFile(QString(), S(7762), S(7763), 0x1004, QString()) : QString();
  // Leaves before the busy level is entered and the menus are disabled, so EndAttach is not needed
  // here.
  if (path.isEmpty()) return;
  DisableSearchResults();
  UI().SetBusy(0);
  if (BrowserHooks().DisableMainMenus) BrowserHooks().DisableMainMenus();
  // OpenAndAttach expects forward slashes: C:\data\demo.db is passed on as C:/data/demo.db.
  OpenAndAttach(ReplaceAll(path, QStringLiteral("\\"), QStringLiteral("/")), kLocalTexts);
  EndAttach();
}

void AttachRemoteDatabase() {
  if (!g_bConnected) {
    if (BrowserHooks().ConnectToServer) BrowserHooks().ConnectToServer();
    // Tested again because the connect hook may be absent or the connection may not have come
    // about.
    if (!g_bConnected) {
      ShowMessage(S(7710), S(7711), MsgIcon::Exclamation);
      return;
    }
  }
  const QString chosen = BrowserHooks().ChooseFile
                             ? BrowserHooks().ChooseFile(QString(), S(7760), S(7761), 0, QStringLiteral("OPEN_DATABASE_FILE"))
                             : QString();
  if (chosen.isEmpty()) return;
  const QString path = ReplaceAll(chosen, QStringLiteral("\\"), QStringLiteral("/"));
  UI().SetBusy(0);
  if (BrowserHooks().DisableMainMenus) BrowserHooks().DisableMainMenus();
  DisableSearchResults();
  OpenAndAttach(path, kRemoteTexts);
  EndAttach();
}

void ShowDetachDialog() {
  QStringList names;
  QList<int> selected;
  {
    HourglassGuard hourglass;
    if (IsViewChecked(BrowserView::SearchResults)) ViewUserVisibleObjects();
    const QString current = GetSelectedDatabase();
    for (const AttachedDatabase& slot : g_aAttachedDbs) {
      if (slot.strName.isEmpty()) continue;
      // The size before the name is appended is the row it will get. With slots A, empty, B and B
      // current, names holds one entry when B is reached, so row 1 is selected; the empty slot
      // takes no row.
      if (slot.strName == current) selected << static_cast<int>(names.size());
      names << slot.strName;
    }
    // When the current database is not among the names, the first row is preselected; with no
    // names at all the selection stays empty.
    if (selected.isEmpty() && !names.isEmpty()) selected << 0;
  }
  BrowserServices& hooks = BrowserHooks();
  if (hooks.ShowDetachDialog) hooks.ShowDetachDialog(names, selected);
  if (hooks.FocusBrowser) hooks.FocusBrowser();
  if (hooks.RefreshInspector) hooks.RefreshInspector();
  // Comes after the dialog, since detaching may have emptied the browser's list.
  SetDetachButton();
}

void DetachSelectedDatabases(const QStringList& selected) {
  g_bDialogCancelled = false;
  for (const QString& name : selected) {
    // A No passes over this name alone; the loop goes on with the next one.
    if (Ask(S(5206) + name + QStringLiteral("?"), QString())) DetachDatabase(name);
  }
  UI().ShowStatus(QString());
}

void SaveAllDatabases() {
  HourglassGuard hourglass;
  UI().SetBusy(0);
  UI().ShowStatus(S(7756));
  RunDirector(QString(), QStringLiteral("call vdl.DBOp('db save')"));
  UI().ShowStatus(S(7757));
  // A log left by the save is treated as an error report; an empty one shows no message.
  if (!g_Session.strLogText.isEmpty()) ShowMessage(g_Session.strLogText, S(7724), MsgIcon::Exclamation);
  UI().SetBusy(-1);
}
