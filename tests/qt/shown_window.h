// The main window with its pages on a fake platform, shown through the Qt binding.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {

// The program's window on a fake platform: the objects that live once per process, the window
// with its pages, and the window shown through the binding, active.
struct ShownProgram {
  explicit ShownProgram(testing_support::TestPlatform& platform) : platform(platform) {}
  ~ShownProgram() { Close(); }

  // `join` runs between the pages and FormCreate, for a dialog that joins the window.
  void Show(CLog& log, const std::function<void(TFNaviEdit&)>& join = {}) {
    window = std::make_unique<TFNaviEdit>(platform.services(), log, boundary, orbis, route);
    pages::InstallPages(*window);
    if (join) join(*window);
    window->FormCreate();
    binding = std::make_unique<Binding>(window->Form());
    binding->Window().ShowCentred();
    binding->Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&binding->Window()));
  }
  void Close() {
    binding.reset();
    window.reset();
  }

  testing_support::TestPlatform& platform;
  geo::CBoundary boundary;
  card::COrbis orbis{platform.files, platform.clock, platform.message_box};
  card::AdbImage route;
  std::unique_ptr<TFNaviEdit> window;
  std::unique_ptr<Binding> binding;
};

class ShownWindowTest : public ::testing::Test {
 protected:
  testing_support::TestPlatform platform;
  CLog log;
  ShownProgram program{platform};
  std::unique_ptr<testing_support::CardBuilder> card;
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;

  void InsertCard() {
    card = std::make_unique<testing_support::CardBuilder>(platform);
    card->NaviExe().RouteFile().VersionIni("[Version]\r\nGPS Version=1.0.1\r\n");
  }
  void Start() { program.Show(log); }
  void TearDown() override { program.Close(); }
  QWidget* Widget(const char* name) {
    QWidget* widget = binding->WidgetNamed(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
};

}  // namespace ui_qt
