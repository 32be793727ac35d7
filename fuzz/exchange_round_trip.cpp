/*
 * Shared checks for the exchange-format fuzz harnesses. CheckExchangeRead first checks a read on
 * its own: a failed read keeps no points or refusals, each point has finite coordinates and a
 * place, and each refusal has a place and a reason. CheckWrittenBack then writes the points with
 * WritePoints, reads the bytes with the same reader and compares them point by point. Before
 * comparing, it puts the expected points in the order the format writes them. Last, it checks that
 * writing the points read back gives identical bytes; CSV runs through this once per encoding.
 */
#include "fuzz/exchange_round_trip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "fuzz/harness.h"
#include "platform/text.h"

namespace fuzz {
namespace {

bool SameTime(const std::optional<card::CivilTime>& a, const std::optional<card::CivilTime>& b) {
  // Two absent times match; an absent time never matches a present one.
  if (!a || !b) return a.has_value() == b.has_value();
  // Only the six date and time fields are compared.
  return a->year == b->year && a->month == b->month && a->day == b->day && a->hour == b->hour &&
         a->minute == b->minute && a->second == b->second;
}

// The files keep six decimals: a position comes back within half a millionth of a degree.
bool SameDegrees(double written, double read) {
  // The 0.5e-6 allows for rounding to six decimals. The relative term covers the double's own
  // rounding: at 180 degrees it adds 1.8e-13.
  return std::fabs(written - read) <= 0.5e-6 + std::fabs(written) * 1e-15;
}

// A text for the report: UTF-8, with control characters and U+FEFF as \u escapes.
std::string Shown(const std::u16string& text) {
  std::string shown;
  for (char16_t c : text) {
    if (c < 0x20 || c == 0x7F || c == 0xFEFF) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      shown += escaped;
    } else {
      shown += platform::WideToUtf8(std::u16string(1, c));
    }
  }
  return shown;
}

void Report(const exchange::ExchangePoint& a, const exchange::ExchangePoint& b) {
  std::fprintf(stderr, "written: %s | %.17g %.17g | %s\nread:    %s | %.17g %.17g | %s\n",
               Shown(a.name).c_str(), a.latitude, a.longitude, Shown(a.folder).c_str(), Shown(b.name).c_str(),
               b.latitude, b.longitude, Shown(b.folder).c_str());
}

// KML writes each folder's points together where its first point comes; the other
// formats keep the order.
std::vector<exchange::ExchangePoint> InWrittenOrder(std::vector<exchange::ExchangePoint> points,
                                                    exchange::Format format) {
  if (format != exchange::Format::Kml) return points;
  std::map<std::u16string, size_t> first_of_folder;
  std::vector<std::pair<size_t, size_t>> keys;  // (group, position)
  for (size_t i = 0; i < points.size(); ++i) {
    size_t group = i;
    // emplace keeps an existing entry, so group is the index of the folder's first point, and a
    // point without a folder keeps its own index. For example, folders A, B, A at 0, 1, 2 give
    // keys (0,0), (1,1), (0,2), which sort to 0, 2, 1.
    if (!points[i].folder.empty()) group = first_of_folder.emplace(points[i].folder, i).first->second;
    keys.emplace_back(group, i);
  }
  std::vector<size_t> order(points.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<exchange::ExchangePoint> sorted;
  for (size_t i : order) sorted.push_back(points[i]);
  return sorted;
}

void CheckWrittenBack(const std::vector<exchange::ExchangePoint>& points, exchange::Format format,
                      exchange::CsvEncoding encoding, const ExchangeReader& reader) {
  const exchange::WrittenFile written = exchange::WritePoints(points, format, encoding);
  // Code page 932 cannot carry every name; the writer says so and writes nothing.
  if (!written.ok()) {
    Check(
        format == exchange::Format::Csv && encoding == exchange::CsvEncoding::Cp932 && written.bytes.empty(),
        "a writer refused points it can carry");
    return;
  }
  const exchange::ReadResult again = reader(written.bytes);
  // The reader's message is printed before the Check so the cause of a failed read shows up in the
  // output.
  if (!again.ok()) std::fprintf(stderr, "%s\n", platform::WideToUtf8(again.error).c_str());
  Check(again.ok(), "a written file cannot be read");
  Check(again.refused.empty(), "a written file has a refused point");
  Check(again.points.size() == points.size(), "a written file lost or added points");
  const std::vector<exchange::ExchangePoint> expected = InWrittenOrder(points, format);
  for (size_t i = 0; i < expected.size(); ++i) {
    const exchange::ExchangePoint& a = expected[i];
    const exchange::ExchangePoint& b = again.points[i];
    const bool same = a.name == b.name && a.folder == b.folder && SameTime(a.time, b.time) &&
                      SameDegrees(a.latitude, b.latitude) && SameDegrees(a.longitude, b.longitude);
    if (!same) Report(a, b);
    Check(same, "a written point reads back different");
  }
  // Points can read back within the tolerance but still write differently; this byte-for-byte
  // comparison catches that case.
  Check(exchange::WritePoints(again.points, format, encoding).bytes == written.bytes,
        "writing the points read back gives other bytes");
}

}  // namespace

void CheckExchangeRead(const exchange::ReadResult& read, exchange::Format format,
                       const ExchangeReader& reader) {
  if (!read.ok()) {
    Check(read.points.empty() && read.refused.empty(), "a failed read kept points");
    return;
  }
  for (const exchange::ExchangePoint& point : read.points) {
    Check(std::isfinite(point.latitude) && std::isfinite(point.longitude),
          "a point without a finite position");
    Check(!point.where.empty(), "a point without its place in the file");
  }
  for (const exchange::RefusedPoint& refused : read.refused)
    Check(!refused.where.empty() && !refused.reason.empty(), "a refused point without its place or reason");
  // WritePoints passes the encoding only to the CSV writer, so for the other formats this one call
  // covers everything.
  CheckWrittenBack(read.points, format, exchange::CsvEncoding::Utf8WithBom, reader);
  if (format == exchange::Format::Csv)
    CheckWrittenBack(read.points, format, exchange::CsvEncoding::Cp932, reader);
}

}  // namespace fuzz
