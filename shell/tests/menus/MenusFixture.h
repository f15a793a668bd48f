#pragma once
// A fresh session record over a scripted client interface and a scripted user, with an open
// session to a server that takes texts unconverted.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "AppState.h"
#include "CommandChannel.h"
#include "ScriptedMdlink.h"
#include "SessionServices.h"
#include "SessionState.h"
#include "UserInteraction.h"

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Session = SessionState{};
    g_Exec = ExecuteState{};
    g_bCursorValid = false;
    g_bGeneralMode = true;
    g_bDialogCancelled = false;
    g_strCommand.clear();
    g_strCurrentDir.clear();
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
  }

  // A fetch answered with a Boolean, or failed with an error log.
  void AnswerBool(bool v) { md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(v)))); }
  void AnswerFailure(const std::string& log) { md.replies.push_back(ScriptedReply::Log(log, 1)); }

  QStringList Messages() const {
    QStringList out;
    for (const auto& m : ui.messages) out << m.text;
    return out;
  }
  std::vector<std::string> Sent() const { return md.sent; }

  ScriptedMdlink md;
  ScriptedUserInteraction ui;
};
