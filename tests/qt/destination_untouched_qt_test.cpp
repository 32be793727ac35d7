// The destination page in the real window: a register keeps the point the user left alone
// byte for byte, and the flat delete button leaves a pending field check to run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "pages/messages.h"
#include "platform/text.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

constexpr char kRouteFile[] = "Navi/Pelmo.adb";

class DestinationUntouchedQt : public ::testing::Test {
 protected:
  testing_support::TestPlatform platform;
  CLog log;
  testing_support::CardBuilder card{platform};
  ShownProgram program{platform};
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;

  DestinationUntouchedQt() {
    testing_support::RouteFileContent content;
    content.destination_flag = 1;
    content.destination_x = 10800000;
    content.destination_y = 4200000;
    content.destination_name = "Home";
    content.waypoint_flag = 2;
    content.waypoint_x = 11000000;
    content.waypoint_y = 4100000;
    content.waypoint_name = "";  // a set point without a name
    card.NaviExe().RouteFile(content);
  }
  void OpenPage() {
    ASSERT_NO_FATAL_FAILURE(program.Show(log));
    Click("btnDestination");
    ASSERT_EQ(window->nbMainMenu->PageIndex(), TFNaviEdit::kDestinationPage);
  }
  void Click(const char* name) {
    QWidget* widget = binding->WidgetNamed(name);
    ASSERT_NE(widget, nullptr) << name;
    QTest::mouseClick(widget, Qt::LeftButton);
  }
  QLineEdit* Edit(const char* name) { return qobject_cast<QLineEdit*>(binding->WidgetNamed(name)); }
  // Clicks into the field, selects its text and types over it.
  void TypeInto(const char* name, const char* text) {
    QLineEdit* edit = Edit(name);
    ASSERT_NE(edit, nullptr) << name;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  std::string RouteBytes() const { return card.ReadFile(kRouteFile).value_or(""); }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& shown : platform.message_box.shown) texts.push_back(shown.Text());
    return texts;
  }
};

TEST_F(DestinationUntouchedQt, RegisterKeepsTheUnnamedWaypointByteForByte) {
  const std::string before = RouteBytes();
  OpenPage();
  EXPECT_EQ(Edit("edPassName")->text(), QString());
  EXPECT_NE(Edit("edPassNDeg")->text(), QStringLiteral("0"));
  TypeInto("edDesName", "Away");
  Click("TntButton13");

  std::string expected = before;
  expected.replace(512 + 136, 5, std::string("Away\0", 5));
  EXPECT_EQ(RouteBytes(), expected);
  EXPECT_EQ(Messages(), (std::vector<std::u16string>{pages::kAskRegister}));
}

TEST_F(DestinationUntouchedQt, FlatDeleteButtonLeavesThePendingCheckOfTheOtherPoint) {
  const std::string before = RouteBytes();
  OpenPage();
  const QString shown_degrees = Edit("edPassNDeg")->text();
  TypeInto("edPassNDeg", "200");
  Click("btnDesDelete");
  QTest::mouseClick(Edit("edPassName"), Qt::LeftButton);
  // Whether the window runs the check as the button is pressed or as the field is left,
  // it runs once, warns and puts the stored degrees back.
  std::vector<std::u16string> messages = Messages();
  std::sort(messages.begin(), messages.end());
  std::vector<std::u16string> expected = {pages::kAskDelete, pages::kNoCoordinate};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(messages, expected);
  EXPECT_EQ(Edit("edPassNDeg")->text(), shown_degrees);

  Click("TntButton13");
  const std::string after = RouteBytes();
  ASSERT_EQ(after.size(), before.size());
  // The waypoint's flag, x, y and name are as they were; the destination is deleted.
  EXPECT_EQ(after.substr(512 + 8, 1), before.substr(512 + 8, 1));
  EXPECT_EQ(after.substr(512 + 28, 4), before.substr(512 + 28, 4));
  EXPECT_EQ(after.substr(512 + 68, 4), before.substr(512 + 68, 4));
  EXPECT_EQ(after.substr(512 + 1673, 41), before.substr(512 + 1673, 41));
  EXPECT_EQ(static_cast<uint8_t>(after[512 + 7]), 0);
}

}  // namespace
}  // namespace ui_qt
