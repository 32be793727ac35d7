// Message box titles as the X server holds them: an empty caption must reach the window
// manager as an empty name, never as the program's name.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/text.h"
#include "ui/qt/shell_services.h"

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// A property as the server holds it, read over a connection of our own (what a window
// manager reads); none when the window does not have it.
std::optional<std::string> Property(xcb_window_t window, const char* name) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::optional<std::string> value;
  if (xcb_connection_has_error(connection) == 0) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(connection, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    if (reply != nullptr && reply->type != XCB_ATOM_NONE) {
      value = std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                          static_cast<size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
  }
  xcb_disconnect(connection);
  return value;
}

struct Names {
  std::optional<std::string> net_wm_name, wm_name;
};

// Shows a box with the caption, reads its names once it is on screen and answers it.
Names NamesOfBox(ui_qt::QtMessageBox& boxes, std::u16string_view caption) {
  Names names;
  QTimer::singleShot(200, [&names]() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    const auto id = static_cast<xcb_window_t>(box->winId());
    names.net_wm_name = Property(id, "_NET_WM_NAME");
    names.wm_name = Property(id, "WM_NAME");
    box->button(QMessageBox::Ok)->click();
  });
  boxes.Show(platform::WideToAnsi(u"SDカードを挿入してください。"), platform::WideToAnsi(caption),
             platform::MessageButtons::Ok);
  return names;
}

TEST(X11MessageBoxTitle, TheServerHoldsExactlyTheCaption) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("TARNIX MANEGER"));
  owner.show();
  ui_qt::QtMessageBox boxes;
  boxes.SetOwner(&owner);
  const struct {
    std::u16string caption;
    std::string expected;  // UTF-8
  } cases[] = {{u"", ""}, {u" ", " "}, {u"確認", "確認"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const Names names = NamesOfBox(boxes, c.caption);
    ASSERT_TRUE(names.net_wm_name.has_value()) << "the box was not seen";
    EXPECT_EQ(*names.net_wm_name, c.expected);
    if (c.expected.empty()) {
      ASSERT_TRUE(names.wm_name.has_value());
      EXPECT_EQ(*names.wm_name, "");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Everything else runs offscreen; this needs the X server that xvfb-run started.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
