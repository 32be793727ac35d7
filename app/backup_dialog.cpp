/*
 * Shows the backups kept for the selected card on a panel over the main menu, and restores the one
 * the user picks. Opening the panel records the drive letter and the card's serial. Fill lists one
 * row per backup, with its date, its time and how it differs from the card now. Restore asks for
 * confirmation, checks that the same card is still in that drive, and claims the card before
 * writing. It then reloads the card through the drive selector and refills the list. A removal
 * listener hides the panel when the recorded drive goes away, and it does nothing once the dialog
 * and its alive_ flag are gone.
 */
#include "app/backup_dialog.h"

#include <cstdio>

#include "app/form_parts.h"
#include "backup/card_identity.h"
#include "platform/text.h"

using form_parts::Place;

namespace {

constexpr char16_t kChooseBackup[] = u"復元するバックアップを選んでください。";
constexpr char16_t kRestored[] = u"復元しました。";
constexpr char16_t kNoBackups[] = u"このカードのバックアップはまだありません。";
constexpr char16_t kCardChanged[] =
    u"カードが入れ替わったため、復元しませんでした。カードは変更されていません。";
constexpr char16_t kAskExactRestore[] =
    u"復元しますか？\nバックアップにないお気に入りフォルダとファイルはカードから削除されます。";

// "2026-12-12 16:30:05" as the date and the time columns show it.
std::u16string DateOf(const std::string& created) {
  // Keeps the first ten characters and turns each hyphen into a slash, so "2026-12-12 16:30:05"
  // becomes "2026/12/12".
  std::u16string date = platform::Utf8ToWide(created.substr(0, 10));
  for (char16_t& c : date) {
    if (c == u'-') c = u'/';
  }
  return date;
}

std::u16string TimeOf(const std::string& created) {
  // Everything from position 11 on is the time, so "2026-12-12 16:30:05" gives "16:30:05". The
  // size check returns an empty time for a string of 11 characters or fewer, which keeps substr
  // from starting past the end.
  return created.size() > 11 ? platform::Utf8ToWide(created.substr(11)) : u"";
}

// What the card holds after a failed restore, for the notice.
std::u16string FailureNotice(const backup::RestoreResult& result) {
  using backup::CardStatus;
  // CannotWrite and CannotReadCard mean the card could not be backed up before the restore.
  // NotFound and Damaged mean the chosen backup is unusable. CannotRestore means some files were
  // written, so its notice adds the error detail and the name of the backup taken before the
  // restore. Any other status is reported as a missing card.
  switch (result.status) {
    case CardStatus::CannotWrite:
    case CardStatus::CannotReadCard:
      return u"復元の前にカードのバックアップを作成できなかったため、復元しませんでした。\n"
             u"カードは変更されていません。";
    case CardStatus::NotFound:
    case CardStatus::Damaged:
      return u"バックアップが壊れているため、復元しませんでした。\nカードは変更されていません。";
    case CardStatus::CannotRestore:
      return u"復元の途中でカードに書き込めませんでした:\n" + platform::AnsiToWide(result.detail) +
             u"\n書き込めたファイルだけが復元されています。復元前のカードはバックアップ " +
             platform::Utf8ToWide(result.before.backup.name) + u" に保存されています。";
    default:
      return u"カードが見つからないため、復元しませんでした。";
  }
}

}  // namespace

BackupDialog::BackupDialog(TFNaviEdit& window, backup::BackupStore& store) : w_(window), store_(store) {
  ui::Form& form = w_.m_Form;
  pnlBackup = Place<ui::Panel>(form, "pnlBackup", w_.pgDefault, 40, 86, 718, 374);
  pnlBackup->SetColor(ui::kWhite);
  lblBackupCard = form_parts::TextLabel(form, "lblBackupCard", pnlBackup, 12, 10, 690, u"",
                                        form_parts::kLargeFontHeight, true);
  lvBackup = form_parts::ReportList(form, "lvBackup", pnlBackup, 12, 36, 694, 286,
                                    {{u"日付", 90}, {u"時刻", 70}, {u"現在のカードとの違い", 1200}});
  // Turns off the owner drawing that ReportList switches on, and turns on row selection so that a
  // click picks a whole backup.
  lvBackup->SetOwnerDraw(false);
  lvBackup->SetRowSelect(true);
  stBackupNone = Place<ui::StaticText>(form, "stBackupNone", pnlBackup, 24, 80, 400, 20, kNoBackups);
  btnBackupRestore = Place<ui::Button>(form, "btnBackupRestore", pnlBackup, 12, 336, 110, 25, u"復元");
  btnBackupExact = Place<ui::Button>(form, "btnBackupExact", pnlBackup, 132, 336, 110, 25, u"完全復元");
  btnBackupClose = Place<ui::Button>(form, "btnBackupClose", pnlBackup, 596, 336, 110, 25, u"閉じる");
  pnlBackup->Hide();

  // Takes over the click of the main menu's backup button.
  w_.btnBackup->OnClick = [this](ui::Control& sender) { btnBackupClick(sender); };
  btnBackupRestore->OnClick = [this](ui::Control& sender) { btnBackupRestoreClick(sender); };
  btnBackupExact->OnClick = [this](ui::Control& sender) { btnBackupExactClick(sender); };
  btnBackupClose->OnClick = [this](ui::Control& sender) { btnBackupCloseClick(sender); };

  // The list belongs to the card it was opened for; it closes when that card goes away.
  std::weak_ptr<bool> alive = alive_;
  // The listener holds alive_ only weakly, so it stops acting once the dialog is destroyed. It
  // compares only against the letter recorded when the panel was opened.
  w_.m_Services.volumes.OnRemoval([this, alive](char letter) {
    if (!alive.expired() && letter == drive_) pnlBackup->Hide();
  });
}

