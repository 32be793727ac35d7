#include "pages/destination_page.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "card/card_paths.h"
#include "card/route_file.h"
#include "geo/boundary.h"
#include "geo/map_code.h"
#include "log/log.h"
#include "pages/coordinate_fields.h"
#include "pages/map_code_fields.h"
#include "pages/messages.h"
#include "pages/route_points.h"
#include "platform/text.h"
#include "platform/volumes.h"

namespace pages {
namespace {

using card::RoutePoint;

// The blocks that register and delete write back; only block 0 ever changes.
constexpr int kWrittenBlocks[] = {0, 1, 4, 5, 7, 10};

bool IsWrittenBlock(int n) {
  for (int written : kWrittenBlocks) {
    if (written == n) return true;
  }
  return false;
}
constexpr int kPlaceNameLimit = 10;

// Which card the page read: the drive and the volume behind it, so that a card put in at
// the same letter is another card.
struct CardIdentity {
  std::string drive;
  std::string host_root;
  uint32_t serial = 0;
  bool operator==(const CardIdentity&) const = default;
};

// What a register or delete left on the card.
enum class RouteWrite {
  Written,
  WrittenWithError,  // a step after block 0 failed, but block 0 holds the change
  NotWritten,        // block 0 is as it was
  Unsure,            // block 0 is neither, or cannot be read back
};

class DestinationPage {
 public:
  explicit DestinationPage(TFNaviEdit& w) : w_(w) {}

  FixedPointControls Controls(RoutePoint point) const {
    if (point == RoutePoint::Destination) {
      return {{{{w_.edDesNDeg, w_.edDesNMin, w_.edDesNSec}, {w_.edDesEDeg, w_.edDesEMin, w_.edDesESec}}},
              w_.edDesMapCode};
    }
    return {{{{w_.edPassNDeg, w_.edPassNMin, w_.edPassNSec}, {w_.edPassEDeg, w_.edPassEMin, w_.edPassESec}}},
            w_.edPassMapCode};
  }
  ui::Edit& NameEdit(RoutePoint point) const {
    return *(point == RoutePoint::Destination ? w_.edDesName : w_.edPassName);
  }
  FloatPoint& Stored(RoutePoint point) const {
    return point == RoutePoint::Destination ? w_.m_pntDes : w_.m_pntPass;
  }
  FieldFlags Flags() const { return {w_.m_bTextChanged, w_.m_nWarned}; }
  platform::MessageBox& Box() const { return w_.m_Services.message_box; }

  void ReadAdb();
  void Register();
  void Delete(RoutePoint point);
  void NameExit(RoutePoint point);
  void CardChanged();

 private:
  void OpenRouteFile();
  bool WriteRouteBlocks();
  RouteWrite CloseWriteReopen(const std::vector<uint8_t>& block0_before);
  std::optional<std::vector<uint8_t>> ReadBlock0FromCard();
  void ReportFailedWrite(RouteWrite outcome);
  void ShowPoint(RoutePoint point, CLog* trace);
  std::optional<CardIdentity> SelectedCard() const;
  bool CanWrite() const;
  bool PageShown() const { return w_.nbMainMenu->PageIndex() == TFNaviEdit::kDestinationPage; }
  ShownPoint& Shown(RoutePoint point) { return shown_[point == RoutePoint::Destination ? 0 : 1]; }
  ShownPoint OnScreen(RoutePoint point) const {
    return {GetPointTexts(Controls(point)), NameEdit(point).Text()};
  }
  PointChanges ChangesOf(RoutePoint point) {
    const ShownPoint now = OnScreen(point);
    return {now.texts != Shown(point).texts, now.name != Shown(point).name};
  }

