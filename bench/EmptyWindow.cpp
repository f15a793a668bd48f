// The baseline of the administrator's memory: an empty Qt Widgets window, shown, waiting.
// It is placed and sized as the administrator places its main window, over the screen's
// whole working area, so that the window's own image (its backing store, which grows with
// its area) weighs alike on both sides.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window.move(area.topLeft());
    window.resize(area.size());
  }
  window.show();
  return app.exec();
}
