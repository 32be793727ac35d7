// A KMZ archive: any bytes. A broken archive, one without a KML document and one whose
// document is too large each fail with a message; the points of a readable one write
// back as KML and read again unchanged. The same bytes packed as an archive's doc.kml
// read as the same points as the bare KML document.
#include <zip.h>

#include <optional>
#include <string>

#include "exchange/kml_format.h"
#include "exchange/kmz_archive.h"
#include "fuzz/exchange_round_trip.h"
#include "fuzz/harness.h"

namespace {

// A zip archive in memory holding `document` as doc.kml, compressed; none when libzip
// cannot make one.
std::optional<std::string> PackedAsDocument(std::string_view document) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (buffer == nullptr) return std::nullopt;
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  if (archive == nullptr) {
    zip_source_free(buffer);
    zip_source_free(buffer);
    return std::nullopt;
  }
  zip_source_t* entry = zip_source_buffer(archive, document.data(), document.size(), 0);
  const bool added = entry != nullptr && zip_file_add(archive, "doc.kml", entry, 0) >= 0;
  if (entry != nullptr && !added) zip_source_free(entry);
  const bool closed = zip_close(archive) == 0;
  if (!closed) zip_discard(archive);
  std::optional<std::string> packed;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (added && closed && zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    if (zip_source_read(buffer, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
      packed = std::move(bytes);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return packed;
}

bool SameRead(const exchange::ReadResult& a, const exchange::ReadResult& b) {
  if (a.error != b.error || a.points.size() != b.points.size() || a.refused.size() != b.refused.size())
    return false;
  for (size_t i = 0; i < a.points.size(); ++i) {
    const exchange::ExchangePoint& p = a.points[i];
    const exchange::ExchangePoint& q = b.points[i];
    if (p.name != q.name || p.folder != q.folder || p.latitude != q.latitude || p.longitude != q.longitude ||
        p.where != q.where || p.time.has_value() != q.time.has_value())
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read_kml = [](std::string_view again) { return exchange::ReadKml(again); };
  fuzz::CheckExchangeRead(exchange::ReadKmz(bytes), exchange::Format::Kml, read_kml);

  const std::optional<std::string> packed = PackedAsDocument(bytes);
  fuzz::Check(packed.has_value(), "libzip could not pack a document");
  fuzz::Check(SameRead(exchange::ReadKmz(*packed), exchange::ReadKml(bytes)),
              "a packed document reads other than the bare one");
  return 0;
}
