// What a person recognises of a card's user data: the versions, the destination and the
// waypoint, the favorites folders with their point counts and the number of user points;
// and the differences between a backup and the card as it is now, in the window's words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backup/backup_store.h"
#include "card/version_ini.h"
#include "platform/files.h"

namespace backup {

struct RoutePointSummary {
  bool set = false;
  std::string name;  // code page 932
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const RoutePointSummary&) const = default;
};

struct FavoritesFolderSummary {
  std::string name;  // code page 932; the first is the fixed folder
  int points = 0;
  bool operator==(const FavoritesFolderSummary&) const = default;
};

struct CardSummary {
  card::CardVersions versions;
  bool has_route = false;
  RoutePointSummary destination;
  RoutePointSummary waypoint;
  std::vector<FavoritesFolderSummary> favorites;
  int user_points = 0;
};

// Reads only; a file that is missing or unreadable counts as empty.
CardSummary Summarize(platform::FileSystem& files, char drive);
// The same for a backup in the store, read from its folder.
CardSummary SummarizeBackup(const BackupInfo& backup);

// How `backup` differs from `card`, one short Japanese text per difference, the backup's
// value first and the card's in brackets. `same_files` tells whether the files are the same
// byte for byte: differences the summary cannot name are then still reported.
std::vector<std::u16string> DescribeDifferences(const CardSummary& backup, const CardSummary& card,
                                                bool same_files);

// The card's backups, newest first, each with how it differs from the card now.
struct BackupComparison {
  BackupInfo backup;
  std::vector<std::u16string> differences;  // empty when the backup holds the card as it is
};
std::vector<BackupComparison> CompareBackups(platform::FileSystem& files, char drive,
                                             const BackupStore& store);

// The differences joined for one line ("カードと同じ" when there are none).
std::u16string DifferencesLine(const std::vector<std::u16string>& differences);

}  // namespace backup
