// Importing points into a favorites folder: the plan (what will be added, what is
// skipped and why), shown before anything is written, and carrying it out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "card/favorites.h"
#include "exchange/exchange_point.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace exchange {

// Names longer than this many UTF-16 characters are cut, as the page refuses longer typing.
constexpr size_t kImportNameMaxCharacters = 20;
// Points closer than this with the same name are the same point.
constexpr double kSamePointMetres = 1.0;

// The favorites folder an import writes into.
struct ImportTarget {
  std::u16string folder;    // as the folder list shows it
  std::string folder_path;  // the subfolder (card path); empty for the fixed folder
  std::string point_file;   // card path
  bool create_folder = false;
};

struct PlannedPoint {
  card::FavItem item;
  std::u16string where;
  std::u16string note;  // set when the name was cut
};

struct ImportPlan {
  ImportTarget target;
  std::vector<PlannedPoint> added;
  std::vector<RefusedPoint> skipped;
  std::u16string error;  // the import cannot be done at all; nothing will be written
  bool ok() const { return error.empty(); }
};

// Plans the import of what a reader found into the folder `folder` (by its shown name;
// a name no folder has makes a new folder) of the card at `drive` ("E:"). Each point goes
// through the store's checks: a name the point file can carry, a position inside the
// valid area, no second copy of a point already there, at most 100 points.
ImportPlan PlanImport(platform::FileSystem& files, platform::Clock& clock, const std::string& drive,
                      const std::u16string& folder, const ReadResult& read);

// The plan in words: the target, how many are added, and each skipped point with why; at
// most `listed` points are listed, then how many more there are.
std::u16string DescribePlan(const ImportPlan& plan, size_t listed = SIZE_MAX);

// The text with each character code page 932 cannot hold shown as "[U+XXXX]", for the
// boxes of the window, which show code page 932 text.
std::u16string ShowableInCp932(std::u16string_view text);

struct ImportOutcome {
  int added = 0;
  std::u16string error;  // empty when the folder's file was written
  bool ok() const { return error.empty(); }
};

// Writes the planned points into the folder's point file, all in one safe replace of the
// file; on any failure the card is left as it was.
ImportOutcome ApplyImport(platform::FileSystem& files, platform::Clock& clock, const ImportPlan& plan);

}  // namespace exchange
