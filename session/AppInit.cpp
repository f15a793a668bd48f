/*
 * Brings the application up in one of two modes, chosen by g_strAppType. The ORV mode fills the
 * browser outline from a command's reply; the general mode attaches the system databases and then
 * lists the user databases in the browser. Commands go out through RunDirector, and their log and
 * data are read back from g_Session. Windows, dialogs and the product directory are reached
 * through the replaceable functions of AppInitHooks.
 */
#include "AppInit.h"

#include <QStringList>
#include <QVector>
#include <algorithm>

#include "AppState.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "OutlineItems.h"
#include "Pds.h"
#include "Profile.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "StartUp.h"
#include "UserInteraction.h"

// True only after AttachSystemDatabases got its client databases command through with an empty
// log; cleared just before that command runs.
bool g_bSystemDbsAttached = false;
bool g_bDynamicSql = false;

namespace {

QString DefaultProductDirectory(const QString& productCode) {
  char buffer[128] = {};
  const int length = pds::QP_GetQuorvex16ProductDir(productCode.toLatin1().constData(), buffer, sizeof buffer);
  if (length <= 0) return QString();
  // The length is capped at the buffer size, so a larger reported length cannot lead to a read
  // past the end.
  return QString::fromLocal8Bit(buffer, std::min<int>(length, static_cast<int>(sizeof buffer))).trimmed();
}

// With these defaults the browser and dialog hooks do nothing, and the null outline makes InitOrv
// skip filling it. Only ProductDirectory does real work.
AppInitServices Defaults() {
  AppInitServices s;
  s.AddDatabaseToBrowser = [](const QString&, const QString&) {};
  s.BrowserOutline = [] { return static_cast<controls::OutlineItems*>(nullptr); };
  s.Disconnect = [] { return false; };
  s.ChooseSystemDatabaseDirectory = [](bool, const QString&) {};
  s.ShowArrow = [] {};
  s.RestorePointer = [] {};
  s.ProductDirectory = DefaultProductDirectory;
  return s;
}

// Built on first use, so the hooks are ready however early another file asks for them.
AppInitServices& Installed() {
  static AppInitServices s = Defaults();
  return s;
}

QString S(int id) { return GetResString(id); }

// The log of the last command, or a marker that it did not go through at all (which must
// not read as the empty log of success).
struct Outcome {
  bool ran;
  QString log;
  bool Succeeded() const { return ran && log.isEmpty(); }
};

// Copies the log out of g_Session at once, so the Outcome stays valid when later commands run.
Outcome Run(const QString& context, const QString& command) {
  const bool ran = RunDirector(context, command);
  return Outcome{ran, g_Session.strLogText};
}

void InitOrv() {
  UI().ShowStatus(S(7422));
  const bool ran = RunDirector(QStringLiteral("LOCAL"), QStringLiteral("Call App.Browser('ORV')"));
  controls::OutlineItems* outline = AppInitHooks().BrowserOutline ? AppInitHooks().BrowserOutline() : nullptr;
  // A failed command or a reply without data counts as no rows, so lEdgeValues is not trusted in
  // those cases.
  const int rows = (ran && g_Session.iDataBlocks > 0) ? static_cast<int>(g_Session.lEdgeValues) : 0;
  if (outline) {
    // Each row: the item's text (edge value and field 1) and its outline level (field 2).
    for (int k = 1; k <= rows; ++k) {
      ReadEdgeValue(k);
      MoveToRow(k);
      SelectField(1);
      // Kept before field 2 is selected, since both fields are read through g_Session.
      const QString text = g_Session.strEdgeValue;
      SelectField(2);
      int level = 1;
      // iValueType tells which member holds the level. Any other type leaves it at 1, and text
      // that is no number gives 0, which std::max lifts to 1.
      if (g_Session.iValueType == 4) level = static_cast<int>(g_Session.lValue);
      else if (g_Session.iValueType == 6) level = static_cast<int>(g_Session.dblValue);
      else if (g_Session.iValueType == 7) level = g_Session.strValue.trimmed().toInt();
      // A negative result means the item was not placed at that level; it is then added without
      // one, so the row is not lost.
      if (outline->AddItemAtLevel(text, std::max(level, 1)) < 0) outline->AddItem(text);
    }
    for (int i = 0; i < outline->ListCount(); ++i) {
      if (outline->Level(i) != 3) outline->SetExpand(i, true);
    }
  }
  const QVariant version = FetchValue(QStringLiteral("LOCAL"), QStringLiteral("Obj(dtb 'orv.version')"));
  // Replaces the whole list with a single entry, which the two lines below fill.
  g_aAttachedDbs = QVector<AttachedDatabase>(1);
  g_aAttachedDbs[0].strName = version.toString().trimmed();
  g_aAttachedDbs[0].strLocation = QStringLiteral("LOCAL");
  if (outline && outline->ListCount() > 0) outline->SetItemData(0, 0);
  UI().ShowStatus(S(7423));
}

void InitGeneral() {
  RunDirector(QStringLiteral("LOCAL"), QStringLiteral("App.Type = 'GENERAL'"));
  if (!AttachSystemDatabases()) {
    ShowMessage(S(7408), S(7409), MsgIcon::Exclamation);
    // Without the system databases the general mode ends here: the session is disconnected and no
    // user database is listed.
    if (AppInitHooks().Disconnect) AppInitHooks().Disconnect();
    return;
  }
  const Outcome ro = Run(QString(), QStringLiteral("Call vdl.DBOp('DB RO')"));
  // A log from this command is shown but does not stop the start.
  if (!ro.log.isEmpty()) ShowMessage(ro.log, S(7410), MsgIcon::Exclamation);
  // The setting is read as the general mode does; its value does not change the flag.
  platform::win::GetPrivateProfileString("Definition Options", "DynamicSQL", "", 15, ZadminIniPath().toStdString());
  g_bDynamicSql = true;

  const bool listed = RunDirector(QStringLiteral("LOCAL"), QStringLiteral("Call vdl.UserDBList"));
  // The names are collected before a hook is called, so a hook that runs commands of its own
  // cannot disturb the reading of this reply.
  QStringList names;
  const int rows = (listed && g_Session.iDataBlocks > 0) ? static_cast<int>(g_Session.lEdgeValues) : 0;
  for (int k = 1; k <= rows; ++k) {
    MoveToRow(k);
    names << g_Session.strValue;
  }
  for (const QString& name : names) {
    if (AppInitHooks().AddDatabaseToBrowser) AppInitHooks().AddDatabaseToBrowser(name, QStringLiteral("LOCAL"));
  }
}

}  // namespace

