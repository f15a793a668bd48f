/*
 * Gives a test a session on global state and turns the bytes recorded by the scripted interface
 * back into readable commands. Opening resets the globals before it installs md and ui, and
 * closing takes both out again. Because the globals hold pointers to these members, the fixture
 * object must outlive the open session.
 */
#include "ScriptedSession.h"

#include <QRegularExpression>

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

QString ScriptedSession::Inner(const QString& text) {
  // The greedy group runs to the final quote and bracket, so escaped quotes inside the command
  // don't end it; the option lets it span line breaks.
  static const QRegularExpression director(QStringLiteral("^Call VDL\\.Director\\('[^']*', '(.*)'\\)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
  const auto m = director.match(text);
  if (!m.hasMatch()) return text;
  QString out;
  const QString body = m.captured(1);
  for (qsizetype i = 0; i < body.size(); ++i) {
    // Drops one backslash and keeps the character after it, so \\\' becomes \'.
    if (body[i] == QLatin1Char('\\') && i + 1 < body.size()) ++i;
    out += body[i];
  }
  return out;
}

QStringList ScriptedSession::Sent() const {
  QStringList out;
  for (const std::string& s : md.sent) out << Inner(QString::fromStdString(s));
  return out;
}

QStringList ScriptedSession::SentMatching(const QString& start) const {
  QStringList out;
  for (const QString& s : Sent())
    if (s.startsWith(start, Qt::CaseInsensitive)) out << s;
  return out;
}
