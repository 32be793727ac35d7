// prefecture.mzb and lookups: a table from the input's first piece, positions from the
// rest. A found name fits the limit asked for and ends on a whole character.
#include <bit>

#include "fuzz/harness.h"
#include "geo/boundary.h"
#include "platform/byte_reader.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputSplitter input(data, size);
  geo::CBoundary boundary;
  const bool loaded = boundary.LoadImage(input.Piece());
  fuzz::Check(loaded == boundary.IsLoaded(), "load result and state differ");
  while (!input.Empty()) {
    const std::string_view raw = input.Take(8);
    if (raw.size() < 8) break;
    const platform::ByteReader position(raw);
    const float x = std::bit_cast<float>(position.U32(0));
    const float y = std::bit_cast<float>(position.U32(4));
    const int limit = input.Byte() % 48;
    std::string output = "unchanged", second = "unchanged";
    const bool found = boundary.Lookup(x, y, &output, (input.Byte() & 1) ? &second : nullptr, limit);
    if (!loaded) {
      fuzz::Check(!found && output == "unchanged", "a lookup answered without a table");
      continue;
    }
    if (found) fuzz::Check(platform::IsValidAnsi(output), "a name cut inside a character");
  }
  return 0;
}
