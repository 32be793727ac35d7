// The route file: any bytes as Pelmo.adb. A rejected file is left byte for byte; an
// accepted one reads its blocks, and writing block 0 back unchanged changes nothing.
#include "card/route_file.h"
#include "fuzz/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchCard& card = fuzz::Card();
  card.Clear();
  const std::string original(reinterpret_cast<const char*>(data), size);
  card.Put("Navi/Pelmo.adb", original);

  card::AdbImage image;
  card::AdbOpenResult opened = card::AdbOpen(card.files(), image, "E:\\Navi\\Pelmo.adb", card::kAdbIdentityName);
  if (opened.status != card::AdbOpenStatus::Opened) {
    opened.file.Close();
    fuzz::Check(card.Get("Navi/Pelmo.adb") == original, "a refused route file was changed");
    return 0;
  }
  bool all_read = true;
  for (int n = 0; n < card::kAdbBlockCount; ++n) all_read = card::AdbReadBlock(opened.file, image, n) && all_read;
  for (auto point : {card::RoutePoint::Destination, card::RoutePoint::Waypoint}) {
    (void)card::RouteSetFlag(image, point);
    (void)card::RouteX(image, point);
    (void)card::RouteY(image, point);
    fuzz::Check(card::RouteName(image, point).size() <= card::kRouteNameMaxBytes + 1, "a name longer than its field");
  }
  if (all_read) {
    fuzz::QuietClock clock;
    fuzz::Check(card::AdbWriteBlock(opened.file, image, 0, clock), "block 0 of an accepted file cannot be written");
    opened.file.Close();
    fuzz::Check(card.Get("Navi/Pelmo.adb") == original, "writing back an unchanged block 0 changed the file");
  }
  return 0;
}
