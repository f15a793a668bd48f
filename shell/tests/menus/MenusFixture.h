#pragma once
// A fresh session record over a scripted client interface and a scripted user, with an open
// session to a server that takes texts unconverted.
#include <gtest/gtest.h>

#include <QStringList>
#include <string>
#include <vector>

#include "AppState.h"
#include "CommandChannel.h"
#include "ScriptedSession.h"
#include "SessionServices.h"
#include "SessionState.h"

class MenusTest : public ::testing::Test, public ScriptedSession {
 protected:
  void SetUp() override {
    OpenScriptedSession();
    g_bDialogCancelled = false;
    g_strCurrentDir.clear();
  }
  void TearDown() override { CloseScriptedSession(); }

  // A fetch answered with a Boolean, or failed with an error log.
  void AnswerBool(bool v) { md.replies.push_back(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(v)))); }
  void AnswerFailure(const std::string& log) { md.replies.push_back(ScriptedReply::Log(log, 1)); }

  std::vector<std::string> Sent() const { return md.sent; }
};
