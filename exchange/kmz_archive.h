// KMZ: a zip archive holding a KML document (doc.kml, or else its first .kml file).
#pragma once

#include <string_view>

#include "exchange/exchange_point.h"

namespace exchange {

ReadResult ReadKmz(std::string_view bytes);

}  // namespace exchange
