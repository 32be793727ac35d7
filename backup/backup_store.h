// The store of a card's backups on the host: one folder per card and, inside it, one
// folder per backup named by its local date and time, holding the card's files in the
// card's own layout and a manifest. Each distinct content is kept once in the card's
// ".objects" folder and the backups' files are hard links to it (copies where the host
// cannot link), so a backup of an unchanged card costs almost nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backup/card_data.h"
#include "backup/card_identity.h"
#include "platform/clock.h"

namespace backup {

// Backups kept per card; older ones go once a newer one is complete.
constexpr int kBackupsKept = 30;

enum class StoreStatus {
  Ok,
  CannotWrite,  // the store's folder cannot be created or written (full, read-only, ...)
  NotFound,     // no such backup
  Damaged,      // the backup's manifest or a file does not match what was stored
};

struct BackupInfo {
  std::string name;     // the folder's name: "2026-12-12_16-30-05"
  std::string created;  // "2026-12-12 16:30:05"
  std::string folder;   // host path of the backup's folder
  int file_count = 0;
  uint64_t bytes = 0;
};

struct CreateResult {
  StoreStatus status = StoreStatus::Ok;
  std::string detail;  // what failed, for the message
  BackupInfo backup;   // the new backup, or the newest one when it already held the card
  bool created = false;
};

class BackupStore {
 public:
  explicit BackupStore(std::string root) : root_(std::move(root)) {}

  // $XDG_DATA_HOME/tarnix-manager/backups, or ~/.local/share/tarnix-manager/backups.
  static std::string DefaultRoot();

  const std::string& Root() const { return root_; }
  std::string CardFolder(const CardIdentity& card) const;

  // Stores `data` as a new backup taken at `now`. When the newest backup already holds
  // exactly this data, none is added (created is false): a run of identical backups would
  // otherwise push the older, different ones out. Only once the new backup is complete are
  // the ones beyond kBackupsKept removed, oldest first.
  CreateResult Create(const CardIdentity& card, const CardData& data, const platform::LocalTime& now);

  // The card's complete backups, newest first.
  std::vector<BackupInfo> List(const CardIdentity& card) const;

  // A backup's data, every file checked against the manifest.
  struct Loaded {
    StoreStatus status = StoreStatus::Ok;
    std::string detail;
    CardData data;
  };
  Loaded Load(const CardIdentity& card, const std::string& name) const;

 private:
  std::string root_;
};

}  // namespace backup
