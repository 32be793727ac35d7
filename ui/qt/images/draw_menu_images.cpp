// Draws the six main menu pictures (339 x 118) into a folder. Run once when the
// pictures change; the PNG files beside this file are what the program embeds.
//   tarnix-draw-menu-images ui/qt/images
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

#include "ui/qt/images/menu_picture_texts.h"

namespace {

// One picture: its texts, the accent colour used for the frame, the icon and the subtitle, and the
// function that draws its icon.
struct Picture {
  const ui_qt::MenuPictureText& text;
  QColor accent;
  std::function<void(QPainter&, QColor)> icon;  // drawn into a 72 x 72 box at the origin
};

// A map pin whose point is at tip: a circle of the given radius centred 2.2 radii above the tip,
// closed down to the tip, with a white hole of 0.42 radii at its centre.
void DrawPin(QPainter& p, QPointF tip, double radius, QColor color) {
  QPainterPath pin;
  const QPointF centre(tip.x(), tip.y() - radius * 2.2);
  pin.moveTo(tip);
  // Starting at 235 degrees and sweeping -290 (clockwise) leaves a 70-degree gap centred straight
  // down. arcTo first draws a line from the tip to the arc's start, and closeSubpath draws the
  // line back, forming the point.
  pin.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 235, -290);
  pin.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(pin);
  p.setBrush(Qt::white);
  p.drawEllipse(centre, radius * 0.42, radius * 0.42);
}

// A dashed road with a small, lighter pin near its start and a larger pin in the accent colour
// near its end.
void Destination(QPainter& p, QColor c) {
  p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::DashLine, Qt::RoundCap));
  QPainterPath road;
  road.moveTo(6, 66);
  road.cubicTo(26, 40, 40, 70, 56, 44);
  p.setBrush(Qt::NoBrush);
  p.drawPath(road);
  DrawPin(p, QPointF(18, 62), 9, c.lighter(130));
  DrawPin(p, QPointF(54, 44), 14, c);
}

void Favorites(QPainter& p, QColor c) {
  QPainterPath star;
  // Ten points alternate between radius 34 (tips) and 14 (inner corners), 36 degrees apart,
  // starting straight up. y is subtracted because screen y grows downward; i = 0 gives (36, 4),
  // the top tip.
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 34 : 14;
    const double a = M_PI / 2 + i * M_PI / 5;
    const QPointF point(36 + r * std::cos(a), 38 - r * std::sin(a));
    i == 0 ? star.moveTo(point) : star.lineTo(point);
  }
  star.closeSubpath();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(c);
  p.drawPath(star);
}

void UserPoints(QPainter& p, QColor c) {
  DrawPin(p, QPointF(30, 68), 17, c);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(58, 22), 8, 8);
  // A head above and shoulders below. drawPie takes angles in 1/16 degree, so 180 * 16 is the
  // upper half turn from 3 o'clock.
  p.drawPie(QRectF(44, 32, 28, 28), 0, 180 * 16);
}

void GpsData(QPainter& p, QColor c) {
  // A satellite: its body and two panels are drawn in a frame moved to (30, 30) and turned 35
  // degrees counter-clockwise. restore keeps the turn off the signal arcs that follow.
  p.save();
  p.translate(30, 30);
  p.rotate(-35);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(c);
  p.drawRect(QRectF(-9, -9, 18, 18));
  p.setBrush(c.lighter(140));
  p.drawRect(QRectF(-33, -7, 20, 14));
  p.drawRect(QRectF(13, -7, 20, 14));
  p.restore();
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Three arcs of radius 10, 20 and 30 around (44, 62), each a quarter turn from 12 o'clock to 9
  // o'clock.
  for (int i = 1; i <= 3; ++i) {
    const double r = 10.0 * i;
    p.drawArc(QRectF(44 - r, 62 - r, 2 * r, 2 * r), 90 * 16, 90 * 16);
  }
}

