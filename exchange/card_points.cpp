/*
 * Collects a card's points from three sources: the favorites folders' point files, the user-point
 * records of an ORBIS store, and block 0 of the route file. Names are widened with AnsiToWide.
 * ORBIS and route positions are held in map units; they are turned into longitude and latitude and
 * then passed through Bessel2WGS. Each function fills its own CardPoints, and nothing is shared
 * between them.
 */
#include "exchange/card_points.h"

#include <algorithm>

#include "card/card_paths.h"
#include "card/fav_folders.h"
#include "card/favorites.h"
#include "card/orbis_record.h"
#include "card/route_file.h"
#include "exchange/messages.h"
#include "geo/datum.h"
#include "geo/dms.h"
#include "geo/map_units.h"
#include "platform/text.h"

namespace exchange {

namespace {

// The length the user point page gives a place name.
constexpr int kPlaceNameLimit = 10;

std::optional<card::CivilTime> TimeOf(const card::FavItem& item) {
  // A point whose line held no date has the count's first instant: no time to pass on.
  if (item.time == 0) return std::nullopt;
  return card::FileTimeToCivil(item.time);
}

std::string PointFileOf(const std::string& drive, const card::CFavFolderOpen& folders, int index) {
  // Index 0 is read from the list file rather than from a folder's own point file.
  if (index == 0) return card::FavListPath(drive);
  return card::FavFolderPointFilePath(card::FavoritesRoot(drive), *folders.GetItem(index));
}

}  // namespace

CardPoints FavoritesPoints(platform::FileSystem& files, platform::Clock& clock, const std::string& drive,
                           const std::optional<std::u16string>& folder) {
  CardPoints result;
  card::CFavFolderOpen folders(files);
  folders.Open(card::FavoritesRoot(drive));
  bool found = false;
  // With no folder given, every folder is read; with one given, only the folders whose shown name
  // equals it are read.
  for (int i = 0; i < folders.GetCount(); ++i) {
    const std::u16string shown = platform::AnsiToWide(*folders.GetItem(i));
    if (folder && *folder != shown) continue;
    found = true;
    card::CMapFavorites store(files, clock);
    store.Open(PointFileOf(drive, folders, i), true, false);
    // A store left read-only still gives its points. Only one error is kept, so a later read-only
    // folder or an unknown folder name overwrites this one.
    if (store.IsReadOnly()) result.error = kFolderNotReadWhole + shown;
    for (int p = 0; p < store.Count(); ++p) {
      const card::FavItem& item = *store.GetItem(p);
      result.points.push_back(
          {platform::AnsiToWide(item.name), item.latitude, item.longitude, shown, TimeOf(item), u""});
    }
  }
  if (folder && !found) result.error = kNoSuchFolder + *folder;
  return result;
}

CardPoints UserPoints(card::COrbis& orbis, geo::CBoundary* boundary) {
  CardPoints result;
  // The count records from index first onward are read; a null record ends the list early.
  const int first = orbis.CountBefore(card::kUserPointType);
  const int count = orbis.TypeCount(card::kUserPointType);
  for (int i = 0; i < count; ++i) {
    const card::OrbisRecord* record = orbis.GetRecord(first + i);
    if (record == nullptr) break;
    const card::OrbisBase& base = orbis.Base();
    // Whole map units and the map unit conversions, as the page shows the point.
    const int32_t x = geo::TruncateToInt32(base[0] + 4.0L * record->XField());
    const int32_t y = geo::TruncateToInt32(base[1] + 4.0L * record->YField());
    float longitude = 0;
    float latitude = 0;
    geo::Bessel2WGS(geo::LongitudeFromUnits(x), geo::LatitudeFromUnits(y), longitude, latitude);
    std::u16string name = orbis.GetName(record->SerialHigh(), record->SerialLow(), record->Type());
    // The boundary is asked only for an unnamed point, with kPlaceNameLimit passed as the name's
    // length.
    if (name.empty() && boundary != nullptr) {
      std::string place;
      if (boundary->Lookup(static_cast<float>(x), static_cast<float>(y), &place, nullptr, kPlaceNameLimit)) name = platform::AnsiToWide(place);
    }
    result.points.push_back({name, latitude, longitude, u"", std::nullopt, u""});
  }
  return result;
}

CardPoints RoutePoints(platform::FileSystem& files, const std::string& drive) {
  CardPoints result;
  card::AdbImage image;
  card::AdbOpenResult opened =
      card::AdbOpen(files, image, card::RouteFilePath(drive), card::kAdbIdentityName);
  // Any status other than Opened, or a failed read of block 0, gives one error and no points.
  if (opened.status != card::AdbOpenStatus::Opened || !card::AdbReadBlock(opened.file, image, 0)) {
    result.error = kRouteNotRead;
    return result;
  }
  // Only block 0 is needed, so the file is closed before the fields are decoded.
  opened.file.Close();
  const std::pair<card::RoutePoint, const char16_t*> kPoints[] = {
      {card::RoutePoint::Destination, kDestinationLabel}, {card::RoutePoint::Waypoint, kWaypointLabel}};
  for (const auto& [point, label] : kPoints) {
    const std::string name = card::RouteName(image, point);
    // A point counts as set only when its flag is nonzero and its name is non-empty.
    if (card::RouteSetFlag(image, point) == 0 || name.empty()) continue;
    const float tokyo_longitude = geo::LongitudeFromUnits(card::RouteX(image, point));
    const float tokyo_latitude = geo::LatitudeFromUnits(card::RouteY(image, point));
    // The page shows a stored point outside the valid area as absent.
    if (!geo::InValidArea(tokyo_longitude, tokyo_latitude)) continue;
    float longitude = 0;
    float latitude = 0;
    geo::Bessel2WGS(tokyo_longitude, tokyo_latitude, longitude, latitude);
    // The label goes in the folder field and tells the destination from the waypoint.
    result.points.push_back({platform::AnsiToWide(name), latitude, longitude, label, std::nullopt, u""});
  }
  return result;
}

}  // namespace exchange