AppInitServices& AppInitHooks() { return Installed(); }
// Assigns into the same object, so references from AppInitHooks stay valid.
void ResetAppInitHooks() { Installed() = Defaults(); }

// C:\db becomes C:/db/. An empty directory stays empty instead of turning into "/", so it still
// means that there is no path.
QString SystemDatabasePathForm(const QString& directory) {
  if (directory.isEmpty()) return QString();
  return ReplaceAll(directory, QStringLiteral("\\"), QStringLiteral("/")) + QStringLiteral("/");
}

QString AddSystemDatabasesCommand(const QString& path) {
  return QStringLiteral("Call VDL.AddSysDtDB('") + QuoteNestedString(path) + QStringLiteral("')");
}

QString AddClientDatabasesCommand(const QString& directory) {
  return QStringLiteral("Call VDL.AddDUzuzDBS('") + QuoteNestedString(directory) + QStringLiteral("')");
}

// Works in two stages. The system databases command is tried with several paths, and its outcome
// only decides when to stop trying. The client databases command then decides the result, and the
// user may choose another directory and repeat it until it succeeds or a branch gives up.
bool AttachSystemDatabases() {
  const bool network = g_Session.iRemote != 0;
  QString first;
  QString product;
  if (!network) {
    first = SystemDatabasePathForm(ReadTolvarSetting(QStringLiteral("DatabasePath"), 150));
    const QString dir = AppInitHooks().ProductDirectory ? AppInitHooks().ProductDirectory(QStringLiteral("kvn317")) : QString();
    product = SystemDatabasePathForm(dir);
  }

  // The paths to try in turn, each only after the one before answered with a log.
  // A network session tries only the first; the personal server goes on with the product
  // directory (when there is one) and then the empty path.
  QStringList tries{first};
  if (!network) {
    if (!product.isEmpty()) tries << product;
    tries << QString();
  }
  for (const QString& path : tries) {
    const Outcome tried = Run(QString(), AddSystemDatabasesCommand(path));
    if (tried.Succeeded()) break;
  }

  g_bSystemDbsAttached = false;
  Outcome outcome = Run(QStringLiteral("LOCAL"), AddClientDatabasesCommand(network ? QString() : product));
  bool chose = false;
  bool result = false;
  // Each pass judges the latest outcome. Only the directory choice comes round again; the other
  // branches leave the loop, with result still false unless the command succeeded.
  while (true) {
    const QString& log = outcome.log;
    // Tested before the general TVDDDATA check, so a log that matches both gets this message.
    if (log.contains(S(7432), Qt::CaseInsensitive)) {
      ShowMessage(S(7432) + QStringLiteral("TVDDDATA."), S(7402), MsgIcon::Exclamation);
      break;
    }
    if (!log.isEmpty() && log.contains(QStringLiteral("TVDDDATA"), Qt::CaseInsensitive)) {
      ShowMessage(S(7426) + QStringLiteral("\n\r") + S(7418), S(7403), MsgIcon::Exclamation);
      break;
    }
    if (!log.isEmpty()) {
      const QString text =
          log + QStringLiteral("\n\r") + QStringLiteral("Please select the path for the system databases of the Quorvex Tolvar Client Products.");
      // Any answer but Ok gives up and leaves result false.
      if (UI().MessageBox(text, S(7404), MsgIcon::Exclamation, MsgButtons::OkCancel) != MsgAnswer::Ok) break;
      if (AppInitHooks().ShowArrow) AppInitHooks().ShowArrow();
      if (AppInitHooks().ChooseSystemDatabaseDirectory) {
        AppInitHooks().ChooseSystemDatabaseDirectory(network, S(network ? 4208 : 3807));
      }
      if (AppInitHooks().RestorePointer) AppInitHooks().RestorePointer();
      chose = true;
      // The hook returns nothing; the directory is taken from g_strCurrentDir once it is done.
      // C:\db is sent as C:/db/.
      const QString dir =
          ReplaceAll(g_strCurrentDir + QStringLiteral("\\"), QStringLiteral("\\"), QStringLiteral("/"));
      outcome = Run(QStringLiteral("LOCAL"), AddClientDatabasesCommand(dir));
      continue;
    }
    // An empty log after a command that did not go through is no success (its failure has
    // been reported).
    if (outcome.ran) {
      g_bSystemDbsAttached = true;
      result = true;
    }
    break;
  }
  // Saved only when the user chose the directory, the command then succeeded and the session is a
  // personal one. The path is written as it stands in g_strCurrentDir, without the slash
  // conversion.
  if (result && chose && !network) {
    platform::win::WritePrivateProfileString("Tolvar", "SystemDBPath", g_strCurrentDir.toStdString(),
                                             ZadminIniPath().toStdString());
  }
  return result;
}

// g_strAppType must be set before this call; any value other than exactly "ORV" starts the general
// mode.
void InitApplication() {
  if (g_strAppType == QLatin1String("ORV")) {
    InitOrv();
  } else {
    InitGeneral();
  }
}
