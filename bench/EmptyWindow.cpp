// The baseline of the administrator's memory: an empty Qt Widgets window, shown, waiting.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(800, 600);
  window.show();
  return app.exec();
}
