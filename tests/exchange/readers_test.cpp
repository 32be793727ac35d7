// Files as other programs write them: what each reader finds, and what it refuses.
#include <zip.h>

#include "exchange/csv_format.h"
#include "exchange/geojson_format.h"
#include "exchange/gpx_format.h"
#include "exchange/kml_format.h"
#include "exchange/kmz_archive.h"
#include "exchange/messages.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using exchange::ReadResult;
using exchange_testing::Sjis;

// A zip archive in memory holding the given entries (name, bytes).
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Builds the archive in a growable memory buffer. zip_open_from_source takes over the buffer and
  // zip_close would free it, so zip_source_keep adds a reference that keeps it alive to read the
  // result back.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : entries) {
    // The entry bytes are not copied, so they must outlive zip_close, which writes them. They do,
    // as they belong to the caller's vector.
    zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), entry, ZIP_FL_OVERWRITE);
  }
  zip_close(archive);
  std::string out;
  zip_stat_t stat;
  // After zip_close the buffer holds the whole archive. stat gives its size and one read copies it
  // out; if either step fails, the result is empty.
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    out.resize(stat.size);
    zip_source_read(buffer, out.data(), stat.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

const char kKml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<kml xmlns="http://www.opengis.net/kml/2.2"><Document><name>地図</name>
  <Placemark><name>外</name><Point><coordinates>139.5,35.5,0</coordinates></Point></Placemark>
  <Folder><name>旅行</name>
    <Placemark><name>京都駅</name><Point><coordinates> 135.758767,34.985458 </coordinates></Point></Placemark>
    <Placemark><name>道</name><LineString><coordinates>135,34 136,35</coordinates></LineString></Placemark>
    <Folder><name>奥</name>
      <Placemark><name>奈良</name><ExtendedData><Data name="x"><value>1</value></Data></ExtendedData>
        <Point><coordinates>135.8048,34.6851</coordinates></Point></Placemark>
    </Folder>
    <Placemark><name>壊れ</name><Point><coordinates>abc</coordinates></Point></Placemark>
  </Folder>
</Document></kml>
)";

TEST(KmlReaderTest, PointPlacemarksKeepTheirFolderNames) {
  const ReadResult read = exchange::ReadKml(kKml);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.points.size(), 3u);
  EXPECT_EQ(read.points[0].name, u"外");
  // A Placemark directly under Document gets an empty folder. Nested ones take the innermost
  // Folder's name, so 奈良 gets 奥, not 旅行.
  EXPECT_EQ(read.points[0].folder, u"");
  EXPECT_EQ(read.points[1].name, u"京都駅");
  EXPECT_EQ(read.points[1].folder, u"旅行");
  // Coordinates are read longitude first, and the whitespace around them is ignored.
  EXPECT_DOUBLE_EQ(read.points[1].longitude, 135.758767);
  EXPECT_DOUBLE_EQ(read.points[1].latitude, 34.985458);
  EXPECT_EQ(read.points[2].name, u"奈良");
  EXPECT_EQ(read.points[2].folder, u"奥");
  // The LineString is no point; the broken Point is refused by its name and line.
  ASSERT_EQ(read.refused.size(), 1u);
  EXPECT_EQ(read.refused[0].name, u"壊れ");
  EXPECT_EQ(read.refused[0].where, u"11行目の<Placemark>（5番目）");
}

TEST(KmzReaderTest, TheKmlInsideTheArchiveIsRead) {
  // The KML entry is found even though another entry comes before it in the archive.
  const ReadResult read = exchange::ReadKmz(Zip({{"files/icon.png", "\x89PNG"}, {"doc.kml", kKml}}));
  ASSERT_TRUE(read.ok()) << platform::WideToUtf8(read.error);
  EXPECT_EQ(read.points.size(), 3u);
}

struct BadFileCase {
  const char* label;
  exchange::Format format;
  std::string bytes;
  const char16_t* error_start;
};

TEST(BadFileTest, AFileThatCannotBeReadSaysWhy) {
  // Each bad file gives no points and an error that starts with the expected message. The KMZ case
  // begins with PK like a zip, yet is refused as a broken archive. The last CSV case is neither
  // valid UTF-8 nor valid code page 932.
  const BadFileCase cases[] = {
      {"broken XML", exchange::Format::Gpx,
       "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">\n<wpt lat=\"35\" lon=\"139\"><name>a</wpt>\n</gpx>\n",
       exchange::kBrokenXml},
      {"not GPX", exchange::Format::Gpx, "<?xml version=\"1.0\"?><kml/>", exchange::kNotGpx},
      {"KMZ without KML", exchange::Format::Kmz, Zip({{"images/a.png", "png"}}), exchange::kKmzWithoutKml},
      {"KMZ that is no zip", exchange::Format::Kmz, "PK not really", exchange::kBrokenKmz},
      {"broken JSON", exchange::Format::GeoJson, "{\"type\": \"FeatureCollection\", ", exchange::kBrokenJson},
      {"JSON that is no collection", exchange::Format::GeoJson, "[1, 2]", exchange::kNotFeatureCollection},
      {"CSV without coordinates", exchange::Format::Csv, "name,address\n東京駅,千代田区\n",
       exchange::kCsvNoCoordinates},
      {"CSV that is no text", exchange::Format::Csv, std::string("\x81\x20\xff\xfe,1,2\n"),
       exchange::kCsvNotText},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadResult read = exchange::ReadPoints(c.bytes, c.format, {});
    EXPECT_TRUE(read.points.empty());
    EXPECT_TRUE(read.error.starts_with(c.error_start)) << platform::WideToUtf8(read.error);
  }
  // The XML error names its line.
  EXPECT_NE(exchange::ReadPoints(cases[0].bytes, exchange::Format::Gpx, {}).error.find(u"3行目"),
            std::u16string::npos);
}

