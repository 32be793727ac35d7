// GeoJSON (RFC 7946): a FeatureCollection of Point features whose properties are the
// point's name, folder and time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/exchange_point.h"

namespace exchange {

// The whole file, UTF-8.
std::string WriteGeoJson(const std::vector<ExchangePoint>& points);

// Point features of a FeatureCollection (or of a lone Feature); features of other
// geometries are passed over.
ReadResult ReadGeoJson(std::string_view bytes);

}  // namespace exchange
