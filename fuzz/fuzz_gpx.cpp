// A GPX file: any bytes, read with waypoints only and with route and track points too.
// Both reads agree on whether the file is readable, the second finds every waypoint the
// first does, and each read's points write back and read again unchanged.
#include "exchange/gpx_format.h"
#include "fuzz/exchange_round_trip.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const exchange::ReadResult waypoints = exchange::ReadGpx(bytes, false);
  const exchange::ReadResult all = exchange::ReadGpx(bytes, true);
  fuzz::Check(waypoints.ok() == all.ok(), "the point kinds asked for changed whether the file reads");
  fuzz::Check(waypoints.points.size() + waypoints.refused.size() <= all.points.size() + all.refused.size(),
              "asking for more point kinds found fewer points");
  for (bool route_and_track : {false, true}) {
    fuzz::CheckExchangeRead(
        route_and_track ? all : waypoints, exchange::Format::Gpx,
        [route_and_track](std::string_view again) { return exchange::ReadGpx(again, route_and_track); });
  }
  return 0;
}
