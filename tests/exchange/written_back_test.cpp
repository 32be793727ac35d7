// Points a reader takes are written back by the same format and read again as they were:
// the files below are ones the fuzz harnesses found to come back different or refused.
#include "exchange/csv_format.h"
#include "exchange/messages.h"
#include "tests/exchange/exchange_fixture.h"

namespace {

using exchange::Format;

struct WrittenBackCase {
  const char* label;
  Format format;
  std::string bytes;
  std::u16string name;
  double latitude;
  double longitude;
  std::optional<int> year = std::nullopt;  // of the point's time; none without a time
};

TEST(WrittenBackTest, APointReadIsWrittenAndReadAgainUnchanged) {
  const std::string sixty_seven_digits = "1" + std::string(66, '0');
  const WrittenBackCase cases[] = {
      // 10^66 has more digits than the writer's text once had room for: it wrote an empty
      // number, and the point was refused on the way back.
      {"CSV with a 67-digit latitude", Format::Csv, "p," + sixty_seven_digits + ",139.5\n", u"p", 1e66,
       139.5},
      {"GPX with a 67-digit longitude", Format::Gpx,
       "<gpx><wpt lat=\"35.5\" lon=\"" + sixty_seven_digits + "\"><name>p</name></wpt></gpx>", u"p", 35.5,
       1e66},
      // GeoJSON wrote such a number as 0.
      {"GeoJSON with 1e300", Format::GeoJson,
       R"({"type":"Feature","geometry":{"type":"Point","coordinates":[-1e300,35.5]},"properties":{"name":"p"}})",
       u"p", 35.5, -1e300},
      // XML reads a bare carriage return as a line feed: the writer once wrote it bare.
      {"GPX name with a carriage return", Format::Gpx,
       "<gpx><wpt lat=\"35.5\" lon=\"139.5\"><name>a&#13;b</name></wpt></gpx>", u"a\rb", 35.5, 139.5},
      {"KML name with carriage returns", Format::Kml,
       "<kml><Placemark><name>&#13;a&#13;&#13;b</name><Point><coordinates>139.5,35.5</coordinates></Point>"
       "</Placemark></kml>",
       u"a\r\rb", 35.5, 139.5},
      // Qt's UTF-16 conversion took a leading U+FEFF for a byte-order mark and dropped it.
      {"CSV name that begins with U+FEFF", Format::Csv,
       "name,latitude,longitude\n\xEF\xBB\xBFne,35.5,139.5\n", u"\uFEFFne", 35.5, 139.5},
      {"GPX name that begins with U+FEFF", Format::Gpx,
       "<gpx><wpt lat=\"35.5\" lon=\"139.5\"><name>&#xFEFF;ne</name></wpt></gpx>", u"\uFEFFne", 35.5, 139.5},
      // Whatever the host's zone, -14:00 carries this time into the year 10000, which was
      // written as five digits and lost on the way back: such a time is taken as no time.
      {"GPX time that a zone moves past 9999", Format::Gpx,
       "<gpx><wpt lat=\"35.5\" "
       "lon=\"139.5\"><time>9999-12-31T23:00:00-14:00</time><name>p</name></wpt></gpx>",
       u"p", 35.5, 139.5},
      {"GPX time just before", Format::Gpx,
       "<gpx><wpt lat=\"35.5\" lon=\"139.5\"><time>9999-12-31T23:59:59</time><name>p</name></wpt></gpx>",
       u"p", 35.5, 139.5, 9999},
  };
  for (const WrittenBackCase& c : cases) {
    SCOPED_TRACE(c.label);
    const exchange::ReadResult read = exchange::ReadPoints(c.bytes, c.format, {});
    ASSERT_TRUE(read.ok()) << platform::WideToUtf8(read.error);
    ASSERT_EQ(read.points.size(), 1u);
    const exchange::WrittenFile written =
        exchange::WritePoints(read.points, c.format, exchange::CsvEncoding::Utf8WithBom);
    ASSERT_TRUE(written.ok());
    const exchange::ReadResult again = exchange::ReadPoints(written.bytes, c.format, {});
    ASSERT_TRUE(again.ok()) << platform::WideToUtf8(again.error);
    EXPECT_TRUE(again.refused.empty());
    ASSERT_EQ(again.points.size(), 1u);
    EXPECT_EQ(again.points[0].name, c.name);
    EXPECT_EQ(again.points[0].latitude, c.latitude);
    EXPECT_EQ(again.points[0].longitude, c.longitude);
    for (const exchange::ReadResult* result : {&read, &again}) {
      const std::optional<card::CivilTime>& time = result->points[0].time;
      EXPECT_EQ(time ? std::optional<int>(time->year) : std::nullopt, c.year);
    }
  }
}

}  // namespace

// Code page 932 has no byte-order mark, and the reader takes bytes that are valid UTF-8 as
// UTF-8: "ﾄｲ" (C4 B2) would come back as "Ĳ", "ﾐｱ" (D0 B1) as "б". The writer refuses such
// a file rather than write one that reads back as other names.
TEST(WrittenBackTest, Cp932CsvThatWouldReadBackAsUtf8IsRefused) {
  const struct {
    const char* label;
    std::vector<std::u16string> names;
    std::u16string refused;  // empty when the file is written
  } cases[] = {
      {"half-width pair alone", {u"ﾄｲ"}, u"ﾄｲ"},
      {"Cyrillic look-alike", {u"abc", u"ﾐｱ"}, u"ﾐｱ"},
      {"a third half-width letter breaks UTF-8", {u"ﾄｲﾚ"}, u""},
      {"a kanji elsewhere breaks UTF-8", {u"ﾄｲ", u"東京"}, u""},
      {"ASCII only", {u"station"}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<exchange::ExchangePoint> points;
    for (const std::u16string& name : c.names) points.push_back({name, 35.5, 139.5, u"", std::nullopt, u""});
    const exchange::WrittenFile written = exchange::WriteCsv(points, exchange::CsvEncoding::Cp932);
    if (!c.refused.empty()) {
      EXPECT_EQ(written.error, exchange::kNameReadsAsUtf8 + c.refused);
      EXPECT_TRUE(written.bytes.empty());
      continue;
    }
    ASSERT_TRUE(written.ok()) << platform::WideToUtf8(written.error);
    const exchange::ReadResult again = exchange::ReadCsv(written.bytes);
    ASSERT_EQ(again.points.size(), c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(again.points[i].name, c.names[i]);
  }
}
