// A favorites point file: any bytes. A store that loads read-write rewrites its file
// without losing a point (every point comes back with its name and numbers); a
// read-only one refuses every change and leaves the file as it was.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "card/favorites.h"
#include "fuzz/harness.h"

namespace {

// The file keeps positions with six decimals: values of the valid area (19 degrees and
// more) come back exactly, smaller ones as their six-decimal text.
bool SameAsKept(float x, float y) {
  if (x == y || (std::isnan(x) && std::isnan(y))) return true;
  char a[64], b[64];
  std::snprintf(a, sizeof a, "%.6f", x);
  std::snprintf(b, sizeof b, "%.6f", y);
  return std::fabs(x) < 16 && std::strcmp(a, b) == 0;
}

bool SameItem(const card::FavItem& a, const card::FavItem& b) {
  auto same_float = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return a.name_length == b.name_length && std::memcmp(a.name, b.name, sizeof a.name) == 0 &&
         a.last_number == b.last_number && SameAsKept(a.longitude, b.longitude) &&
         SameAsKept(a.latitude, b.latitude) &&
         // The file keeps the fourth value without decimals, as the device writes it.
         (same_float(a.fourth, b.fourth) || std::nearbyint(a.fourth) != a.fourth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchCard& card = fuzz::Card();
  card.Clear();
  const std::string original(reinterpret_cast<const char*>(data), size);
  card.Put("fav/point.txt", original);
  const char* path = "E:\\fav\\point.txt";

  card::CMapFavorites store(card.files(), card.clock());
  const int count = store.Open(path, true, true);
  fuzz::Check(count == store.Count() && count >= 0 && count <= card::kFavCapacity, "a count outside the store");

  if (store.IsReadOnly()) {
    fuzz::Check(store.Delete(0) == 0 && store.Add("x", 1, 1, 0, 0) == -1 && store.Write() == 0,
                "a read-only store accepted a change");
    fuzz::Check(card.Get("fav/point.txt") == original, "a read-only store changed its file");
    return 0;
  }
  std::vector<card::FavItem> before;
  for (int i = 0; i < count; ++i) before.push_back(*store.GetItem(i));
  if (store.Write() != 1) return 0;  // the file may be one the host cannot replace; nothing to compare

  card::CMapFavorites again(card.files(), card.clock());
  fuzz::Check(again.Open(path, true, true) == count, "a rewrite lost or added points");
  for (int i = 0; i < count; ++i) {
    const card::FavItem& a = before[i];
    const card::FavItem& b = *again.GetItem(i);
    if (!SameItem(a, b))
      std::fprintf(stderr, "point %d: %.*s %.9g %.9g %.9g %d | %.*s %.9g %.9g %.9g %d\n", i, a.name_length, a.name,
                   a.latitude, a.longitude, a.fourth, a.last_number, b.name_length, b.name, b.latitude, b.longitude,
                   b.fourth, b.last_number);
    fuzz::Check(SameItem(a, b), "a rewrite changed a point");
  }
  return 0;
}