void Firmware(QPainter& p, QColor c) {
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  // Four 10-pixel pins on each side of the chip, at 20, 31, 42 and 53.
  for (int i = 0; i < 4; ++i) {
    const double at = 20 + i * 11;
    p.drawLine(QPointF(at, 6), QPointF(at, 16));
    p.drawLine(QPointF(at, 56), QPointF(at, 66));
    p.drawLine(QPointF(6, at), QPointF(16, at));
    p.drawLine(QPointF(56, at), QPointF(66, at));
  }
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(c);
  p.drawRoundedRect(QRectF(15, 15, 42, 42), 5, 5);
  p.setBrush(c.lighter(150));
  p.drawRect(QRectF(27, 27, 18, 18));
}

void NaviSoftware(QPainter& p, QColor c) {
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(c);
  p.drawRoundedRect(QRectF(4, 10, 64, 44), 6, 6);
  p.drawLine(QPointF(36, 54), QPointF(36, 64));
  p.drawLine(QPointF(22, 66), QPointF(50, 66));
  QPainterPath arrow;
  arrow.moveTo(36, 18);
  arrow.lineTo(50, 46);
  arrow.lineTo(36, 39);
  arrow.lineTo(22, 46);
  arrow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(arrow);
}

// Renders one 339 x 118 picture: a rounded frame edged in the accent over a dark-blue vertical
// gradient, a faint disc with the icon on it, and the caption and subtitle to the right.
QImage Draw(const Picture& picture) {
  QImage image(339, 118, QImage::Format_ARGB32);
  // Filled white first so the corners outside the rounded frame come out white and not as
  // uninitialised pixels.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 0, 118);
  background.setColorAt(0, QColor(28, 44, 110));
  background.setColorAt(1, QColor(10, 20, 66));
  p.setPen(QPen(picture.accent, 3));
  p.setBrush(background);
  p.drawRoundedRect(QRectF(2, 2, 335, 114), 12, 12);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 36));
  p.drawEllipse(QPointF(59, 59), 44, 44);
  p.save();
  // Places the icon's 72 x 72 box at (23, 23), so its centre (59, 59) matches the disc's centre.
  p.translate(23, 23);
  picture.icon(p, picture.accent);
  p.restore();

  QFont title(QStringLiteral("IPAGothic"));
  const QString caption =
      QString::fromUtf8(picture.text.caption.data(), qsizetype(picture.text.caption.size()));
  const QString subtitle =
      QString::fromUtf8(picture.text.subtitle.data(), qsizetype(picture.text.subtitle.size()));
  // Captions longer than six UTF-16 units get 26 pixels instead of 30 to fit the 220-pixel box.
  title.setPixelSize(caption.size() > 6 ? 26 : 30);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(112, 22, 220, 44), Qt::AlignLeft | Qt::AlignVCenter, caption);
  QFont small(QStringLiteral("IPAGothic"));
  small.setPixelSize(14);
  p.setFont(small);
  p.setPen(picture.accent.lighter(160));
  p.drawText(QRectF(112, 70, 220, 24), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the tool draw text without a display. It must be set before
  // QGuiApplication starts.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    // Exit codes: 2 for wrong usage, 1 when a file cannot be written, 0 when all six were written.
    return 2;
  }
  const auto& texts = ui_qt::kMenuPictureTexts;
  // Each text entry is paired by position with its colour and icon, so these rows follow the order
  // of kMenuPictureTexts.
  const Picture pictures[] = {
      {texts[0], QColor(232, 84, 72), Destination}, {texts[1], QColor(244, 180, 40), Favorites},
      {texts[2], QColor(64, 176, 96), UserPoints},  {texts[3], QColor(72, 160, 232), GpsData},
      {texts[4], QColor(168, 112, 224), Firmware},  {texts[5], QColor(40, 190, 190), NaviSoftware},
  };
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (const Picture& picture : pictures) {
    // The file is the entry's image name plus ".png" in the given folder, for example
    // destination.png.
    const QString path =
        folder.filePath(QString::fromUtf8(picture.text.image.data(), qsizetype(picture.text.image.size())) +
                        QStringLiteral(".png"));
    if (!Draw(picture).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
