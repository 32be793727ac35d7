// The destination page as a person uses it: a map code fills the position, a degree out of
// the valid area is refused, register writes the route file, delete clears the point.
#include "card/route_file.h"
#include "pages/messages.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/map_code_builder.h"

namespace scenarios {
namespace {

using Texts = std::vector<std::u16string>;

card::AdbImage RouteOnCard(const testing_support::CardBuilder& card) {
  card::AdbImage image;
  const std::string bytes = card.ReadFile("Navi/Pelmo.adb").value_or("");
  std::vector<uint8_t>& block0 = image.blocks[0];
  EXPECT_GE(bytes.size(), 512 + block0.size());
  for (size_t i = 0; i < block0.size() && 512 + i < bytes.size(); ++i) block0[i] = bytes[512 + i];
  return image;
}

class DestinationScenario : public ScenarioTest {};

TEST_P(DestinationScenario, MapCodeFillOutOfAreaDegreeRegisterAndDelete) {
  // Map code block 5 starts at 139° E, 35° N (Tokyo datum), 30 cells wide.
  testing_support::MapCodeTableBuilder table;
  table.Block(5, {30, 139, 0, 0, 35, 0, 0});
  card.WriteFile("Navi/Data/MapCode.bin", table.Bytes());
  testing_support::RouteFileContent content;
  content.destination_flag = 1;
  content.destination_x = 10800000;
  content.destination_y = 4200000;
  content.destination_name = "Home";
  card.RouteFile(content);
  Start();
  driver->Click(*window->btnDestination);
  ASSERT_EQ(driver->PageShown("nbMainMenu"), TFNaviEdit::kDestinationPage);

  // 200 degrees of longitude: the warning, and the stored point's part comes back.
  const Texts shown = Fields("edDes");
  driver->Enter(*window->edDesNDeg, u"200");
  EXPECT_EQ(Messages(), (Texts{pages::kNoCoordinate}));
  EXPECT_EQ(Fields("edDes"), shown);

  // The code's corner, 139° E Tokyo, lies about 11.6" further west in WGS84: 138°59'48".
  driver->Enter(*window->edDesMapCode, u"5000000");
  const Texts filled = Fields("edDes");
  EXPECT_EQ(filled[0], u"138");
  EXPECT_EQ(filled[1], u"59");
  EXPECT_EQ(filled[3], u"35");
  EXPECT_EQ(Messages().size(), 1u);

  platform.clock.pauses.clear();
  ClickAnswering(*window->TntButton13);
  EXPECT_EQ(Messages().back(), pages::kAskRegister);
  const card::AdbImage stored = RouteOnCard(card);
  // Back to Tokyo the register lands within a few units of the code's corner.
  EXPECT_NEAR(card::RouteX(stored, card::RoutePoint::Destination), 139 * 80000, 4);
  EXPECT_NEAR(card::RouteY(stored, card::RoutePoint::Destination), 35 * 120000, 4);
  EXPECT_EQ(card::RouteName(stored, card::RoutePoint::Destination), "Home");
  // Six block writes of 100 ms each, then "書き込み終了" for a second; the panel is gone.
  EXPECT_EQ(platform.clock.pauses, (std::vector<unsigned>{100, 100, 100, 100, 100, 100, 1000}));
  EXPECT_FALSE(driver->IsShowing("PanelMessage1"));

  // Delete answered No keeps the point; Yes clears it on the card and on the page.
  ClickAnswering(*window->btnDesDelete, platform::MessageAnswer::No);
  EXPECT_EQ(card::RouteSetFlag(RouteOnCard(card), card::RoutePoint::Destination), 1);
  ClickAnswering(*window->btnDesDelete);
  EXPECT_EQ(Messages().back(), pages::kAskDelete);
  EXPECT_EQ(card::RouteSetFlag(RouteOnCard(card), card::RoutePoint::Destination), 0);
  EXPECT_EQ(Fields("edDes"), (Texts{u"0", u"0", u"0.0", u"0", u"0", u"0.0"}));
  EXPECT_EQ(driver->TextOf("edDesName"), u"");
}

SCENARIOS_BOTH_WAYS(DestinationScenario);

}  // namespace
}  // namespace scenarios
