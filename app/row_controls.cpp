// The in-place controls laid over list rows: 15 arrays of 100, created once at start-up and
// only moved afterwards; and the delete buttons of the destination and the waypoint.
#include "app/form_parts.h"
#include "app/main_window.h"

namespace {

// Hooks are read when the event runs, so pages/ may install them at any time.
void CallHook(const ui::Control::Handler& hook, ui::Control& sender) {
  // The hook runs from a copy, so a hook that replaces its own slot in m_Hooks while running does
  // not destroy the callable that is still executing.
  if (!hook) return;
  ui::Control::Handler copy = hook;
  copy(sender);
}

// Creates one control named after its array slot, for example base "pEdNDeg" and row 3 give
// "pEdNDeg[3]", and hides it until a page places it over a row.
template <class T>
T* CreateHidden(ui::Form& form, const char* base, int row, ui::Control* parent) {
  T* control = form.Create<T>(std::string(base) + "[" + std::to_string(row) + "]", parent);
  control->Hide();
  return control;
}

}  // namespace

void TFNaviEdit::CreateRowControls() {
  // The first slot of pEdFavListName stands for all the arrays. DestroyRowControls sets every slot
  // back to null, so a later call builds the controls anew.
  if (pEdFavListName[0] != nullptr) return;  // once only
  ui::Form& f = m_Form;
  // Column widths of the point list and of the user point list.
  auto w = [this](int c) { return lvFavList->ColumnWidth(c); };
  auto u = [this](int c) { return lvUser->ColumnWidth(c); };
  // Each row i gets a list item in lvFavList first, so ItemRect(i) below has a row to measure. The
  // controls of all three lists for that row share that row's top, t.
  for (int i = 0; i < kInPlaceRows; ++i) {
    pEdFavFolderName[i] = CreateHidden<ui::Edit>(f, "pEdFavFolderName", i, lvFav);
    btnFavFolderDelete[i] = CreateHidden<ui::SpeedButton>(f, "btnFavFolderDelete", i, lvFav);

    // The item must exist before ItemRect(i) is read; without it, the row's top would not come
    // from a real list row.
    lvFavList->AddItem();
    pEdFavListName[i] = CreateHidden<ui::Edit>(f, "pEdFavListName", i, lvFavList);
    pEdNDeg[i] = CreateHidden<ui::Edit>(f, "pEdNDeg", i, lvFavList);
    pEdNMin[i] = CreateHidden<ui::Edit>(f, "pEdNMin", i, lvFavList);
    pEdNSec[i] = CreateHidden<ui::Edit>(f, "pEdNSec", i, lvFavList);
    pEdEDeg[i] = CreateHidden<ui::Edit>(f, "pEdEDeg", i, lvFavList);
    pEdEMin[i] = CreateHidden<ui::Edit>(f, "pEdEMin", i, lvFavList);
    pEdESec[i] = CreateHidden<ui::Edit>(f, "pEdESec", i, lvFavList);
    pMapCode[i] = CreateHidden<ui::Edit>(f, "pMapCode", i, lvFavList);
    btnFavListDelete[i] = CreateHidden<ui::SpeedButton>(f, "btnFavListDelete", i, lvFavList);
    pCbFolder[i] = CreateHidden<ui::ComboBox>(f, "pCbFolder", i, lvFavList);
    pCbFolder[i]->OnSelect = [this](ui::Control& s) { pCbFolderSelect(s); };
    pCbFolder[i]->OnKeyPress = [this](ui::Control& s, char16_t& key) { pCbFolderKeyPress(s, key); };

    // Over the new row: no height is set, the fields keep their own.
    const int t = lvFavList->ItemRect(i).top;
    // The edges come from summed column widths: lat is the left edge of column 3, where the east
    // parts, map code, folder and delete button begin.
    const int lat = w(0) + w(1) + w(2);
    auto place = [t](ui::Control* c, int left, int width) { c->SetBounds(left, t, width, c->Height()); };
    place(pEdFavListName[i], w(0), w(1));
    // Column 2 is cut into thirds for degree, minute and second, with one pixel between them. With
    // w(0)=40, w(1)=120 and w(2)=90, the parts start at 160, 191 and 221, and each is 30 wide.
    place(pEdNDeg[i], w(0) + w(1), w(2) / 3);
    place(pEdNMin[i], w(0) + w(1) + w(2) / 3 + 1, w(2) / 3);
    place(pEdNSec[i], w(0) + w(1) + 2 * (w(2) / 3) + 1, w(2) / 3);
    place(pEdEDeg[i], lat, w(2) / 3);
    place(pEdEMin[i], lat + w(3) / 3 + 1, w(2) / 3);
    place(pEdESec[i], lat + 2 * (w(3) / 3) + 1, w(2) / 3);
    place(pMapCode[i], lat + w(3), w(4));
    place(pCbFolder[i], lat + w(3) + w(4), w(5));
    place(btnFavListDelete[i], lat + w(3) + w(4) + w(5), w(6));

    pEdUserPointName[i] = CreateHidden<ui::Edit>(f, "pEdUserPointName", i, lvUser);
    pCbRoad[i] = CreateHidden<ui::ComboBox>(f, "pCbRoad", i, lvUser);
    BtnUserDelete[i] = CreateHidden<ui::SpeedButton>(f, "BtnUserDelete", i, lvUser);
    pCbRoad[i]->OnKeyPress = [this](ui::Control& s, char16_t& key) { pCbRoadKeyPress(s, key); };
    pCbRoad[i]->OnEnter = [this](ui::Control& s) { CallHook(m_Hooks.pEdUserEnter, s); };
    pEdUserPointName[i]->OnEnter = [this](ui::Control& s) { CallHook(m_Hooks.pEdUserEnter, s); };
    BtnUserDelete[i]->OnClick = [this](ui::Control& s) { CallHook(m_Hooks.BtnUserDeleteClick, s); };
    // The user list's controls get fixed heights, 18 for the edit and combo box and 17 for the
    // button, while the point list's fields keep their own heights.
    pEdUserPointName[i]->SetBounds(u(0), t, u(1), 18);
    // The tag carries the row index. One shared handler serves every row's name edit and delete
    // button, and it can tell the rows apart by the tag.
    pEdUserPointName[i]->SetTag(i);
    pCbRoad[i]->SetBounds(u(0) + u(1) + u(2), t, u(3), 18);
    BtnUserDelete[i]->SetBounds(u(0) + u(1) + u(2) + u(3), t, u(4), 17);
    BtnUserDelete[i]->SetTag(i);
    NameRowControls(i);
  }
}

