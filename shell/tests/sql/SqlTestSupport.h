#pragma once
// What the relational-connection tests share: the private ODBC setup, a scripted client
// interface standing in for the server, and scripted user interaction.
#include <gtest/gtest.h>

#include <QStringList>
#include <ostream>

#include "IMdlink.h"
#include "OdbcSandbox.h"
#include "ScriptedMdlink.h"
#include "SessionState.h"
#include "SqlConnections.h"
#include "UserInteraction.h"

// Readable test failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class SqlScriptedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!daotest::SqliteDriverInstalled()) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    daotest::SandboxDir();
    ResetSqlConnections();
    SetMdlink(&md);
    SetUserInteraction(&ui);
    g_Session.hSession = 1;
    g_Session.iServerVersion = 1;
  }
  void TearDown() override {
    ResetSqlConnections();
    SetMdlink(nullptr);
    SetUserInteraction(nullptr);
    g_Session = SessionState{};
  }

 public:
  // The server answers the next fetch with value.
  void Answer(const ScriptedCell& value, const std::string& log = {}) {
    ScriptedReply reply = ScriptedReply::Data(ScriptedBlock::Scalar(value));
    reply.log = log;
    md.replies.push_back(reply);
  }
  // The server refuses the next command with log.
  void Refuse(const std::string& log) { md.replies.push_back(ScriptedReply::Log(log, 1)); }
  // An accepted connect of an ODBC source: the DBMS name, then a true answer.
  void AcceptOdbcConnect(const std::string& dbms = "SQLite") {
    Answer(ScriptedCell::Str(dbms));
    Answer(ScriptedCell::Bool(true));
  }
  QStringList Sent() const {
    QStringList out;
    for (const auto& s : md.sent) out << QString::fromStdString(s);
    return out;
  }
  QString Path(const char* name) const { return daotest::SandboxPath(name); }

  ScriptedMdlink md;
  ScriptedUserInteraction ui;
};

// A chooser that answers name.
inline std::function<QString()> Choose(const QString& name) {
  return [name] { return name; };
}
