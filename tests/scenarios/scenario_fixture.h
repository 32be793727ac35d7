// A main window with every page installed on a card built for the test, driven either
// headless or through the real Qt window: each scenario runs both ways and must pass both.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "tests/support/headless_driver.h"
#include "tests/support/qt/qt_driver.h"
#include "tests/support/qt/scripted_message_box.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace scenarios {

enum class DriverKind { Headless, Qt };

inline std::string KindName(const ::testing::TestParamInfo<DriverKind>& info) {
  return info.param == DriverKind::Qt ? "Qt" : "Headless";
}

class ScenarioTest : public ::testing::TestWithParam<DriverKind> {
 protected:
  testing_support::TestPlatform platform;
  CLog log;
  ScopedLog scoped_log{log};
  // In the window the boxes are real and a click answers them; both keep the same record.
  testing_support::ScriptedMessageBox window_boxes{platform.message_box};
  platform::MessageBox& boxes =
      GetParam() == DriverKind::Qt ? static_cast<platform::MessageBox&>(window_boxes) : platform.message_box;
  geo::CBoundary boundary;
  card::COrbis orbis{platform.files, platform.clock, boxes};
  card::AdbImage route;
  testing_support::CardBuilder card{platform};
  std::unique_ptr<TFNaviEdit> window;
  std::unique_ptr<ui_qt::Binding> binding;  // after the window: it goes first
  std::unique_ptr<testing_support::Driver> driver;

  ScenarioTest() { card.NaviExe(); }
  ~ScenarioTest() override {
    driver.reset();
    binding.reset();
    window.reset();
  }

  bool InWindow() const { return GetParam() == DriverKind::Qt; }

  // Constructs the window with its pages and runs FormCreate, as the program's start does;
  // in the Qt run the window is shown and active before the first step.
  void Start() {
    driver.reset();
    binding.reset();
    window.reset();
    const platform::Services services{
        platform.volumes,       platform.files,       platform.clock,         boxes,
        platform.folder_picker, platform.web_browser, platform.folder_copier, platform.debug_output};
    window = std::make_unique<TFNaviEdit>(services, log, boundary, orbis, route);
    pages::InstallPages(*window);
    window->FormCreate();
    if (!InWindow()) {
      driver = std::make_unique<testing_support::HeadlessDriver>(window->Form(), platform.message_box);
      return;
    }
    binding = std::make_unique<ui_qt::Binding>(window->Form());
    window_boxes.SetOwner(&binding->Window());
    binding->Window().ShowCentred();
    binding->Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&binding->Window()));
    driver = std::make_unique<testing_support::QtDriver>(window->Form(), platform.message_box, *binding);
  }

  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> texts;
    for (const auto& shown : platform.message_box.shown) texts.push_back(shown.Text());
    return texts;
  }
  // The six fields of a point, longitude first: deg, min, sec, deg, min, sec.
  std::vector<std::u16string> Fields(const std::string& prefix) const {
    std::vector<std::u16string> texts;
    for (const char* part : {"NDeg", "NMin", "NSec", "EDeg", "EMin", "ESec"}) {
      texts.push_back(driver->TextOf(prefix + part));
    }
    return texts;
  }
  // A question answered and the button that asked it clicked.
  void ClickAnswering(ui::Control& button, platform::MessageAnswer answer = platform::MessageAnswer::Yes) {
    driver->AnswerNext(answer);
    driver->Click(button);
  }
};

#define SCENARIOS_BOTH_WAYS(suite)                                                                        \
  INSTANTIATE_TEST_SUITE_P(                                                                               \
      BothWays, suite, ::testing::Values(::scenarios::DriverKind::Headless, ::scenarios::DriverKind::Qt), \
      ::scenarios::KindName)

}  // namespace scenarios
