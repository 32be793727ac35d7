// A register or delete keeps every point the user did not change byte for byte as the
// route file held it: its set flag, x, y and name bytes.
#include <gtest/gtest.h>

#include "geo/datum.h"
#include "geo/dms.h"
#include "geo/map_units.h"
#include "pages/messages.h"
#include "platform/text.h"
#include "tests/pages/page_fixture.h"

namespace pages {
namespace {

using card::RoutePoint;
using Texts = std::vector<std::u16string>;

constexpr size_t kBlock0 = 512;
constexpr size_t kDestinationName = kBlock0 + 136;
constexpr size_t kWaypointName = kBlock0 + 1673;

// A Tokyo x (at latitude y) whose WGS84 seconds of longitude fall between 0.5 and 0.6,
// which the page shows as 0.0: about 15 m west of where the point is.
int32_t HalfSecondRuleUnits(int32_t x, int32_t y) {
  for (;; ++x) {
    float lon = 0, lat = 0;
    geo::Bessel2WGS(geo::LongitudeFromUnits(x), geo::LatitudeFromUnits(y), lon, lat);
    const float seconds = geo::SplitDms(lon).seconds;
    if (seconds > 0.5f && seconds < 0.6f) return x;
  }
}

class DestinationUntouchedTest : public PageTest {};

TEST_F(DestinationUntouchedTest, SetPointWithoutANameSurvivesARegisterOfTheOtherPoint) {
  // The device's flag is 3, not the 1 a register writes; the name field is empty.
  testing_support::RouteFileContent content = DestinationOnly(3, 10800000, 4200000, "");
  content.waypoint_flag = 1;
  content.waypoint_x = 11000000;
  content.waypoint_y = 4100000;
  content.waypoint_name = "Shop";
  card.RouteFile(content);
  const std::string before = RouteBytes();
  StartOnDestinationPage();
  EXPECT_EQ(driver->TextOf("edDesName"), u"");

  driver->Enter(*window->edPassName, u"Mall");
  Register();
  // Only the waypoint's name bytes changed; the waypoint's flag was 1 already.
  EXPECT_EQ(RouteBytes(), RouteBytesWithName(before, kWaypointName, "Mall"));
  EXPECT_EQ(Messages(), (Texts{kAskRegister}));

  // A second register with nothing changed writes the same bytes again.
  Register();
  EXPECT_EQ(RouteBytes(), RouteBytesWithName(before, kWaypointName, "Mall"));
}

TEST_F(DestinationUntouchedTest, UnchangedPositionsDoNotDriftOverRepeatedRegisters) {
  const int32_t y = 4100000;
  const int32_t x = HalfSecondRuleUnits(11000000, y);
  testing_support::RouteFileContent content = DestinationOnly(1, 10800000, 4200000, "Home");
  content.waypoint_flag = 1;
  content.waypoint_x = x;
  content.waypoint_y = y;
  content.waypoint_name = "Shop";
  card.RouteFile(content);
  const std::string before = RouteBytes();
  StartOnDestinationPage();
  EXPECT_EQ(driver->TextOf("edPassNSec"), u"0.0");

  const char* names[] = {"A", "BB", "C", "DD", "E", "FF", "G", "HH", "I", "JJ"};
  std::string expected = before;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    driver->Enter(*window->edDesName, platform::Utf8ToWide(name));
    Register();
    expected = RouteBytesWithName(expected, kDestinationName, name);
    ASSERT_EQ(RouteBytes(), expected);
  }

  // Renaming a point keeps its own position too: only its name is new.
  driver->Enter(*window->edPassName, u"Mall");
  Register();
  const card::AdbImage stored = ReadBackRoute();
  EXPECT_EQ(card::RouteX(stored, RoutePoint::Waypoint), x);
  EXPECT_EQ(card::RouteY(stored, RoutePoint::Waypoint), y);
  EXPECT_EQ(card::RouteName(stored, RoutePoint::Waypoint), "Mall");
  EXPECT_EQ(card::RouteX(stored, RoutePoint::Destination), 10800000);
  EXPECT_EQ(card::RouteY(stored, RoutePoint::Destination), 4200000);
}

TEST_F(DestinationUntouchedTest, DeleteLeavesThePendingCheckOfTheOtherPointsField) {
  testing_support::RouteFileContent content = DestinationOnly(1, 10800000, 4200000, "Home");
  content.waypoint_flag = 1;
  content.waypoint_x = 11000000;
  content.waypoint_y = 4100000;
  content.waypoint_name = "Shop";
  card.RouteFile(content);
  StartOnDestinationPage();
  const Texts waypoint_shown = Fields("edPass");

  // 200 typed into the waypoint's degrees; the delete button takes no focus.
  driver->Type(*window->edPassNDeg, u"200");
  Delete(*window->btnDesDelete);
  EXPECT_EQ(driver->Focused(), window->edPassNDeg);
  driver->Leave();
  // The check ran: warned, and the stored degrees put back.
  EXPECT_EQ(Messages(), (Texts{kAskDelete, kNoCoordinate}));
  EXPECT_EQ(Fields("edPass"), waypoint_shown);

  Register();
  const card::AdbImage stored = ReadBackRoute();
  EXPECT_EQ(card::RouteSetFlag(stored, RoutePoint::Waypoint), 1);
  EXPECT_EQ(card::RouteX(stored, RoutePoint::Waypoint), 11000000);
  EXPECT_EQ(card::RouteY(stored, RoutePoint::Waypoint), 4100000);
  EXPECT_EQ(card::RouteName(stored, RoutePoint::Waypoint), "Shop");
  EXPECT_EQ(card::RouteSetFlag(stored, RoutePoint::Destination), 0);
}

}  // namespace
}  // namespace pages
