// The user point page as a person uses it: a name of more than 20 characters is refused,
// a road type is picked and registered with a new name, then a point is deleted.
#include "pages/messages.h"
#include "tests/pages/user_point_fixture.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/orbis_builder.h"

namespace scenarios {
namespace {

using testing_support::OrbisFileBuilder;
using testing_support::UserNameFileBuilder;
using user_point_test::kNamesFile;
using user_point_test::kOrbisFile;
using user_point_test::kUserFile;
using Texts = std::vector<std::u16string>;

class UserPointScenario : public ScenarioTest {
 protected:
  std::optional<std::vector<user_point_test::StoredPoint>> UserFile() {
    return user_point_test::ParseUserFile(card.ReadFile(kUserFile));
  }
  std::optional<std::vector<user_point_test::StoredName>> NamesFile() {
    return user_point_test::ParseNamesFile(card.ReadFile(kNamesFile));
  }
};

TEST_P(UserPointScenario, LongNameRefusedRoadPickedRegisterAndDelete) {
  card.WriteFile(kOrbisFile, OrbisFileBuilder().Point(3, 0, 100, 200).Point(7, 1, 5, 9).Bytes());
  // Roads: 1 (expressway) and 3 (shown as "All").
  card.WriteFile(kUserFile, OrbisFileBuilder().Point(22, 1, 10, 10, 1).Point(22, 2, 20, 20, 3).Bytes());
  card.WriteFile(kNamesFile, UserNameFileBuilder().Name(22, 1, u"元").Name(22, 2, u"二").Bytes());
  Start();
  driver->Click(*window->btnEditUserPoint);
  ASSERT_EQ(driver->PageShown("nbMainMenu"), TFNaviEdit::kUserPointPage);
  driver->Paint(*window->lvUser);
  ASSERT_EQ(window->lvUser->Count(), 2);
  ui::Edit& first = *window->pEdUserPointName[0];

  // 21 characters: refused, the shown name comes back.
  driver->Enter(first, std::u16string(21, u'あ'));
  EXPECT_EQ(Messages(), (Texts{pages::kNameTooLong}));
  EXPECT_EQ(first.Text(), u"元");

  // Twenty characters pass; the second point's road becomes "一般道路".
  const std::u16string twenty(20, u'あ');
  driver->Enter(first, twenty);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(window->pCbRoad[1]->Text(), u"All");
  ASSERT_TRUE(driver->Pick(*window->pCbRoad[1], u"一般道路"));

  platform.clock.pauses.clear();
  ClickAnswering(*window->TntButton15);
  EXPECT_EQ(Messages().back(), pages::kAskRegister);
  EXPECT_FALSE(driver->IsShowing("PanelMessage3"));
  EXPECT_EQ(platform.clock.pauses.back(), 1000u);
  auto names = NamesFile();
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 2u);
  EXPECT_EQ((*names)[0].text, twenty);
  EXPECT_EQ((*names)[1].text, u"二");
  auto points = UserFile();
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 2u);
  EXPECT_EQ((*points)[0].road, 1);  // untouched: as stored
  EXPECT_EQ((*points)[1].road, 0);  // picked: ordinary road

  // Deleting the first point asks, then leaves the second alone on the card and the page.
  ClickAnswering(*window->BtnUserDelete[0]);
  EXPECT_EQ(Messages().back(), pages::kAskDelete);
  points = UserFile();
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 1u);
  EXPECT_EQ((*points)[0].serial, 2u);
  names = NamesFile();
  ASSERT_TRUE(names);
  ASSERT_EQ(names->size(), 1u);
  EXPECT_EQ((*names)[0].text, u"二");
  driver->Paint(*window->lvUser);
  ASSERT_EQ(window->lvUser->Count(), 1);
  EXPECT_EQ(window->pEdUserPointName[0]->Text(), u"二");
  EXPECT_EQ(window->pEdUserPointName[1]->Left(), -1000);
}

// Another program holds the names file, then rewrites the points: the first register
// says the card keeps its old names and leaves the typed name for another try; the second
// is refused, and the page shows what the card now holds.
TEST_P(UserPointScenario, AFailedRegisterKeepsWhatWasTypedAndAChangedFileIsReadAgain) {
  card.WriteFile(kOrbisFile, OrbisFileBuilder().Point(3, 0, 100, 200).Bytes());
  card.WriteFile(kUserFile, OrbisFileBuilder().Point(22, 1, 10, 10).Point(22, 2, 20, 20).Bytes());
  card.WriteFile(kNamesFile, UserNameFileBuilder().Name(22, 1, u"一").Name(22, 2, u"二").Bytes());
  const auto names_before = card.ReadFile(kNamesFile);
  Start();
  driver->Click(*window->btnEditUserPoint);
  driver->Paint(*window->lvUser);
  ASSERT_EQ(window->lvUser->Count(), 2);

  driver->Enter(*window->pEdUserPointName[0], u"新");
  {
    platform::File held = platform.files.Open("E:\\Navi\\User\\UserName.orb", platform::Access::Read,
                                              platform::Share::None, platform::Disposition::OpenExisting);
    ASSERT_TRUE(held.IsOpen());
    ClickAnswering(*window->TntButton15);
  }
  EXPECT_EQ(Messages(), (Texts{pages::kAskRegister, pages::kUserPointsNotWritten}));
  EXPECT_FALSE(driver->IsShowing("PanelMessage3"));
  EXPECT_EQ(card.ReadFile(kNamesFile), names_before);
  EXPECT_EQ(window->pEdUserPointName[0]->Text(), u"新");

  // Another program deletes the second point.
  card.WriteFile(kUserFile, OrbisFileBuilder().Point(22, 1, 10, 10).Bytes());
  const auto theirs = card.ReadFile(kUserFile);
  ClickAnswering(*window->TntButton15);
  EXPECT_EQ(Messages().back(), pages::kUserPointsChangedElsewhere);
  EXPECT_EQ(card.ReadFile(kUserFile), theirs);
  EXPECT_EQ(card.ReadFile(kNamesFile), names_before);
  driver->Paint(*window->lvUser);
  ASSERT_EQ(window->lvUser->Count(), 1);
  EXPECT_EQ(window->pEdUserPointName[0]->Text(), u"一");
  EXPECT_EQ(window->pEdUserPointName[1]->Left(), -1000);
}

SCENARIOS_BOTH_WAYS(UserPointScenario);

}  // namespace
}  // namespace scenarios
