/*
 * Decodes a PNG with Qt's PNG reader alone, never probing other formats.
 */
#include "ui/qt/png_image.h"

#include <QImageReader>

namespace ui_qt {

QImage ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace ui_qt
