#include "ui/qt/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace ui_qt {
namespace {

// Watches every widget's events, not the window's alone: a window whose children cover it
// with opaque backgrounds is never sent a paint event of its own (on X it is skipped
// whenever the children's backgrounds leave nothing of it to paint).
class FirstPaintWatch : public QObject {
 public:
  explicit FirstPaintWatch(QWidget& window) : QObject(&window), window_(&window) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~FirstPaintWatch() override {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || seen_ || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != window_) return false;
    seen_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // Queued: the paint (every widget the same update paints) must be handled and its
    // picture flushed before the report.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        []() {
          std::printf("first paint: resident %ld kB\n", ResidentKilobytes());
          std::fflush(stdout);
          QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QPointer<QWidget> window_;
  bool seen_ = false;
};

}  // namespace

void QuitAfterFirstPaint(QWidget& window) {
  new FirstPaintWatch(window);  // owned by the window
}

long ResidentKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  long kilobytes = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) {
      if (std::sscanf(line + 6, "%ld", &kilobytes) != 1) kilobytes = -1;
      break;
    }
  }
  std::fclose(status);
  return kilobytes;
}

}  // namespace ui_qt
