// The floor of the start-up benchmark: the least a Qt Widgets program does to show one
// window of the main window's size.
#include <QApplication>
#include <QWidget>

#include "ui/qt/first_paint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(798, 564);
  ui_qt::QuitAfterFirstPaint(window);
  window.show();
  return app.exec();
}
