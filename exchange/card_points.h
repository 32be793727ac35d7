// The points of a card as the exchange files carry them, each position converted to WGS84
// exactly as its page shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "card/orbis.h"
#include "exchange/exchange_point.h"
#include "geo/boundary.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace exchange {

struct CardPoints {
  std::vector<ExchangePoint> points;
  std::u16string error;  // empty when every asked-for file was read
};

// The points of one favorites folder (by its shown name) or, with no name, of every
// folder in list order. `drive` is "E:".
CardPoints FavoritesPoints(platform::FileSystem& files, platform::Clock& clock, const std::string& drive,
                           const std::optional<std::u16string>& folder);

// The user points of a loaded and active ORBIS store, in the page's order. A point
// without a name takes its place name from `boundary`, as the page shows it.
CardPoints UserPoints(card::COrbis& orbis, geo::CBoundary* boundary);

// The route's destination and waypoint, those that are set.
CardPoints RoutePoints(platform::FileSystem& files, const std::string& drive);

}  // namespace exchange
