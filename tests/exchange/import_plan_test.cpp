// The checks each imported point goes through, and imports that must write nothing.
#include <algorithm>

#include "exchange/favorites_import.h"
#include "exchange/messages.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using exchange::ExchangePoint;
using exchange_testing::ExchangeTest;
using exchange_testing::Sjis;

// This is the host path of the fixed folder's file, which the tests read to see what an import
// wrote or left alone.
const std::string kFavList = std::string(testing_support::kFavoritesHostPath) + "/FavList.txt";

// Builds a point with only the fields the plan looks at. where is the location text that
// DescribePlan puts in front of the name.
ExchangePoint Point(std::u16string name, double latitude, double longitude, std::u16string where = u"") {
  ExchangePoint point;
  point.name = std::move(name);
  point.latitude = latitude;
  point.longitude = longitude;
  point.where = std::move(where);
  return point;
}

class ImportPlanTest : public ExchangeTest {
 protected:
  // Each test starts with one favorite, 自宅, which the duplicate cases compare against. The card
  // holds its longitude as 139.767120.
  void SetUp() override {
    card_.NaviExe().FavList({Sjis("自宅") + ",35.681236,139.767125,0,2009/4/1 9:5:0,0"});
  }

  // Wraps the points in a ReadResult as a reader would, then plans the import into folder.
  // Planning writes nothing to the card.
  exchange::ImportPlan Plan(const std::vector<ExchangePoint>& points,
                            const std::u16string& folder = u"お気に入りフォルダ") {
    exchange::ReadResult read;
    read.points = points;
    return exchange::PlanImport(platform_.files, platform_.clock, card_.drive(), folder, read);
  }
};

// One metre of latitude is 1 / 111 000 degree, give or take; 2 m north is 0.000018 degree.
constexpr double kTwoMetresNorth = 0.000018;

struct PointCase {
  const char* label;
  ExchangePoint point;
  const char16_t* reason;  // null: added
};

TEST_F(ImportPlanTest, EachPointIsAddedOrSkippedWithItsReason) {
  // A point counts as already there only with the same name at about the same place: 2 m north, or
  // another name at the same spot, is added. The area cases pin its edges: latitude 19 to 47 and
  // longitude 122 to 154 are inside, including both corners, while 18.99 and 154.001 are outside.
  const PointCase cases[] = {
      {"same name within 1 m", Point(u"自宅", 35.681236, 139.767120), exchange::kAlreadyThere},
      {"same name 2 m away", Point(u"自宅", 35.681236 + kTwoMetresNorth, 139.767120), nullptr},
      {"other name, same place", Point(u"東京駅", 35.681236, 139.767120), nullptr},
      {"comma in the name", Point(u"a,b", 35.0, 139.0), exchange::kNameBadCharacter},
      {"line end in the name", Point(u"a\nb", 35.0, 139.0), exchange::kNameBadCharacter},
      {"not in code page 932", Point(u"서울", 35.0, 139.0), exchange::kNameNotStorable},
      {"south of the area", Point(u"南", 18.99, 139.0), exchange::kOutsideArea},
      {"east of the area", Point(u"東", 35.0, 154.001), exchange::kOutsideArea},
      {"the area's corner", Point(u"角", 47.0, 154.0), nullptr},
      {"the other corner", Point(u"隅", 19.0, 122.0), nullptr},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.label);
    const exchange::ImportPlan plan = Plan({c.point});
    ASSERT_TRUE(plan.ok());
    if (c.reason == nullptr) {
      ASSERT_EQ(plan.added.size(), 1u);
      EXPECT_TRUE(plan.skipped.empty());
    } else {
      ASSERT_EQ(plan.skipped.size(), 1u);
      EXPECT_TRUE(plan.added.empty());
      // Reasons are compared by prefix, because a refusal can carry detail after the message, such
      // as the character that cannot be stored.
      EXPECT_TRUE(plan.skipped[0].reason.starts_with(c.reason))
          << platform::WideToUtf8(plan.skipped[0].reason);
      EXPECT_EQ(plan.skipped[0].name, c.point.name);
    }
  }
}

TEST_F(ImportPlanTest, TheRefusalNamesTheCharacterAndTheElement) {
  const exchange::ImportPlan plan = Plan(
      {Point(u"ソウル서울", 35.0, 139.0, u"7行目"), Point(u"外", 10.0, 139.0, u"3行目の<wpt>（2番目）")});
  const std::u16string text = exchange::DescribePlan(plan);
  // The refusal reads location, name, message, then the first character outside code page 932.
  // Here that is 서, since the katakana before it can be stored.
  EXPECT_NE(text.find(u"7行目 ソウル서울: " + std::u16string(exchange::kNameNotStorable) + u"서"),
            std::u16string::npos)
      << platform::WideToUtf8(text);
  EXPECT_NE(text.find(u"3行目の<wpt>（2番目） 外: " + std::u16string(exchange::kOutsideArea)),
            std::u16string::npos);
}

