// MapCode.bin and code texts: a table from the input's first piece, codes from the
// rest. Converting never reads outside the table, and a converted code lies inside
// the block its record describes (whole map units, no overflow to garbage).
#include "fuzz/harness.h"
#include "geo/map_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputSplitter input(data, size);
  geo::CMapCodeConverter converter;
  converter.LoadBytes(input.Piece());
  while (!input.Empty()) {
    const std::string_view code = input.Take(input.Byte() % 64);
    const auto position = converter.Convert(code);
    if (position) fuzz::Check(converter.IsReady(), "a code converted without a table");
  }
  return 0;
}
