// The program's icon as the window manager reads it from the server: every drawn size.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/qt/program_icon.h"

namespace {

// The widths and heights that _NET_WM_ICON holds (width, height, then the pixels of each).
std::vector<std::pair<uint32_t, uint32_t>> IconSizes(xcb_window_t window) {
  // Left empty when the connection fails, the atom or property is missing, or the property is not
  // made of 32-bit values.
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  // A separate connection sees only what Qt has already sent to the server.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection) == 0) {
    const char name[] = "_NET_WM_ICON";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    xcb_get_property_reply_t* reply =
        atom == nullptr ? nullptr
                        : xcb_get_property_reply(connection,
                                                 xcb_get_property(connection, 0, window, atom->atom,
                                                                  XCB_ATOM_CARDINAL, 0, 1u << 20),
                                                 nullptr);
    if (reply != nullptr && reply->format == 32) {
      const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      // The length is in bytes, so dividing by 4 gives the number of 32-bit values.
      const size_t count = static_cast<size_t>(xcb_get_property_value_length(reply)) / 4;
      // Each entry is width, height and then width*height pixels; a 16x16 entry spans 2 + 256 =
      // 258 values. Reading stops once fewer than two values remain.
      for (size_t at = 0; at + 2 <= count;) {
        const uint32_t width = values[at], height = values[at + 1];
        sizes.emplace_back(width, height);
        at += 2 + static_cast<size_t>(width) * height;
      }
    }
    // free() of a null reply or atom does nothing.
    std::free(reply);
    std::free(atom);
  }
  xcb_disconnect(connection);
  return sizes;
}

TEST(X11ProgramIcon, TheWindowManagerFindsEveryDrawnSize) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QWidget window;
  window.setWindowIcon(ui_qt::ProgramIcon());
  window.show();
  // Lets Qt handle the show and icon updates before another connection reads the property.
  QApplication::processEvents();
  // Sizes are compared in the order the property stores them.
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{16, 16}, {24, 24},   {32, 32},  {48, 48},
                                                               {64, 64}, {128, 128}, {256, 256}};
  EXPECT_EQ(IconSizes(static_cast<xcb_window_t>(window.winId())), expected);
}

}  // namespace
