// Decimal degrees as the exchange files write and read them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// Six decimals, the precision of the card's own point files.
std::string SixDecimals(double degrees);

// A plain decimal number ("35.681236", "-0.5", "+139"); none for anything else, an
// exponent, infinity and NaN included. Blanks around it are allowed.
std::optional<double> ParseDegrees(std::string_view text);

// The distance in metres between two WGS84 positions a few metres apart (equirectangular
// approximation on the mean earth radius; enough to tell "the same place").
double ApproximateMetres(double latitude1, double longitude1, double latitude2, double longitude2);

}  // namespace exchange
