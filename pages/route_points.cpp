/*
 * Moves the destination and waypoint between their stored form in the route image (a set flag,
 * Tokyo map units and a name) and the degree/minute/second texts the page edits. Reading goes
 * through StoredPointTexts and StoredPointName. Writing runs ComposePointTexts on the six texts,
 * then PointToRegister, which uses the user's changes to decide whether to keep the stored units
 * and name or rebuild them through PreparePointToStore. StorePoint then writes the result, and
 * ClearPoint writes the absent point.
 */
#include "pages/route_points.h"

#include <string>

#include "geo/datum.h"
#include "geo/map_units.h"
#include "log/log.h"
#include "pages/number_text.h"
#include "platform/text.h"

namespace pages {

namespace {

// The typed name, or the place name of the position when none was typed.
std::string NameToStore(std::u16string_view typed_name, int32_t x, int32_t y, const PlaceNamer& place_name) {
  // A typed name always wins over the place name.
  if (!typed_name.empty()) return platform::WideToAnsi(typed_name);
  // Without a namer an untyped point is stored with an empty name.
  if (!place_name) return "";
  return place_name(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

bool RoutePointSet(const card::AdbImage& image, card::RoutePoint point) {
  return card::RouteSetFlag(image, point) != 0;
}

std::u16string StoredPointName(const card::AdbImage& image, card::RoutePoint point) {
  // An unset point shows no name, whatever name bytes the image still holds.
  if (!RoutePointSet(image, point)) return u"";
  return platform::AnsiToWide(card::RouteName(image, point));
}

PointTexts StoredPointTexts(const card::AdbImage& image, card::RoutePoint point, CLog* trace) {
  const int32_t x = card::RouteX(image, point);
  const int32_t y = card::RouteY(image, point);
  const float longitude = geo::LongitudeFromUnits(x);
  const float latitude = geo::LatitudeFromUnits(y);
  float wgs_longitude = 0;
  float wgs_latitude = 0;
  geo::Bessel2WGS(longitude, latitude, wgs_longitude, wgs_latitude);
  if (trace) {
    trace->Trace("m_pntDes.x : %f, m_pntDes.y : %f \n", static_cast<double>(x), static_cast<double>(y));
    trace->Trace("%f, %f \n", longitude, latitude);
    trace->Trace("Bessel2WGS, %f, %f \n", wgs_longitude, wgs_latitude);
  }
  // The stored point is judged by its Tokyo position, as the device keeps it.
  if (!geo::InValidArea(longitude, latitude) || !RoutePointSet(image, point)) return AbsentPointTexts();
  const geo::Dms lon = geo::SplitDmsHalfSecondRule(wgs_longitude);
  const geo::Dms lat = geo::SplitDmsHalfSecondRule(wgs_latitude);
  if (trace) {
    trace->Trace("nDeg1 : %d, nMin1 : %d , nSec1 : %f\n", lat.degrees, lat.minutes, lat.seconds);
    trace->Trace("nDeg2 : %d, nMin2 : %d , nSec2 : %f\n", lon.degrees, lon.minutes, lon.seconds);
  }
  return {TextsOfDms(lon), TextsOfDms(lat)};
}

std::optional<ComposedPoint> ComposePointTexts(const PointTexts& texts, CLog* trace) {
  const std::optional<int> lon_degrees = ReadWholeNumber(texts.longitude.degrees);
  const std::optional<int> lon_minutes = ReadWholeNumber(texts.longitude.minutes);
  const std::optional<int> lat_degrees = ReadWholeNumber(texts.latitude.degrees);
  const std::optional<int> lat_minutes = ReadWholeNumber(texts.latitude.minutes);
  // Only degrees and minutes can reject the texts: "" or "1.5" gives none, while "+5" reads as 5.
  if (!lon_degrees || !lon_minutes || !lat_degrees || !lat_minutes) return std::nullopt;

  // Seconds never fail. Leading spaces and tabs are skipped and the number prefix is read, so
  // "12.5x" reads 12.5 and "x" reads 0.
  const double lon_seconds = ReadLeadingDecimal(texts.longitude.seconds);
  const double lat_seconds = ReadLeadingDecimal(texts.latitude.seconds);
  ComposedPoint point;
  point.longitude_parts = {*lon_degrees, *lon_minutes, static_cast<float>(lon_seconds)};
  point.latitude_parts = {*lat_degrees, *lat_minutes, static_cast<float>(lat_seconds)};
  const geo::Dms& lon = point.longitude_parts;
  const geo::Dms& lat = point.latitude_parts;
  if (trace) {
    trace->Trace("nDeg1 : %d, nMin1 : %d , nSec1 : %f\n", lat.degrees, lat.minutes, lat.seconds);
    trace->Trace("nDeg2 : %d, nMin2 : %d , nSec2 : %f\n", lon.degrees, lon.minutes, lon.seconds);
    trace->Trace("nDeg2 :  %d  nMin2 :%d nSec2 :%.1f \n nDeg1 : %d nMin1 : %d nSec1 : %.1f\n", lon.degrees,
                 lon.minutes, lon.seconds, lat.degrees, lat.minutes, lat.seconds);
  }
  // The double seconds are composed here, not the float parts, so narrowing the parts at 253 does
  // not shift the composed degrees.
  point.longitude = geo::ComposeDms(lon.degrees, lon.minutes, lon_seconds);
  point.latitude = geo::ComposeDms(lat.degrees, lat.minutes, lat_seconds);
  if (trace) trace->Trace("%f %f\n", point.longitude, point.latitude);
  return point;
}

PointToStore PreparePointToStore(const ComposedPoint& point, std::u16string_view typed_name,
                                 const PlaceNamer& place_name) {
  float tokyo_longitude = 0;
  float tokyo_latitude = 0;
  geo::WGS2Bessel(point.longitude, point.latitude, tokyo_longitude, tokyo_latitude);
  PointToStore stored;
  // The entered position is judged in WGS84, as the user typed it.
  if (!geo::InValidArea(point.longitude, point.latitude)) return stored;
  stored.in_area = true;
  stored.x = geo::LongitudeToUnits(tokyo_longitude);
  stored.y = geo::LatitudeToUnits(tokyo_latitude);
  stored.name = NameToStore(typed_name, stored.x, stored.y, place_name);
  return stored;
}

std::optional<PointToStore> PointToRegister(const card::AdbImage& image, card::RoutePoint point,
                                            const ShownPoint& shown, const PointChanges& changes,
                                            const ComposedPoint& composed, std::u16string_view typed_name,
                                            const PlaceNamer& place_name) {
  if (!changes.position && !changes.name) return std::nullopt;
  PointToStore stored;
  // A name-only change on an unset point still takes its position from the texts, since the stored
  // units mean nothing.
  if (changes.position || !RoutePointSet(image, point)) {
    stored = PreparePointToStore(composed, typed_name, place_name);
  } else {
    stored.in_area = true;
    stored.x = card::RouteX(image, point);
    stored.y = card::RouteY(image, point);
    // A name-only change on a set point keeps its stored x and y, so the texts rounded to a tenth
    // of a second never move it.
    stored.name = NameToStore(typed_name, stored.x, stored.y, place_name);
  }
  // An unchanged shown name keeps the stored bytes. An unchanged empty name is still filled, from
  // the typed text or the place name.
  if (stored.in_area && !changes.name && !shown.name.empty()) stored.name = std::nullopt;
  return stored;
}

void StorePoint(card::AdbImage& image, card::RoutePoint point, const PointToStore& stored) {
  // Absent points are cleared fully rather than having only their flag dropped.
  if (!stored.in_area) {
    ClearPoint(image, point);
    return;
  }
  card::SetRouteX(image, point, stored.x);
  card::SetRouteY(image, point, stored.y);
  // No name leaves the stored name bytes as they are.
  if (stored.name) card::SetRouteName(image, point, *stored.name);
  card::SetRouteSetFlag(image, point, 1);
}

void ClearPoint(card::AdbImage& image, card::RoutePoint point) {
  card::SetRouteX(image, point, 0);
  card::SetRouteY(image, point, 0);
  card::SetRouteSetFlag(image, point, 0);
  card::SetRouteName(image, point, "");
}

}  // namespace pages
