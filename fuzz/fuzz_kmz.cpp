// A KMZ archive: any bytes. A broken archive, one without a KML document and one whose
// document is too large each fail with a message; the points of a readable one write
// back as KML and read again unchanged.
#include "exchange/kml_format.h"
#include "exchange/kmz_archive.h"
#include "fuzz/exchange_round_trip.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CheckExchangeRead(exchange::ReadKmz(bytes), exchange::Format::Kml,
                          [](std::string_view again) { return exchange::ReadKml(again); });
  return 0;
}