  TFNaviEdit& w_;
  // The card the page was filled from; none before the first load and after a load
  // without a card.
  std::optional<CardIdentity> loaded_card_;
  // The handle is open and every block that is written back was read from it, so a write
  // can only put back what this file held.
  bool writable_ = false;
  std::array<ShownPoint, 2> shown_;
};

void DestinationPage::OpenRouteFile() {
  card::AdbOpenResult opened = card::AdbOpen(w_.m_Services.files, w_.m_AdbImage,
                                             card::RouteFilePath(w_.m_szDrive), card::kAdbIdentityName);
  w_.m_hAdb = std::move(opened.file);
}

std::optional<CardIdentity> DestinationPage::SelectedCard() const {
  if (w_.m_nCardFound == 0 || w_.m_szDrive.empty()) return std::nullopt;
  const platform::Volume* volume = w_.m_Services.volumes.Find(w_.m_szDrive[0]);
  if (volume == nullptr) return std::nullopt;
  return CardIdentity{w_.m_szDrive, volume->host_root, volume->serial};
}

// Only the file the page was filled from is ever written, and only while its card is the
// one selected.
bool DestinationPage::CanWrite() const {
  return writable_ && w_.m_hAdb.IsOpen() && loaded_card_ && loaded_card_ == SelectedCard();
}

void DestinationPage::ShowPoint(RoutePoint point, CLog* trace) {
  const card::AdbImage& image = w_.m_AdbImage;
  SetPointTexts(Controls(point), StoredPointTexts(image, point, trace));
}

void DestinationPage::ReadAdb() {
  w_.m_Log.Trace("ReadAdb.....\n");
  w_.lvDes->ClearItems();
  w_.lvPass->ClearItems();
  for (RoutePoint point : {RoutePoint::Destination, RoutePoint::Waypoint}) {
    NameEdit(point).SetText(u"");
    SetPointTexts(Controls(point), PointTexts{});
  }
  w_.edPassMapCode->SetText(u"");
  w_.edDesMapCode->SetText(u"");
  writable_ = false;
  loaded_card_.reset();
  if (w_.m_hAdb.IsOpen()) w_.m_hAdb.Close();

  if (w_.m_nCardFound == 0) {
    SetPointTexts(Controls(RoutePoint::Destination), AbsentPointTexts());
    SetPointTexts(Controls(RoutePoint::Waypoint), AbsentPointTexts());
  } else {
    loaded_card_ = SelectedCard();
    // Nothing of an earlier card may show through a block this card's file did not give.
    card::ClearAdbBlocks(w_.m_AdbImage);
    OpenRouteFile();
    bool written_blocks_read = w_.m_hAdb.IsOpen();
    for (int n = 0; n < card::kAdbBlockCount; ++n) {
      const bool read = card::AdbReadBlock(w_.m_hAdb, w_.m_AdbImage, n);
      if (!read && IsWrittenBlock(n)) written_blocks_read = false;
    }
    writable_ = written_blocks_read;

    for (RoutePoint point : {RoutePoint::Destination, RoutePoint::Waypoint}) {
      Stored(point) = {static_cast<float>(card::RouteX(w_.m_AdbImage, point)),
                       static_cast<float>(card::RouteY(w_.m_AdbImage, point))};
    }
    w_.lvDes->AddItem(u"1");
    w_.edDesName->SetText(StoredPointName(w_.m_AdbImage, RoutePoint::Destination));
    w_.lvPass->AddItem(u"1");
    w_.edPassName->SetText(StoredPointName(w_.m_AdbImage, RoutePoint::Waypoint));
    ShowPoint(RoutePoint::Destination, &w_.m_Log);
    ShowPoint(RoutePoint::Waypoint, nullptr);
  }
  for (RoutePoint point : {RoutePoint::Destination, RoutePoint::Waypoint}) Shown(point) = OnScreen(point);
  // The texts above were set by the program, not typed: leaving a field untouched must
  // not check it.
  w_.m_bTextChanged = 0;
  w_.m_nWarned = 0;
}

bool DestinationPage::WriteRouteBlocks() {
  for (int n : kWrittenBlocks) {
    if (!card::AdbWriteBlock(w_.m_hAdb, w_.m_AdbImage, n, w_.m_Services.clock)) return false;
  }
  return true;
}

// Writes the six blocks, closes the file and opens it again. After a failed write the
// file no longer matches the image, so nothing more is written until the page is
// reloaded; the card is read back to tell what it now holds. Only block 0 changes: the
// other blocks go back with the bytes they were read with.
RouteWrite DestinationPage::CloseWriteReopen(const std::vector<uint8_t>& block0_before) {
  if (!CanWrite()) return RouteWrite::NotWritten;
  const bool written = WriteRouteBlocks();
  w_.m_hAdb.Close();
  RouteWrite outcome = RouteWrite::Written;
  if (!written) {
    const std::optional<std::vector<uint8_t>> on_card = ReadBlock0FromCard();
    outcome = !on_card                                ? RouteWrite::Unsure
              : *on_card == w_.m_AdbImage.blocks[0] ? RouteWrite::WrittenWithError
              : *on_card == block0_before           ? RouteWrite::NotWritten
                                                    : RouteWrite::Unsure;
  }
  OpenRouteFile();
  writable_ = written && w_.m_hAdb.IsOpen();
  return outcome;
}

std::optional<std::vector<uint8_t>> DestinationPage::ReadBlock0FromCard() {
  card::AdbImage scratch;
  card::AdbOpenResult opened = card::AdbOpen(w_.m_Services.files, scratch, card::RouteFilePath(w_.m_szDrive),
                                             card::kAdbIdentityName);
  if (opened.status != card::AdbOpenStatus::Opened || !card::AdbReadBlock(opened.file, scratch, 0))
    return std::nullopt;
  return scratch.blocks[0];
}

// The message after a register or delete whose write failed, saying what the card holds.
void DestinationPage::ReportFailedWrite(RouteWrite outcome) {
  switch (outcome) {
    case RouteWrite::Written:
      return;
    case RouteWrite::WrittenWithError:
      ShowNotice(Box(), kRouteWrittenDespiteError);
      return;
    case RouteWrite::NotWritten:
      ShowNotice(Box(), kRouteNotWritten);
      return;
    case RouteWrite::Unsure:
      ShowNotice(Box(), kRouteWriteUnsure);
      return;
  }
}

void DestinationPage::Register() {
  if (!AskYesNo(Box(), kAskRegister, kRegisterCaption)) return;
  w_.stMessage1->SetCaption(kWriting);
  w_.PanelMessage1->Show();
  w_.m_Form.Repaint();

  const std::optional<ComposedPoint> destination =
      ComposePointTexts(GetPointTexts(Controls(RoutePoint::Destination)), &w_.m_Log);
  const std::optional<ComposedPoint> waypoint =
      ComposePointTexts(GetPointTexts(Controls(RoutePoint::Waypoint)), nullptr);
  if (!destination || !waypoint) {
    w_.PanelMessage1->Hide();
    ShowNotice(Box(), kNotWholeNumber);
    return;
  }
  if (!CanWrite()) {
    w_.PanelMessage1->Hide();
    ShowNotice(Box(), kRouteNotWritten);
    return;
  }

  const PlaceNamer place_name = [this](float x, float y) {
    std::string name;
    w_.m_Boundary.Lookup(x, y, &name, nullptr, kPlaceNameLimit);
    return name;
  };
  const std::pair<RoutePoint, const ComposedPoint*> points[] = {{RoutePoint::Destination, &*destination},
                                                                {RoutePoint::Waypoint, &*waypoint}};
  std::optional<PointToStore> to_store[2];
  for (int i = 0; i < 2; ++i) {
    const auto& [point, composed] = points[i];
    const PointChanges changes = ChangesOf(point);
    to_store[i] = PointToRegister(w_.m_AdbImage, point, Shown(point), changes, *composed, NameEdit(point).Text(),
                                  place_name);
    // A typed position outside the valid area would erase the point: only the delete
    // button removes one.
    if (to_store[i] && changes.position && !to_store[i]->in_area) {
      w_.PanelMessage1->Hide();
      ShowNotice(Box(), kNoCoordinate);
      return;
    }
  }
  const std::vector<uint8_t> block0_before = w_.m_AdbImage.blocks[0];
  for (int i = 0; i < 2; ++i) {
    const RoutePoint point = points[i].first;
    if (!to_store[i]) continue;
    StorePoint(w_.m_AdbImage, point, *to_store[i]);
    if (to_store[i]->in_area) Stored(point) = {static_cast<float>(to_store[i]->x), static_cast<float>(to_store[i]->y)};
  }

  const RouteWrite outcome = CloseWriteReopen(block0_before);
  if (outcome == RouteWrite::Written || outcome == RouteWrite::WrittenWithError)
    for (RoutePoint point : {RoutePoint::Destination, RoutePoint::Waypoint}) Shown(point) = OnScreen(point);
  if (outcome == RouteWrite::Written) {
    w_.stMessage1->SetCaption(kWritingDone);
    w_.m_Form.Repaint();
    w_.m_Services.clock.Sleep(1000);
    w_.PanelMessage1->Hide();
  } else {
    w_.PanelMessage1->Hide();
    ReportFailedWrite(outcome);
  }
}

void DestinationPage::Delete(RoutePoint point) {
  if (!AskYesNo(Box(), kAskDelete, kDeleteCaption)) return;
  if (!CanWrite()) {
    // Nothing could be written: leave the page as it is, so that what it shows is still
    // what the card holds.
    ShowNotice(Box(), kRouteNotWritten);
    return;
  }
  // The delete button takes no focus: a field of the other point may still be in the
  // middle of an edit, whose check must run when it is left.
  const uint8_t text_changed = w_.m_bTextChanged;
  const int warned = w_.m_nWarned;
  const FixedPointControls controls = Controls(point);
  SetPointTexts(controls, AbsentPointTexts());
  controls.map_code->SetText(u"");
  NameEdit(point).SetText(u"");
  w_.m_bTextChanged = text_changed;
  w_.m_nWarned = warned;
  Shown(point) = OnScreen(point);
  Stored(point) = {0, 0};
  const std::vector<uint8_t> block0_before = w_.m_AdbImage.blocks[0];
  ClearPoint(w_.m_AdbImage, point);

  ReportFailedWrite(CloseWriteReopen(block0_before));
}

void DestinationPage::NameExit(RoutePoint point) {
  if (!w_.m_bTextChanged) return;
  ui::Edit& name = NameEdit(point);
  if (name.Text().size() > kTypedNameMaxCharacters && !w_.m_nWarned) {
    ShowNotice(Box(), kNameTooLong);
    name.SetText(StoredPointName(w_.m_AdbImage, point));
    w_.m_nWarned = 1;
  }
  w_.m_bTextChanged = 0;
}

// The selected card changed (a search, a removal, the selector). The file of the card the
// page was filled from is let go; a page on screen is filled again from the card now
// selected, so that nothing of one card is ever written into another's.
void DestinationPage::CardChanged() {
  if (loaded_card_ == SelectedCard()) return;
  if (w_.m_hAdb.IsOpen()) w_.m_hAdb.Close();
  writable_ = false;
  loaded_card_.reset();
  if (!PageShown() || w_.m_nCardFound == 0) return;
  ReadAdb();
  ShowNotice(Box(), kRouteReloaded);
}

}  // namespace

void InstallDestinationPage(TFNaviEdit& w) {
  auto page = std::make_shared<DestinationPage>(w);
  w.m_Hooks.ReadAdb = [page] { page->ReadAdb(); };
  w.TntButton13->OnClick = [page](ui::Control&) { page->Register(); };
  w.m_Hooks.btnDesDeleteClick = [page](ui::Control&) { page->Delete(RoutePoint::Destination); };
  w.m_Hooks.btnPassDeleteClick = [page](ui::Control&) { page->Delete(RoutePoint::Waypoint); };
  w.m_Hooks.CardChanged = [page] { page->CardChanged(); };

  // The lists only carry the edits laid over their row; they draw nothing themselves.
  w.lvDes->OnDrawItem = [](ui::ListView&, int, const ui::Rect&, ui::ItemState, ui::Canvas&) {};
  w.lvPass->OnDrawItem = [](ui::ListView&, int, const ui::Rect&, ui::ItemState, ui::Canvas&) {};

  for (RoutePoint point : {RoutePoint::Destination, RoutePoint::Waypoint}) {
    ui::Edit& name = page->NameEdit(point);
    const FieldFlags flags = page->Flags();
    name.OnChange = [flags](ui::Control&) { MarkTextChanged(flags); };
    name.OnExit = [page, point](ui::Control&) { page->NameExit(point); };
    name.OnKeyPress = [page, point](ui::Control&, char16_t& key) {
      if (key == kKeyEnter) page->NameExit(point);
    };

    const FixedPointControls controls = page->Controls(point);
    InstallFixedCoordinateFields(
        controls,
        [&w, point] {
          const FloatPoint& stored = point == RoutePoint::Destination ? w.m_pntDes : w.m_pntPass;
          return StoredPosition{card::RouteSetFlag(w.m_AdbImage, point) != 0, stored.x, stored.y};
        },
        flags, page->Box());
    InstallMapCodeField(controls, *w.m_MapCode, flags, page->Box());
  }
}

}  // namespace pages
