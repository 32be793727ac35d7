/*
 * Fills and lays out the favorites page's two lists: the folder list lvFav, read through
 * m_FavFolder, and the point list lvFavList, read from the selected folder's point file through
 * m_pFav. Each filled row gets real edit controls laid over it. The lists' owner-draw handlers
 * move those controls onto the rectangle of the row being painted and park the ones scrolled out
 * of view. Selecting a folder, by clicking it or by entering one of its row controls, refills the
 * point list. Every handler holds a shared pointer to the page, and that is what keeps the page
 * alive.
 */
#include "pages/favorites_page.h"

#include <algorithm>
#include <string>

#include "app/main_window.h"
#include "card/card_paths.h"
#include "geo/dms.h"
#include "log/log.h"
#include "pages/favorite_fields.h"
#include "pages/favorites_messages.h"
#include "pages/messages.h"
#include "pages/number_text.h"
#include "pages/point_texts.h"
#include "platform/text.h"

namespace pages {
namespace {

// Left edge for controls taken out of view. A parked control stays Visible, so the draw handlers
// can still tell a filled row from an unused one and bring it back by position alone.
constexpr int kParked = -1000;
constexpr int kRowHeight = 18;
constexpr int kButtonHeight = 17;
// Rows each list shows at once: 5 folders and 9 points. The draw handlers park the controls of
// rows outside this window.
constexpr int kFolderRowsInView = 5;
constexpr int kPointRowsInView = 9;

std::u16string Decimal(int value) {
  return platform::Utf8ToWide(std::to_string(value));
}

void Park(ui::Control* control) {
  // Null and invisible controls are skipped. A visible one only moves left and keeps its
  // visibility, so bringing it back needs only a new position.
  if (control != nullptr && control->Visible()) control->SetLeft(kParked);
}

void PlaceAt(ui::Control* control, int left, int top, int width) {
  // Keeps the control's own height and changes only position and width.
  control->SetBounds(left, top, width, control->Height());
}

// The row whose top edge is the control's, among the rows in view.
int RowAtTop(const ui::ListView& list, const ui::Control& control, int rows_in_view) {
  const int top = list.TopIndex();
  const int end = std::min(top + rows_in_view, list.Count());
  for (int row = top; row < end; ++row) {
    // Matches only the top coordinate. Gives -1 when no row in view has the control's top, and
    // callers then leave the selection as it was.
    if (list.ItemRect(row).top == control.Top()) return row;
  }
  return -1;
}

void PaintRowText(ui::Canvas& canvas, const ui::Rect& rect, ui::ItemState state, int first_width,
                  const ui::ListItem* item, int sub_item_x, size_t sub_item) {
  // The whole row is filled in the selection colours before any text, so a row without an item is
  // still cleared.
  canvas.SetBrushColor(state.selected ? ui::kHighlight : ui::kWhite);
  canvas.SetFontColor(state.selected ? ui::kHighlightText : ui::kWindowText);
  canvas.FillRect(rect);
  if (item == nullptr) return;
  // The caption is clipped to the first column's width and inset 8 by 2 pixels.
  canvas.TextRect({rect.left, rect.top, rect.left + first_width, rect.top + kRowHeight}, rect.left + 8,
                  rect.top + 2, item->caption);
  // sub_item picks what is drawn at sub_item_x. The point list passes 0, the point name. The
  // folder list passes 1, the point count that follows the name. A row lacking that sub-item gets
  // only its caption.
  if (item->sub_items.size() > sub_item) canvas.TextOut(sub_item_x, rect.top + 2, item->sub_items[sub_item]);
}

}  // namespace

void InstallFavoritesPage(TFNaviEdit& window) {
  // shared_from_this needs the page owned by a shared_ptr before Install. After Install, the
  // copies captured in the handlers keep the page alive once this local pointer goes.
  auto page = std::make_shared<FavoritesPage>(window);
  page->Install();
}

void FavoritesPage::Install() {
  std::shared_ptr<FavoritesPage> self = shared_from_this();
  w_.m_Hooks.FavFolderDraw = [self] { self->FavFolderDraw(); };
  w_.lvFav->OnClick = [self](ui::Control&) { self->lvFavClick(); };
  w_.lvFav->OnDrawItem = [self](ui::ListView& l, int i, const ui::Rect& r, ui::ItemState s, ui::Canvas& c) {
    self->lvFavDrawItem(l, i, r, s, c);
  };
  // lvFavCustomDraw: the rows are drawn in size 10.
  w_.lvFav->OnCustomDraw = [](ui::ListView&, ui::Canvas& canvas) { canvas.SetFontSize(10); };
  w_.lvFavList->OnDrawItem = [self](ui::ListView& l, int i, const ui::Rect& r, ui::ItemState s,
                                    ui::Canvas& c) { self->lvFavListDrawItem(l, i, r, s, c); };
  // The two labels lie over folder row 0, so clicking them selects that row as entering a folder
  // name field would.
  w_.stFileName->OnClick = [self](ui::Control& s) { self->SelectFolderRowOf(s); };
  w_.stDontDelete->OnClick = [self](ui::Control& s) { self->SelectFolderRowOf(s); };
  w_.TntButton3->OnClick = [self](ui::Control&) { self->TntButton3Click(); };
}

const std::string* FavoritesPage::FolderName(int row) const {
  return w_.m_FavFolder->GetItem(row);
}

void FavoritesPage::ParkPointRow(int row) {
  ui::Control* controls[] = {
      w_.pEdFavListName[row], w_.pEdNDeg[row], w_.pEdNMin[row],  w_.pEdNSec[row],   w_.pEdEDeg[row],
      w_.pEdEMin[row],        w_.pEdESec[row], w_.pMapCode[row], w_.pCbFolder[row], w_.btnFavListDelete[row]};
  // Park skips null and hidden controls, so this works for any row, filled or not.
  for (ui::Control* c : controls) Park(c);
}

void FavoritesPage::ParkAllPointRows() {
  // Covers all kInPlaceRows rows, because which rows are filled is not tracked here.
  for (int row = 0; row < kInPlaceRows; ++row) ParkPointRow(row);
}

void FavoritesPage::ParkFolderRow(int row) {
  Park(w_.pEdFavFolderName[row]);
  Park(w_.btnFavFolderDelete[row]);
}

void FavoritesPage::InstallFolderRow(int row) {
  // The delete button identifies the row's controls. When the window makes them again the stored
  // pointer no longer matches, and the handlers are set afresh. Otherwise nothing is redone.
  if (folder_row_installed_[row] == w_.btnFavFolderDelete[row]) return;
  folder_row_installed_[row] = w_.btnFavFolderDelete[row];
  std::shared_ptr<FavoritesPage> self = shared_from_this();
  ui::Edit& name = *w_.pEdFavFolderName[row];
  TFNaviEdit* w = &w_;
  name.OnEnter = [self](ui::Control& s) { self->SelectFolderRowOf(s); };
  // name is captured by reference. The handler lives on that Edit, so the reference lasts as long
  // as the handler does.
  name.OnExit = [self, &name](ui::Control&) { self->pEdFavFolderNameExit(name); };
  name.OnChange = [w](ui::Control&) {
    // Marks an edit for pEdFavFolderNameExit, which renames only when this flag is set. It also
    // clears the warning flag, so an over-long name is warned about again.
    w->m_bTextChanged = 1;
    w->m_nWarned = 0;
  };
  // pEdFavFolderNameKeyPass: Enter renames as leaving the field does.
  name.OnKeyPress = [self, &name](ui::Control&, char16_t& key) {
    if (key == u'\r') self->pEdFavFolderNameExit(name);
  };
  w_.btnFavFolderDelete[row]->OnClick = [self](ui::Control& s) { self->btnFavFolderDeleteClick(s); };
}

void FavoritesPage::InstallPointRow(int row) {
  if (point_row_installed_[row] == w_.btnFavListDelete[row]) return;
  point_row_installed_[row] = w_.btnFavListDelete[row];
  std::shared_ptr<FavoritesPage> self = shared_from_this();
  InstallFavoriteRowFields(w_, row);
  ui::Control* controls[] = {w_.pEdFavListName[row], w_.pEdNDeg[row],  w_.pEdNMin[row],
                             w_.pEdNSec[row],        w_.pEdEDeg[row],  w_.pEdEMin[row],
                             w_.pEdESec[row],        w_.pMapCode[row], w_.pCbFolder[row]};
  // Entering any field of the row selects its list row.
  for (ui::Control* c : controls) c->OnEnter = [self](ui::Control& s) { self->pEdFavListNameEnter(s); };
  TFNaviEdit* w = &w_;
  ui::ComboBox& target = *w_.pCbFolder[row];
  // Any text change forgets the pick, so typed or pasted text never names a move target. Only
  // OnSelect records one, from ItemIndex.
  target.OnChange = [self, row](ui::Control&) { self->picked_[row] = -1; };
  target.OnSelect = [self, w, row, &target](ui::Control& s) {
    self->picked_[row] = target.ItemIndex();
    w->pCbFolderSelect(s);
  };
  // The button's Tag holds its row, set by FavListDraw.
  w_.btnFavListDelete[row]->OnClick = [self](ui::Control& s) { self->btnFavListDeleteClick(s.Tag()); };
}

void FavoritesPage::FavFolderDraw() {
  w_.m_Log.Trace("FavFolderDraw.....\n");
  // Reopens the folder list on each fill, so the list reflects what is on the card now.
  w_.m_FavFolder->Open(w_.m_szFavPath);
  w_.lvFav->ClearItems();
  w_.lvFavList->ClearItems();
  // The point rows of the emptied list are not drawn any more, so they leave the view here.
  ParkAllPointRows();
  w_.m_nFavListShown = 0;

  ui::ListView& list = *w_.lvFav;
  // Only kInPlaceRows folders are listed, since each listed folder needs its own editor and
  // button.
  const int count = std::min(w_.m_FavFolder->GetCount(), kInPlaceRows);
  for (int i = 0; i < count; ++i) {
    const std::string& name = *FolderName(i);
    const bool reachable = w_.m_FavFolder->IsReachable(i);
    const std::u16string wide_name =
        w_.m_FavFolder->ShownName(i) + (reachable ? u"" : kFolderUnreachableMark);
    // The caption is the 1-based folder number, and FavListDraw reads it back: "3" means folder
    // row 2.
    const int item = list.AddItem(Decimal(i + 1));
    list.AddSubItem(item, wide_name);
    if (reachable) {
      // Row 0 is the list at the drive's fixed path, and the others are point files inside their
      // folders. m_pFav is left open on the last reachable folder read here, which is why
      // FavListDraw opens its folder again.
      const std::string path =
          i == 0 ? card::FavListPath(w_.m_szDrive) : card::FavFolderPointFilePath(w_.m_szFavPath, name);
      w_.m_pFav->Open(path, true, true);
      // The stamp lets a folder delete refuse when the point file changed after it was counted.
      folder_stamps_[i] = w_.m_pFav->ReadStamp();
      list.AddSubItem(item, Decimal(w_.m_pFav->Count()));
    } else {
      list.AddSubItem(item, u"-");
    }
    // Row 0 cannot be renamed or deleted. It gets no editor or button, only an empty sub-item in
    // the delete column, and stFileName and stDontDelete are shown over it instead.
    if (i == 0) {
      list.AddSubItem(item, u"");
      continue;
    }
    const int y = list.ItemRect(i).top;
    ui::Edit& field = *w_.pEdFavFolderName[i];
    // Placed at the row's current position; lvFavDrawItem follows later scrolling.
    field.SetBounds(list.ColumnLeft(1), y, list.ColumnWidth(1), kRowHeight);
    field.Show();
    // The Tag holds the row, which the rename and delete handlers read.
    field.SetTag(i);
    field.SetText(wide_name);
    field.SetReadOnly(!reachable);
    InstallFolderRow(i);
    ui::SpeedButton& button = *w_.btnFavFolderDelete[i];
    button.SetCursor(ui::Cursor::HandPoint);
    button.SetBounds(list.ColumnLeft(3), y, list.ColumnWidth(3), kButtonHeight);
    button.Show();
    button.SetTag(i);
    button.SetFontSize(10);
    button.SetCaption(reachable ? u"削除" : u"削除不可");
  }
  // Only the labels' sizes are set here; lvFavDrawItem positions them.
  w_.stFileName->SetBounds(w_.stFileName->Left(), w_.stFileName->Top(), list.ColumnWidth(1), kRowHeight);
  w_.stDontDelete->SetBounds(w_.stDontDelete->Left(), w_.stDontDelete->Top(), list.ColumnWidth(3) - 4,
                             kRowHeight);
  w_.stFileName->Show();
  w_.stDontDelete->Show();
}

void FavoritesPage::FavListDraw(int item) {
  w_.m_Log.Trace("FavListDraw.....\n");
  ui::ListView& list = *w_.lvFavList;
  list.ClearItems();
  // Flags are cleared before the fill and again after it, because filling the fields fires their
  // change handlers.
  w_.m_nRowChanged.fill(0);
  const ui::ListItem* folder_item = w_.lvFav->Item(item);
  if (folder_item == nullptr) return;
  // A caption that is not a whole number gives 0, which the check below turns away.
  const int number = ReadWholeNumber(folder_item->caption).value_or(0);
  const std::string* name = FolderName(number - 1);
  if (number < 1 || name == nullptr) return;
  card::CMapFavorites& store = *w_.m_pFav;
  if (!w_.m_FavFolder->IsReachable(number - 1)) {
    // Its points cannot be read; the store holds none and takes no change.
    store.Close();
    ParkAllPointRows();
    return;
  }
  std::string path;
  // Folder number 1 is row 0, the fixed list on the drive.
  if (number == 1) {
    path = card::FavListPath(w_.m_szDrive);
    w_.m_Log.Trace("%s ------ Fix FavFolder\n", path.c_str());
  } else {
    path = card::FavFolderPointFilePath(w_.m_szFavPath, *name);
    w_.m_Log.Trace("%s ------ FavFolder\n", path.c_str());
  }
  store.Open(path, true, true);
  w_.m_Log.Trace("%d ------ m_pFav.Count()", store.Count());

  std::vector<std::u16string> folder_numbers;
  // The move-target combo lists the folder captions in list order, so its ItemIndex equals the
  // folder row that MoveTarget compares with the shown one.
  for (const ui::ListItem& folder : w_.lvFav->Items()) folder_numbers.push_back(folder.caption);

  list.BeginUpdate();
  const int count = std::min(store.Count(), kInPlaceRows);
  for (int i = 0; i < count; ++i) {
    const card::FavItem& point = *store.GetItem(i);
    const DmsTexts longitude = TextsOfDms(geo::SplitDms(point.longitude));
    const DmsTexts latitude = TextsOfDms(geo::SplitDms(point.latitude));
    const std::u16string point_name = platform::AnsiToWide(point.name);
    const int row = list.AddItem(Decimal(i + 1));
    list.AddSubItem(row, point_name);

    ui::Control* controls[] = {w_.pEdFavListName[i], w_.pEdNDeg[i],         w_.pEdNMin[i], w_.pEdNSec[i],
                               w_.pEdEDeg[i],        w_.pEdEMin[i],         w_.pEdESec[i], w_.pMapCode[i],
                               w_.pCbFolder[i],      w_.btnFavListDelete[i]};
    for (ui::Control* c : controls) {
      // The Tag is the row index, and row i of the list is item i of the store.
      c->SetTag(i);
      c->Show();
    }
    InstallPointRow(i);
    w_.pEdFavListName[i]->SetText(point_name);
    w_.pEdNDeg[i]->SetText(longitude.degrees);
    w_.pEdNMin[i]->SetText(longitude.minutes);
    w_.pEdNSec[i]->SetText(longitude.seconds);
    w_.pEdEDeg[i]->SetText(latitude.degrees);
    w_.pEdEMin[i]->SetText(latitude.minutes);
    w_.pEdESec[i]->SetText(latitude.seconds);
    w_.pMapCode[i]->SetText(u"");
    ui::ComboBox& target = *w_.pCbFolder[i];
    target.SetItems(folder_numbers);
    // Shows the current folder's number, with no pick recorded, so the row does not move.
    target.SetText(folder_item->caption);
    picked_[i] = -1;
    ui::SpeedButton& button = *w_.btnFavListDelete[i];
    button.SetHeight(kButtonHeight);
    button.SetCaption(u"削除");
  }
  // When the folder has no points every row is parked, and m_nFavListShown stays at the 0 the
  // callers set.
  if (count > 0) {
    w_.m_nFavListShown = 1;
  } else {
    ParkAllPointRows();
  }
  list.EndUpdate();
  // Filling the fields ran their change handlers; only what the user edits from here on
  // is written by the next register.
  w_.m_nRowChanged.fill(0);
}

void FavoritesPage::lvFavListDrawItem(ui::ListView& list, int item, const ui::Rect& rect, ui::ItemState state,
                                      ui::Canvas& canvas) {
  // Each paint clears the text-changed flag that folder rename reads.
  w_.m_bTextChanged = 0;
  const int count = list.Count();
  const int top = list.TopIndex();
  for (int row = 0; row < kInPlaceRows; ++row) {
    // With 12 points and TopIndex 3, rows 3 to 11 stay and rows 0 to 2 are parked. With 9 points
    // or fewer all rows fit, so only rows at or past count are parked.
    const bool out_of_view = row >= count || (count >= 10 && (row < top || row >= top + kPointRowsInView));
    if (out_of_view && w_.btnFavListDelete[row]->Visible()) ParkPointRow(row);
  }
  auto w = [&list](int c) { return list.ColumnWidth(c); };
  // Only rows that FavListDraw showed are placed (button Visible, parked or not), at the rectangle
  // of the item being painted.
  if (item >= 0 && item < kInPlaceRows && w_.btnFavListDelete[item]->Visible()) {
    const int y = rect.top;
    const int x = rect.left;
    const int lat = x + w(0) + w(1) + w(2);
    PlaceAt(w_.pEdFavListName[item], x + w(0), y, w(1));
    PlaceAt(w_.pEdNDeg[item], x + w(0) + w(1), y, w(2));
    // With column 2 of width 90, the degree field spans all 90, the minute field starts at 31 with
    // width 30, and the second field starts at 61 with width 30, over the degree field's right two
    // thirds.
    PlaceAt(w_.pEdNMin[item], x + w(0) + w(1) + w(2) / 3 + 1, y, w(2) / 3);
    PlaceAt(w_.pEdNSec[item], x + w(0) + w(1) + 2 * (w(2) / 3) + 1, y, w(2) / 3);
    PlaceAt(w_.pEdEDeg[item], lat, y, w(2) / 3);
    PlaceAt(w_.pEdEMin[item], lat + w(3) / 3 + 1, y, w(2) / 3);
    PlaceAt(w_.pEdESec[item], lat + 2 * (w(3) / 3) + 1, y, w(2) / 3);
    PlaceAt(w_.pMapCode[item], lat + w(3), y, w(4));
    PlaceAt(w_.pCbFolder[item], lat + w(3) + w(4), y, w(5));
    PlaceAt(w_.btnFavListDelete[item], lat + w(3) + w(4) + w(5), y, w(6));
  }
  // Draws sub-item 0, the point name, in column 1.
  PaintRowText(canvas, rect, state, w(0), list.Item(item), rect.left + w(0) + 4, 0);
}

void FavoritesPage::lvFavDrawItem(ui::ListView& list, int item, const ui::Rect& rect, ui::ItemState state,
                                  ui::Canvas& canvas) {
  w_.m_bTextChanged = 0;
  auto w = [&list](int c) { return list.ColumnWidth(c); };
  const int top = list.TopIndex();
  // Row 0 is out of view once the list scrolls, so the labels are parked. At the top they are
  // placed only while row 0 is painted.
  if (top != 0) {
    Park(w_.stFileName);
    Park(w_.stDontDelete);
  } else if (item == 0) {
    w_.stFileName->SetBounds(rect.left + w(0) + 2, rect.top, w(1) - 4, w_.stFileName->Height());
    w_.stDontDelete->SetBounds(rect.left + w(0) + w(1) + w(2) + 2, rect.top, w_.stDontDelete->Width(),
                               w_.stDontDelete->Height());
  }
  const int count = list.Count();
  // Row 0 is skipped because it has no editor. With 8 folders and TopIndex 2, rows 2 to 6 stay and
  // rows 1 and 7 are parked.
  for (int row = 1; row < card::kFavFolderCapacity; ++row) {
    const bool out_of_view = row >= count || (count >= 6 && (row < top || row >= top + kFolderRowsInView));
    if (out_of_view && w_.btnFavFolderDelete[row]->Visible()) ParkFolderRow(row);
  }
  if (item >= 1 && item < card::kFavFolderCapacity && w_.btnFavFolderDelete[item]->Visible()) {
    PlaceAt(w_.pEdFavFolderName[item], rect.left + w(0), rect.top, w_.pEdFavFolderName[item]->Width());
    PlaceAt(w_.btnFavFolderDelete[item], rect.left + w(0) + w(1) + w(2), rect.top,
            w_.btnFavFolderDelete[item]->Width());
  }
  // The labels take the highlight when row 0 is selected, matching the background painted under
  // them.
  const ui::Color label_colour = list.Selected() == 0 ? ui::kHighlight : ui::kWhite;
  w_.stFileName->SetColor(label_colour);
  w_.stDontDelete->SetColor(label_colour);
  // Draws sub-item 1, the point count, past columns 0 and 1.
  PaintRowText(canvas, rect, state, w(0), list.Item(item), rect.left + w(0) + w(1) + 4, 1);
}

void FavoritesPage::lvFavClick() {
  const int selected = w_.lvFav->Selected();
  // With no selection nothing is cleared or redrawn.
  if (selected < 0) return;
  w_.lvFavList->ClearItems();
  w_.m_nFavListShown = 0;
  FavListDraw(selected);
  // The notice comes after the fill, which has already parked the point rows of the unreadable
  // folder.
  if (!w_.m_FavFolder->IsReachable(selected)) ShowNotice(w_.m_Services.message_box, kFolderUnreachable);
}

void FavoritesPage::SelectFolderRowOf(const ui::Control& control) {
  const int row = RowAtTop(*w_.lvFav, control, kFolderRowsInView);
  // When no row matches, the current selection is kept and still redrawn.
  if (row >= 0) w_.lvFav->SetSelected(row);
  lvFavClick();
}

void FavoritesPage::pEdFavListNameEnter(const ui::Control& control) {
  const int row = RowAtTop(*w_.lvFavList, control, kPointRowsInView);
  // Only moves the list's selection; the point rows are not redrawn.
  if (row >= 0) w_.lvFavList->SetSelected(row);
}

}  // namespace pages
