/*
 * Keeps an empty window title empty on X11. KeepEmptyTitleEmpty installs a filter on the window,
 * and the window owns it. On Show and WindowTitleChange the filter writes an empty name into the
 * native window's _NET_WM_NAME and WM_NAME, but only while windowTitle() is empty and the native
 * window exists. Without XCB support built in, ClearTitle does nothing. The filter never consumes
 * an event.
 */
#include "ui/qt/empty_title.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if defined(TARNIX_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace ui_qt {
namespace {

#if defined(TARNIX_HAVE_XCB) && QT_CONFIG(xcb)
// Asks the X server for the atom of a name and waits for the reply. Returns XCB_ATOM_NONE when no
// reply comes; xcb allocates the reply, and it is freed here.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

void ClearTitle(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;  // not on X11: Qt's title stands
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t net_name = Atom(connection, "_NET_WM_NAME");
  const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
  // _NET_WM_NAME is typed UTF8_STRING, so it is written only when both atoms were found. The older
  // WM_NAME below is written in any case.
  if (net_name != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, net_name, utf8, 8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
  // Sends the queued property changes to the server now, without waiting for Qt's next flush.
  xcb_flush(connection);
}
#else
void ClearTitle(QWidget&) {}
#endif

class EmptyTitleKeeper : public QObject {
 public:
  // Parented to the window, so it is deleted with it and its reference never outlives the widget.
  explicit EmptyTitleKeeper(QWidget& window) : QObject(&window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt writes the window's name when it is made (before Show) and when the title changes
    // (before WindowTitleChange reaches the widget).
    const bool named = event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange;
    // WA_WState_Created is tested so that winId() is only asked of a window whose native window
    // already exists.
    if (watched == &window_ && named && window_.isWindow() && window_.windowTitle().isEmpty() &&
        window_.testAttribute(Qt::WA_WState_Created))
      ClearTitle(window_);
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void KeepEmptyTitleEmpty(QWidget& window) {
  window.installEventFilter(new EmptyTitleKeeper(window));
}

}  // namespace ui_qt
