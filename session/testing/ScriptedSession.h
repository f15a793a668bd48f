#pragma once
// A session over a scripted client interface and a scripted user, for test fixtures: every
// session global back at its start value, and an open session (handle 1) to a server that
// takes texts unconverted.
#include <QStringList>

#include "ScriptedMdlink.h"
#include "UserInteraction.h"

// Puts the session record, the command state, the cursor flag, the general mode and the
// installed services back as the program starts with them.
void ResetSessionForTest();

struct ScriptedSession {
  // Resets the session globals, opens session 1 and installs md and ui.
  void OpenScriptedSession();
  // Removes md and ui and puts the default services back.
  void CloseScriptedSession();

  // The texts of the messages shown so far.
  QStringList Messages() const;

  // The command inside a Director call, one quoting level taken off; other texts as sent.
  static QString Inner(const QString& text);
  // The commands sent so far, Director calls unwrapped; those that start with `start` (any case).
  QStringList Sent() const;
  QStringList SentMatching(const QString& start) const;

  ScriptedMdlink md;
  ScriptedUserInteraction ui;
};
