// The destination page with two cards: what it shows and writes when the selected card
// changes, and that it holds the route file only while it is shown.
#include <gtest/gtest.h>

#include "pages/messages.h"
#include "tests/pages/page_fixture.h"
#include "tests/support/boundary_builder.h"

namespace pages {
namespace {

using card::RoutePoint;
using Texts = std::vector<std::u16string>;

constexpr size_t kDestinationName = 512 + 136;
const Texts kAbsent = {u"0", u"0", u"0.0", u"0", u"0", u"0.0"};

// Both points present; every other byte of the file follows `seed`.
testing_support::RouteFileContent BothPoints(const std::string& destination, uint32_t seed) {
  testing_support::RouteFileContent content = DestinationOnly(1, 10800000, 4200000, destination);
  content.waypoint_flag = 1;
  content.waypoint_x = 11000000;
  content.waypoint_y = 4100000;
  content.waypoint_name = "Shop";
  content.device_data_seed = seed;
  return content;
}

// One prefecture with one area around Tokyo station (Tokyo datum).
std::string BoundaryFile(std::u16string prefecture, std::u16string area) {
  testing_support::BoundaryFileBuilder file;
  file.fine_shift = 4;
  file.prefectures.push_back(
      {std::move(prefecture),
       {{std::move(area), testing_support::RectangleOutline(11150000, 4250000, 11250000, 4300000)}}});
  return file.Bytes();
}

// Card E of the page fixture and card F, the highest and so the one selected at start.
class DestinationCardChangeTest : public PageTest {
 protected:
  testing_support::CardBuilder second{platform, {.letter = 'F'}};

  DestinationCardChangeTest() { second.NaviExe(); }

