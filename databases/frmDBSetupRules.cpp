/*
 * Builds the setup commands, runs them and keeps the resulting list of databases, their states and
 * the selected index. Load joins the server's list with the attached databases; Install and
 * Uninstall work on the selected entry and change its state only after the server has accepted the
 * command. Both treat text left in g_Session.strLogText as a refusal, even when RunDirector itself
 * succeeded. The browser is brought up to date afterwards.
 */
#include "frmDBSetupRules.h"

#include "CommandChannel.h"
#include "CommandText.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "SetupCommands.h"
#include "UserInteraction.h"
#include "modBrowser.h"

namespace {

QString DatabaseCall(const char* program, const QString& database) {
  return QStringLiteral("Call ") + QLatin1String(program) + QStringLiteral("('") + QuoteNestedString(database) +
         QStringLiteral("')");
}

// Runs one step inside a busy level with its status text.
class SetupStep {
 public:
  // m_busy is constructed before this body and destroyed after the destructor's, so the busy level
  // covers the whole time the status text is shown, on early returns too.
  SetupStep(int statusId, const QString& name) { UI().ShowStatus(GetResString(statusId) + name + QStringLiteral("...")); }
  ~SetupStep() { UI().ShowStatus(QStringLiteral("OFF")); }
  SetupStep(const SetupStep&) = delete;
  SetupStep& operator=(const SetupStep&) = delete;

 private:
  BusyLevel m_busy;
};

}  // namespace

QString SetupListCommand() { return QStringLiteral("Call vdl.DBMntProp('LIST')"); }
QString InstallCommand(const QString& database) { return DatabaseCall("vdl.DBInst", database); }
QString UninstallCommand(const QString& database) { return DatabaseCall("vdl.DBUnInst", database); }

QList<SetupEntry> ListedDatabases(const QStringList& rows, const QStringList& attached) {
  QList<SetupEntry> out;
  for (const QString& row : rows) {
    // "DEMO,-1" gives the name DEMO and the state -1. A row without a comma is skipped, and a
    // state that is not a number reads as 0, not installed.
    const qsizetype comma = row.indexOf(QLatin1Char(','));
    if (comma < 0) continue;
    const QString name = row.left(comma);
    if (!attached.contains(name)) continue;
    out.push_back(SetupEntry{name, row.mid(comma + 1).trimmed().toInt()});
  }
  return out;
}

SetupButtons SetupButtonStates(std::optional<int> state) {
  if (!state) return SetupButtons{};
  const bool on = *state != 0;
  return SetupButtons{*state != -1, on, on, on};
}

void DatabaseSetup::Load() {
  BusyLevel busy;
  const QString browsed = GetSelectedDatabase();
  m_entries.clear();
  m_selected = -1;
  if (RunDirector(QString(), SetupListCommand())) {
    QStringList attached;
    GetAttachedDatabases(attached);
    m_entries = ListedDatabases(ReplyRowTexts(), attached);
  }
  if (!m_entries.isEmpty()) {
    // The first entry is the fallback; the loop replaces it when the browser's database is in the
    // list.
    m_selected = 0;
    for (int i = 0; i < m_entries.size(); ++i)
      if (m_entries[i].name == browsed) m_selected = i;
  }
}

// A row outside the list becomes -1, so the other methods need to test only for a negative index
// before they use m_entries.
void DatabaseSetup::Select(int row) { m_selected = row >= 0 && row < m_entries.size() ? row : -1; }

QString DatabaseSetup::SelectedName() const { return m_selected >= 0 ? m_entries[m_selected].name : QString(); }

SetupButtons DatabaseSetup::Buttons() const {
  return SetupButtonStates(m_selected >= 0 ? std::optional<int>(m_entries[m_selected].state) : std::nullopt);
}

bool DatabaseSetup::Install() {
  if (m_selected < 0) return false;
  QString name = SelectedName();
  SetupStep step(3110, name);
  if (!RunDirector(QString(), InstallCommand(name))) return false;
  if (!g_Session.strLogText.isEmpty()) {
    ShowMessage(g_Session.strLogText.trimmed(), GetResString(3107), MsgIcon::Exclamation);
    return false;
  }
  m_entries[m_selected].state = -1;
  AddInstalledObjects(name);
  return true;
}

bool DatabaseSetup::Uninstall() {
  if (m_selected < 0) return false;
  const QString name = SelectedName();
  if (UI().MessageBox(GetResString(3108), GetResString(3109), MsgIcon::Exclamation, MsgButtons::OkCancel) !=
      MsgAnswer::Ok)
    return false;
  SetupStep step(3111, name);
  if (!RunDirector(QString(), UninstallCommand(name))) return false;
  if (!g_Session.strLogText.isEmpty()) {
    ShowMessage(g_Session.strLogText.trimmed(), GetResString(3112), MsgIcon::Exclamation);
    return false;
  }
  // The reply to the uninstall command names the removed objects, so it is read before the browser
  // is changed.
  const QStringList removed = ReplyRowTexts();
  bool lastRemoved = true;
  for (const QString& object : removed) {
    QString item = object;
    lastRemoved = RemoveObjectFromBrowser(item, name);
  }
  if (!removed.isEmpty() && !lastRemoved) RefreshBrowserView();
  // The state is written while m_selected still points at the uninstalled entry; only then does
  // the selection move to the first one.
  m_entries[m_selected].state = 0;
  m_selected = m_entries.isEmpty() ? -1 : 0;
  return true;
}
