// The user point page's "書き出し": the points as the page shows them, in a file on the PC.
#include "exchange/point_files.h"
#include "tests/pages/user_point_fixture.h"

namespace user_point_test {
namespace {

using testing_support::OrbisFileBuilder;
using testing_support::UserNameFileBuilder;

TEST_F(UserPointPageTest, ExportWritesThePointsWithTheNamesAndPositionsThePageShows) {
  WriteCard(OrbisFileBuilder().PointAt(22, 1, 139.5, 35.6, 1).PointAt(22, 2, 130.0, 33.0, 0),
            UserNameFileBuilder().Name(22, 1, u"自宅"));
  Open();
  testing_support::TempFolder pc;
  const std::string path = pc.path() + "/points.geojson";
  platform.file_picker.next = platform::PickedFile{path, 2};  // GeoJSON
  driver->Click(*window->btnUserExport);

  const exchange::ReadResult read = exchange::ReadPointsFile(path, {});
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.points.size(), 2u);
  EXPECT_EQ(read.points[0].name, u"自宅");
  EXPECT_EQ(read.points[1].name, u"");
  // The page shows the first point as E139,29,48 N35,36,11 (whole seconds, cut toward zero).
  EXPECT_GE(read.points[0].longitude, 139 + 29 / 60.0 + 48 / 3600.0);
  EXPECT_LT(read.points[0].longitude, 139 + 29 / 60.0 + 49 / 3600.0);
  EXPECT_GE(read.points[0].latitude, 35 + 36 / 60.0 + 11 / 3600.0);
  EXPECT_LT(read.points[0].latitude, 35 + 36 / 60.0 + 12 / 3600.0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], u"2件の地点を書き出しました。");
}

}  // namespace
}  // namespace user_point_test