TEST_F(ImportPlanTest, ALongNameIsCutTo20CharactersAndSaidSo) {
  const std::u16string name = u"あいうえおかきくけこさしすせそたちつてとなにぬねの";  // 25 characters
  const exchange::ImportPlan plan = Plan({Point(name, 35.0, 139.0, u"2行目")});
  ASSERT_EQ(plan.added.size(), 1u);
  // The cut is counted in characters, not bytes. The note goes with the added point instead of
  // turning it into a refusal.
  EXPECT_EQ(plan.added[0].note, exchange::kNameCut);
  EXPECT_EQ(platform::AnsiToWide(plan.added[0].item.name), name.substr(0, 20));
  // 20 two-byte characters are 40 bytes: the file holds up to 57.
  EXPECT_EQ(plan.added[0].item.name_length, 40);
}

TEST_F(ImportPlanTest, PointsTwiceInTheFileAreAddedOnce) {
  // The second 駅 is a duplicate of the first one in the same file, not of anything on the card.
  // The third is 2 m away and counts as new.
  const exchange::ImportPlan plan = Plan(
      {Point(u"駅", 35.0, 139.0), Point(u"駅", 35.0, 139.0), Point(u"駅", 35.0 + kTwoMetresNorth, 139.0)});
  EXPECT_EQ(plan.added.size(), 2u);
  ASSERT_EQ(plan.skipped.size(), 1u);
  EXPECT_EQ(plan.skipped[0].reason, exchange::kAlreadyThere);
}

TEST_F(ImportPlanTest, AddedPointsAreWrittenInNameOrderWithTheirTime) {
  ExchangePoint timed = Point(u"東京駅", 35.681236, 139.767125);
  timed.time = card::CivilTime{2020, 2, 29, 23, 0, 1, 0};
  const exchange::ImportPlan plan = Plan({timed, Point(u"B", 34.5, 135.25)});
  // ApplyImport writes the plan made above. The whole file is rewritten, so the existing 自宅 line
  // is sorted in among the new ones.
  const exchange::ImportOutcome outcome = exchange::ApplyImport(platform_.files, platform_.clock, plan);
  ASSERT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.added, 2);
  // Names by bytes (B before the two Japanese names); the untimed point takes the clock's time.
  EXPECT_EQ(card_.ReadFile(kFavList), "B,34.500000,135.250000,0,2009/7/3 9:5:7,0\n" + Sjis("自宅") +
                                          ",35.681236,139.767120,0,2009/4/1 9:5:0,0\n" + Sjis("東京駅") +
                                          ",35.681236,139.767120,0,2020/2/29 23:0:1,0\n");
  // One write, after the store's pause.
  EXPECT_EQ(platform_.clock.pauses, std::vector<unsigned>{100});
}

TEST_F(ImportPlanTest, AFolderThatWouldHoldMoreThan100PointsIsLeftAsItWas) {
  std::vector<ExchangePoint> points;
  // The 150 points are 0.001 degree apart in latitude, so none is a duplicate of another.
  for (int i = 0; i < 150; ++i) {
    points.push_back(Point(u"p" + platform::AnsiToWide(std::to_string(i)), 35.0 + i * 0.001, 139.0));
  }
  const std::string before = card_.ReadFile(kFavList).value();
  const exchange::ImportPlan plan = Plan(points);
  EXPECT_FALSE(plan.ok());
  // The folder holds 1: 99 fit, 51 do not, and every one of them is listed.
  EXPECT_EQ(plan.added.size(), 99u);
  EXPECT_EQ(std::count_if(plan.skipped.begin(), plan.skipped.end(),
                          [](const auto& p) { return p.reason == exchange::kFolderFull; }),
            51);
  // A failed plan still describes itself with its error. Applying it must leave FavList.txt byte
  // for byte as it was.
  EXPECT_NE(exchange::DescribePlan(plan).find(plan.error), std::u16string::npos);
  EXPECT_FALSE(exchange::ApplyImport(platform_.files, platform_.clock, plan).ok());
  EXPECT_EQ(card_.ReadFile(kFavList), before);

  // 99 new points plus the one already there make exactly 100, which fits.
  points.resize(99);
  EXPECT_TRUE(Plan(points).ok());
}

TEST_F(ImportPlanTest, NewFolderNamesFollowTheFolderRules) {
  const struct {
    const char16_t* folder;
    bool allowed;
  } cases[] = {{u"旅行2027", true}, {u"a/b", false}, {u".hidden", false}, {u"서울", false}, {u"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.folder));
    const exchange::ImportPlan plan = Plan({Point(u"x", 35.0, 139.0)}, c.folder);
    EXPECT_EQ(plan.ok(), c.allowed);
    if (c.allowed) {
      EXPECT_TRUE(plan.target.create_folder);
    }
  }
  // A dry plan creates nothing.
  EXPECT_FALSE(card_.Exists(std::string(testing_support::kFavoritesHostPath) + "/旅行2027"));
}

TEST_F(ImportPlanTest, AFolderWhoseFileCannotBeReadWholeIsNotWritten) {
  std::vector<std::string> lines;
  // With 101 entries, one more than the 100 a folder holds, the plan refuses the folder as
  // read-only, even for a single new point.
  for (int i = 0; i < 101; ++i) lines.push_back("p" + std::to_string(i) + ",35.0,139.0,0,2009/4/1 9:5:0,0");
  card_.FavList(lines);
  const exchange::ImportPlan plan = Plan({Point(u"x", 35.0, 139.0)});
  EXPECT_EQ(plan.error, exchange::kFolderReadOnly);
}

}  // namespace
