// Export, import into an empty folder, export again: the same bytes. And files that
// GPSBabel made from an exported GPX read back with the same names and positions.
#include <cmath>
#include <cstdlib>

#include "exchange/favorites_import.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using exchange::CsvEncoding;
using exchange::Format;
using exchange_testing::ExchangeTest;
using testing_support::CardBuilder;

// Both cards share one platform. card_ holds the fixture favorites, and empty_, on drive F,
// receives the imports.
class RoundTripTest : public ExchangeTest {
 protected:
  void SetUp() override {
    exchange_testing::WriteFixtureFavorites(card_);
    // empty_ starts with an empty FavList.txt in its fixed folder.
    empty_.NaviExe().FavList({});
  }

  // Imports the file at `path` into `folder` of the empty card; the number of points added.
  int ImportIntoEmptyCard(const std::string& path, const std::u16string& folder) {
    // Each step's failure is reported with its message, but the count is still returned for the
    // caller to check.
    const exchange::ReadResult read = exchange::ReadPointsFile(path, {});
    EXPECT_TRUE(read.ok()) << platform::WideToUtf8(read.error);
    const exchange::ImportPlan plan =
        exchange::PlanImport(platform_.files, platform_.clock, empty_.drive(), folder, read);
    EXPECT_TRUE(plan.ok()) << platform::WideToUtf8(plan.error);
    // A skipped point would break the round trip, so a non-empty skipped list fails with the
    // plan's whole description.
    EXPECT_TRUE(plan.skipped.empty()) << platform::WideToUtf8(exchange::DescribePlan(plan));
    const exchange::ImportOutcome outcome = exchange::ApplyImport(platform_.files, platform_.clock, plan);
    EXPECT_TRUE(outcome.ok()) << platform::WideToUtf8(outcome.error);
    return outcome.added;
  }

  CardBuilder empty_{platform_, {.letter = 'F'}};
};

struct FormatCase {
  Format format;
  CsvEncoding encoding;
  const char* file_name;
};

TEST_F(RoundTripTest, ExportImportExportGivesTheSameFile) {
  const FormatCase cases[] = {
      {Format::Gpx, CsvEncoding::Utf8WithBom, "points.gpx"},
      {Format::Kml, CsvEncoding::Utf8WithBom, "points.kml"},
      {Format::GeoJson, CsvEncoding::Utf8WithBom, "points.geojson"},
      {Format::Csv, CsvEncoding::Utf8WithBom, "points.csv"},
      {Format::Csv, CsvEncoding::Cp932, "points_cp932.csv"},
  };
  // The fixed folder: each point has its time, which the import keeps.
  const std::u16string folder = u"お気に入りフォルダ";
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.file_name);
    // Emptying the fixed folder again means each format's import starts from nothing, so the two
    // imported points are the only ones.
    empty_.FavList({});
    const exchange::WrittenFile first = exchange::WritePoints(Favorites(folder).points, c.format, c.encoding);
    ASSERT_TRUE(first.ok());
    const std::string path = OutPath(c.file_name);
    ASSERT_EQ(exchange::WriteFileSafely(path, first.bytes), u"");

    // Both points carry a time, so neither takes the clock's and the second export can equal the
    // first.
    EXPECT_EQ(ImportIntoEmptyCard(path, folder), 2);

    const exchange::CardPoints again =
        exchange::FavoritesPoints(platform_.files, platform_.clock, empty_.drive(), folder);
    // Equal bytes show that names, stored positions, times and order all survive the trip through
    // the format.
    EXPECT_EQ(exchange::WritePoints(again.points, c.format, c.encoding).bytes, first.bytes);
  }
}

