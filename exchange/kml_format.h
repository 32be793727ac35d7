// KML 2.2: one Folder per favorites folder, each point a Placemark with a Point.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_point.h"

namespace exchange {

// The whole file, UTF-8. Points keep their order; a folder is written where its first
// point comes.
std::string WriteKml(const std::vector<ExchangePoint>& points);

// Point placemarks, each with the name of the innermost Folder around it; placemarks of
// other geometries are passed over.
ReadResult ReadKml(std::string_view bytes);

}  // namespace exchange
