// Page 1: the destination and the waypoint, each a one-row list with edits over its cells.
#include "app/form_parts.h"
#include "app/main_window.h"

using form_parts::Place;

namespace {

// Columns of lvDes and lvPass: No, name, longitude, latitude, map code, delete.
constexpr int kNo = 40, kName = 130, kLongitude = 133, kLatitude = 133, kMapCode = 180, kDelete = 65;
// 40 + 130 + 133 + 133 + 180 + 65 = 681, plus a border on each side.
constexpr int kListWidth =
    kNo + kName + kLongitude + kLatitude + kMapCode + kDelete + 2 * ui::ListView::kBorder;
// Tall enough for the header and exactly one row, since each list holds a single point.
constexpr int kListHeight =
    ui::ListView::kHeaderHeight + ui::ListView::kRowHeight + 2 * ui::ListView::kBorder + 2;

// Both point lists are built here with the same six columns at left 40, so they line up and their
// edits share one geometry.
ui::ListView* PointList(ui::Form& form, const char* name, ui::Page* page, int top) {
  return form_parts::ReportList(form, name, page, 40, top, kListWidth, kListHeight,
                                {{u"No", kNo},
                                 {u"名称", kName},
                                 {u"経度", kLongitude},
                                 {u"緯度", kLatitude},
                                 {u"マップコード", kMapCode},
                                 {u"", kDelete}});
}

// Holds the addresses of the window's edit members, so that PlaceEdits can store the controls it
// creates into them and NameEdits can read them back.
struct PointEdits {
  ui::Edit **name, **n_deg, **n_min, **n_sec, **e_deg, **e_min, **e_sec, **map_code;
};

// Each edit is spoken as the point, the column it lies in and, for the thirds, its part.
void NameEdits(ui::ListView* list, std::u16string_view point, const PointEdits& edits) {
  // Builds the spoken name as the point, a space, the column caption and then the part if one is
  // given. With the point "目的地", column 2 captioned "経度" and the part "度", the name is "目的地 経度 度".
  auto name = [&](ui::Edit* edit, int column, std::u16string_view part = u"") {
    std::u16string spoken = std::u16string(point) + u" " + list->Columns()[column].caption;
    if (!part.empty()) spoken += std::u16string(u" ") + std::u16string(part);
    edit->SetAccessibleName(spoken);
  };
  using form_parts::kAngleParts;
  // The column indices follow PointList: 1 is the name, 2 the longitude, 3 the latitude and 4 the
  // map code.
  name(*edits.name, 1);
  name(*edits.n_deg, 2, kAngleParts[0]);
  name(*edits.n_min, 2, kAngleParts[1]);
  name(*edits.n_sec, 2, kAngleParts[2]);
  name(*edits.e_deg, 3, kAngleParts[0]);
  name(*edits.e_min, 3, kAngleParts[1]);
  name(*edits.e_sec, 3, kAngleParts[2]);
  name(*edits.map_code, 4);
}

// The edits lie over row 0 of the list: the name, the longitude and latitude in thirds,
// the map code.
void PlaceEdits(ui::Form& form, ui::ListView* list, const std::string& prefix, const PointEdits& edits) {
  // The edits are children of the list, so their coordinates are relative to it. Starting at the
  // header height puts them over row 0.
  const int top = ui::ListView::kHeaderHeight;
  const int h = ui::ListView::kRowHeight;
  // 133 / 3 = 44, and the three parts start at n, n + 45 and n + 89. With n = 170 they cover 170
  // to 303, which is where e begins. The map code then starts at 303 + 133 = 436.
  const int third_n = kLongitude / 3;
  const int third_e = kLatitude / 3;
  const int n = kNo + kName;
  const int e = n + kLongitude;
  *edits.name = Place<ui::Edit>(form, prefix + "Name", list, kNo, top, kName, h);
  *edits.n_deg = Place<ui::Edit>(form, prefix + "NDeg", list, n, top, third_n, h);
  *edits.n_min = Place<ui::Edit>(form, prefix + "NMin", list, n + third_n + 1, top, third_n, h);
  *edits.n_sec = Place<ui::Edit>(form, prefix + "NSec", list, n + 2 * third_n + 1, top, third_n, h);
  *edits.e_deg = Place<ui::Edit>(form, prefix + "EDeg", list, e, top, third_e, h);
  *edits.e_min = Place<ui::Edit>(form, prefix + "EMin", list, e + third_e + 1, top, third_e, h);
  *edits.e_sec = Place<ui::Edit>(form, prefix + "ESec", list, e + 2 * third_e + 1, top, third_e, h);
  *edits.map_code = Place<ui::Edit>(form, prefix + "MapCode", list, e + kLatitude, top, kMapCode, h);
}

}  // namespace

// Builds page 1 on nbDestination: the destination list at top 108 and the waypoint list at top
// 198, each with its edits and spoken names.
void TFNaviEdit::BuildDestinationPage() {
  ui::Page* page = nbDestination;
  TntShape2 = form_parts::NavyBar(m_Form, "TntShape2", page);
  TntSpeedButton4 = form_parts::ManualButton(m_Form, "TntSpeedButton4", page);
  lblDes = form_parts::PageTitle(m_Form, "lblDes", page, u"目的地、経由地の設定");

  lblDesPoint = form_parts::TextLabel(m_Form, "lblDesPoint", page, 40, 88, 200, u"●目的地",
                                      form_parts::kLargeFontHeight, true);
  lvDes = PointList(m_Form, "lvDes", page, 108);
  lblPassPoint = form_parts::TextLabel(m_Form, "lblPassPoint", page, 40, 178, 200, u"●経由地",
                                       form_parts::kLargeFontHeight, true);
  lvPass = PointList(m_Form, "lvPass", page, 198);
  const PointEdits destination{&edDesName, &edDesNDeg, &edDesNMin, &edDesNSec,
                               &edDesEDeg, &edDesEMin, &edDesESec, &edDesMapCode};
  const PointEdits waypoint{&edPassName, &edPassNDeg, &edPassNMin, &edPassNSec,
                            &edPassEDeg, &edPassEMin, &edPassESec, &edPassMapCode};
  // The prefix and the part give each edit its name, such as "edDesNDeg" or "edPassMapCode".
  PlaceEdits(m_Form, lvDes, "edDes", destination);
  PlaceEdits(m_Form, lvPass, "edPass", waypoint);
  // Each list and its edits are spoken as the point its heading names.
  const std::u16string destination_name = form_parts::SpokenCaption(lblDesPoint->Caption());
  const std::u16string waypoint_name = form_parts::SpokenCaption(lblPassPoint->Caption());
  lvDes->SetAccessibleName(destination_name);
  lvPass->SetAccessibleName(waypoint_name);
  NameEdits(lvDes, destination_name, destination);
  NameEdits(lvPass, waypoint_name, waypoint);

  // The bottom row and the message panel, whose text control is stored in stMessage1.
  TntButton13 = form_parts::RegisterButton(m_Form, "TntButton13", page);
  btnGoManu = form_parts::ReturnButton(m_Form, "btnGoManu", page);
  PanelMessage1 = form_parts::MessagePanel(m_Form, "PanelMessage1", page, "stMessage1", &stMessage1);
}
