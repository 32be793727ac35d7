// The backups of the selected card, over the main menu: newest first with their date, time
// and how each differs from the card now, and the restore of the chosen one. Built of the
// window's own controls, so the window and the headless driver show the same thing.
#pragma once

#include <memory>
#include <vector>

#include "app/main_window.h"
#include "backup/backup_store.h"
#include "backup/card_backup.h"
#include "backup/card_summary.h"

inline constexpr char16_t kAskRestore[] = u"復元しますか？";
inline constexpr char16_t kRestoreCaption[] = u" ";

class BackupDialog {
 public:
  // Builds the hidden panel on the main menu and takes over btnBackup's click. Create it
  // before the window is bound to its widgets.
  BackupDialog(TFNaviEdit& window, backup::BackupStore& store);

  void btnBackupClick(ui::Control& sender);
  void btnBackupRestoreClick(ui::Control& sender);
  void btnBackupExactClick(ui::Control& sender);
  void btnBackupCloseClick(ui::Control& sender);

  ui::Panel* pnlBackup = nullptr;
  ui::Label* lblBackupCard = nullptr;
  ui::ListView* lvBackup = nullptr;
  ui::StaticText* stBackupNone = nullptr;
  ui::Button* btnBackupRestore = nullptr;  // "復元"
  ui::Button* btnBackupExact = nullptr;    // "完全復元": also removes what the backup lacks
  ui::Button* btnBackupClose = nullptr;    // "閉じる"

 private:
  void Fill();
  void Restore(backup::RestoreMode mode);
  bool SameCardAsShown() const;

  TFNaviEdit& w_;
  backup::BackupStore& store_;
  char drive_ = 0;
  uint32_t serial_ = 0;
  std::vector<backup::BackupComparison> shown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the removal listener holds it weakly
};
