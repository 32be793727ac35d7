/*
 * Collects the card's user data into a CardData: the route file and Version.ini when they exist,
 * then Navi\User walked depth first, each folder recorded before its contents and each file read
 * whole. The first file or folder that cannot be read stops the walk, and its relative path is
 * passed to the caller's failed_path only then. Both lists are sorted at the end, so two reads of
 * the same card compare equal element by element.
 */
#include "backup/card_data.h"

#include <algorithm>

namespace backup {
namespace {

// A listed file must be read: one whose host name no card path can reach (a character code
// page 932 lacks) fails the backup rather than being left out of it.
bool ReadInto(platform::FileSystem& files, char drive, const std::string& relative, CardData* data,
              std::string* failed_path, bool listed = false) {
  const std::string path = OnDrive(drive, relative);
  const std::optional<uint32_t> attributes = files.Attributes(path);
  // A fixed file that is absent is just left out; an entry taken from a folder listing that has
  // vanished by now is a failure.
  if (!attributes && !listed) return true;  // absent: nothing to keep
  if (!attributes) {
    *failed_path = relative;
    return false;
  }
  // A folder where a file is expected fails rather than being skipped.
  if (*attributes & platform::kAttributeDirectory) {
    *failed_path = relative;
    return false;
  }
  std::optional<std::string> bytes = files.ReadAll(path);
  if (!bytes) {
    *failed_path = relative;
    return false;
  }
  data->files.push_back({relative, std::move(*bytes)});
  return true;
}

bool ReadFolder(platform::FileSystem& files, char drive, const std::string& relative, CardData* data,
                std::string* failed_path) {
  std::optional<std::vector<platform::FolderEntry>> entries = files.List(OnDrive(drive, relative));
  if (!entries) {
    *failed_path = relative;
    return false;
  }
  // Recorded before its entries, so an empty folder still appears in the data.
  data->folders.push_back(relative);
  for (const platform::FolderEntry& entry : *entries) {
    const std::string child = relative + "\\" + entry.name;
    const bool read = entry.is_folder ? ReadFolder(files, drive, child, data, failed_path)
                                      : ReadInto(files, drive, child, data, failed_path, true);
    if (!read) return false;
  }
  return true;
}

}  // namespace

std::string OnDrive(char drive, const std::string& relative) {
  return std::string(1, drive) + ":\\" + relative;
}

std::optional<CardData> ReadCardData(platform::FileSystem& files, char drive, std::string* failed_path) {
  CardData data;
  std::string failed;
  bool ok = ReadInto(files, drive, kRouteFile, &data, &failed) &&
            ReadInto(files, drive, kVersionFile, &data, &failed);
  // A Navi\User that is missing, or is a file rather than a folder, is left out without failing.
  const std::optional<uint32_t> user = files.Attributes(OnDrive(drive, kUserFolder));
  if (ok && user && (*user & platform::kAttributeDirectory)) {
    ok = ReadFolder(files, drive, kUserFolder, &data, &failed);
  }
  if (!ok) {
    if (failed_path != nullptr) *failed_path = failed;
    return std::nullopt;
  }
  std::sort(data.files.begin(), data.files.end(),
            [](const CardFile& a, const CardFile& b) { return a.path < b.path; });
  std::sort(data.folders.begin(), data.folders.end());
  return data;
}

}  // namespace backup
