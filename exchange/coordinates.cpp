/*
 * Converts degrees to and from text and estimates short distances between two positions.
 */
#include "exchange/coordinates.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

namespace exchange {

std::string SixDecimals(double degrees) {
  // Room for the largest double written out in full: a reader takes any plain decimal
  // number, and a point it took must write back.
  char text[1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 6];
  // to_chars rounds to six decimals, so 35.6812364 gives "35.681236"; any failure gives an empty
  // string.
  const auto [end, error] = std::to_chars(text, text + sizeof text, degrees, std::chars_format::fixed, 6);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::optional<double> ParseDegrees(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes no leading plus sign, so one is dropped here; "++5" still fails.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The whole trimmed text must be consumed, and the finiteness check turns away infinity and NaN.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ApproximateMetres(double latitude1, double longitude1, double latitude2, double longitude2) {
  constexpr double kEarthRadius = 6371008.8;
  constexpr double kRadiansPerDegree = std::numbers::pi / 180;
  const double mean_latitude = (latitude1 + latitude2) / 2 * kRadiansPerDegree;
  // A degree of longitude shrinks with the cosine of the mean latitude; 0.001° of latitude alone
  // gives about 111 m.
  const double dx = (longitude2 - longitude1) * kRadiansPerDegree * std::cos(mean_latitude);
  const double dy = (latitude2 - latitude1) * kRadiansPerDegree;
  return kEarthRadius * std::hypot(dx, dy);
}

}  // namespace exchange
