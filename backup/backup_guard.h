// Backs a card up before the program's first change to it in a run. When no backup can be
// made the user decides: go on without one, or leave the card as it is.
#pragma once

#include <string>

#include "backup/backup_store.h"
#include "backup/card_backup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace backup {

class BackupBeforeChange : public platform::ChangeGuard {
 public:
  BackupBeforeChange(platform::FileSystem& files, BackupStore& store, platform::Clock& clock,
                     platform::MessageBox& message_box)
      : files_(files), store_(store), clock_(clock), message_box_(message_box) {}

  // Volumes without a Navi folder hold nothing of the device's and pass unasked.
  bool AllowChanges(char drive) override;

 private:
  platform::FileSystem& files_;
  BackupStore& store_;
  platform::Clock& clock_;
  platform::MessageBox& message_box_;
};

// The question shown when the backup failed, in UTF-16.
std::u16string NoBackupQuestion(const BackupResult& result, const std::string& store_root);

}  // namespace backup
