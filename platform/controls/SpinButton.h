#pragma once
// The spin button: an up arrow over a down arrow. A press on an arrow raises SpinUp or
// SpinDown, again and again while it is held, as do the Up and Down keys while the button
// has the focus.
#include <QWidget>

class QToolButton;

namespace controls {

class SpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit SpinButton(QWidget* parent = nullptr);
  QToolButton* UpArrow() const { return m_up; }
  QToolButton* DownArrow() const { return m_down; }

 signals:
  void SpinUp();
  void SpinDown();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* m_up;
  QToolButton* m_down;
};

}  // namespace controls
