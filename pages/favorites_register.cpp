// The commands of the favorites page that change the card: register, point delete,
// folder delete and folder rename.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "card/card_paths.h"
#include "card/fav_folders.h"
#include "card/favorites.h"
#include "geo/datum.h"
#include "geo/dms.h"
#include "geo/map_units.h"
#include "log/log.h"
#include "pages/coordinate_fields.h"
#include "pages/favorite_fields.h"
#include "pages/favorites_messages.h"
#include "pages/favorites_page.h"
#include "pages/messages.h"
#include "pages/route_points.h"
#include "platform/file_stamp.h"
#include "platform/text.h"

namespace pages {
namespace {

constexpr unsigned kDoneMessageMilliseconds = 1000;
constexpr char kFolderQuestionCaption[] = " ";

// One row as register writes it: its name and its position in Tokyo map units.
struct RowToWrite {
  std::string name;  // code page 932
  int32_t x = 0;
  int32_t y = 0;
};

// A row as register would write it, or the message that refuses it: its degrees and
// minutes must be whole numbers, its position inside the valid area (a row that a field
// check never saw, pasted or left unchecked, can be outside), and its name one that the
// name field would have accepted.
struct ReadResult {
  std::optional<RowToWrite> row;
  std::u16string_view refusal;
};

ReadResult ReadRow(TFNaviEdit& w, int row) {
  const std::optional<ComposedPoint> point =
      ComposePointTexts(GetPointTexts(FavoriteRowControls(w, row)), nullptr);
  if (!point) return {std::nullopt, kNotWholeNumber};
  if (!geo::InValidArea(point->longitude, point->latitude)) return {std::nullopt, kNoCoordinate};
  const std::u16string& name = w.pEdFavListName[row]->Text();
  if (name.size() > kTypedNameMaxCharacters) return {std::nullopt, kNameTooLong};
  if (!FavoriteNameStorable(name)) return {std::nullopt, kFavNameBadCharacter};
  float tokyo_longitude = 0;
  float tokyo_latitude = 0;
  geo::WGS2Bessel(point->longitude, point->latitude, tokyo_longitude, tokyo_latitude);
  return {RowToWrite{platform::WideToAnsi(name), geo::LongitudeToUnits(tokyo_longitude),
                     geo::LatitudeToUnits(tokyo_latitude)},
          {}};
}

std::string PointFileOf(TFNaviEdit& w, int folder) {
  if (folder == 0) return card::FavListPath(w.m_szDrive);
  const std::string* name = w.m_FavFolder->GetItem(folder);
  return name ? card::FavFolderPointFilePath(w.m_szFavPath, *name) : std::string();
}

// What a register left on the card, for the one message after it.
struct RegisterOutcome {
  bool written = false;            // some change reached the card
  bool not_written = false;        // some did not; their points are as they were, where they were
  bool in_both = false;            // a moved point is in its new folder and still in the shown one
  bool changed_elsewhere = false;  // a file was changed by someone else; the register stopped there

