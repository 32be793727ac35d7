/*
 * Builds and reads per-card backups on the host disk. Create takes the card folder's exclusive
 * lock and clears stale leftovers. It then either reuses the newest backup when its content is the
 * same, or stores new contents as hash-named objects. Next it fills a dot-prefixed staging folder
 * and renames that into place under a timestamp name, and finally prunes old backups. List and
 * Load see only folders that have a readable manifest and a name without a leading dot, so staging
 * folders, the lock and the object store stay out of view.
 */
#include "backup/backup_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backup/content_hash.h"
#include "backup/host_files.h"
#include "backup/manifest.h"
#include "platform/windows_path.h"

namespace backup {
namespace {

constexpr char kObjects[] = ".objects";
constexpr char kLockName[] = ".lock";
constexpr char kIncomplete[] = ".incomplete-";

// A card path as a host path below `folder`; none for what no card could hold.
std::optional<std::string> HostPathOf(const std::string& folder, const std::string& card_path) {
  // The card path is parsed as if it sat on drive A, and only the parsed names are joined with
  // "/". A path that does not parse, or that yields no names, gives no host path at all.
  std::optional<platform::WindowsPath> parsed = platform::ParseWindowsPath("A:\\" + card_path, 0);
  if (!parsed || parsed->names.empty()) return std::nullopt;
  std::string path = folder;
  for (const std::string& name : parsed->names) path += "/" + name;
  return path;
}

std::string TimeText(const platform::LocalTime& t, const char* format) {
  char text[64];
  // snprintf truncates at 64 bytes. The two formats used here, with four-digit years, fit well
  // inside that.
  std::snprintf(text, sizeof text, format, t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// Held for the life of the object: only one program changes a card's backups at a time.
class CardLock {
 public:
  CardLock(const std::string& card_folder, int operation) {
    fd_ = ::open((card_folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock is tied to the open descriptor, so closing it in the destructor releases the lock. If
    // open or flock fails, Held is false and the caller gives up.
    held_ = fd_ >= 0 && flock(fd_, operation) == 0;
  }
  bool Held() const { return held_; }
  ~CardLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  CardLock(const CardLock&) = delete;
  CardLock& operator=(const CardLock&) = delete;

 private:
  int fd_ = -1;
  bool held_ = false;
};

std::optional<Manifest> ReadManifest(const std::string& backup_folder) {
  std::optional<std::string> json = host::ReadFile(backup_folder + "/" + kManifestName);
  if (!json) return std::nullopt;
  return ManifestFromJson(*json);
}

BackupInfo InfoOf(const std::string& card_folder, const std::string& name, const Manifest& manifest) {
  BackupInfo info;
  info.name = name;
  info.created = manifest.created;
  info.folder = card_folder + "/" + name;
  info.file_count = static_cast<int>(manifest.files.size());
  for (const ManifestFile& file : manifest.files) info.bytes += file.size;
  return info;
}

// Every file of the manifest is there with its size: a backup someone has pruned by hand
// does not stand in for a new one.
bool Intact(const std::string& folder, const Manifest& manifest) {
  for (const ManifestFile& file : manifest.files) {
    std::optional<std::string> path = HostPathOf(folder, file.path);
    // Only the sizes are compared here, not the hashes, which keeps the check cheap. It is used
    // only to decide whether the newest backup can be reused.
    if (!path || host::FileSize(*path) != std::optional<uint64_t>(file.size)) return false;
  }
  return true;
}

// Puts each content into the object store once; the object's name is its hash.
bool StoreObjects(const std::string& objects, const CardData& data, const Manifest& manifest,
                  std::string* detail) {
  for (size_t i = 0; i < data.files.size(); ++i) {
    // manifest.files[i] must describe data.files[i]. Create builds the manifest from data.files in
    // the same order, which guarantees this.
    const std::string object = objects + "/" + manifest.files[i].hash;
    if (host::Exists(object)) continue;
    const std::string temporary = objects + "/.tmp-" + manifest.files[i].hash;
    // The content is written under a ".tmp-" name and then renamed. An object under its hash name
    // therefore never holds a partial write, and RemoveUnfinished deletes any ".tmp-" leftovers.
    if (!host::WriteNewFile(temporary, data.files[i].bytes, detail)) return false;
    if (!host::RenameNoReplace(temporary, object, detail)) {
      ::unlink(temporary.c_str());
      if (!host::Exists(object)) return false;  // someone else stored the same content meanwhile
    }
  }
  return host::SyncFolder(objects);
}

bool FillBackupFolder(const std::string& folder, const std::string& objects, const Manifest& manifest,
                      std::string* detail) {
  if (!host::MakeFolders(folder, detail)) return false;
  for (const std::string& card_folder : manifest.folders) {
    std::optional<std::string> path = HostPathOf(folder, card_folder);
    if (!path || !host::MakeFolders(*path, detail)) {
      if (!path) *detail = "a folder name no card can hold";
      return false;
    }
  }
  for (const ManifestFile& file : manifest.files) {
    std::optional<std::string> path = HostPathOf(folder, file.path);
    if (!path) {
      *detail = "a file name no card can hold";
      return false;
    }
    // A file's parent folder is created even when the manifest's folder list lacks it. The folder
    // is everything up to the last "/".
    if (!host::MakeFolders(path->substr(0, path->rfind('/')), detail) ||
        !host::LinkOrCopy(objects + "/" + file.hash, *path, detail)) {
      return false;
    }
  }
  // The manifest is written last. A folder that is readable as a backup therefore has all of its
  // files in place.
  return host::WriteNewFile(folder + "/" + kManifestName, ManifestToJson(manifest), detail);
}

// The backups of a card folder, oldest first, with their manifests.
std::vector<std::pair<std::string, Manifest>> Complete(const std::string& card_folder) {
  std::vector<std::pair<std::string, Manifest>> backups;
  for (const std::string& name : host::SubFolders(card_folder)) {
    // Skipping dot names keeps out ".objects" and the ".incomplete-" staging folders. A folder
    // without a readable manifest is left out as well.
    if (name.empty() || name[0] == '.') continue;
    if (std::optional<Manifest> manifest = ReadManifest(card_folder + "/" + name)) {
      backups.emplace_back(name, std::move(*manifest));
    }
  }
  std::sort(backups.begin(), backups.end(), [](const auto& a, const auto& b) {
    // Within one second, "_2" .. "_99" follow the plain name in the order they were made.
    if (a.second.created != b.second.created) return a.second.created < b.second.created;
    // The created text is zero-padded, so comparing it as a string follows the clock. On a tie,
    // the shorter name comes first: "…_05" sorts before "…_05_2", and "…_05_9" before "…_05_10".
    if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
    return a.first < b.first;
  });
  return backups;
}

// What a run that stopped half way left behind. Only the holder of the card's lock builds a
// backup, so under the lock every unfinished piece is stale.
void RemoveUnfinished(const std::string& card_folder) {
  for (const std::string& name : host::SubFolders(card_folder)) {
    // rfind(prefix, 0) == 0 tests only whether the name starts with the prefix.
    if (name.rfind(kIncomplete, 0) == 0) host::RemoveTree(card_folder + "/" + name);
  }
  const std::string objects = card_folder + "/" + kObjects;
  for (const std::string& name : host::Files(objects)) {
    if (name.rfind(".tmp-", 0) == 0) ::unlink((objects + "/" + name).c_str());
  }
}

// Removes the backups beyond the kept number, oldest first, then the contents no backup
// links to any more.
void Prune(const std::string& card_folder) {
  std::vector<std::pair<std::string, Manifest>> backups = Complete(card_folder);
  const size_t kept = static_cast<size_t>(kBackupsKept);
  if (backups.size() <= kept) return;
  // With 32 backups and 30 kept, i runs 0 and 1, removing the two oldest. The newest 30 remain.
  for (size_t i = 0; i + kept < backups.size(); ++i) host::RemoveTree(card_folder + "/" + backups[i].first);
  const std::string objects = card_folder + "/" + kObjects;
  for (const std::string& name : host::Files(objects)) {
    const std::string object = objects + "/" + name;
    // A link count of 1 means only the store's own entry is left, so no backup refers to that
    // content any more.
    if (host::LinkCount(object) == 1) ::unlink(object.c_str());
  }
}

}  // namespace

std::string BackupStore::DefaultRoot() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::string base;
  // XDG_DATA_HOME counts only when it is an absolute path. If HOME is unset as well, the base
  // becomes "/.local/share".
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/tarnix-manager/backups";
}

std::string BackupStore::CardFolder(const CardIdentity& card) const {
  return root_ + "/" + StoreFolderName(card);
}

CreateResult BackupStore::Create(const CardIdentity& card, const CardData& data,
                                 const platform::LocalTime& now) {
  CreateResult result;
  const std::string card_folder = CardFolder(card);
  const std::string objects = card_folder + "/" + kObjects;
  // The objects folder is made before locking, which also creates the card folder that holds the
  // lock file.
  if (!host::MakeFolders(objects, &result.detail)) {
    result.status = StoreStatus::CannotWrite;
    return result;
  }
  CardLock lock(card_folder, LOCK_EX);
  if (!lock.Held()) {
    result.status = StoreStatus::CannotWrite;
    result.detail = card_folder + "/" + kLockName + ": cannot be locked";
    return result;
  }
  // This runs under the exclusive lock, so no other holder can be building right now. Whatever is
  // left over is therefore stale.
  RemoveUnfinished(card_folder);

  Manifest manifest;
  manifest.created = TimeText(now, "%04d-%02d-%02d %02d:%02d:%02d");
  manifest.card = card;
  manifest.folders = data.folders;
  for (const CardFile& file : data.files) {
    manifest.files.push_back({file.path, file.bytes.size(), ContentHash(file.bytes)});
  }

  std::vector<std::pair<std::string, Manifest>> existing = Complete(card_folder);
  // The newest backup is reused only if its content matches and its files still have their sizes.
  // In that case created stays false.
  if (!existing.empty() && existing.back().second.SameContent(manifest) &&
      Intact(card_folder + "/" + existing.back().first, existing.back().second)) {
    result.backup = InfoOf(card_folder, existing.back().first, existing.back().second);
    return result;
  }

  const std::string name = TimeText(now, "%04d-%02d-%02d_%02d-%02d-%02d");
  const std::string building = card_folder + "/" + kIncomplete + name;
  bool ok = StoreObjects(objects, data, manifest, &result.detail) &&
            FillBackupFolder(building, objects, manifest, &result.detail);
  std::string final_name = name;
  if (ok) {
    ok = false;
    // The first name tried is the plain timestamp, followed by "_2" through "_99". A rename that
    // fails because the target exists moves on to the next suffix, and any other failure stops
    // with that detail.
    for (int n = 1; n < 100 && !ok; ++n) {
      final_name = n == 1 ? name : name + "_" + std::to_string(n);
      std::string detail;
      ok = host::RenameNoReplace(building, card_folder + "/" + final_name, &detail);
      if (!ok && host::Exists(card_folder + "/" + final_name)) continue;
      if (!ok) {
        result.detail = detail;
        break;
      }
    }
    ok = ok && host::SyncFolder(card_folder);
  }
  // Every failure after staging removes the staging folder. When no step left a detail, for
  // example because all 99 names were taken, a generic one is used.
  if (!ok) {
    host::RemoveTree(building);
    if (result.detail.empty()) result.detail = card_folder + ": the backup could not be completed";
    result.status = StoreStatus::CannotWrite;
    return result;
  }
  result.created = true;
  result.backup = InfoOf(card_folder, final_name, manifest);
  // Pruning runs only after the new backup is in place, so the count never falls below what was
  // kept before.
  Prune(card_folder);
  return result;
}

std::vector<BackupInfo> BackupStore::List(const CardIdentity& card) const {
  const std::string card_folder = CardFolder(card);
  std::vector<BackupInfo> list;
  for (const auto& [name, manifest] : Complete(card_folder))
    list.push_back(InfoOf(card_folder, name, manifest));
  // Complete returns the backups oldest first, and reversing gives newest first.
  std::reverse(list.begin(), list.end());
  return list;
}

BackupStore::Loaded BackupStore::Load(const CardIdentity& card, const std::string& name) const {
  Loaded loaded;
  const std::string folder = CardFolder(card) + "/" + name;
  // Rejecting empty names, dot names and names with "/" limits the lookup to backup folders
  // directly inside the card folder.
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || !host::Exists(folder)) {
    loaded.status = StoreStatus::NotFound;
    loaded.detail = name;
    return loaded;
  }
  std::optional<Manifest> manifest = ReadManifest(folder);
  if (!manifest) {
    loaded.status = StoreStatus::Damaged;
    loaded.detail = folder + "/" + kManifestName;
    return loaded;
  }
  // Every folder path is checked before any file is read. A manifest naming an impossible folder
  // marks the whole backup as Damaged.
  for (const std::string& card_folder : manifest->folders) {
    if (!HostPathOf(folder, card_folder)) {
      loaded.status = StoreStatus::Damaged;
      loaded.detail = folder + "/" + kManifestName;
      return loaded;
    }
  }
  loaded.data.folders = manifest->folders;
  for (const ManifestFile& file : manifest->files) {
    std::optional<std::string> path = HostPathOf(folder, file.path);
    std::optional<std::string> bytes = path ? host::ReadFile(*path) : std::nullopt;
    // Each file must match the manifest's size and hash. The first mismatch stops the load and
    // names that file's path.
    if (!bytes || bytes->size() != file.size || ContentHash(*bytes) != file.hash) {
      loaded.status = StoreStatus::Damaged;
      loaded.detail = path ? *path : folder + "/" + kManifestName;
      return loaded;
    }
    loaded.data.files.push_back({file.path, std::move(*bytes)});
  }
  return loaded;
}

}  // namespace backup
