#pragma once
// What the logic layers need of the user: message boxes and questions, the busy state,
// the status line and event yields. The windows install a Qt implementation at start-up;
// tests install a scripted one. Logic code never shows a widget itself.
#include <QString>
#include <QStringList>

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

class IUserInteraction {
 public:
  virtual ~IUserInteraction() = default;
  // A message box; an empty title shows the program's title.
  virtual MsgAnswer MessageBox(const QString& text, const QString& title, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // Enters (0) or leaves (-1) one busy level; only the outermost level locks the windows.
  virtual void SetBusy(int mode) = 0;
  // Writes the main window's status line; "OFF" clears it.
  virtual void ShowStatus(const QString& text) = 0;
  // Lets pending window events run.
  virtual void Yield() = 0;
};

// The installed implementation (never null: a silent one until the windows install theirs).
IUserInteraction& UI();
// Installs ui (not owned); nullptr puts the silent one back. Returns the previous one.
IUserInteraction* SetUserInteraction(IUserInteraction* ui);

// Shorthand: a message box with one OK button.
inline void ShowMessage(const QString& text, const QString& title = QString(), MsgIcon icon = MsgIcon::None) {
  UI().MessageBox(text, title, icon, MsgButtons::Ok);
}

// A scripted implementation for tests: records every message and status text, answers
// questions from a queue (Ok/Yes when the queue is empty) and counts busy levels.
class ScriptedUserInteraction : public IUserInteraction {
 public:
  struct Shown {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
  };
  MsgAnswer MessageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override;
  void SetBusy(int mode) override;
  void ShowStatus(const QString& text) override { statuses.push_back(text); }
  void Yield() override { ++yields; }

  QList<Shown> messages;
  QStringList statuses;
  QList<MsgAnswer> answers;  // consumed front first
  int busyLevel = 0;
  int maxBusyLevel = 0;
  int yields = 0;
};