TEST_F(RoundTripTest, ImportIntoANewFolderMakesTheFolderAndItsFile) {
  const std::string path = OutPath("trip.gpx");
  ASSERT_EQ(
      exchange::WriteFileSafely(
          path,
          exchange::WritePoints(Favorites(u"旅行").points, Format::Gpx, CsvEncoding::Utf8WithBom).bytes),
      u"");
  // 旅行 does not exist on empty_, so the import makes the folder and its file. Positions come back
  // as the card stores them, for example 141.350755 written as 141.350754.
  EXPECT_EQ(ImportIntoEmptyCard(path, u"旅行"), 2);
  // The point without a time takes the clock's (2009/7/3 9:5:7); lines in name order.
  EXPECT_EQ(empty_.ReadFile(std::string(testing_support::kFavoritesHostPath) + "/旅行/旅行.txt"),
            "nodate,43.068661,141.350754,0,2009/7/3 9:5:7,0\n" + exchange_testing::Sjis("清水寺") +
                ",34.994858,135.785049,0,2011/1/2 3:4:5,0\n");
}

// GPSBabel converts the exported GPX into another format (and, with `back`, that file
// into GPX again); the import must find every point with its name and position.
struct BabelCase {
  const char* babel_format;
  const char* file_name;
  bool back;
};

TEST_F(RoundTripTest, FilesConvertedByGpsBabelComeBackWithNamesAndPositions) {
  // This needs gpsbabel on the PATH; without it the test stops at once with that message.
  ASSERT_EQ(std::system("gpsbabel -V >/dev/null 2>&1"), 0) << "gpsbabel is not installed";
  const exchange::CardPoints original = Favorites();
  const std::string gpx = OutPath("exported.gpx");
  ASSERT_EQ(exchange::WriteFileSafely(
                gpx, exchange::WritePoints(original.points, Format::Gpx, CsvEncoding::Utf8WithBom).bytes),
            u"");
  const BabelCase cases[] = {
      {"kml", "babel.kml", false},
      {"geojson", "babel.geojson", false},
      {"unicsv", "babel.csv", false},
      {"kml", "babel_kml.gpx", true},
      {"geojson", "babel_geojson.gpx", true},
      {"unicsv", "babel_csv.gpx", true},
  };
  // n numbers the target folders. Each case imports into a folder of its own, so no case meets an
  // earlier case's points as duplicates.
  int n = 0;
  for (const BabelCase& c : cases) {
    SCOPED_TRACE(c.file_name);
    std::string converted = OutPath(c.file_name);
    std::string command = std::string("gpsbabel -i gpx -f '") + gpx + "' -o " + c.babel_format + " -F '";
    // With back, the exported GPX goes first into the other format in middle, then from there to
    // GPX, so the reader sees GPSBabel's own GPX.
    if (c.back) {
      const std::string middle = OutPath(std::string("middle.") + c.babel_format);
      ASSERT_EQ(std::system((command + middle + "'").c_str()), 0);
      command = std::string("gpsbabel -i ") + c.babel_format + " -f '" + middle + "' -o gpx -F '";
    }
    ASSERT_EQ(std::system((command + converted + "'").c_str()), 0) << command;

    const std::u16string folder = u"folder" + platform::AnsiToWide(std::to_string(++n));
    // All four points must come through every conversion, and ImportIntoEmptyCard also fails the
    // case if any is skipped.
    ASSERT_EQ(ImportIntoEmptyCard(converted, folder), 4);
    const exchange::CardPoints back =
        exchange::FavoritesPoints(platform_.files, platform_.clock, empty_.drive(), folder);
    ASSERT_EQ(back.points.size(), 4u);
    // Points are matched by name rather than by position in the list, and each position must agree
    // to within 1e-6 degree.
    for (const exchange::ExchangePoint& expected : original.points) {
      const auto found = std::find_if(back.points.begin(), back.points.end(),
                                      [&](const auto& p) { return p.name == expected.name; });
      ASSERT_NE(found, back.points.end()) << platform::WideToUtf8(expected.name);
      EXPECT_NEAR(found->latitude, expected.latitude, 1e-6);
      EXPECT_NEAR(found->longitude, expected.longitude, 1e-6);
    }
  }
}

}  // namespace