  // Picks a drive in the selector on the main menu; it is applied when the focus leaves.
  void Select(std::u16string_view drive) { ASSERT_TRUE(driver->Pick(*window->ComboBoxDrive, drive)); }
  // Whether another program could open the route file now (no sharing either side).
  bool OtherProgramCanOpen(char letter) {
    platform::File file =
        platform.files.Open(std::string(1, letter) + ":\\Navi\\Pelmo.adb", platform::Access::ReadWrite,
                            platform::Share::None, platform::Disposition::OpenExisting);
    return file.IsOpen();
  }
};

TEST_F(DestinationCardChangeTest, RemovalThatSelectsAnotherCardReloadsThePageFromIt) {
  card.RouteFile(BothPoints("OnE", 1));
  second.RouteFile(BothPoints("OnF", 2));
  const std::string e_before = RouteBytes();
  const std::string f_before = second.ReadFile(kRouteFile).value();
  StartOnDestinationPage();
  ASSERT_EQ(driver->TextOf("edDesName"), u"OnF");
  driver->Enter(*window->edDesName, u"Typed");

  platform.volumes.Detach('F');
  EXPECT_EQ(driver->PageShown("nbMainMenu"), TFNaviEdit::kDestinationPage);
  EXPECT_EQ(Messages(), (Texts{kRouteReloaded}));
  EXPECT_EQ(driver->TextOf("edDesName"), u"OnE");

  // Registers now put back E's own blocks into E's file, and F's file is left alone.
  driver->Enter(*window->edDesName, u"New");
  Register();
  Register();
  EXPECT_EQ(RouteBytes(), RouteBytesWithName(e_before, kDestinationName, "New"));
  Delete(*window->btnPassDelete);
  const card::AdbImage stored = ReadBackRoute();
  EXPECT_EQ(card::RouteName(stored, RoutePoint::Destination), "New");
  EXPECT_EQ(card::RouteSetFlag(stored, RoutePoint::Waypoint), 0);
  EXPECT_EQ(second.ReadFile(kRouteFile), f_before);
}

TEST_F(DestinationCardChangeTest, RemovalOfAnotherVolumeKeepsThePageAndItsFile) {
  card.RouteFile(BothPoints("OnE", 1));
  second.RouteFile(BothPoints("OnF", 2));
  const std::string e_before = RouteBytes();
  const std::string f_before = second.ReadFile(kRouteFile).value();
  StartOnDestinationPage();
  driver->Enter(*window->edDesName, u"Typed");
  platform.volumes.Detach('E');
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(driver->TextOf("edDesName"), u"Typed");
  Register();
  EXPECT_EQ(second.ReadFile(kRouteFile), RouteBytesWithName(f_before, kDestinationName, "Typed"));
  EXPECT_EQ(card.ReadFile(kRouteFile), e_before);
}

TEST_F(DestinationCardChangeTest, AnotherCardAtTheSameLetterIsAnotherCard) {
  // Two cards that the host mounts at G: one after the other.
  testing_support::CardBuilder first_at_g{platform, {.letter = 'X'}};
  testing_support::CardBuilder then_at_g{platform, {.letter = 'Y'}};
  first_at_g.NaviExe().RouteFile(BothPoints("First", 3));
  then_at_g.NaviExe().RouteFile(BothPoints("Then", 4));
  platform.volumes.Detach('X');
  platform.volumes.Detach('Y');
  auto host_card = [](const testing_support::CardBuilder& card, uint32_t serial) {
    platform::Volume volume;
    volume.host_root = card.host_root();
    volume.file_system = "FAT32";
    volume.serial = serial;
    return volume;
  };
  const std::string first_before = first_at_g.ReadFile(kRouteFile).value();
  const std::string then_before = then_at_g.ReadFile(kRouteFile).value();
  platform.volumes.ReplaceHostVolumes({{'G', host_card(first_at_g, 1)}});
  StartOnDestinationPage();
  ASSERT_EQ(window->m_szDrive, "G:");
  ASSERT_EQ(driver->TextOf("edDesName"), u"First");

  platform.volumes.ReplaceHostVolumes({{'G', host_card(then_at_g, 2)}});
  ASSERT_EQ(window->m_szDrive, "G:");
  EXPECT_EQ(Messages(), (Texts{kRouteReloaded}));
  EXPECT_EQ(driver->TextOf("edDesName"), u"Then");
  driver->Enter(*window->edDesName, u"New");
  Register();
  Register();
  EXPECT_EQ(then_at_g.ReadFile(kRouteFile), RouteBytesWithName(then_before, kDestinationName, "New"));
  EXPECT_EQ(first_at_g.ReadFile(kRouteFile), first_before);
}

TEST_F(DestinationCardChangeTest, CardWithoutARouteFileShowsBothPointsAbsent) {
  card.RouteFile(BothPoints("OnE", 1));
  const std::string e_before = RouteBytes();
  Start();
  Select(u"E:");
  OpenDestinationPage();
  ASSERT_EQ(driver->TextOf("edDesName"), u"OnE");
  driver->Click(*window->btnGoManu);

  Select(u"F:");
  OpenDestinationPage();
  ASSERT_EQ(window->m_szDrive, "F:");
  EXPECT_EQ(driver->TextOf("edDesName"), u"");
  EXPECT_EQ(driver->TextOf("edPassName"), u"");
  EXPECT_EQ(Fields("edDes"), kAbsent);
  EXPECT_EQ(Fields("edPass"), kAbsent);
  EXPECT_FLOAT_EQ(window->m_pntDes.x, 0);
  EXPECT_FLOAT_EQ(window->m_pntPass.y, 0);
  // Nothing can be written there, and nothing is created.
  Register();
  EXPECT_EQ(Messages(), (Texts{kAskRegister, kRouteNotWritten}));
  EXPECT_FALSE(second.Exists(kRouteFile));
  EXPECT_EQ(RouteBytes(), e_before);
}

TEST_F(DestinationCardChangeTest, RouteFileIsHeldOnlyWhileThePageIsShown) {
  card.RouteFile(BothPoints("OnE", 1));
  second.RouteFile(BothPoints("OnF", 2));
  StartOnDestinationPage();
  EXPECT_FALSE(OtherProgramCanOpen('F'));
  Register();
  EXPECT_FALSE(OtherProgramCanOpen('F'));
  driver->Click(*window->btnGoManu);
  EXPECT_TRUE(OtherProgramCanOpen('F'));

  // Its card goes away while the page is shown: the page lets go of that card's file.
  OpenDestinationPage();
  platform.volumes.Detach('F');
  ASSERT_EQ(window->m_szDrive, "E:");
  ASSERT_EQ(platform.volumes.AttachFolder(second.host_root(), 'G'), 'G');
  EXPECT_TRUE(OtherProgramCanOpen('G'));
  EXPECT_FALSE(OtherProgramCanOpen('E'));
  // The last card goes: back on the menu, nothing is held.
  platform.volumes.Detach('G');
  platform.volumes.Detach('E');
  EXPECT_EQ(driver->PageShown("nbMainMenu"), TFNaviEdit::kMenuPage);
  ASSERT_EQ(platform.volumes.AttachFolder(card.host_root(), 'H'), 'H');
  EXPECT_TRUE(OtherProgramCanOpen('H'));
}

TEST_F(DestinationCardChangeTest, UnnamedPointIsNamedFromTheSelectedCardsBoundaries) {
  card.RouteFile(BothPoints("OnE", 1));
  card.WriteFile("Navi/Data/prefecture.mzb", BoundaryFile(u"東京都", u"千代田区"));
  second.RouteFile(BothPoints("OnF", 2));
  second.WriteFile("Navi/Data/prefecture.mzb", BoundaryFile(u"神奈川県", u"横浜市"));
  Start();
  Select(u"E:");
  OpenDestinationPage();
  ASSERT_EQ(window->m_szDrive, "E:");
  driver->Paste(*window->edDesName, u"");
  TypeFields("edDes", {u"139", u"45", u"30.0", u"35", u"40", u"0.0"});
  Register();
  EXPECT_EQ(card::RouteName(ReadBackRoute(), RoutePoint::Destination),
            testing_support::Sjis("東京都千代田区"));
}

}  // namespace
}  // namespace pages
