/*
 * Runs the new-database dialog's logic on one shared state object, from opening it to adding the
 * result to the browser. NewDatabase checks the limit and the connection, resets the state and
 * shows the dialog; the change handlers then store the answers and recompute okEnabled. OK either
 * creates a plain database or builds one from a project, where the wait window or a direct call
 * runs RunRelationalBuild and leaves its outcome in buildRan and buildLog. The password is blanked
 * after a build, on cancel and when the dialog returns.
 */
#include "NewDatabase.h"

#include <QDir>

#include "AppState.h"
#include "BrowserEvents.h"
#include "BrowserServices.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "DatabaseCommands.h"
#include "DictionaryCommands.h"
#include "DictionaryDialogs.h"
#include "ResStrings.h"
#include "ServerDirectory.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "SqlConnections.h"
#include "UserInteraction.h"
#include "clsQLA.h"
#include "frmremdirRules.h"
#include "modBrowser.h"

namespace {

QString S(int id) { return GetResString(id); }

void Changed() {
  if (NewDatabaseDialog().onChanged) NewDatabaseDialog().onChanged();
}

bool UnixServer() { return g_Session.strServerSystem == QLatin1String("UNIX"); }

// The project rule of OK: project and RDBMS named, and a source unless the server is a
// network server.
bool ProjectComplete() {
  const NewDatabaseDialogState& d = NewDatabaseDialog();
  return !d.project.isEmpty() && !d.rdbms.isEmpty() && (!d.source.isEmpty() || g_Session.iServerKind == 1);
}

void DisableSearchResults() {
  if (BrowserHooks().SetSearchResultsEnabled) BrowserHooks().SetSearchResultsEnabled(false);
}

// Adds the database the server made last (first in its search order) to the browser.
void AddNewDatabase(const QString& fallbackName) {
  // The name is asked for in the LOCAL context; the caller's name is used when the command fails
  // or answers with nothing.
  const bool ran = RunDirector(QStringLiteral("LOCAL"), QString::fromLatin1(kDatabaseNameQuestion));
  QString name = ran ? ShownLogText().trimmed() : QString();
  if (name.isEmpty()) name = fallbackName;
  QString location = NewDatabaseDialog().tag;
  AddDatabaseToBrowser(name, location);
}

void ForgetPassword() {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  // The characters are overwritten before the clear, because clear by itself does not overwrite
  // them.
  d.password.fill(QLatin1Char(' '));
  d.password.clear();
}

// Returns false, which keeps the dialog open, when the name is already attached or the server
// refuses; true once the database is in the browser.
bool CreatePlainDatabase() {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  HourglassGuard hourglass;
  DisableSearchResults();
  const QString path = JoinServerPath(d.directory, d.name);
  // A UNIX server's names are compared as typed; for others "sales" is compared as "SALES".
  const QString compared = UnixServer() ? d.name : d.name.toUpper();
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (!slot.strName.isEmpty() && slot.strName == compared) {
      ShowMessage(d.name + S(5908), QString(), MsgIcon::Exclamation);
      return false;
    }
  }
  g_strCommand = NewDatabaseCommand(path);
  if (!RunDirector(d.tag, g_strCommand)) return false;
  // The command can run and still be refused, and any log text is taken as a refusal.
  if (!g_Session.strLogText.isEmpty()) {
    ShowMessage(ShownLogText(), S(5909), MsgIcon::Exclamation);
    return false;
  }
  AddNewDatabase(compared);
  return true;
}

