// Backing up the card at a drive into the store, and writing a backup back onto it.
#pragma once

#include <string>

#include "backup/backup_store.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace backup {

enum class CardStatus {
  Ok,
  NoCard,          // no volume at the drive
  CannotReadCard,  // a file of the card's user data cannot be read
  CannotWrite,     // the store cannot take the backup
  NotFound,        // restore: no such backup
  Damaged,         // restore: the backup does not match its manifest
  CannotRestore,   // restore: a file or folder of the card cannot be written
};

struct BackupResult {
  CardStatus status = CardStatus::Ok;
  std::string detail;  // the path or reason behind a failure
  BackupInfo backup;
  bool created = false;  // false: the newest backup already held the card as it is
};

BackupResult BackupCard(platform::FileSystem& files, char drive, BackupStore& store, platform::Clock& clock);

// KeepOthers leaves what the card has and the backup has not (a newer favorites folder,
// say); Exact removes it from Navi\User, and the route file or Version.ini when the backup
// lacks them, so the card's user data becomes the backup's exactly.
enum class RestoreMode { KeepOthers, Exact };

struct RestoreResult {
  CardStatus status = CardStatus::Ok;
  std::string detail;
  BackupResult before;  // the backup of the card as it was, taken first
  int files_written = 0;
  int files_removed = 0;  // files and folders
};

// Checks the chosen backup whole, backs the card up as it is (nothing is written when this
// fails), then writes each file that differs with a safe whole-file replace, creating the
// folders the card lacks. A failure part way leaves every file either old or new, and the
// card's former state is in `before`.
RestoreResult RestoreCard(platform::FileSystem& files, char drive, BackupStore& store, platform::Clock& clock,
                          const std::string& backup_name, RestoreMode mode);

}  // namespace backup
