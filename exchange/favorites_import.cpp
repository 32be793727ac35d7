/*
 * Turns what a format reader found into a plan for one favorites folder on the card, then writes
 * that plan. PlanImport finds or prepares the target folder and loads the points already there. It
 * runs each read point through the name, area, duplicate and capacity checks, collecting accepted
 * items and skipped points with reasons; DescribePlan puts the plan into words. ApplyImport later
 * takes the same plan, creates the folder if needed, adds the items to a newly opened store and
 * writes it. The plan is the only state passed between planning and writing.
 */
#include "exchange/favorites_import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "card/card_paths.h"
#include "card/fav_folders.h"
#include "exchange/coordinates.h"
#include "exchange/messages.h"
#include "geo/dms.h"
#include "platform/text.h"

namespace exchange {

namespace {

struct TargetResult {
  ImportTarget target;
  std::u16string error;
};

// Matches the shown name against each listed folder; index 0 is the fixed folder, whose points
// live in the list file and which has no subfolder. A name no folder has is checked, in this
// order, as a folder name, against the folder capacity and by the length of its point file path.
TargetResult FindTarget(platform::FileSystem& files, const std::string& drive, const std::u16string& folder) {
  card::CFavFolderOpen folders(files);
  const std::string root = card::FavoritesRoot(drive);
  folders.Open(root);
  for (int i = 0; i < folders.GetCount(); ++i) {
    if (platform::AnsiToWide(*folders.GetItem(i)) != folder) continue;
    if (i == 0) return {{folder, "", card::FavListPath(drive), false}, u""};
    return {{folder, card::FavFolderPath(root, *folders.GetItem(i)),
             card::FavFolderPointFilePath(root, *folders.GetItem(i)), false},
            u""};
  }
  if (card::CheckFolderName(folder) != card::FolderNameCheck::Allowed) return {{}, kFolderNameNotAllowed};
  if (folders.GetCount() >= card::kFavFolderCapacity) return {{}, kTooManyFolders};
  const std::string name = platform::WideToAnsi(folder);
  const std::string point_file = card::FavFolderPointFilePath(root, name);
  if (point_file.size() > card::kFavPathLimit) return {{}, kFolderNameNotAllowed};
  return {{folder, card::FavFolderPath(root, name), point_file, true}, u""};
}

// The first character of `name` that code page 932 cannot hold, if any.
std::optional<std::u16string> UnstorableCharacter(const std::u16string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    // A high surrogate is taken together with the next unit; a high surrogate at the very end is
    // tested alone.
    const size_t length = (name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < name.size()) ? 2 : 1;
    const std::u16string character = name.substr(i, length);
    if (!platform::AnsiHolds(character)) return character;
    i += length - 1;
  }
  return std::nullopt;
}

// The first `limit` characters, a surrogate pair never split.
std::u16string CutName(const std::u16string& name, size_t limit) {
  if (name.size() <= limit) return name;
  size_t end = limit;
  // Example: 21 units, limit 20, with a high surrogate at index 19, give the first 19 units, so
  // the pair is dropped whole.
  if (name[end - 1] >= 0xD800 && name[end - 1] <= 0xDBFF) --end;
  return name.substr(0, end);
}

bool SamePoint(const card::FavItem& a, const card::FavItem& b) {
  return std::strcmp(a.name, b.name) == 0 &&
         ApproximateMetres(a.latitude, a.longitude, b.latitude, b.longitude) < kSamePointMetres;
}

// Callers pass a name CheckPoint accepted, so its length fits the byte-sized field. Positions are
// narrowed to float; a point without a time gets the clock's local time, and a time the conversion
// refuses becomes 0.
card::FavItem MakeItem(const std::string& name, const ExchangePoint& point, platform::Clock& clock) {
  card::FavItem item;
  std::memcpy(item.name, name.data(), name.size());
  item.name_length = static_cast<uint8_t>(name.size());
  item.latitude = static_cast<float>(point.latitude);
  item.longitude = static_cast<float>(point.longitude);
  card::CivilTime time;
  if (point.time) {
    time = *point.time;
  } else {
    const platform::LocalTime now = clock.Now();
    time = {now.year, now.month, now.day, now.hour, now.minute, now.second, 0};
  }
  item.time = card::CivilToFileTime(time).value_or(0);
  return item;
}

// Why `point` cannot be added as it is, or none; `name` gets the name to store.
std::optional<std::u16string> CheckPoint(const ExchangePoint& point, std::u16string& shown_name,
                                         std::string& name) {
  // The explicit length 4 makes NUL one of the searched characters, since a plain literal would
  // end at it.
  if (point.name.find_first_of(std::u16string_view(u",\r\n\0", 4)) != std::u16string::npos) {
    return std::u16string(kNameBadCharacter);
  }
  // Characters are checked after cutting, so an unstorable character past the limit is not a
  // reason to skip.
  shown_name = CutName(point.name, kImportNameMaxCharacters);
  if (const std::optional<std::u16string> character = UnstorableCharacter(shown_name)) {
    return kNameNotStorable + *character;
  }
  name = platform::WideToAnsi(shown_name);
  // A name within the character limit can still be too long once converted, as code page 932 uses
  // two bytes for many characters.
  if (!card::CMapFavorites::IsStorableName(name)) return std::u16string(kNameTooManyBytes);
  if (!geo::InValidArea(static_cast<float>(point.longitude), static_cast<float>(point.latitude))) {
    return std::u16string(kOutsideArea);
  }
  return std::nullopt;
}

std::u16string Count(size_t count) {
  return platform::AnsiToWide(std::to_string(count)) + kPlanCount;
}

}  // namespace

