/*
 * Decides before a change whether the card must be backed up first. A failed backup becomes a
 * yes/no question, and the answer decides whether the change goes ahead.
 */
#include "backup/backup_guard.h"

#include "backup/card_data.h"
#include "platform/text.h"

namespace backup {

std::u16string NoBackupQuestion(const BackupResult& result, const std::string& store_root) {
  std::u16string reason;
  // A card that cannot be read reports the card's own detail, converted from ANSI. Every other
  // failure reports the store root instead, converted from UTF-8.
  if (result.status == CardStatus::CannotReadCard) {
    reason = u"カードのファイルを読み込めません:\n" + platform::AnsiToWide(result.detail);
  } else {
    reason = u"バックアップの保存先に書き込めません（空きがないか、書き込みが禁止されています）:\n" +
             platform::Utf8ToWide(store_root);
  }
  return u"変更の前にカードのバックアップを作成できませんでした。\n" + reason +
         u"\n\nバックアップなしでカードを変更しますか？\n「いいえ」を選ぶと、カードは変更されません。";
}

bool BackupBeforeChange::AllowChanges(char drive) {
  const std::optional<uint32_t> navi = files_.Attributes(OnDrive(drive, "Navi"));
  // If "Navi" is missing or is not a folder, the change is allowed and no backup is taken.
  if (!navi || !(*navi & platform::kAttributeDirectory)) return true;
  const BackupResult result = BackupCard(files_, drive, store_, clock_);
  // Ok also covers the case where nothing new was stored because the newest backup already held
  // this exact card. Any other status, NoCard included, leads to the question.
  if (result.status == CardStatus::Ok) return true;
  const platform::MessageAnswer answer = message_box_.Show(
      platform::WideToAnsi(NoBackupQuestion(result, store_.Root())), " ", platform::MessageButtons::YesNo);
  return answer == platform::MessageAnswer::Yes;
}

}  // namespace backup