TEST(GpxReaderTest, RouteAndTrackPointsOnlyWhenAskedFor) {
  const std::string gpx = R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="x">
  <wpt lat="35.1" lon="139.1"><ele>3</ele><name> 駅 </name><time>2020-01-02T03:04:05</time></wpt>
  <wpt lat="north" lon="139.1"><name>壊れ</name></wpt>
  <rte><name>ルート</name><rtept lat="35.2" lon="139.2"><name>経由</name></rtept></rte>
  <trk><trkseg><trkpt lat="35.3" lon="139.3"/></trkseg></trk>
</gpx>
)";
  // Without the flag only wpt elements count. The name's spaces are trimmed, and the non-numeric
  // lat is refused with its line and its index among wpt elements.
  const ReadResult waypoints = exchange::ReadGpx(gpx, false);
  ASSERT_EQ(waypoints.points.size(), 1u);
  EXPECT_EQ(waypoints.points[0].name, u"駅");
  ASSERT_TRUE(waypoints.points[0].time.has_value());
  // The time is read as written, so 03:04:05 gives hour 3.
  EXPECT_EQ(waypoints.points[0].time->hour, 3);
  ASSERT_EQ(waypoints.refused.size(), 1u);
  EXPECT_EQ(waypoints.refused[0].where, u"4行目の<wpt>（2番目）");
  EXPECT_EQ(waypoints.refused[0].reason, exchange::kBadCoordinates);

  // With the flag, the rtept and the trkpt follow the waypoint in file order; the trkpt counts
  // even though it has no name.
  const ReadResult all = exchange::ReadGpx(gpx, true);
  ASSERT_EQ(all.points.size(), 3u);
  EXPECT_EQ(all.points[1].name, u"経由");
  EXPECT_DOUBLE_EQ(all.points[2].latitude, 35.3);
}

TEST(GeoJsonReaderTest, PointFeaturesWithTheirProperties) {
  const std::string json = R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [139.767125, 35.681236, 12]},
     "properties": {"name": "東京駅", "folder": "旅行", "time": "2009-04-01T09:05:00"}},
    {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[139, 35], [140, 36]]}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": ["139", 35]}, "properties": {"name": "文字"}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [135.5, 34.7]}, "properties": null}
  ]})";
  // The LineString feature is skipped without a refusal. The string coordinate is refused by its
  // position as the third Feature. Null properties give an empty name.
  const ReadResult read = exchange::ReadGeoJson(json);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.points.size(), 2u);
  EXPECT_EQ(read.points[0].name, u"東京駅");
  EXPECT_EQ(read.points[0].folder, u"旅行");
  EXPECT_DOUBLE_EQ(read.points[0].longitude, 139.767125);
  EXPECT_EQ(read.points[1].name, u"");
  ASSERT_EQ(read.refused.size(), 1u);
  EXPECT_EQ(read.refused[0].where, u"3番目のFeature");
}

TEST(CsvReaderTest, ASpreadsheetsCodePage932FileWithJapaneseHeaders) {
  // As a spreadsheet saves "CSV (comma separated)": code page 932, CRLF, quotes where due.
  const std::string csv = Sjis("名称,住所,緯度,経度\r\n") +
                          Sjis("\"東京駅, 丸の内\",千代田区,35.681236,139.767125\r\n") +
                          Sjis("大阪城,中央区,34.687315,135.526201\r\n") + Sjis("空欄,中央区,,135.5\r\n");
  const ReadResult read = exchange::ReadCsv(csv);
  ASSERT_TRUE(read.ok()) << platform::WideToUtf8(read.error);
  ASSERT_EQ(read.points.size(), 2u);
  EXPECT_EQ(read.points[0].name, u"東京駅, 丸の内");
  EXPECT_DOUBLE_EQ(read.points[0].latitude, 35.681236);
  EXPECT_DOUBLE_EQ(read.points[0].longitude, 139.767125);
  EXPECT_EQ(read.points[1].name, u"大阪城");
  ASSERT_EQ(read.refused.size(), 1u);
  EXPECT_EQ(read.refused[0].where, u"4行目");
}

TEST(CsvReaderTest, TabsEnglishHeadersAndAByteOrderMark) {
  // The delimiter, a byte order mark and header titles in either case are all recognised, whatever
  // order the columns are in. Without a header, the columns are taken as name, latitude,
  // longitude.
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"tabs, no mark", "lon\tlat\tname\n139.5\t35.25\t駅\n"},
      {"commas, mark", "\xEF\xBB\xBFLongitude,Latitude,Name\r\n139.5,35.25,駅\r\n"},
      {"no header", "駅,35.25,139.5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadResult read = exchange::ReadCsv(c.bytes);
    ASSERT_TRUE(read.ok()) << platform::WideToUtf8(read.error);
    ASSERT_EQ(read.points.size(), 1u);
    EXPECT_EQ(read.points[0].name, u"駅");
    EXPECT_DOUBLE_EQ(read.points[0].latitude, 35.25);
    EXPECT_DOUBLE_EQ(read.points[0].longitude, 139.5);
  }
}

}  // namespace
