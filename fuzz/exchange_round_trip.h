// What the exchange-format harnesses share: a read either fails with a message and no
// points, or gives points that are written back and read again to the same points.
#pragma once

#include <functional>
#include <string_view>

#include "exchange/point_files.h"

namespace fuzz {

using ExchangeReader = std::function<exchange::ReadResult(std::string_view)>;

// Checks `read` (what `reader` made of some input), then writes its points as `format`
// (CSV in both encodings) and reads them with `reader` again: the same points, none
// refused, and a second write gives the same bytes.
void CheckExchangeRead(const exchange::ReadResult& read, exchange::Format format,
                       const ExchangeReader& reader);

}  // namespace fuzz
