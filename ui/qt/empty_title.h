// A window whose title is empty must show no title. Qt names such a window after the
// program on X11 (it never sends an empty name); this puts the empty name back.
#pragma once

class QWidget;

namespace ui_qt {

// Keeps the window's title really empty on screen for as long as its windowTitle() is
// empty; any other title is left to Qt.
void KeepEmptyTitleEmpty(QWidget& window);

}  // namespace ui_qt