  void Note(bool done, bool refused_as_changed) {
    written = written || done;
    not_written = not_written || (!done && !refused_as_changed);
    changed_elsewhere = changed_elsewhere || refused_as_changed;
  }
  // Empty when everything was written.
  std::u16string Message() const {
    std::u16string text;
    if (changed_elsewhere) text = written || in_both ? kFavChangedElsewhereMidway : kFavChangedElsewhere;
    if (not_written && !changed_elsewhere) text = kFavNotAllWritten;
    if (in_both) text += kFavPointInBothFolders;
    return text;
  }
};

enum class MoveResult { Moved, NotMoved, InBoth };

// A point leaves the shown folder only once its new folder holds it; one that then cannot
// leave is taken out of the new folder again, so that it stays in exactly one folder
// unless that fails too.
MoveResult MovePoint(card::CMapFavorites& from, int index, card::CMapFavorites& to, const RowToWrite& row,
                     float fourth) {
  const int added = to.Add(row.name, row.x, row.y, fourth, 0);
  if (added < 0) return MoveResult::NotMoved;
  if (from.Delete(index) == 1) return MoveResult::Moved;
  return to.Delete(added) == 1 ? MoveResult::NotMoved : MoveResult::InBoth;
}

}  // namespace

int FavoritesPage::MoveTarget(int row, int shown) const {
  const int picked = picked_[row];
  return picked >= 0 && picked != shown && picked < w_.lvFav->Count() ? picked : -1;
}

void FavoritesPage::Refill(int folder_row) {
  FavFolderDraw();
  w_.lvFav->SetSelected(folder_row);
  FavListDraw(folder_row);
}

void FavoritesPage::TntButton3Click() {
  w_.m_Log.Trace("fav apply.....\n");
  const int shown = w_.lvFav->Selected();
  if (shown < 0) return;
  platform::MessageBox& box = w_.m_Services.message_box;
  if (!AskYesNo(box, kAskRegister, kRegisterCaption)) return;

  card::CMapFavorites& store = *w_.m_pFav;
  const int rows = std::min(w_.lvFavList->Count(), store.Count());
  // Every row that will be written is read first, so that a row that cannot be written
  // stops the register before anything is written or shown; the edits stay in the fields.
  std::vector<std::optional<RowToWrite>> read(rows);
  for (int p = 0; p < rows; ++p) {
    const bool moves = MoveTarget(p, shown) >= 0;
    if (!moves && !w_.m_nRowChanged[p]) continue;
    // A folder the store cannot rewrite (unreadable, or more points than it holds) would
    // keep a moved point while its new folder gains it.
    if (moves && store.IsReadOnly()) {
      ShowNotice(box, kCannotMove);
      return;
    }
    if (moves && !w_.m_FavFolder->IsReachable(MoveTarget(p, shown))) {
      ShowNotice(box, kFolderUnreachable);
      return;
    }
    const ReadResult result = ReadRow(w_, p);
    if (!result.row) {
      ShowNotice(box, result.refusal);
      return;
    }
    read[p] = result.row;
  }

  // A file changed behind the page is found before anything is written (and again before
  // each write, should it change meanwhile).
  const bool writes_any =
      std::any_of(read.begin(), read.end(), [](const auto& row) { return row.has_value(); });
  if (writes_any && !store.IsReadOnly() && !store.StillAsRead()) {
    ShowNotice(box, kFavChangedElsewhere);
    Refill(shown);
    return;
  }

  w_.PanelMessage2->Show();
  w_.stMessage2->SetCaption(kWriting);
  w_.Form().Repaint();

  RegisterOutcome outcome;
  // Moved points leave the shown folder as they go, so the rows below them move up.
  int removed = 0;
  for (int p = 0; p < rows && !outcome.changed_elsewhere; ++p) {
    const int index = p - removed;
    const card::FavItem* point = store.GetItem(index);
    if (!read[p] || point == nullptr) continue;
    const RowToWrite& row = *read[p];
    const int target = MoveTarget(p, shown);
    if (target >= 0) {
      card::CMapFavorites target_store(w_.m_Services.files, w_.m_Services.clock);
      target_store.Open(PointFileOf(w_, target), true, true);
      if (target_store.Count() >= card::kFavCapacity) {
        w_.PanelMessage2->Hide();
        ShowNotice(box, kCannotMove);
        break;
      }
      const MoveResult moved = MovePoint(store, index, target_store, row, point->fourth);
      if (moved == MoveResult::Moved) ++removed;
      // A point in both folders was written, only not taken out of the shown one.
      outcome.Note(moved != MoveResult::NotMoved,
                   store.ChangedElsewhere() || target_store.ChangedElsewhere());
      outcome.in_both = outcome.in_both || moved == MoveResult::InBoth;
    } else if (w_.m_nRowChanged[p]) {
      outcome.Note(store.Modify(index, row.name, row.x, row.y, point->fourth, 0) == 1,
                   store.ChangedElsewhere());
    }
  }

  if (const std::u16string message = outcome.Message(); !message.empty()) {
    w_.PanelMessage2->Hide();
    ShowNotice(box, message);
  }
  if (w_.PanelMessage2->Visible()) {
    w_.stMessage2->SetCaption(kWritingDone);
    w_.Form().Repaint();
    w_.m_Services.clock.Sleep(kDoneMessageMilliseconds);
    w_.PanelMessage2->Hide();
  }
  Refill(shown);
}

void FavoritesPage::btnFavListDeleteClick(int row) {
  platform::MessageBox& box = w_.m_Services.message_box;
  if (!AskYesNo(box, kAskDelete, kDeleteCaption)) return;
  const int shown = w_.lvFav->Selected();
  if (shown < 0) return;
  card::CMapFavorites& store = *w_.m_pFav;
  if (store.Delete(row) != 1)
    ShowNotice(box, store.ChangedElsewhere() ? kFavChangedElsewhere : kFavPointDeleteFailed);
  Refill(shown);
}

void FavoritesPage::btnFavFolderDeleteClick(ui::Control& button) {
  platform::MessageBox& box = w_.m_Services.message_box;
  const int row = button.Tag();
  if (!w_.m_FavFolder->IsReachable(row)) {
    ShowNotice(box, kFolderUnreachable);
    return;
  }
  if (!AskYesNo(box, kAskDelete, kDeleteCaption)) return;
  const std::string* found = FolderName(row);
  if (row <= 0 || found == nullptr) return;
  const std::string name = *found;
  platform::FileSystem& files = w_.m_Services.files;
  const std::string point_file = card::FavFolderPointFilePath(w_.m_szFavPath, name);
  if (const std::optional<platform::FileStamp>& counted = folder_stamps_[row]) {
    // A file that cannot be read now cannot be checked either: nothing is deleted.
    const std::optional<platform::FileStamp> now = platform::StampNow(files, point_file);
    if (now != counted) {
      ShowNotice(box, now ? kFolderChangedElsewhere : kFavFolderDeleteFailed);
      FavFolderDraw();
      return;
    }
  }
  ParkAllPointRows();
  w_.m_nFavListShown = 0;
  // The row's controls leave with their folder; a hidden delete button would keep the
  // list's drawing from parking them when the row is no longer there.
  ParkFolderRow(row);
  button.Hide();
  platform::FileError error = platform::FileError::None;
  // A folder that holds other files stays, without its point file, and lists with 0 points.
  const bool point_file_gone = files.Delete(point_file, &error) || error == platform::FileError::NotFound;
  files.RemoveFolder(card::FavFolderPath(w_.m_szFavPath, name));
  if (!point_file_gone) ShowNotice(box, kFavFolderDeleteFailed);
  FavFolderDraw();
}

void FavoritesPage::pEdFavFolderNameExit(ui::Edit& field) {
  if (!w_.m_bTextChanged) return;
  platform::MessageBox& box = w_.m_Services.message_box;
  const int row = field.Tag();
  const std::string* found = FolderName(row);
  if (row <= 0 || found == nullptr || !w_.m_FavFolder->IsReachable(row)) {
    w_.m_bTextChanged = 0;
    return;
  }
  const std::string old_name = *found;
  const std::u16string current = platform::AnsiToWide(old_name);
  const std::u16string typed = field.Text();
  auto refuse = [&](std::u16string_view message) {
    ShowNotice(box, message);
    field.SetText(current);
  };

  if (typed.size() <= kTypedNameMaxCharacters) {
    const std::string new_name = platform::WideToAnsi(typed);
    platform::FileSystem& files = w_.m_Services.files;
    const std::string old_folder = card::FavFolderPath(w_.m_szFavPath, old_name);
    const std::string new_folder = card::FavFolderPath(w_.m_szFavPath, new_name);
    if (typed == current) {
      // Nothing to rename.
    } else if (typed.empty()) {
      refuse(kFolderNameEmpty);
    } else if (card::CheckFolderName(typed) == card::FolderNameCheck::Reserved) {
      refuse(kFolderNameReserved);
    } else if (card::CheckFolderName(typed) != card::FolderNameCheck::Allowed) {
      refuse(kFolderNameBadCharacter);
    } else if (files.Attributes(new_folder) && files.Resolve(new_folder) != files.Resolve(old_folder)) {
      refuse(kFolderNameExists);
    } else if (!AskYesNo(box, kAskRenameFolder, kFolderQuestionCaption)) {
      field.SetText(current);
    } else {
      // old\old.txt becomes old\new.txt, then the folder old becomes new; a failed folder
      // rename takes the point file's name back, so its points stay found.
      const std::string old_file = card::FavFolderPointFilePath(w_.m_szFavPath, old_name);
      const std::string moved_file = old_folder + "\\" + new_name + ".txt";
      const bool had_file = files.Attributes(old_file).has_value();
      if (!files.Attributes(old_folder)) {
        // Another window or program removed or renamed it since the list was read.
        ShowNotice(box, kFolderGoneElsewhere);
      } else if (had_file && !files.Rename(old_file, moved_file)) {
        refuse(kFolderRenameFailed);
      } else if (!files.Rename(old_folder, new_folder)) {
        const bool file_back = !had_file || files.Rename(moved_file, old_file);
        refuse(file_back ? kFolderRenameFailed : kFolderRenameHalfDone);
      }
      FavFolderDraw();
      w_.lvFavList->ClearItems();
      FavListDraw(row);
    }
  } else if (!w_.m_nWarned) {
    ShowNotice(box, kNameTooLong);
    field.SetText(current);
    w_.m_nWarned = 1;
  }
  w_.m_bTextChanged = 0;
}

}  // namespace pages
