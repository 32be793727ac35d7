// What a backup is shown with: the card's summary and its differences from the card now.
#include "backup/card_summary.h"
#include "platform/text.h"
#include "tests/backup/backup_fixture.h"

namespace backup_test {
namespace {

TEST_F(BackupTest, SummaryNamesWhatTheCardHolds) {
  // The summary is read from the card the fixture built. Versions come from Version.ini, the
  // destination from the route, one count per favorites folder (the top folder 1, 旅行 2), and the
  // user point count from user.orb.
  const backup::CardSummary summary = backup::Summarize(platform.files, card.letter());
  EXPECT_EQ(summary.versions.gps, "1.2.0");
  EXPECT_EQ(summary.versions.firm, "1.1.0");
  EXPECT_EQ(summary.versions.navi, "1.0.3");
  ASSERT_TRUE(summary.has_route);
  EXPECT_TRUE(summary.destination.set);
  EXPECT_EQ(summary.destination.name, testing_support::Sjis("大阪城"));
  EXPECT_EQ(summary.destination.x, 10842321);
  EXPECT_EQ(summary.destination.y, 4162080);
  // The fixture's route sets only the destination flag, so the waypoint is reported as unset.
  EXPECT_FALSE(summary.waypoint.set);
  const std::vector<backup::FavoritesFolderSummary> favorites = {
      {testing_support::Sjis("お気に入りフォルダ"), 1}, {testing_support::Sjis("旅行"), 2}};
  EXPECT_EQ(summary.favorites, favorites);
  EXPECT_EQ(summary.user_points, 1);
}

TEST_F(BackupTest, BackupsAreListedNewestFirstWithWhatDiffersFromTheCard) {
  ASSERT_TRUE(Backup().created);
  // The card changes after the backup.
  testing_support::RouteFileContent route;
  route.destination_flag = 1;
  route.destination_name = testing_support::Sjis("名古屋城");
  route.waypoint_flag = 1;
  route.waypoint_name = testing_support::Sjis("大阪城");
  card.RouteFile(route)
      .VersionIni("[Version]\r\nGPS Version=1.3.0\r\nFirm Version=1.1.0\r\nNavi Version=1.0.3\r\n")
      .FavFolder("旅行", {FavLine("宿", 1)})
      .FavFolder("グルメ", {FavLine("店", 1), FavLine("茶屋", 2), FavLine("寿司", 3)})
      .WriteFile("Navi/User/user.orb",
                 testing_support::OrbisFileBuilder().Point(22, 5, 10, 20).Point(22, 6, 30, 40).Bytes());
  Tick();
  ASSERT_TRUE(Backup().created);

  const std::vector<backup::BackupComparison> list =
      backup::CompareBackups(platform.files, card.letter(), store);
  // Comparisons are newest first. The newest backup was taken after every change, so it matches
  // the card and shows the single line for "same as the card".
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].backup.created, "2009-07-03 09:05:08");
  EXPECT_TRUE(list[0].differences.empty());
  EXPECT_EQ(backup::DifferencesLine(list[0].differences), u"カードと同じ");
  EXPECT_EQ(list[1].backup.created, "2009-07-03 09:05:07");
  const std::vector<std::u16string> expected = {
      u"GPSデータ 1.2.0（カード 1.3.0）",        u"目的地 大阪城（カード 名古屋城）",
      u"経由地 なし（カード 大阪城）",           u"お気に入り「旅行」 2件（カード 1件）",
      u"お気に入り「グルメ」なし（カード 3件）", u"ユーザーポイント 1件（カード 2件）",
  };
  // Each line names the backup's value first and the card's value in brackets. Unchanged items
  // such as the firmware and program versions get no line, and a folder the backup lacks shows as
  // none.
  EXPECT_EQ(list[1].differences, expected);
}

TEST_F(BackupTest, DifferenceTheSummaryCannotNameIsStillShown) {
  ASSERT_TRUE(Backup().created);
  // The same number of points under another name.
  card.FavFolder("旅行", {FavLine("宿", 1), FavLine("露天風呂", 2)});
  const std::vector<backup::BackupComparison> list =
      backup::CompareBackups(platform.files, card.letter(), store);
  ASSERT_EQ(list.size(), 1u);
  // The point count is unchanged and only a name differs, so the summary fields all match. The
  // comparison still reports one general line about details instead of reporting nothing.
  EXPECT_EQ(list[0].differences, std::vector<std::u16string>{u"名前や位置などの細部"});
}

}  // namespace
}  // namespace backup_test
