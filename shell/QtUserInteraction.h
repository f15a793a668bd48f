#pragma once
// The windows' implementation of what the logic layers ask of the user: message boxes
// over the active window (with the program's title when they have none), the busy state,
// the status line and event yields.
#include "UserInteraction.h"

class QtUserInteraction : public IUserInteraction {
 public:
  MsgAnswer MessageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
  void SetBusy(int mode) override;
  void ShowStatus(const QString& text) override;
  void Yield() override;
};
