#pragma once
// A fresh session record over a scripted client interface and a scripted user, with an open
// session (handle 1) to a server that takes texts unconverted.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>

#include "AppState.h"
#include "CommandChannel.h"
#include "ScriptedSession.h"
#include "SessionServices.h"
#include "SessionState.h"

class SessionTest : public ::testing::Test, public ScriptedSession {
 protected:
  void SetUp() override { OpenScriptedSession(); }
  void TearDown() override {
    CloseScriptedSession();
    g_bGeneralMode = true;
  }

  // Sends one command answered by reply.
  bool Run(ScriptedReply reply, const QString& command = QStringLiteral("x")) {
    md.replies.push_back(std::move(reply));
    return ServerExecute(command);
  }
};
