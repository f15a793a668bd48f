#pragma once
// Drives a modal window from inside its own event loop: once a window of type T is the
// active modal widget, act runs on it (once). Whatever is still modal after the time limit
// is closed, so that no test can hang on a window. The watch it returns may be stopped once
// the step that could have opened the window is over (it is gone once it has acted).
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

template <class T>
QPointer<QTimer> WhenModal(std::function<void(T&)> act, int limitMs = 5000) {
  auto* timer = new QTimer(qApp);
  auto started = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act, started, limitMs] {
    *started += 10;
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(*w);
      return;
    }
    if (*started >= limitMs) {
      timer->stop();
      timer->deleteLater();
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    }
  });
  timer->start();
  return timer;
}
