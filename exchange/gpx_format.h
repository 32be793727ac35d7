// GPX 1.1: points as waypoints (<wpt>) with their name, time and folder (<type>).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_point.h"

namespace exchange {

// The whole file, UTF-8.
std::string WriteGpx(const std::vector<ExchangePoint>& points);

// Waypoints; route points (<rtept>) and track points (<trkpt>) too when asked for.
ReadResult ReadGpx(std::string_view bytes, bool route_and_track_points);

}  // namespace exchange