bool BuildFromProject() {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  HourglassGuard hourglass;
  DisableSearchResults();
  // Reset first, so that a wait window which closes without running the build counts as a failure
  // and not as the previous result.
  d.buildRan = false;
  d.buildLog.clear();
  if (DictionaryDialogs().ShowWait) DictionaryDialogs().ShowWait();
  else RunRelationalBuild();
  ForgetPassword();
  // Success needs both a command that ran and an empty log.
  const bool built = d.buildRan && d.buildLog.isEmpty();
  if (!built) ShowMessage(S(5910), QString(), MsgIcon::Exclamation);
  // The log's location is shown after a failure too, and the dialog closes in both cases.
  ShowMessage((UnixServer() ? S(5911) : S(5912)) + BuildLogPath(d.directory, UnixServer()), QString(),
              MsgIcon::Information);
  if (built) AddNewDatabase(UnixServer() ? d.project : d.project.toUpper());
  return true;
}

}  // namespace

NewDatabaseDialogState& NewDatabaseDialog() {
  static NewDatabaseDialogState state;
  return state;
}

QString NewDatabaseCommand(const QString& path) {
  return QStringLiteral("Call vdl.DBOp('db new', '") + QuoteNestedString(path) + QStringLiteral("')");
}

QString RelationalBuildCommand(const QString& project, const QString& rdbms, const QString& source, const QString& user,
                               const QString& password, const QString& directory) {
  QStringList args;
  // The order of this list is the order of the procedure's arguments.
  for (const QString* v : {&project, &rdbms, &source, &user, &password, &directory}) args << QuoteNestedString(*v);
  return QStringLiteral("Call vdl.dosqlbld('") + args.join(QStringLiteral("','")) + QStringLiteral("')");
}

QString BuildLogPath(const QString& directory, bool unixServer) {
  QString dir = ServerDirectory(directory);
  while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  return dir + (unixServer ? QStringLiteral("/zadmin.log") : QStringLiteral("\\zadmin.log"));
}

void NewDatabase(const QString& location) {
  QStringList names;
  const int attached = GetAttachedDatabases(names);
  // Checked before connecting, so a full table does not cause a needless connection.
  if (attached >= kMaxAttachedDatabases) {
    ShowMessage(S(7705) + QString::number(attached) + S(7706), S(7707), MsgIcon::Information);
    return;
  }
  const QString where = location.toUpper();
  if (where == QLatin1String("REMOTE") && !g_bConnected) {
    if (BrowserHooks().ConnectToServer) BrowserHooks().ConnectToServer();
    // The flag is tested again because connecting may have failed or the hook may be unset.
    if (!g_bConnected) {
      ShowMessage(S(7708), S(7709), MsgIcon::Exclamation);
      return;
    }
  }
  NewDatabaseDialogState& d = NewDatabaseDialog();
  // The window's callback has to survive the reset that clears the previous answers.
  const std::function<void()> onChanged = d.onChanged;
  d = NewDatabaseDialogState{};
  d.onChanged = onChanged;
  d.tag = where;
  NewDbFormLoad();
  if (!IsViewChecked(BrowserView::UserVisible)) ViewAllObjects();
  {
    // While the dialog is open a directory chooser with the Tag FILE_NEW writes its box.
    DirectoryTargets& targets = DirectoryTargetHooks();
    // The earlier target is put back after the dialog, so later directory choices do not write
    // into this state.
    const std::function<void(const QString&)> before = targets.SetNewDatabaseDirectory;
    targets.SetNewDatabaseDirectory = [](const QString& dir) {
      NewDatabaseDialog().directory = dir;
      Changed();
    };
    if (DictionaryDialogs().ShowNewDatabaseDialog) DictionaryDialogs().ShowNewDatabaseDialog();
    DirectoryTargetHooks().SetNewDatabaseDirectory = before;
  }
  ForgetPassword();
  // Tool button 2 is enabled exactly when the browser lists at least one item.
  const bool any = g_frmBrowser && g_frmBrowser->otlDB && g_frmBrowser->otlDB->ListCount() > 0;
  if (BrowserHooks().SetToolButtonEnabled) BrowserHooks().SetToolButtonEnabled(2, any);
}

