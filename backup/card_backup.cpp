/*
 * Reads a card into a backup and writes a chosen backup back onto the card. Both first look up the
 * card's identity from the drive's volume. A restore loads and verifies the backup before anything
 * else, then backs up the card as it stands and aborts if that fails. After that it writes only
 * the files whose bytes differ, and in Exact mode it then removes what the backup lacks.
 */
#include "backup/card_backup.h"

#include <algorithm>
#include <set>

#include "backup/card_data.h"
#include "backup/card_identity.h"

namespace backup {
namespace {

constexpr char kNaviFolder[] = "Navi";

CardStatus FromStore(StoreStatus status) {
  switch (status) {
    case StoreStatus::Ok:
      return CardStatus::Ok;
    case StoreStatus::CannotWrite:
      return CardStatus::CannotWrite;
    case StoreStatus::NotFound:
      return CardStatus::NotFound;
    case StoreStatus::Damaged:
      return CardStatus::Damaged;
  }
  // Reached only for a value outside the listed enumerators, which is then reported as
  // CannotWrite.
  return CardStatus::CannotWrite;
}

bool EnsureFolder(platform::FileSystem& files, char drive, const std::string& relative) {
  const std::string path = OnDrive(drive, relative);
  const std::optional<uint32_t> attributes = files.Attributes(path);
  // An existing path passes only if it is a folder. A file with that name makes the step fail
  // rather than being replaced.
  if (attributes) return (*attributes & platform::kAttributeDirectory) != 0;
  return files.CreateFolder(path);
}

// Removes what the card holds below Navi\User, and the two single files, that `wanted`
// lacks; folders deepest first.
bool RemoveOthers(platform::FileSystem& files, char drive, const CardData& card, const CardData& wanted,
                  RestoreResult* result) {
  std::set<std::string> wanted_files;
  for (const CardFile& file : wanted.files) wanted_files.insert(file.path);
  for (const CardFile& file : card.files) {
    if (wanted_files.count(file.path) != 0) continue;
    if (!files.Delete(OnDrive(drive, file.path))) {
      result->detail = file.path;
      return false;
    }
    ++result->files_removed;
  }
  std::vector<std::string> folders = card.folders;
  // Sorting in reverse puts each child after its parent's position from the end, so "Navi\User\A"
  // is removed before "Navi\User". Files go first, so each folder is empty by the time it is
  // removed.
  std::sort(folders.rbegin(), folders.rend());
  for (const std::string& folder : folders) {
    // binary_search requires wanted.folders to be in ascending order.
    if (std::binary_search(wanted.folders.begin(), wanted.folders.end(), folder)) continue;
    if (!files.RemoveFolder(OnDrive(drive, folder))) {
      result->detail = folder;
      return false;
    }
    ++result->files_removed;
  }
  return true;
}

}  // namespace

BackupResult BackupCard(platform::FileSystem& files, char drive, BackupStore& store, platform::Clock& clock) {
  BackupResult result;
  std::optional<CardIdentity> identity = IdentityOfDrive(files.Volumes(), drive);
  if (!identity) {
    result.status = CardStatus::NoCard;
    return result;
  }
  std::optional<CardData> data = ReadCardData(files, drive, &result.detail);
  if (!data) {
    result.status = CardStatus::CannotReadCard;
    return result;
  }
  CreateResult created = store.Create(*identity, *data, clock.Now());
  result.status = FromStore(created.status);
  result.detail = created.detail;
  result.backup = created.backup;
  result.created = created.created;
  return result;
}

RestoreResult RestoreCard(platform::FileSystem& files, char drive, BackupStore& store, platform::Clock& clock,
                          const std::string& backup_name, RestoreMode mode) {
  RestoreResult result;
  std::optional<CardIdentity> identity = IdentityOfDrive(files.Volumes(), drive);
  if (!identity) {
    result.status = CardStatus::NoCard;
    return result;
  }
  // A missing or damaged backup stops the restore before the card is touched or backed up.
  BackupStore::Loaded loaded = store.Load(*identity, backup_name);
  if (loaded.status != StoreStatus::Ok) {
    result.status = FromStore(loaded.status);
    result.detail = loaded.detail;
    return result;
  }
  // The current card is backed up before any write, so the restore itself can be undone. If that
  // backup fails, nothing is written.
  result.before = BackupCard(files, drive, store, clock);
  if (result.before.status != CardStatus::Ok) {
    result.status = result.before.status;
    result.detail = result.before.detail;
    return result;
  }
  // The card as it was just backed up; only what differs is written.
  std::string unread;
  std::optional<CardData> card = ReadCardData(files, drive, &unread);
  if (!card) {
    result.status = CardStatus::CannotReadCard;
    result.detail = unread;
    return result;
  }

  // The status stays CannotRestore until every step has succeeded. The first step that fails sets
  // detail to the path involved and stops the rest.
  result.status = CardStatus::CannotRestore;
  bool ok = EnsureFolder(files, drive, kNaviFolder);
  if (!ok) result.detail = kNaviFolder;
  for (size_t i = 0; ok && i < loaded.data.folders.size(); ++i) {
    ok = EnsureFolder(files, drive, loaded.data.folders[i]);
    if (!ok) result.detail = loaded.data.folders[i];
  }
  for (size_t i = 0; ok && i < loaded.data.files.size(); ++i) {
    const CardFile& file = loaded.data.files[i];
    auto same = std::find_if(card->files.begin(), card->files.end(),
                             [&](const CardFile& present) { return present.path == file.path; });
    // A file is skipped only if the card has the same path with byte-identical contents. Otherwise
    // the whole file is rewritten.
    if (same != card->files.end() && same->bytes == file.bytes) continue;
    ok = files.ReplaceWhole(OnDrive(drive, file.path), file.bytes);
    if (!ok) {
      result.detail = file.path;
    } else {
      ++result.files_written;
    }
  }
  if (ok && mode == RestoreMode::Exact) ok = RemoveOthers(files, drive, *card, loaded.data, &result);
  if (ok) result.status = CardStatus::Ok;
  return result;
}

}  // namespace backup
