#pragma once
// The browser model over a scripted client interface that answers like the server: a
// table of databases with their objects by folder answers db.GetObj, and further answers
// can be set per command. No window: the outline stands alone, wired to the model's expand
// notification as the browser window wires it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChildWindows.h"
#include "CommandChannel.h"
#include "OutlineItems.h"
#include "ScriptedSession.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "modBrowser.h"

class BrowserTest : public ::testing::Test, public ScriptedSession {
 protected:
  void SetUp() override {
    OpenScriptedSession();
    g_strAppType = QStringLiteral("GENERAL");
    g_bConnected = true;
    g_bDialogCancelled = false;
    ResetBrowserHooks();
    ResetChildWindowHooks();
    ResetConnectionTables();
    g_Session.strServerSystem = QStringLiteral("WINDOWS");
    window.otlDB = &items;
    g_frmBrowser = &window;
    items.onExpand = [](int i) { BrowserExpandNotification(i); };
    md.onExecute = [this](const std::string& text) { md.replies.push_back(Answer(QString::fromStdString(text))); };
    BrowserHooks().SetMenuEnabled = [this](const QString& menu, bool on) { menus[menu] = on; };
    BrowserHooks().EditSelectedObject = [this] { ++edits; };
  }
  void TearDown() override {
    g_frmBrowser = nullptr;
    CloseScriptedSession();
    ResetBrowserHooks();
    ResetChildWindowHooks();
  }

  QStringList Texts() const {
    QStringList out;
    for (int i = 0; i < items.ListCount(); ++i) out << items.List(i);
    return out;
  }
  // The objects the outline lists in one folder of one database.
  static QStringList Folder(const QString& database, const QString& folder) {
    QStringList names;
    GetFolderObjects(database, folder, names);
    return names;
  }
  int IndexOf(const QString& path) const {
    for (int i = 0; i < items.ListCount(); ++i) {
      if (items.FullPath(i) == path) return i;
    }
    return -1;
  }

  static ScriptedReply List(const QStringList& rows) {
    std::vector<std::string> names;
    for (const QString& r : rows) names.push_back(r.toStdString());
    return ScriptedReply::Data(ScriptedBlock::List("ROWS", names));
  }

  // The server's answer: a rule for the command when one matches, else db.GetObj from the
  // object table, else an empty reply.
  ScriptedReply Answer(const QString& text) {
    const QString inner = Inner(text);
    for (const auto& [start, reply] : rules) {
      if (inner.startsWith(start, Qt::CaseInsensitive)) return reply(inner);
    }
    static const QRegularExpression getObj(QStringLiteral("db\\.GetObj\\('([^']*)', '([^']*)','([^']*)'\\)"));
    const auto m = getObj.match(inner);
    if (m.hasMatch()) {
      const auto db = objects.find(m.captured(1).toUpper());
      if (db == objects.end()) return List({});
      const auto folder = db->second.find(m.captured(2));
      return List(folder == db->second.end() ? QStringList{} : folder->second);
    }
    return ScriptedReply{};
  }

  // Databases by upper-case name: folder -> object names in the server's order.
  std::map<QString, std::map<QString, QStringList>> objects;
  // Answers by the start of the (unwrapped) command.
  std::vector<std::pair<QString, std::function<ScriptedReply(const QString&)>>> rules;
  void On(const QString& start, std::function<ScriptedReply(const QString&)> reply) {
    rules.insert(rules.begin(), {start, std::move(reply)});
  }
  void On(const QString& start, ScriptedReply reply) {
    On(start, [reply](const QString&) { return reply; });
  }

  void AddDatabase(const QString& name, const QString& location = QStringLiteral("LOCAL")) {
    QString loc = location;
    AddDatabaseToBrowser(name, loc);
  }

  std::map<QString, bool> menus;
  int edits = 0;
  controls::OutlineItems items;
  BrowserWindow window;
};
