// The destination and the waypoint between block 0 of the route image and the six
// degree/minute/second texts the page shows for each of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "card/route_file.h"
#include "geo/dms.h"
#include "pages/point_texts.h"

class CLog;

namespace pages {

// A point is set when its set flag is not 0. A set point without a name is still the
// device's point (a register outside every prefecture stores one): it is shown, unnamed.
bool RoutePointSet(const card::AdbImage& image, card::RoutePoint point);

// The texts of a stored point: its Tokyo map units to degrees, to WGS84, each axis split
// with the half-second rule. Zeros when the point is not set or its Tokyo position lies
// outside the valid area. With a log, the destination's trace lines are written to it.
PointTexts StoredPointTexts(const card::AdbImage& image, card::RoutePoint point, CLog* trace);

// The name a stored point shows (UTF-16); empty when the point is not set.
std::u16string StoredPointName(const card::AdbImage& image, card::RoutePoint point);

// The six texts read back as the register reads them.
struct ComposedPoint {
  geo::Dms longitude_parts;
  geo::Dms latitude_parts;
  float longitude = 0;  // WGS84 degrees
  float latitude = 0;
};

// Degrees and minutes must be whole numbers; a seconds text that is not a number reads
// as 0. None when a degree or minute text is not a whole number. With a log, the
// destination's trace lines are written to it.
std::optional<ComposedPoint> ComposePointTexts(const PointTexts& texts, CLog* trace);

// What register stores in block 0 for one point.
struct PointToStore {
  bool in_area = false;  // false: stored absent (flag 0, 0, 0, empty name)
  int32_t x = 0;         // Tokyo map units
  int32_t y = 0;
  std::optional<std::string> name;  // code page 932; none keeps the stored name bytes
};

// Names an unnamed point from its map units (Tokyo): the place name of the boundary table.
using PlaceNamer = std::function<std::string(float x, float y)>;

// WGS84 to Tokyo, to map units truncated, the valid-area test on the WGS84 position as
// entered, and the typed name (UTF-16) or the place name when it is empty.
PointToStore PreparePointToStore(const ComposedPoint& point, std::u16string_view typed_name,
                                 const PlaceNamer& place_name);

// A point as the page last showed it (loaded, registered or deleted). A register compares
// the fields with it to tell what the user changed.
struct ShownPoint {
  PointTexts texts = AbsentPointTexts();
  std::u16string name;
};

// What the user changed of a point since the page showed it.
struct PointChanges {
  bool position = false;  // any of the six texts
  bool name = false;
};

// What a register stores for one point; none for a point the user did not change, which
// block 0 keeps byte for byte as it was read. The texts round a position to a tenth of a
// second (and drop some seconds just above a half), so an unchanged position of a set
// point keeps its stored x and y, and an unchanged shown name keeps its stored bytes.
std::optional<PointToStore> PointToRegister(const card::AdbImage& image, card::RoutePoint point,
                                            const ShownPoint& shown, const PointChanges& changes,
                                            const ComposedPoint& composed, std::u16string_view typed_name,
                                            const PlaceNamer& place_name);

// Writes the prepared point into block 0: flag 1, x, y and name, or the absent point.
void StorePoint(card::AdbImage& image, card::RoutePoint point, const PointToStore& stored);

// Clears a point in block 0: x 0, y 0, flag 0, empty name.
void ClearPoint(card::AdbImage& image, card::RoutePoint point);

}  // namespace pages
