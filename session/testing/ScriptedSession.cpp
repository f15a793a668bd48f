#include "ScriptedSession.h"

#include "AppState.h"
#include "IMdlink.h"
#include "SessionServices.h"
#include "SessionState.h"

void ResetSessionForTest() {
  g_Session = SessionState{};
  g_Exec = ExecuteState{};
  g_bCursorValid = false;
  g_bGeneralMode = true;
  g_strCommand.clear();
  ResetServices();
}

void ScriptedSession::OpenScriptedSession() {
  ResetSessionForTest();
  g_Session.hSession = 1;
  g_Session.iServerVersion = 1;
  SetMdlink(&md);
  SetUserInteraction(&ui);
}

void ScriptedSession::CloseScriptedSession() {
  SetMdlink(nullptr);
  SetUserInteraction(nullptr);
  ResetServices();
}

QStringList ScriptedSession::Messages() const {
  QStringList out;
  for (const auto& m : ui.messages) out << m.text;
  return out;
}
