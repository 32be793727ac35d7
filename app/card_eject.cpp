// "カードを取り外す": hands the selected card to the system for safe removal. Every message
// says whether the card can now be pulled or is still in use as it was.
#include "app/main_window.h"
#include "log/log.h"
#include "platform/text.h"

namespace {

constexpr char16_t kEjected[] = u"カードを取り外せます。";
constexpr char16_t kAttachedFolder[] =
    u"このカードはフォルダーとして開かれているため、取り外しの操作はできません。カードはそのまま使えます。";
constexpr char16_t kBusy[] =
    u"ほかのプログラムがカードのファイルを使用中のため、取り外せません。そのプログラムを終了してから、もう一"
    u"度"
    u"お試しください。カードはそのまま使えます。";
constexpr char16_t kNotAuthorized[] =
    u"カードを取り外す権限がないため、取り外せません。カードはそのまま使えます。";
constexpr char16_t kNoService[] =
    u"ディスクを管理するサービス (udisks2) に接続できないため、取り外せません。カードはそのまま使えます。";
constexpr char16_t kNotManaged[] =
    u"このカードはシステムのディスク管理の対象外のため、取り外せません。カードはそのまま使えます。";
constexpr char16_t kOtherMounted[] =
    u"このカードのほかの領域もマウントされているため、取り外せません。カードはそのまま使えます。";
constexpr char16_t kFailed[] = u"カードを取り外せませんでした。カードはそのまま使えます。";

const char16_t* OutcomeMessage(platform::EjectOutcome outcome) {
  switch (outcome) {
    case platform::EjectOutcome::Ejected:
      return kEjected;
    case platform::EjectOutcome::Busy:
      return kBusy;
    case platform::EjectOutcome::NotAuthorized:
      return kNotAuthorized;
    case platform::EjectOutcome::NoService:
      return kNoService;
    case platform::EjectOutcome::NotManaged:
      return kNotManaged;
    case platform::EjectOutcome::OtherMounted:
      return kOtherMounted;
    case platform::EjectOutcome::Failed:
      break;
  }
  return kFailed;
}

}  // namespace

void TFNaviEdit::btnEjectCardClick(ui::Control&) {
  m_Log.Trace("EjectCard.....\n");
  const platform::Volume* volume = m_szDrive.empty() ? nullptr : m_Services.volumes.Find(m_szDrive[0]);
  if (volume == nullptr) {
    ShowNotice(kInsertCardMessage);
    return;
  }
  // A folder attached on the command line is no device the system could take away.
  if (!m_Services.volumes.IsHostVolume(m_szDrive[0])) {
    ShowNotice(kAttachedFolder);
    return;
  }
  // The route file is the one file the window keeps open between pages; the destination
  // page opens it again whenever it is shown.
  m_hAdb.Close();
  const platform::EjectResult result = m_Services.card_ejector.Eject(volume->host_root);
  m_Log.Trace("%s  --------  Eject %d %s\n", m_szDrive.c_str(), static_cast<int>(result.outcome),
              result.detail.c_str());
  ShowNotice(OutcomeMessage(result.outcome));
}
