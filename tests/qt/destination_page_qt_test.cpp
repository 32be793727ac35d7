// The destination page in the real window: a position typed into the widgets and
// registered reaches the route file on the card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "card/orbis.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "geo/datum.h"
#include "geo/dms.h"
#include "geo/map_units.h"
#include "log/log.h"
#include "pages/install_pages.h"
#include "tests/qt/shown_window.h"
#include "tests/support/card_builder.h"
#include "tests/support/fake_services.h"
#include "ui/qt/binding.h"
#include "ui/qt/widgets.h"

namespace ui_qt {
namespace {

// Reads four bytes starting at offset as a little-endian signed integer. The loop runs from i = 3
// down to 0, so the byte at offset+3 ends up most significant; bytes 01 00 00 00 give 1. at()
// throws if the file is shorter than offset+4.
int32_t Int32At(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes.at(offset + i));
  return static_cast<int32_t>(value);
}

TEST(DestinationPageQt, PositionTypedIntoTheWidgetsIsRegisteredOnTheCard) {
  testing_support::TestPlatform platform;
  CLog log;
  testing_support::CardBuilder card(platform);
  card.NaviExe().RouteFile();
  // The file's size and bytes before the register are kept, to show later that it was rewritten in
  // place and did change.
  const std::string before = card.ReadFile("Navi/Pelmo.adb").value();

  ShownProgram program(platform);
  ASSERT_NO_FATAL_FAILURE(program.Show(log));
  std::unique_ptr<TFNaviEdit>& window = program.window;
  std::unique_ptr<Binding>& binding = program.binding;

  QWidget* menu_button = binding->WidgetNamed("btnDestination");
  ASSERT_NE(menu_button, nullptr);
  QTest::mouseClick(menu_button, Qt::LeftButton);
  ASSERT_EQ(window->nbMainMenu->PageIndex(), TFNaviEdit::kDestinationPage);

  const std::pair<const char*, const char*> typed[] = {
      {"edDesName", "Home"}, {"edDesNDeg", "139"}, {"edDesNMin", "45"}, {"edDesNSec", "30.0"},
      {"edDesEDeg", "35"},   {"edDesEMin", "40"},  {"edDesESec", "0.0"}};
  // Each field is clicked and its text selected, so the typed text replaces what the page showed
  // instead of being appended to it.
  for (const auto& [name, text] : typed) {
    auto* edit = qobject_cast<QLineEdit*>(binding->WidgetNamed(name));
    ASSERT_NE(edit, nullptr) << name;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
  }
  // A letter is refused by the degree field's key filter.
  auto* degrees = qobject_cast<QLineEdit*>(binding->WidgetNamed("edDesEDeg"));
  QTest::keyClicks(degrees, "x");
  // The rejected key leaves the earlier "35" unchanged.
  EXPECT_EQ(degrees->text(), QStringLiteral("35"));

  QTest::mouseClick(binding->WidgetNamed("TntButton13"), Qt::LeftButton);

  const std::string after = card.ReadFile("Navi/Pelmo.adb").value();
  // Same size: the register overwrites fields of the existing file and does not append.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NE(after, before);
  float tokyo_lon = 0, tokyo_lat = 0;
  // The expected values use the same conversions: the first pair passed holds the numbers typed
  // into the edDesN fields, the second those typed into the edDesE fields.
  geo::WGS2Bessel(geo::ComposeDms(139, 45, 30.0), geo::ComposeDms(35, 40, 0.0), tokyo_lon, tokyo_lat);
  // The record starts at byte 512: flag at +7, two 32-bit values at +24 and +64, and the name at
  // +136, ending with a NUL.
  EXPECT_EQ(static_cast<uint8_t>(after[512 + 7]), 1);
  EXPECT_EQ(Int32At(after, 512 + 24), geo::LongitudeToUnits(tokyo_lon));
  EXPECT_EQ(Int32At(after, 512 + 64), geo::LatitudeToUnits(tokyo_lat));
  EXPECT_EQ(after.substr(512 + 136, 5), std::string("Home\0", 5));
  EXPECT_FALSE(window->PanelMessage1->Visible());

  // Released here, binding first, while platform, log and card, declared earlier, still exist.
  binding.reset();
  window.reset();
}

}  // namespace
}  // namespace ui_qt
