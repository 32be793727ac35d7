// A point as the exchange files carry it: a name, a WGS84 position in decimal degrees,
// the favorites folder it belongs to and the local time of its last change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "card/file_time.h"

namespace exchange {

struct ExchangePoint {
  std::u16string name;
  double latitude = 0;                  // WGS84 degrees, north positive
  double longitude = 0;                 // WGS84 degrees, east positive
  std::u16string folder;                // empty for points outside any favorites folder
  std::optional<card::CivilTime> time;  // local time, no zone
  // Where a read point stood in its file ("12行目", "3番目の<wpt>"), for messages.
  std::u16string where;
};

// A point a reader could not take, and why.
struct RefusedPoint {
  std::u16string where;
  std::u16string name;
  std::u16string reason;
};

// What a reader found. A file that cannot be read at all has an error and no points.
struct ReadResult {
  std::vector<ExchangePoint> points;
  std::vector<RefusedPoint> refused;
  std::u16string error;
  bool ok() const { return error.empty(); }
};

enum class Format { Gpx, Kml, Kmz, GeoJson, Csv };

}  // namespace exchange