ImportPlan PlanImport(platform::FileSystem& files, platform::Clock& clock, const std::string& drive,
                      const std::u16string& folder, const ReadResult& read) {
  ImportPlan plan;
  if (!read.ok()) {
    plan.error = read.error;
    return plan;
  }
  TargetResult target = FindTarget(files, drive, folder);
  if (!target.error.empty()) {
    plan.error = target.error;
    return plan;
  }
  plan.target = target.target;
  card::CMapFavorites store(files, clock);
  // A new folder has no point file yet, so the store stays empty and every point counts as new; an
  // existing folder must be writable.
  if (!plan.target.create_folder) {
    store.Open(plan.target.point_file, true, false);
    if (store.IsReadOnly()) {
      plan.error = kFolderReadOnly;
      return plan;
    }
  }
  plan.skipped = read.refused;
  std::vector<card::FavItem> present;
  // present grows with each accepted item, so a second copy within one file is caught, and the
  // capacity check counts stored and accepted points together.
  for (int i = 0; i < store.Count(); ++i) present.push_back(*store.GetItem(i));

  for (const ExchangePoint& point : read.points) {
    std::u16string shown_name;
    std::string name;
    if (const std::optional<std::u16string> reason = CheckPoint(point, shown_name, name)) {
      plan.skipped.push_back({point.where, point.name, *reason});
      continue;
    }
    const card::FavItem item = MakeItem(name, point, clock);
    if (std::any_of(present.begin(), present.end(),
                    [&](const card::FavItem& p) { return SamePoint(p, item); })) {
      plan.skipped.push_back({point.where, point.name, kAlreadyThere});
      continue;
    }
    if (present.size() >= static_cast<size_t>(card::kFavCapacity)) {
      plan.skipped.push_back({point.where, point.name, kFolderFull});
      continue;
    }
    present.push_back(item);
    plan.added.push_back({item, point.where, shown_name != point.name ? kNameCut : u""});
  }
  // Points that do not fit would be left behind without the user choosing so: the folder
  // stays as it is and the user imports into another folder or imports fewer points.
  const size_t not_fitting =
      static_cast<size_t>(std::count_if(plan.skipped.begin(), plan.skipped.end(),
                                        [](const RefusedPoint& p) { return p.reason == kFolderFull; }));
  // With a capacity of 100, 95 points present and 10 acceptable new ones, 5 are added and 5 do not
  // fit; the message says 95 present, 10 being added. The lists stay in the plan so they can still
  // be shown.
  if (not_fitting > 0) {
    plan.error = kFolderWouldOverflow + Count(static_cast<size_t>(store.Count())) +
                 kFolderWouldOverflowAdding + Count(plan.added.size() + not_fitting) +
                 kFolderWouldOverflowEnd;
  }
  return plan;
}

