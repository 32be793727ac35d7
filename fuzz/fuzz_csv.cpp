// A CSV file: any bytes. A read either fails with a message and no points, or its points
// write back, in UTF-8 and in code page 932 where the names allow, and read again
// unchanged.
#include "exchange/csv_format.h"
#include "fuzz/exchange_round_trip.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CheckExchangeRead(exchange::ReadCsv(bytes), exchange::Format::Csv,
                          [](std::string_view again) { return exchange::ReadCsv(again); });
  return 0;
}
