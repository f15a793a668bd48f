#pragma once
// A fresh session record over a scripted client interface and a scripted user, with an open
// session (handle 1) to a server that takes texts unconverted.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "AppState.h"
#include "CommandChannel.h"
#include "ScriptedMdlink.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "UserInteraction.h"

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_bCursorValid = false;
    g_bGeneralMode = true;
    g_strCommand.clear();
    ResetServices();
    g_Session.hSession = 1;
    g_Session.iServerVersion = 1;
    SetMdlink(&md);
    SetUserInteraction(&ui);
  }
  void TearDown() override {
    SetMdlink(nullptr);
    SetUserInteraction(nullptr);
    ResetServices();
    g_bGeneralMode = true;
  }

  // The texts of the messages shown so far.
  QStringList Messages() const {
    QStringList out;
    for (const auto& m : ui.messages) out << m.text;
    return out;
  }
  // Sends one command answered by reply.
  bool Run(ScriptedReply reply, const QString& command = QStringLiteral("x")) {
    md.replies.push_back(std::move(reply));
    return ServerExecute(command);
  }

  ScriptedMdlink md;
  ScriptedUserInteraction ui;
};
