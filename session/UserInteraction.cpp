/*
 * Sends the program's messages, busy changes and status texts through one shared pointer, g_ui,
 * which starts at a silent object and falls back to it. The scripted variant records messages and
 * replays queued answers.
 */
#include "UserInteraction.h"

namespace {

class SilentUserInteraction : public IUserInteraction {
 public:
  MsgAnswer MessageBox(const QString&, const QString&, MsgIcon, MsgButtons buttons) override {
    switch (buttons) {
      case MsgButtons::YesNo:
      case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
      default: return MsgAnswer::Ok;
    }
  }
  void SetBusy(int) override {}
  void ShowStatus(const QString&) override {}
  void Yield() override {}
};

SilentUserInteraction g_silent;
IUserInteraction* g_ui = &g_silent;

}  // namespace

IUserInteraction& UI() { return *g_ui; }

IUserInteraction* SetUserInteraction(IUserInteraction* ui) {
  // The silent object is reported as nullptr, so a caller can hand the result back later to
  // restore the earlier state.
  IUserInteraction* old = g_ui == &g_silent ? nullptr : g_ui;
  g_ui = ui ? ui : &g_silent;
  return old;
}

MsgAnswer ScriptedUserInteraction::MessageBox(const QString& text, const QString& title, MsgIcon icon,
                                              MsgButtons buttons) {
  messages.push_back(Shown{text, title, icon, buttons});
  // A queued answer is returned without checking that it fits the buttons.
  if (!answers.isEmpty()) return answers.takeFirst();
  switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    default: return MsgAnswer::Ok;
  }
}

void ScriptedUserInteraction::SetBusy(int mode) {
  if (mode == 0) {
    ++busyLevel;
    if (busyLevel > maxBusyLevel) maxBusyLevel = busyLevel;
  } else if (busyLevel > 0) {
    // An extra leave at level 0 is ignored, so the count cannot go negative.
    --busyLevel;
  }
}