// An empty point file means no target was found, which only happens with an error. Under the added
// count, only points with a cut name are listed.
std::u16string DescribePlan(const ImportPlan& plan, size_t listed) {
  if (plan.target.point_file.empty()) return plan.error;
  std::u16string text = (plan.target.create_folder ? kPlanNewFolder : kPlanInto) + plan.target.folder + u"\n";
  std::vector<std::u16string> cut;
  for (const PlannedPoint& point : plan.added) {
    if (!point.note.empty())
      cut.push_back(point.where + u" " + platform::AnsiToWide(point.item.name) + u": " + point.note);
  }
  std::vector<std::u16string> skipped;
  for (const RefusedPoint& point : plan.skipped)
    skipped.push_back(point.where + u" " + point.name + u": " + point.reason);
  const auto list = [&](const std::vector<std::u16string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      // With listed 3 and 5 lines, three lines are written, then one saying 2 more; the default
      // SIZE_MAX lists all.
      if (i == listed) {
        text += std::u16string(u"  ") + kPlanMore + Count(lines.size() - listed) + u"\n";
        break;
      }
      text += u"  " + lines[i] + u"\n";
    }
  };
  text += kPlanAdded + Count(plan.added.size()) + u"\n";
  list(cut);
  text += kPlanSkipped + Count(plan.skipped.size()) + u"\n";
  list(skipped);
  if (!plan.ok()) text += plan.error + u"\n";
  return text;
}

std::u16string ShowableInCp932(std::u16string_view text) {
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t length = (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) ? 2 : 1;
    const std::u16string character(text.substr(i, length));
    if (platform::AnsiHolds(character)) {
      shown += character;
    } else {
      char code[16];
      // Joins a surrogate pair into its code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600, shown as [U+1F600].
      const unsigned value = length == 2
                                 ? 0x10000 + ((character[0] - 0xD800u) << 10) + (character[1] - 0xDC00u)
                                 : static_cast<unsigned>(character[0]);
      std::snprintf(code, sizeof code, "[U+%04X]", value);
      shown += platform::AnsiToWide(code);
    }
    i += length - 1;
  }
  return shown;
}

ImportOutcome ApplyImport(platform::FileSystem& files, platform::Clock& clock, const ImportPlan& plan) {
  if (!plan.ok()) return {0, plan.error};
  if (plan.added.empty()) return {0, kNothingToAdd};
  if (plan.target.create_folder && !files.CreateFolder(plan.target.folder_path))
    return {0, kFolderNotCreated};
  // Removes only a folder this call created; an existing folder is left in place.
  const auto undo_folder = [&] {
    if (plan.target.create_folder) files.RemoveFolder(plan.target.folder_path);
  };
  card::CMapFavorites store(files, clock);
  store.Open(plan.target.point_file, true, false);
  if (store.IsReadOnly()) {
    undo_folder();
    return {0, kFolderReadOnly};
  }
  for (const PlannedPoint& point : plan.added) {
    if (store.AddItem(point.item) < 0) {
      undo_folder();
      return {0, kImportNotWritten};
    }
  }
  // Any result but 1 counts as failure.
  if (store.Write() != 1) {
    undo_folder();
    return {0, kImportNotWritten};
  }
  return {static_cast<int>(plan.added.size()), u""};
}

}  // namespace exchange
