// A GeoJSON file: any bytes. A read either fails with a message and no points, or its
// points write back and read again unchanged.
#include "exchange/geojson_format.h"
#include "fuzz/exchange_round_trip.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CheckExchangeRead(exchange::ReadGeoJson(bytes), exchange::Format::GeoJson,
                          [](std::string_view again) { return exchange::ReadGeoJson(again); });
  return 0;
}
