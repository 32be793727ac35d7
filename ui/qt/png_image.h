// PNG pictures of our own (menu pictures, the program's icon), read without Qt's image
// format plugins.
#pragma once

#include <QImage>
#include <QString>

namespace ui_qt {

// The PNG file at the path (a resource path too); a null image when it is missing or not a
// PNG. Qt otherwise loads every picture format plugin it has to ask each whether it reads
// the file, which the main menu would pay for in memory without ever showing a JPEG or GIF.
QImage ReadPng(const QString& path);

}  // namespace ui_qt
