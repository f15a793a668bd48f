#pragma once
// The busy control: a list of windows that the user cannot work in while the control is
// enabled. The windows keep their look and their state; only the user's input to them
// (mouse, keyboard, wheel, context menus, shortcuts, closing from the title bar) is held
// back. Events that the program sends itself pass, so work done in code goes on.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace controls {

class BusyControl : public QObject {
  Q_OBJECT
 public:
  explicit BusyControl(QObject* parent = nullptr);
  ~BusyControl() override;

  // Empties the list of windows.
  void Clear();
  // Adds one window (a top-level widget: its children and child windows are covered).
  void AddWindow(QWidget* window);
  QList<QWidget*> Windows() const;

  void SetEnabled(bool enabled);
  bool Enabled() const { return m_enabled; }

  // Whether the user's input to `widget` is held back right now.
  bool Blocks(const QWidget* widget) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool m_enabled = false;
  QList<QPointer<QWidget>> m_windows;
};

}  // namespace controls
