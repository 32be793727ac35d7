// For the start-up benchmark: leaves the event loop once a window has been painted for the
// first time, printing the process's resident memory at that moment.
#pragma once

class QWidget;

namespace ui_qt {

// After the first paint event of the window or of any widget in it has been handled, prints "first paint:
// resident N kB" to the standard output and quits the application's event loop with 0.
void QuitAfterFirstPaint(QWidget& window);

// The process's resident memory in kB (VmRSS), -1 when it cannot be read.
long ResidentKilobytes();

}  // namespace ui_qt
