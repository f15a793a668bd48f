/*
 * Two auto-repeating arrow buttons and the Up and Down keys all feed the same two signals; the
 * widget keeps no value of its own.
 */
#include "SpinButton.h"

#include <QKeyEvent>
#include <QToolButton>

namespace controls {

namespace {
QToolButton* Arrow(QWidget* parent, Qt::ArrowType type) {
  auto* arrow = new QToolButton(parent);
  arrow->setArrowType(type);
  arrow->setAutoRepeat(true);
  // The arrows refuse the focus, so that a click on them does not take the keys away from the
  // SpinButton.
  arrow->setFocusPolicy(Qt::NoFocus);
  return arrow;
}
}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_up(Arrow(this, Qt::UpArrow)), m_down(Arrow(this, Qt::DownArrow)) {
  setFocusPolicy(Qt::TabFocus);
  connect(m_up, &QToolButton::clicked, this, &SpinButton::SpinUp);
  connect(m_down, &QToolButton::clicked, this, &SpinButton::SpinDown);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up) {
    emit SpinUp();
  } else if (event->key() == Qt::Key_Down) {
    emit SpinDown();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void SpinButton::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  m_up->setGeometry(0, 0, width(), half);
  // The lower arrow takes the odd pixel: a height of 21 gives 10 and 11.
  m_down->setGeometry(0, half, width(), height() - half);
}

}  // namespace controls
