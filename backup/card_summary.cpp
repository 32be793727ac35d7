/*
 * Builds a readable summary of a card's user data and turns the gap between a backup and the card
 * into short Japanese texts for the window. Summarize reads the versions, the route's destination
 * and waypoint, each favorites folder's point count and the user point count, treating missing or
 * unparsable data as empty. SummarizeBackup reads a stored backup the same way by attaching its
 * folder as a drive. CompareBackups checks each backup byte for byte against the card, then asks
 * DescribeDifferences for its texts, which DifferencesLine joins into one line.
 */
#include "backup/card_summary.h"

#include <algorithm>

#include "backup/card_data.h"
#include "backup/card_identity.h"
#include "card/card_paths.h"
#include "card/fav_folders.h"
#include "card/favorites.h"
#include "card/orbis_file.h"
#include "card/route_file.h"
#include "platform/byte_reader.h"
#include "platform/text.h"

namespace backup {
namespace {

constexpr size_t kRouteBlock0Offset = 512;

// Loading a point file never pauses; the store only wants a clock for its changes.
class NoClock : public platform::Clock {
 public:
  // The time is a default LocalTime and Sleep returns at once.
  platform::LocalTime Now() override { return {}; }
  void Sleep(unsigned) override {}
};

RoutePointSummary RoutePoint(const card::AdbImage& image, card::RoutePoint point) {
  RoutePointSummary summary;
  summary.set = card::RouteSetFlag(image, point) != 0;
  summary.name = card::RouteName(image, point);
  summary.x = card::RouteX(image, point);
  summary.y = card::RouteY(image, point);
  return summary;
}

void ReadRoute(platform::FileSystem& files, const std::string& drive, CardSummary* summary) {
  std::optional<std::string> bytes = files.ReadAll(card::RouteFilePath(drive));
  // A route file shorter than a complete one counts as no route: has_route stays false and both
  // points keep their defaults.
  if (!bytes || bytes->size() < card::kAdbCompleteFileSize) return;
  card::AdbImage image;
  // Only block 0 is copied into the image, taken 512 bytes into the file; the image's other blocks
  // stay empty.
  const std::string_view block =
      platform::ByteReader(*bytes).Bytes(kRouteBlock0Offset, card::kAdbBlockSizes[0]);
  image.blocks[0].assign(block.begin(), block.end());
  summary->has_route = true;
  summary->destination = RoutePoint(image, card::RoutePoint::Destination);
  summary->waypoint = RoutePoint(image, card::RoutePoint::Waypoint);
}

void ReadFavorites(platform::FileSystem& files, const std::string& drive, CardSummary* summary) {
  const std::string root = card::FavoritesRoot(drive);
  if (!files.Attributes(root)) return;
  card::CFavFolderOpen folders(files);
  folders.Open(root);
  NoClock clock;
  for (int i = 0; i < folders.GetCount(); ++i) {
    const std::string& name = *folders.GetItem(i);
    // Folder 0, the fixed folder, takes its points from the favorites list file; every other
    // folder has its own point file under the root.
    const std::string path = i == 0 ? card::FavListPath(drive) : card::FavFolderPointFilePath(root, name);
    card::CMapFavorites points(files, clock);
    // What Open returns for the file is stored as the folder's point count.
    summary->favorites.push_back({name, points.Open(path, false, false)});
  }
}

void ReadUserPoints(platform::FileSystem& files, const std::string& drive, CardSummary* summary) {
  std::optional<std::string> bytes = files.ReadAll(card::UserOrbPath(drive));
  card::OrbisPointFile parsed;
  // A missing or unparsable user point file leaves the count at 0.
  if (bytes && card::ParseOrbisPointFile(*bytes, &parsed) == card::OrbisParse::Ok) {
    summary->user_points = static_cast<int>(parsed.records.size());
  }
}

std::u16string Wide(std::string_view ansi) {
  return platform::AnsiToWide(ansi);
}

std::u16string Number(int n) {
  return Wide(std::to_string(n));
}

std::u16string PointText(const RoutePointSummary& point) {
  if (!point.set) return u"なし";
  return point.name.empty() ? u"名前なし" : Wide(point.name);
}

void CompareVersion(const char16_t* what, const std::string& backup, const std::string& card,
                    std::vector<std::u16string>* out) {
  if (backup != card)
    out->push_back(std::u16string(what) + u" " + Wide(backup) + u"（カード " + Wide(card) + u"）");
}

void ComparePoint(const char16_t* what, const RoutePointSummary& backup, const RoutePointSummary& card,
                  std::vector<std::u16string>* out) {
  if (backup == card) return;
  const std::u16string shown = PointText(backup);
  const std::u16string now = PointText(card);
  // Two points can differ only in their coordinates and still show the same text, so the position
  // is named as the difference instead of the same name twice.
  if (shown == now) {
    out->push_back(std::u16string(what) + u" " + shown + u"（カードとは位置が違う）");
  } else {
    out->push_back(std::u16string(what) + u" " + shown + u"（カード " + now + u"）");
  }
}

void CompareFavorites(const std::vector<FavoritesFolderSummary>& backup,
                      const std::vector<FavoritesFolderSummary>& card, std::vector<std::u16string>* out) {
  auto find = [](const std::vector<FavoritesFolderSummary>& list, const std::string& name) {
    for (const FavoritesFolderSummary& folder : list) {
      if (folder.name == name) return &folder;
    }
    return static_cast<const FavoritesFolderSummary*>(nullptr);
  };
  // Folders are matched by name, so a renamed folder shows once as missing from the card and once
  // as lacking in the backup.
  for (const FavoritesFolderSummary& folder : backup) {
    const std::u16string label = u"お気に入り「" + Wide(folder.name) + u"」 " + Number(folder.points) + u"件";
    const FavoritesFolderSummary* now = find(card, folder.name);
    if (now == nullptr) {
      out->push_back(label + u"（カードにない）");
    } else if (now->points != folder.points) {
      out->push_back(label + u"（カード " + Number(now->points) + u"件）");
    }
  }
  for (const FavoritesFolderSummary& folder : card) {
    if (find(backup, folder.name) == nullptr) {
      out->push_back(u"お気に入り「" + Wide(folder.name) + u"」なし（カード " + Number(folder.points) +
                     u"件）");
    }
  }
}

}  // namespace

CardSummary Summarize(platform::FileSystem& files, char drive) {
  CardSummary summary;
  const std::string root(std::string(1, drive) + ":");
  summary.versions = card::ReadCardVersions(files, root);
  ReadRoute(files, root, &summary);
  ReadFavorites(files, root, &summary);
  ReadUserPoints(files, root, &summary);
  return summary;
}

CardSummary SummarizeBackup(const BackupInfo& backup) {
  platform::VolumeTable volumes;
  platform::FileSystem files(volumes);
  // The folder is attached in a volume table of its own, asking for 'E'; 0 means no drive could be
  // given, and an empty summary comes back.
  const char drive = volumes.AttachFolder(backup.folder, 'E');
  if (drive == 0) return CardSummary{};
  return Summarize(files, drive);
}

std::vector<std::u16string> DescribeDifferences(const CardSummary& backup, const CardSummary& card,
                                                bool same_files) {
  std::vector<std::u16string> out;
  // Equal bytes mean no difference at all, whatever the summaries hold.
  if (same_files) return out;
  CompareVersion(u"GPSデータ", backup.versions.gps, card.versions.gps, &out);
  CompareVersion(u"ファームウェア", backup.versions.firm, card.versions.firm, &out);
  CompareVersion(u"ナビソフト", backup.versions.navi, card.versions.navi, &out);
  ComparePoint(u"目的地", backup.destination, card.destination, &out);
  ComparePoint(u"経由地", backup.waypoint, card.waypoint, &out);
  CompareFavorites(backup.favorites, card.favorites, &out);
  if (backup.user_points != card.user_points) {
    out.push_back(u"ユーザーポイント " + Number(backup.user_points) + u"件（カード " +
                  Number(card.user_points) + u"件）");
  }
  // The files differ but nothing the summary shows does, so a generic text keeps the backup from
  // reading as the same as the card.
  if (out.empty()) out.push_back(u"名前や位置などの細部");
  return out;
}

std::vector<BackupComparison> CompareBackups(platform::FileSystem& files, char drive,
                                             const BackupStore& store) {
  std::vector<BackupComparison> list;
  std::optional<CardIdentity> identity = IdentityOfDrive(files.Volumes(), drive);
  if (!identity) return list;
  const CardSummary now = Summarize(files, drive);
  std::string unread;
  // An unreadable card leaves card_data empty, so no backup counts as the same; the summaries are
  // still compared.
  const std::optional<CardData> card_data = ReadCardData(files, drive, &unread);
  for (const BackupInfo& backup : store.List(*identity)) {
    BackupStore::Loaded loaded = store.Load(*identity, backup.name);
    const bool same =
        card_data && loaded.status == StoreStatus::Ok && loaded.data.folders == card_data->folders &&
        loaded.data.files.size() == card_data->files.size() &&
        std::equal(
            loaded.data.files.begin(), loaded.data.files.end(), card_data->files.begin(),
            [](const CardFile& a, const CardFile& b) { return a.path == b.path && a.bytes == b.bytes; });
    // A backup the store cannot load is listed with one "damaged" text rather than dropped.
    if (loaded.status != StoreStatus::Ok) {
      list.push_back({backup, {u"バックアップが壊れています"}});
      continue;
    }
    list.push_back({backup, DescribeDifferences(SummarizeBackup(backup), now, same)});
  }
  return list;
}

std::u16string DifferencesLine(const std::vector<std::u16string>& differences) {
  // No differences reads as "same as the card"; others are joined with the Japanese comma.
  if (differences.empty()) return u"カードと同じ";
  std::u16string line;
  for (const std::u16string& difference : differences) {
    if (!line.empty()) line += u"、";
    line += difference;
  }
  return line;
}

}  // namespace backup