void BackupDialog::btnBackupClick(ui::Control&) {
  if (w_.m_nCardFound == 0 || w_.m_szDrive.empty()) {
    w_.ShowNotice(kInsertCardMessage);
    return;
  }
  drive_ = w_.m_szDrive[0];
  // The serial is kept so that Restore can tell a different card that was inserted under the same
  // letter.
  const std::optional<backup::CardIdentity> identity = backup::IdentityOfDrive(w_.m_Services.volumes, drive_);
  if (!identity) {
    w_.ShowNotice(kInsertCardMessage);
    return;
  }
  serial_ = identity->serial;
  lblBackupCard->SetCaption(u"バックアップ  " + platform::AnsiToWide(w_.m_szDrive) + u"  " +
                            platform::Utf8ToWide(backup::StoreFolderName(*identity)));
  // The list is filled before the panel is shown, so the panel never appears with stale rows.
  Fill();
  pnlBackup->Show();
}

void BackupDialog::Fill() {
  // The destination page keeps the route file open; it reopens it when shown again.
  w_.m_hAdb.Close();
  // Each comparison's index in shown_ is its row in lvBackup, and Restore relies on this when it
  // reads the selection.
  shown_ = backup::CompareBackups(w_.m_Services.files, drive_, store_);
  lvBackup->BeginUpdate();
  lvBackup->ClearItems();
  for (const backup::BackupComparison& item : shown_) {
    const int row = lvBackup->AddItem(DateOf(item.backup.created));
    lvBackup->AddSubItem(row, TimeOf(item.backup.created));
    lvBackup->AddSubItem(row, backup::DifferencesLine(item.differences));
  }
  // Selects the newest row when there are any. With no backups, stBackupNone is shown over the
  // empty list instead.
  if (!shown_.empty()) lvBackup->SetSelected(0);
  lvBackup->EndUpdate();
  stBackupNone->SetVisible(shown_.empty());
}

// True only if the recorded drive still gives an identity with the same serial and the window
// still has that letter selected. A card swapped into the same slot has a different serial and
// gives false.
bool BackupDialog::SameCardAsShown() const {
  const std::optional<backup::CardIdentity> identity = backup::IdentityOfDrive(w_.m_Services.volumes, drive_);
  return identity && identity->serial == serial_ && !w_.m_szDrive.empty() && w_.m_szDrive[0] == drive_;
}

void BackupDialog::Restore(backup::RestoreMode mode) {
  const int row = lvBackup->Selected();
  if (row < 0 || row >= static_cast<int>(shown_.size())) {
    w_.ShowNotice(kChooseBackup);
    return;
  }
  // An exact restore asks the longer question, which warns that items missing from the backup are
  // deleted.
  const std::u16string question = mode == backup::RestoreMode::Exact ? kAskExactRestore : kAskRestore;
  if (w_.ShowMessage(question, kRestoreCaption, platform::MessageButtons::YesNo) ==
      platform::MessageAnswer::No) {
    return;
  }
  // This check comes after the answer, so a card swapped while the question was open is still
  // caught.
  if (!SameCardAsShown()) {
    w_.ShowNotice(kCardChanged);
    return;
  }
  // A restore writes the card like any page: never while another window edits it.
  if (!w_.ClaimCard()) {
    w_.ShowNotice(kCardInUseMessage);
    return;
  }
  w_.m_hAdb.Close();
  // The selected row indexes shown_, and the row was checked against its size above.
  const backup::RestoreResult result =
      backup::RestoreCard(w_.m_Services.files, drive_, store_, w_.m_Services.clock,
                          shown_[static_cast<size_t>(row)].backup.name, mode);
  // Whatever was written, the window shows the card as it now is.
  w_.ComboBoxDriveExit(*w_.ComboBoxDrive);
  Fill();
  // Only CardStatus::Ok counts as success, and every other status goes through FailureNotice.
  w_.ShowNotice(result.status == backup::CardStatus::Ok ? std::u16string(kRestored) : FailureNotice(result));
}

void BackupDialog::btnBackupRestoreClick(ui::Control&) {
  // Restores the backup's files and leaves the other items on the card in place.
  Restore(backup::RestoreMode::KeepOthers);
}

void BackupDialog::btnBackupExactClick(ui::Control&) {
  // Restores the backup exactly, so favorites that the backup lacks are removed.
  Restore(backup::RestoreMode::Exact);
}

void BackupDialog::btnBackupCloseClick(ui::Control&) {
  pnlBackup->Hide();
}
