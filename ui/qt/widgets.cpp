/*
 * Builds the fixed-size top-level window that hosts the controls, a flat button that never takes
 * focus, and the lookup for menu pictures. A window's close runs its on_close callback and is
 * always accepted. The button paints either its picture under a pressed or hover tint, or a
 * rounded face with its text.
 */
#include "ui/qt/widgets.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ui/qt/png_image.h"

namespace ui_qt {

// CustomizeWindowHint keeps only the listed hints, so the window has no maximize button.
FormWindow::FormWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  setAttribute(Qt::WA_InputMethodEnabled);
  // Holds the focus when no control does, given by the binding; a click on the bare window
  // or on a flat button must not take it from the focused control.
  setFocusPolicy(Qt::NoFocus);
}

void FormWindow::SetClientSize(int width, int height) {
  // Sizes below 1 are raised to 1, and the fixed size keeps the user from resizing.
  setFixedSize(std::max(1, width), std::max(1, height));
}

void FormWindow::ShowCentred() {
  QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // Centres on the available area: on 0,0 to 1920×1040, whose centre is (959,519), a 400×300
    // window moves to (759,369).
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (on_close) on_close();
  event->accept();
}

FlatButton::FlatButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Hover events are needed for enterEvent and leaveEvent to repaint the tint.
  setAttribute(Qt::WA_Hover);
}

void FlatButton::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void FlatButton::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void FlatButton::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  if (!picture_.isNull()) {
    painter.drawPixmap(area, picture_);
    if (isDown()) {
      painter.fillRect(area, QColor(0, 0, 0, 60));
    } else if (hovered_ && isEnabled()) {
      painter.fillRect(area, QColor(255, 255, 255, 40));
    }
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  QColor face = palette().color(QPalette::Button);
  if (isDown()) {
    face = face.darker(115);
  } else if (hovered_ && isEnabled()) {
    face = face.lighter(108);
  }
  painter.setPen(QColor(160, 160, 160));
  painter.setBrush(face);
  // The half-pixel inset puts the antialiased one-pixel border on whole pixels.
  painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.setFont(font());
  painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text());
}

QPixmap PictureNamed(const std::string& name) {
  if (name.empty()) return {};
  const QString qname = QString::fromStdString(name);
  // Tried in order: the menu resource as named, the same name with ".png" added, then the name
  // itself as a path. The first one that exists and decodes wins; PNGs go through ReadPng.
  for (const QString& candidate : {QStringLiteral(":/menu/") + qname,
                                   QStringLiteral(":/menu/") + qname + QStringLiteral(".png"), qname}) {
    if (!QFile::exists(candidate)) continue;
    const QPixmap picture = candidate.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
                                ? QPixmap::fromImage(ReadPng(candidate))
                                : QPixmap(candidate);
    if (!picture.isNull()) return picture;
  }
  return {};
}

}  // namespace ui_qt