// Each in-place control is spoken as the column it lies in.
void TFNaviEdit::NameRowControls(int row) {
  // Accessible names come from the list's column captions at the time of the call, so the columns
  // must already exist.
  auto column = [](ui::ListView* list, int index) { return list->Columns()[index].caption; };
  // An angle part is named by its column caption, a space, and the text for degree, minute or
  // second taken from form_parts::kAngleParts.
  auto angle = [&](ui::Control* edit, int index, int part) {
    edit->SetAccessibleName(column(lvFavList, index) + u" " + std::u16string(form_parts::kAngleParts[part]));
  };
  pEdFavFolderName[row]->SetAccessibleName(column(lvFav, 1));
  btnFavFolderDelete[row]->SetAccessibleName(u"削除");
  pEdFavListName[row]->SetAccessibleName(column(lvFavList, 1));
  angle(pEdNDeg[row], 2, 0);
  angle(pEdNMin[row], 2, 1);
  angle(pEdNSec[row], 2, 2);
  angle(pEdEDeg[row], 3, 0);
  angle(pEdEMin[row], 3, 1);
  angle(pEdESec[row], 3, 2);
  pMapCode[row]->SetAccessibleName(column(lvFavList, 4));
  pCbFolder[row]->SetAccessibleName(column(lvFavList, 5));
  btnFavListDelete[row]->SetAccessibleName(u"削除");
  pEdUserPointName[row]->SetAccessibleName(column(lvUser, 1));
  pCbRoad[row]->SetAccessibleName(column(lvUser, 3));
  BtnUserDelete[row]->SetAccessibleName(u"削除");
}

// Guarded by btnDesDelete, so it runs once. The item added to lvDes supplies the top used for both
// buttons, and each button is placed in column 5 of its own list.
void TFNaviEdit::CreateRouteDeleteButtons() {
  if (btnDesDelete != nullptr) return;
  lvDes->AddItem();
  const int top = lvDes->ItemRect(0).top;
  // The handler keeps a pointer to the hook slot rather than a copy, so a hook installed into
  // m_Hooks later still runs on the click.
  auto make = [&](const char* name, ui::ListView* list, ui::Control::Handler* hook) {
    auto* button = m_Form.Create<ui::SpeedButton>(name, list);
    button->SetBounds(list->ColumnLeft(5), top, list->ColumnWidth(5), 17);
    button->SetCursor(ui::Cursor::HandPoint);
    button->SetTag(0);
    button->SetFontSize(10);
    button->SetCaption(u"削除");
    button->OnClick = [hook](ui::Control& s) { CallHook(*hook, s); };
    return button;
  };
  btnDesDelete = make("btnDesDelete", lvDes, &m_Hooks.btnDesDeleteClick);
  btnPassDelete = make("btnPassDelete", lvPass, &m_Hooks.btnPassDeleteClick);
}

// Every slot is set to null after its control is destroyed. This resets the once-guard in
// CreateRowControls and leaves LeavePage's null checks skipping these rows.
void TFNaviEdit::DestroyRowControls() {
  for (auto* rows : {&btnFavFolderDelete, &btnFavListDelete, &BtnUserDelete}) {
    for (auto*& c : *rows) {
      m_Form.Destroy(c);
      c = nullptr;
    }
  }
  for (auto* rows : {&pCbRoad, &pCbFolder}) {
    for (auto*& c : *rows) {
      m_Form.Destroy(c);
      c = nullptr;
    }
  }
  for (auto* rows : {&pEdFavFolderName, &pEdFavListName, &pEdUserPointName, &pEdNDeg, &pEdNMin, &pEdNSec,
                     &pEdEDeg, &pEdEMin, &pEdESec, &pMapCode}) {
    for (auto*& c : *rows) {
      m_Form.Destroy(c);
      c = nullptr;
    }
  }
}
