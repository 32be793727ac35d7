// Exports of the fixture card compared byte for byte with files written out by hand.
#include <cstdlib>

#include "exchange/point_files.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using exchange::CsvEncoding;
using exchange::Format;
using exchange_testing::ExchangeTest;
using exchange_testing::ReadHostFile;
using exchange_testing::TestData;

// Every test here starts from the fixture card, which holds two points in the fixed folder and two
// in "旅行".
class GoldenTest : public ExchangeTest {
 protected:
  void SetUp() override { exchange_testing::WriteFixtureFavorites(card_); }
};

struct GoldenCase {
  Format format;
  CsvEncoding encoding;
  const char* golden;
};

TEST_F(GoldenTest, EveryFolderWritesItsGoldenFile) {
  const GoldenCase cases[] = {
      {Format::Gpx, CsvEncoding::Utf8WithBom, "golden/favorites.gpx"},
      {Format::Kml, CsvEncoding::Utf8WithBom, "golden/favorites.kml"},
      {Format::GeoJson, CsvEncoding::Utf8WithBom, "golden/favorites.geojson"},
      {Format::Csv, CsvEncoding::Utf8WithBom, "golden/favorites.csv"},
      {Format::Csv, CsvEncoding::Cp932, "golden/favorites_cp932.csv"},
  };
  // Without a folder, Favorites reads every folder, so the count of 4 is the two fixed-folder
  // points plus the two in 旅行.
  const exchange::CardPoints points = Favorites();
  ASSERT_TRUE(points.error.empty());
  ASSERT_EQ(points.points.size(), 4u);
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.golden);
    // The same four points go through each format and encoding. Any differing byte fails the
    // comparison with the hand-written file, including the byte order mark, a line end or a digit
    // of a position.
    const exchange::WrittenFile file = exchange::WritePoints(points.points, c.format, c.encoding);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.bytes, ReadHostFile(TestData(c.golden)));
  }
}

TEST_F(GoldenTest, OneFolderExportsOnlyItsPoints) {
  const exchange::CardPoints points = Favorites(u"旅行");
  ASSERT_TRUE(points.error.empty());
  ASSERT_EQ(points.points.size(), 2u);
  // nodate comes first here, although the fixture wrote it second. Its line reads "no date", which
  // gives a point without a time rather than a refusal.
  EXPECT_EQ(points.points[0].name, u"nodate");
  EXPECT_FALSE(points.points[0].time.has_value());
  EXPECT_EQ(points.points[1].name, u"清水寺");
  EXPECT_EQ(points.points[1].folder, u"旅行");

  // A folder that is not on the card is reported through error, not as an empty list.
  EXPECT_FALSE(Favorites(u"ない").error.empty());
}

TEST_F(GoldenTest, ExportedGpxValidatesAgainstTheGpx11Schema) {
  const std::string path = OutPath("favorites.gpx");
  const exchange::WrittenFile file =
      exchange::WritePoints(Favorites().points, Format::Gpx, CsvEncoding::Utf8WithBom);
  ASSERT_EQ(exchange::WriteFileSafely(path, file.bytes), u"");
  // This needs xmllint on the PATH. Its output is discarded, so only the exit status is checked.
  const std::string command =
      "xmllint --noout --schema '" + TestData("gpx11.xsd") + "' '" + path + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  // The check itself rejects a waypoint whose elements are out of the schema's order.
  std::string misordered = file.bytes;
  // The time is erased and put back after the type of the file's last waypoint. That leaves this
  // waypoint's children out of the schema's order, so the same command must now fail.
  const std::string time = "<time>2011-01-02T03:04:05</time>";
  misordered.erase(misordered.find(time), time.size());
  misordered.insert(
      misordered.find("<type>旅行</type>\n  </wpt>\n</gpx>") + std::string("<type>旅行</type>").size(), time);
  exchange_testing::WriteHostFile(path, misordered);
  EXPECT_NE(std::system(command.c_str()), 0);
}

TEST_F(GoldenTest, Cp932CsvRefusesANameItCannotCarryInsteadOfWritingQuestionMarks) {
  exchange::ExchangePoint point;
  point.name = u"서울";  // Hangul: outside code page 932
  point.latitude = 37.5665;
  point.longitude = 126.978;
  // Cp932 refuses the whole file with an error naming the name. The same point in UTF-8 is written
  // without trouble.
  const exchange::WrittenFile file = exchange::WritePoints({point}, Format::Csv, CsvEncoding::Cp932);
  EXPECT_FALSE(file.ok());
  EXPECT_NE(file.error.find(u"서울"), std::u16string::npos);
  EXPECT_TRUE(exchange::WritePoints({point}, Format::Csv, CsvEncoding::Utf8WithBom).ok());
}

}  // namespace