void NewDbFormLoad() {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  // A remote session starts in g_strCurrentDir, a local one in this process's own working
  // directory.
  d.directory = g_Session.iRemote == 1 ? g_strCurrentDir : QDir::toNativeSeparators(QDir::currentPath());
  // The project rows need both server version 0 and the m_bCreateNewDB setting; otherwise the
  // window keeps its small height.
  d.buildOffered = g_Session.iServerVersion == 0 && QLA().m_bCreateNewDB;
  d.heightTwips = 1740;
  d.odbcVisible = false;
  if (d.buildOffered) {
    // Server kind 0 gets the taller window, since it alone has the ODBC source row and its list.
    if (g_Session.iServerKind != 0) {
      d.heightTwips = 4860;
    } else {
      d.heightTwips = 5300;
      d.odbcVisible = true;
      d.sources.clear();
      // Capturing d by reference is sound because the state is a function-level static.
      FillOdbcSourceList([&d](const QString& name) { d.sources << name; });
    }
    d.rdbmsNames = {"Quorvex", "DB2", "Informix", "RedBrick", "Sybase"};
  }
  Changed();
}

void NewDbNameChanged(const QString& name) {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  d.name = name;
  d.okEnabled = !name.isEmpty();
  Changed();
}

KeyFilterResult NewDbNameKey(int key, bool emptyBox) {
  if (key == kBackspace) return {key, false};
  // Upper case is used just for the test; the key is returned as typed. "a" passes, "7" passes
  // except in an empty box, and "." is refused in any position because it is not among the
  // accepted characters below.
  const QChar c = QChar(key).toUpper();
  const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
  // The limit of 128 keeps out digits of other scripts, which isDigit also accepts.
  const bool digit = c.isDigit() && key < 128;
  if (emptyBox && (digit || key == '.')) return {0, true};
  if (letter || digit || key == '_') return {key, false};
  return {0, true};
}

void NewDbProjectChanged(const QString& project) {
  NewDatabaseDialog().project = project;
  NewDatabaseDialog().okEnabled = ProjectComplete();
  Changed();
}

void NewDbRdbmsClick(const QString& rdbms) {
  NewDatabaseDialog().rdbms = rdbms;
  NewDatabaseDialog().okEnabled = ProjectComplete();
  Changed();
}

void NewDbSourceClick(const QString& source) {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  d.source = source;
  d.okEnabled = !d.project.isEmpty() && !d.source.isEmpty() && !d.rdbms.isEmpty();
  Changed();
}

void NewDbUseProjectClick(bool ticked) {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  d.useProject = ticked;
  // The two modes have different rules for OK, so switching judges it anew from the answers
  // already given.
  d.okEnabled = ticked ? ProjectComplete() : !d.name.isEmpty();
  Changed();
}

void NewDbBrowse() {
  if (DictionaryDialogs().ChooseDirectory) DictionaryDialogs().ChooseDirectory(QString::fromLatin1(kTagFileNew));
}

bool NewDbOk() { return NewDatabaseDialog().useProject ? BuildFromProject() : CreatePlainDatabase(); }

void NewDbCancel() {
  // The flag tells code outside the dialog that the user backed out.
  g_bDialogCancelled = true;
  ForgetPassword();
}

void RunRelationalBuild() {
  NewDatabaseDialogState& d = NewDatabaseDialog();
  // A server of kind 1 gets an empty source, matching ProjectComplete, which does not ask for one
  // there.
  const QString source = g_Session.iServerKind == 1 ? QString() : d.source;
  QString command = RelationalBuildCommand(d.project, d.rdbms, source, d.user, d.password, ServerDirectory(d.directory));
  d.buildRan = RunDirector(QString(), command);
  d.buildLog = d.buildRan ? g_Session.strLogText : QString();
  // The command text holds the password as well, so it is blanked once sent; the dialog's copy can
  // go only now, after the command was built from it.
  command.fill(QLatin1Char(' '));
  ForgetPassword();
}
