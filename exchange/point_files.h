// Exchange files on the PC: which format a file name means, reading one into points and
// writing points into one. Paths are host paths (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_format.h"
#include "exchange/exchange_point.h"

namespace exchange {

// By the name's ending: .gpx, .kml, .kmz, .geojson or .json, .csv, .tsv or .txt.
std::optional<Format> FormatOfPath(std::string_view path);

struct ReadOptions {
  bool route_and_track_points = false;  // GPX <rtept> and <trkpt> besides <wpt>
};

ReadResult ReadPoints(std::string_view bytes, Format format, const ReadOptions& options);
// The file at `path`, its format by its name.
ReadResult ReadPointsFile(const std::string& path, const ReadOptions& options);

// The bytes of a file of `format` (KMZ is read only and writes nothing).
WrittenFile WritePoints(const std::vector<ExchangePoint>& points, Format format, CsvEncoding encoding);

// Writes the whole file through a temporary file renamed over the old one, so that a
// failure leaves an existing file as it was. Empty on success, else the message.
std::u16string WriteFileSafely(const std::string& path, const std::string& bytes);

}  // namespace exchange
