// The window's texts handed to Qt.
#pragma once

#include <QString>
#include <string_view>

namespace ui_qt {

// Copied as it is: QString::fromUtf16 and fromStdU16String take a leading U+FEFF for a
// byte-order mark and drop it, so a name that begins with one would lose it in the window.
inline QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace ui_qt
