#include "ui/qt/program_icon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>

#include "ui/qt/png_image.h"

static void RegisterProgramIcon() {
  Q_INIT_RESOURCE(program_icon);
}

namespace ui_qt {
namespace {

constexpr std::array<int, 7> kDrawnSizes = {16, 24, 32, 48, 64, 128, 256};

// Reads a drawing only when a size is asked for and keeps none: the window system copies
// what it is given, and every size held decoded would cost more memory than the window.
class DrawnIconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new DrawnIconEngine; }
  QString key() const override { return QStringLiteral("tarnix-drawn-icon"); }
  bool isNull() override { return false; }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int size : kDrawnSizes) sizes.append(QSize(size, size));
    return sizes;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = qMin(size.width(), size.height());
    return QSize(side, side).boundedTo(QSize(kDrawnSizes.back(), kDrawnSizes.back()));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty()) return {};
    QImage image = ReadPng(QStringLiteral(":/program-icon/%1.png").arg(DrawingFor(actual.width())));
    if (image.isNull()) return {};
    if (image.size() != actual) image = image.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap drawn = QPixmap::fromImage(std::move(image));
    // A disabled or selected look is the toolkit's own, made from the normal drawing.
    if (mode != QIcon::Normal) return QIcon(drawn).pixmap(actual, mode, state);
    return drawn;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

 private:
  // The smallest drawing at least as large as the side, so that scaling only shrinks.
  static int DrawingFor(int side) {
    for (int size : kDrawnSizes) {
      if (size >= side) return size;
    }
    return kDrawnSizes.back();
  }
};

}  // namespace

QIcon ProgramIcon() {
  RegisterProgramIcon();
  // The installed theme may hold a newer drawing; the built-in sizes are the fallback.
  return QIcon::fromTheme(QString::fromLatin1(kDesktopId), QIcon(new DrawnIconEngine));
}

void UseProgramIcon() {
  QGuiApplication::setWindowIcon(ProgramIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
}

}  // namespace ui_qt
