// The window itself, the notebook with its seven pages, and page 0: the main menu.
#include "app/form_parts.h"
#include "app/main_window.h"

using form_parts::Place;

// Sizes the window to 798 × 564 and fills it with the notebook. The order of AddPage fixes the
// page indices, from pgDefault at 0 to nbSetNavi at 6.
void TFNaviEdit::BuildForm() {
  m_Form.SetText(u"TARNIX MANEGER");
  m_Form.SetClientSize(798, 564);
  nbMainMenu = Place<ui::Notebook>(m_Form, "nbMainMenu", &m_Form, 0, 0, 798, 564);
  nbMainMenu->SetColor(ui::kWhite);
  nbMainMenu->SetAccessibleName(u"ページ");
  pgDefault = nbMainMenu->AddPage("Default");
  nbDestination = nbMainMenu->AddPage("nbDestination");
  nbBookmark = nbMainMenu->AddPage("nbBookmark");
  nbUserPoint = nbMainMenu->AddPage("nbUserPoint");
  nbSetGPS = nbMainMenu->AddPage("nbSetGPS");
  nbSetFormware = nbMainMenu->AddPage("nbSetFormware");
  nbSetNavi = nbMainMenu->AddPage("nbSetNavi");
  // Every page gets a white background.
  for (int i = 0; i < nbMainMenu->PageCount(); ++i) nbMainMenu->PageAt(i)->SetColor(ui::kWhite);

  // The page builders run after all pages exist, because each one places its controls into a page
  // member set above.
  BuildMenuPage();
  BuildDestinationPage();
  BuildBookmarkPage();
  BuildUserPointPage();
  BuildUpdatePages();
}

void TFNaviEdit::BuildMenuPage() {
  ui::Page* page = pgDefault;
  TntShape1 = form_parts::NavyBar(m_Form, "TntShape1", page);
  TntSpeedButton3 = form_parts::ManualButton(m_Form, "TntSpeedButton3", page);
  lblMenu = form_parts::PageTitle(m_Form, "lblMenu", page, u"メインメニュー");

  // Two columns of three picture buttons, 339 x 118 each.
  struct MenuButton {
    // Where the created button is stored, so the loop can fill the window's button members.
    ui::SpeedButton** member;
    const char* name;
    const char* image;
    int column, row;
  };
  const MenuButton buttons[] = {
      {&btnDestination, "btnDestination", "destination", 0, 0},
      {&btnEditBookmark, "btnEditBookmark", "favorites", 0, 1},
      {&btnEditUserPoint, "btnEditUserPoint", "user_points", 0, 2},
      {&btnSetGPS, "btnSetGPS", "gps_data", 1, 0},
      {&btnSetFirm, "btnSetFirm", "firmware", 1, 1},
      {&btnSetNavi, "btnSetNavi", "navi_software", 1, 2},
  };
  // The left edge is 40 + column × 379 and the top is 86 + row × 128. For example, the button at
  // column 1, row 2 sits at (419, 342), so there are 40 pixels between columns and 10 between
  // rows.
  for (const auto& b : buttons) {
    auto* button =
        Place<ui::SpeedButton>(m_Form, b.name, page, 40 + b.column * 379, 86 + b.row * 128, 339, 118);
    button->SetImage(b.image);
    button->SetFlat(true);
    button->SetCursor(ui::Cursor::HandPoint);
    *b.member = button;
  }

  // Opens the backups of the selected card (app/backup_dialog.cpp).
  btnBackup = Place<ui::SpeedButton>(m_Form, "btnBackup", page, 290, 481, 110, 23, u"バックアップ");
  // The card controls run along y 481 to 482, from left to right: the backup button at 290, the
  // eject button at 420, the drive selector at 540 and the search button at 650.
  btnBackup->SetFlat(false);
  ComboBoxDrive = Place<ui::ComboBox>(m_Form, "ComboBoxDrive", page, 540, 482, 100, 21);
  ComboBoxDrive->SetAccessibleName(u"SDカードのドライブ");
  TntSpeedButton1 = Place<ui::SpeedButton>(m_Form, "TntSpeedButton1", page, 650, 481, 100, 23, u"Search");
  TntSpeedButton1->SetFlat(false);
  btnEjectCard = Place<ui::SpeedButton>(m_Form, "btnEjectCard", page, 420, 481, 110, 23, u"カードを取り外す");
  btnEjectCard->SetFlat(false);
  // The version text at the bottom left of the menu page.
  lblVer = form_parts::TextLabel(m_Form, "lblVer", page, 16, 540, 120, u"Ver. 1.0.0");
}
